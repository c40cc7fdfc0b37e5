/*
 * Edits the radio's option block and its extra bytes through a working copy taken from the
 * configuration when the rules are built. The constructor also builds the editor's lists from
 * language texts and the channel table. The tables below tie each list and check box to one option
 * value or one extra byte. Slot, ListValue and CheckValue read through those tables, while Pick
 * and SetCheck write through them. The display list's Pick also resets two other lists. Save
 * writes only the power-on password and message. Rows and Shown turn stored values into report
 * text, and a value no list item stands for prints as its number.
 */
#include "editors/option_rules.h"

#include <algorithm>
#include <cstdlib>

#include "app/language_text.h"
#include "editors/named_choices.h"
#include "editors/signalling_common.h"
#include "model/channel_table.h"

namespace krv {
namespace {

// ListLabelId stops before kDisplayExtraList and returns 0 from there on, so lists at or past it
// have no label. Shown gives no row for them.
constexpr int kFirstListLabel = 1702;   // list i: 1702 + i, 0..17
constexpr int kFirstCheckLabel = 1730;  // check i: 1730 + i
// The text of the first item in several lists below.
constexpr int kTextOff = 1755;
// The option value each list edits; -1: option extra byte 3.
constexpr int kListValue[kOptionListCount] = {0, 1,  2,  3,  20, 4,  21, -1, 7, 8,
                                              9, 10, 11, 22, 12, 14, 18, 19, 5};
// The option value each check box edits; -1 - k: option extra byte k.
constexpr int kCheckValue[kOptionCheckCount] = {15, 16, 17, 13, -1, -2, -3};
// ListHidden and CheckHidden also report any index outside these tables as hidden.
constexpr bool kListHidden[kOptionListCount] = {false, true,  false, false, true,  false, true,
                                                false, false, false, false, false, false, true,
                                                true,  true,  false, false, true};
constexpr bool kCheckHidden[kOptionCheckCount] = {true, false, false, false, true, false, false};
// Lists the printed report shows after list 0.
constexpr int kPrintedLists[] = {1, 2, 3, 5, 8, 9, 10, 11, 12, 14, 16, 17};

}  // namespace

// The working copy starts as the configuration's option block and extra bytes. Later edits touch
// only work_ until the caller takes it.
OptionRules::OptionRules(const ProgramState& state) : state_(state) {
  work_.option = state.Config().option;
  work_.extra = state.Config().optionExtra;
  auto text = [&](int id) { return LanguageText(state_, id); };
  auto texts = [&](std::initializer_list<int> ids) {
    std::vector<std::string> out;
    for (int id : ids) out.push_back(text(id));
    return ChoiceList::Numbered(out);
  };
  auto numbers = [](int first, int last) {
    ChoiceList list;
    for (int n = first; n <= last; ++n) list.Add(std::to_string(n), n - first);
    return list;
  };
  // The display list stands for value 0 = 1 (channel) and 2 (name); 0
  // (frequency) has no item of its own.
  lists_[0].Add(text(1751), 1);
  lists_[0].Add(text(1752), 2);
  lists_[1] = texts({1753, 1754});
  // The current channel: the memory channels in use as the grid numbers them,
  // then PA and PB; the value is that number (PA 200, PB 201).
  const ChoiceList memory = ChannelReferenceChoices(state.live);
  // Each value is stored one lower than ChannelReferenceChoices numbers it.
  for (const Choice& c : memory.Items()) lists_[2].Add(c.text, c.value - 1);
  // The clamp keeps the loop inside the channel table even when the stored count is out of range.
  const int count = std::clamp<int>(state.Config().channelCount, 0, kChannelCapacity);
  bool pa = false, pb = false;
  for (int i = 0; i < count; ++i) {
    const int number = state.Channels()[static_cast<std::size_t>(i)].number;
    pa = pa || number == kChannelPA;
    pb = pb || number == kChannelPB;
  }
  if (pa) lists_[2].Add(ChannelRowName(kChannelPA), kChannelPAValue);
  if (pb) lists_[2].Add(ChannelRowName(kChannelPB), kChannelPBValue);
  // With no channel, PA or PB item, a lone "0" item keeps the list from being empty. This means
  // ShownValue's fallback always has a first item.
  if (lists_[2].Empty()) lists_[2].Add("0", 0);
  lists_[3] = numbers(0, 9);
  lists_[4] = numbers(0, 25);
  lists_[5] = texts({1747, 1748, 1749});
  lists_[6] = texts({1790, 1791, 1792});
  lists_[7] = ChoiceList::Numbered({"1", "2", "3", "4", "5"});
  lists_[8] = ChoiceList::Numbered({text(kTextOff), "1", "2", "3", "4", "5"});
  lists_[9] = ChoiceList::Numbered({"1750Hz", "2100Hz", "1000Hz", "1450Hz"});
  lists_[10] = ChoiceList::Numbered({text(kTextOff), "120s", "180s", "240s", "300s"});
  lists_[11] = texts({kTextOff, 1768, 1769, 1770});
  lists_[12] = texts({kTextOff, 1756});
  lists_[13] = texts({kTextOff, 1756});
  lists_[14] = texts({1794, 1795});
  lists_[15] = ChoiceList::Numbered({text(kTextOff), "Repeater", "Busy"});
  lists_[16] = texts({kTextOff, 3010, 3011});
  lists_[17] = texts({1798, 1799});
  lists_[18] = texts({1796, 1797});
}

// A result of 0 means "no label". Shown treats it as a member no field shows.
int OptionRules::ListLabelId(int list) {
  return list >= 0 && list < kDisplayExtraList ? kFirstListLabel + list : 0;
}
int OptionRules::CheckLabelId(int check) {
  return check >= 0 && check < kOptionCheckCount ? kFirstCheckLabel + check : 0;
}
bool OptionRules::ListHidden(int list) {
  return list < 0 || list >= kOptionListCount || kListHidden[list];
}
bool OptionRules::CheckHidden(int check) {
  return check < 0 || check >= kOptionCheckCount || kCheckHidden[check];
}

// The mutable overload reuses the const lookup. Its null result for list 7 or an out-of-range list
// is never dereferenced by Pick, which handles list 7 first and rejects out-of-range indexes.
std::int16_t* OptionRules::Slot(int list) {
  return const_cast<std::int16_t*>(static_cast<const OptionRules*>(this)->Slot(list));
}
const std::int16_t* OptionRules::Slot(int list) const {
  if (list < 0 || list >= kOptionListCount || kListValue[list] < 0) return nullptr;
  return &work_.option.optionValues[static_cast<std::size_t>(kListValue[list])];
}

// Lists mapped to an option value read it directly. List 7 reads extra byte 3, and any other
// unmapped list reads as 0.
int OptionRules::ListValue(int list) const {
  if (const std::int16_t* slot = Slot(list)) return *slot;
  return list == 7 ? work_.extra[3] : 0;
}

// When the stored value has no item, the window shows the first item instead. For example, display
// value 0 shows as 1.
int OptionRules::ShownValue(int list) const {
  if (list < 0 || list >= kOptionListCount) return 0;
  const ChoiceList& l = lists_[static_cast<std::size_t>(list)];
  const int value = ListValue(list);
  if (l.IndexOfValue(value) >= 0) return value;
  const Choice* first = l.At(0);
  return first ? first->value : 0;
}

// A negative table entry v selects extra byte -1 - v. For example, -2 reads extra[1].
bool OptionRules::CheckValue(int check) const {
  if (check < 0 || check >= kOptionCheckCount) return false;
  const int v = kCheckValue[check];
  if (v >= 0) return work_.option.optionValues[static_cast<std::size_t>(v)] != 0;
  return work_.extra[static_cast<std::size_t>(-1 - v)] != 0;
}

// The work-mode list is disabled only while the display value is 1.
bool OptionRules::WorkModeEnabled() const {
  return work_.option.optionValues[0] != 1;
}

// List 7 lives in extra byte 3, not in optionValues, so it is written before Slot is used.
void OptionRules::Pick(int list, int value) {
  if (list < 0 || list >= kOptionListCount) return;
  if (list == 7) {
    work_.extra[3] = static_cast<std::uint8_t>(value);
    return;
  }
  *Slot(list) = static_cast<std::int16_t>(value);
  // Only a change to the display list resets other lists.
  if (list != kDisplayList) return;
  // Channel display forces channel mode; name display allows both and resets
  // the power-on display extra, as does any other display.
  if (value == 1) {
    Pick(kWorkModeList, 1);
  } else {
    Pick(kWorkModeList, value == 2 ? 1 : 0);
    Pick(kDisplayExtraList, 0);
  }
}

void OptionRules::SetCheck(int check, bool on) {
  if (check < 0 || check >= kOptionCheckCount) return;
  const int v = kCheckValue[check];
  if (v >= 0)
    work_.option.optionValues[static_cast<std::size_t>(v)] = on ? 1 : 0;
  else
    work_.extra[static_cast<std::size_t>(-1 - v)] = on ? 1 : 0;
}

// The stored message is padded with spaces to the box count, and each space becomes an empty box.
// For example, "HI" gives boxes "H", "I", then empty ones.
MessageBoxes OptionRules::Boxes() const {
  std::string message = work_.option.powerOnMessage.Stripped();
  message.resize(kMessageBoxCount, ' ');
  MessageBoxes boxes;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    boxes[i] = message[i] == ' ' ? std::string() : std::string(1, message[i]);
  return boxes;
}

// An empty box becomes a space, so the boxes after a blank one keep their positions. Only a box's
// first character is used.
FixedText<7> OptionRules::MessageFromBoxes(const MessageBoxes& boxes) {
  std::string message;
  for (const std::string& box : boxes) message += box.empty() ? ' ' : box[0];
  return FixedText<7>(message);
}

TextFieldRule OptionRules::MessageBoxRule() {
  return {"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, 1};
}

TextFieldRule OptionRules::PasswordRule() {
  return {"0123456789", false, 6};
}

// Six or more typed digits are cut to six. A shorter entry gets a NUL appended, so "123" is stored
// from "123\0".
FixedText<6> OptionRules::StoredPassword(const std::string& typed) {
  if (typed.size() >= 6) return FixedText<6>(typed.substr(0, 6));
  return FixedText<6>(typed + std::string(1, '\0'));
}

// List and check values were already written by Pick and SetCheck. Only the boxes and the password
// arrive here.
void OptionRules::Save(const MessageBoxes& boxes, bool passwordEnabled,
                       const std::string& password) {
  work_.option.powerOnPasswordEnabled = passwordEnabled ? 1 : 0;
  work_.option.powerOnPassword = StoredPassword(password);
  work_.option.powerOnMessage = MessageFromBoxes(boxes);
}

// The rows come in this order: the message, the display row, the lists in kPrintedLists, then
// check boxes 1 to 3.
PrintedRows OptionRules::Rows() const {
  // What is stored, in the editor's texts: a value no list holds prints as
  // its number, not as the item the window would put in its place.
  auto text = [&](int id) { return LanguageText(state_, id); };
  auto shown = [&](int list) {
    return StoredChoiceText(lists_[static_cast<std::size_t>(list)], ListValue(list));
  };
  PrintedRows rows;
  rows.push_back({text(kMessageLabel), MessageFromBoxes(Boxes()).Str(), true});
  std::string display = shown(kDisplayList);
  // Name display (2) prints with the display-extra text appended to it.
  if (ListValue(kDisplayList) == 2) display += shown(kDisplayExtraList);
  rows.push_back({text(ListLabelId(kDisplayList)), display});
  for (int list : kPrintedLists) rows.push_back({text(ListLabelId(list)), shown(list)});
  for (int check = 1; check <= 3; ++check)
    rows.push_back({text(CheckLabelId(check)), CheckText(CheckValue(check), state_.LanguageIndex)});
  return rows;
}

// The member name is matched against the same tables used for editing. "optionValues.i" goes to
// the list or check box whose table entry is i. "optionExtra.3" goes to list 7, and
// "optionExtra.k" goes to the check box whose entry is -1 - k; for example, "optionExtra.0" goes
// to check box 4.
std::optional<PrintedRow> OptionRules::Shown(const std::string& member, const OptionWork& w) const {
  auto text = [&](int id) { return LanguageText(state_, id); };
  auto list = [&](int l, int value) -> std::optional<PrintedRow> {
    if (!ListLabelId(l)) return std::nullopt;
    return PrintedRow{text(ListLabelId(l)),
                      StoredChoiceText(lists_[static_cast<std::size_t>(l)], value)};
  };
  auto check = [&](int c, int value) {
    return PrintedRow{text(CheckLabelId(c)), StoredCheckText(value, state_.LanguageIndex)};
  };
  const auto indexAfter = [&](const std::string& prefix) {
    // atoi gives 0 when no digits follow the prefix, so such a member reads as index 0.
    return std::atoi(member.c_str() + prefix.size());
  };
  if (member.rfind("optionValues.", 0) == 0) {
    const int index = indexAfter("optionValues.");
    if (index < 0 || index >= static_cast<int>(w.option.optionValues.size())) return std::nullopt;
    const int value = w.option.optionValues[static_cast<std::size_t>(index)];
    for (int l = 0; l < kOptionListCount; ++l)
      if (kListValue[l] == index) return list(l, value);
    for (int c = 0; c < kOptionCheckCount; ++c)
      if (kCheckValue[c] == index) return check(c, value);
    return std::nullopt;
  }
  if (member.rfind("optionExtra.", 0) == 0) {
    const int index = indexAfter("optionExtra.");
    if (index < 0 || index >= static_cast<int>(w.extra.size())) return std::nullopt;
    const int value = w.extra[static_cast<std::size_t>(index)];
    if (index == 3) return list(7, value);
    for (int c = 0; c < kOptionCheckCount; ++c)
      if (kCheckValue[c] == -1 - index) return check(c, value);
    return std::nullopt;
  }
  if (member == "powerOnMessage")
    return PrintedRow{text(kMessageLabel), w.option.powerOnMessage.Stripped()};
  if (member == "powerOnPasswordEnabled")
    return PrintedRow{text(kPasswordCheck),
                      StoredCheckText(w.option.powerOnPasswordEnabled, state_.LanguageIndex)};
  if (member == "powerOnPassword")
    return PrintedRow{text(kPasswordLabel), w.option.powerOnPassword.Stripped()};
  return std::nullopt;
}

}  // namespace krv
