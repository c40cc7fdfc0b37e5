/*
 * Holds the DTMF settings twice. The copy given at construction is kept for the printed report,
 * and a working copy is normalised at opening, shown by Form and overwritten by Save. The
 * constructor fills the window's choice lists first and then runs Normalise, so Form can be called
 * at once. Codes pass between their stored form, a digit field plus a length, and the shown text
 * through ShownCode and StoreCode. The static helpers rewrite the code texts the window holds when
 * the own ID or the separator changes, or compose a new code, and touch no settings.
 */
#include "editors/dtmf_rules.h"

#include <algorithm>

#include "app/language_text.h"
#include "editors/named_choices.h"
#include "formats/digit_strings.h"
#include "formats/value_names.h"

namespace krv {
namespace {

// Captions of the window (section OTHER unless noted).
constexpr int kTextOff = 1755;
constexpr int kTextMs = 1780;
constexpr int kLabelAni = 1740;
constexpr int kLabelSendDuration = 1741;
constexpr int kLabelOwnId = 3002;
constexpr int kLabelSeparator = 1604;  // 1604 .. 1611: separator .. pause time
constexpr int kLabelSideTone = 1612;
constexpr int kDecodeResponseTexts[] = {1650, 1651, 1653};
constexpr const char* kSendDurations[] = {"30", "50", "100", "200", "300", "500"};
// Position i is the key of separator or group value 10 + i: value 10 is A and value 14 is *.
constexpr const char* kSeparatorKeys = "ABCD*#";
// CodeLabel indexes this by field - dtmf_field::pttIdBegin, so the order follows the fields from
// pttIdBegin on.
constexpr const char* kCodeLabelKeys[] = {"60302", "60303", "60069", "60093"};  // OPTION

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// Returns false when the range runs past the end of s, rather than reading beyond it.
bool AllDigits(const std::string& s, std::size_t from, std::size_t count) {
  if (from + count > s.size()) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (!IsDigit(s[i])) return false;
  return true;
}

// The stored length, clamped to 0..N, cuts the stripped digits before they are converted for
// display. A length of 30 on a 24-digit code shows at most 24 characters, and a negative length
// shows nothing.
template <std::size_t N>
std::string ShownCode(const DtmfCodeOf<N>& code) {
  const int length = std::clamp<int>(code.length, 0, static_cast<int>(N));
  return DigitsToDisplay(code.digits.Stripped().substr(0, static_cast<std::size_t>(length)));
}

// Keeps at most N shown characters. The stored length is the count of shown characters, taken
// before DigitsToStored converts them.
template <std::size_t N>
void StoreCode(DtmfCodeOf<N>& code, const std::string& shown) {
  const std::string text = shown.substr(0, N);
  code.length = static_cast<std::int16_t>(text.size());
  code.digits = DigitsToStored(text);
}

// Item k of a list of 0..250 steps: value k, text k x 10 (or k / 10).
ChoiceList Steps(int firstValue, int lastValue, bool tenths) {
  // For example, Steps(1, 250, false) starts with value 1 shown as "10". The value stays the raw
  // step, so Form and Save exchange step counts, not texts.
  ChoiceList list;
  for (int v = firstValue; v <= lastValue; ++v)
    list.Add(tenths ? TenthsText(v) : std::to_string(v * 10), v);
  return list;
}

}  // namespace

// Takes the DTMF settings of the live configuration.
DtmfRules::DtmfRules(const ProgramState& state) : DtmfRules(state, state.Config().dtmf) {}

DtmfRules::DtmfRules(const ProgramState& state, const DtmfSettings& settings)
    : state_(state), stored_(settings), work_(settings) {
  auto text = [&](int id) { return LanguageText(state_, id); };
  lists_.aniMode = NamedChoices(state_, value_names::dtmfAniMode);
  // Send durations are the values 0..5, shown as milliseconds. Separator and group values are
  // 10..15, shown as the keys of kSeparatorKeys, and the group list starts with off as kGroupOff.
  for (int i = 0; i < 6; ++i) lists_.sendDuration.Add(kSendDurations[i] + text(kTextMs), i);
  lists_.pttIdMode = NamedChoices(state_, value_names::dtmfPttIdMode);
  for (int i = 0; i < 6; ++i) lists_.separator.Add(std::string(1, kSeparatorKeys[i]), 10 + i);
  lists_.groupCode.Add(text(kTextOff), kGroupOff);
  for (int i = 0; i < 6; ++i) lists_.groupCode.Add(std::string(1, kSeparatorKeys[i]), 10 + i);
  for (int i = 0; i < 3; ++i) lists_.decodeResponse.Add(text(kDecodeResponseTexts[i]), i);
  lists_.firstDigitDelay = Steps(0, 250, false);
  // Pre-send and post-send delays start at 1, so a stored 0 has no item, and Form shows the first
  // item instead.
  lists_.preSendDelay = Steps(1, 250, false);
  lists_.resetTime = Steps(0, 250, true);
  lists_.postSendDelay = Steps(1, 250, false);
  // Pause time offers off (0) and 5..75; Normalise turns 1..4 into off.
  lists_.pauseTime.Add(text(kTextOff), 0);
  for (int v = 5; v <= 75; ++v) lists_.pauseTime.Add(std::to_string(v), v);
  // Runs after the lists exist. It changes only the working copy, so Rows still prints the stored
  // choices.
  Normalise();
}

// The normalisations of opening, in the working copy only.
void DtmfRules::Normalise() {
  // An out-of-range value drops to 0, the first choice.
  auto limit = [](std::int16_t& value, int max) {
    if (value < 0 || value > max) value = 0;
  };
  limit(work_.aniMode, 1);
  limit(work_.sendDurationIndex, 5);
  limit(work_.pttIdMode, 3);
  // An own ID holding anything but decimal digits becomes "000". A shorter one is padded with
  // zeros on the right to three digits, so "7" becomes "700".
  std::string id = work_.selfId.Stripped();
  if (!IsDecimalDigits(id)) id = "000";
  work_.selfId = CompleteOwnId(id);
  // An out-of-range separator falls back to 14, the * key; an out-of-range group code becomes off.
  if (work_.separatorCode < 10 || work_.separatorCode > 15) work_.separatorCode = 14;
  if (work_.groupCode < 10 || work_.groupCode > 15) work_.groupCode = kGroupOff;
  limit(work_.decodeResponse, 2);
  limit(work_.firstDigitDelay, 250);
  // Pause times of 4 and below, negative ones included, become off. Values above 75 are left for
  // Form to map.
  if (work_.pauseTime <= 4) work_.pauseTime = 0;
  if (work_.sideTone != 0 && work_.sideTone != 1) work_.sideTone = 0;
}

// The memory codes fill the first dtmf_field::memoryCount fields, and each special code fills its
// own field.
DtmfForm DtmfRules::Form() const {
  DtmfForm form;
  for (int i = 0; i < dtmf_field::memoryCount; ++i)
    form.codes[static_cast<std::size_t>(i)] =
        ShownCode(work_.memoryCode[static_cast<std::size_t>(i)]);
  form.codes[dtmf_field::pttIdBegin] = ShownCode(work_.pttIdBeginCode);
  form.codes[dtmf_field::pttIdEnd] = ShownCode(work_.pttIdEndCode);
  form.codes[dtmf_field::kill] = ShownCode(work_.killCode);
  form.codes[dtmf_field::stun] = ShownCode(work_.stunCode);
  form.ownId = work_.selfId.Stripped();
  form.aniMode = work_.aniMode;
  form.sendDurationIndex = work_.sendDurationIndex;
  form.pttIdMode = work_.pttIdMode;
  form.separatorCode = work_.separatorCode;
  form.groupCode = work_.groupCode;
  form.decodeResponse = work_.decodeResponse;
  form.firstDigitDelay = work_.firstDigitDelay;
  // A delay no item stands for shows the first item, and is saved as it.
  auto valueOrFirst = [](const ChoiceList& list, int value) {
    return list.IndexOfValue(value) >= 0 ? value : list.At(0)->value;
  };
  // A stored pre-send delay of 0 shows value 1, and a pause time of 80 shows off. The first digit
  // delay is copied directly, since Normalise already keeps it within its list.
  form.preSendDelay = valueOrFirst(lists_.preSendDelay, work_.preSendDelay);
  form.resetTime = valueOrFirst(lists_.resetTime, work_.resetTime);
  form.postSendDelay = valueOrFirst(lists_.postSendDelay, work_.postSendDelay);
  form.pauseTime = valueOrFirst(lists_.pauseTime, work_.pauseTime);
  form.sideTone = work_.sideTone == 1;
  return form;
}

// Kill and stun codes that are equal after stripping, and not empty, refuse the save with the
// focus on the kill field. This happens before anything is written to the working copy.
std::optional<Refusal> DtmfRules::Save(const DtmfForm& form) {
  const std::string kill = StripFixedText(form.codes[dtmf_field::kill]);
  if (!kill.empty() && kill == StripFixedText(form.codes[dtmf_field::stun]))
    return Refusal{LanguageText(state_, kKillStunSameText), dtmf_field::kill};

  work_.aniMode = static_cast<std::int16_t>(form.aniMode);
  work_.sendDurationIndex = static_cast<std::int16_t>(form.sendDurationIndex);
  work_.pttIdMode = static_cast<std::int16_t>(form.pttIdMode);
  // The own ID is padded again, so a one- or two-digit entry is saved as three digits.
  work_.selfId = CompleteOwnId(form.ownId);
  work_.separatorCode = static_cast<std::int16_t>(form.separatorCode);
  work_.groupCode = static_cast<std::int16_t>(form.groupCode);
  work_.decodeResponse = static_cast<std::int16_t>(form.decodeResponse);
  work_.firstDigitDelay = static_cast<std::int16_t>(form.firstDigitDelay);
  work_.preSendDelay = static_cast<std::int16_t>(form.preSendDelay);
  work_.resetTime = static_cast<std::int16_t>(form.resetTime);
  work_.postSendDelay = static_cast<std::int16_t>(form.postSendDelay);
  work_.pauseTime = static_cast<std::int16_t>(form.pauseTime);
  work_.sideTone = form.sideTone ? 1 : 0;
  // Codes longer than their field are cut to the field's width here.
  StoreCode(work_.pttIdBeginCode, form.codes[dtmf_field::pttIdBegin]);
  StoreCode(work_.pttIdEndCode, form.codes[dtmf_field::pttIdEnd]);
  StoreCode(work_.killCode, form.codes[dtmf_field::kill]);
  StoreCode(work_.stunCode, form.codes[dtmf_field::stun]);
  for (int i = 0; i < dtmf_field::memoryCount; ++i)
    StoreCode(work_.memoryCode[static_cast<std::size_t>(i)],
              form.codes[static_cast<std::size_t>(i)]);
  return std::nullopt;
}

// Gives M1 and up for the memory fields, a text of the OPTION section for the fields from
// pttIdBegin on, and an empty string for any other number.
std::string DtmfRules::CodeLabel(int field) const {
  if (field >= 0 && field < dtmf_field::memoryCount) return "M" + std::to_string(field + 1);
  if (field >= dtmf_field::pttIdBegin && field < dtmf_field::count)
    return SectionText(state_, "OPTION", kCodeLabelKeys[field - dtmf_field::pttIdBegin]);
  return {};
}

namespace {
// The members of the lists labelled 1604 .. 1611, in their order.
constexpr const char* kTimingMembers[] = {"separatorCode",   "groupCode",    "decodeResponse",
                                          "firstDigitDelay", "preSendDelay", "resetTime",
                                          "postSendDelay",   "pauseTime"};
}  // namespace

// Finds the report row of one settings member by name, for any settings d; unknown names give
// nothing.
std::optional<PrintedRow> DtmfRules::Shown(const std::string& member, const DtmfSettings& d) const {
  auto text = [&](int id) { return LanguageText(state_, id); };
  // A code, and its digits or length alone: the code as its field shows it.
  const auto code = [&](const std::string& name, int field,
                        const auto& c) -> std::optional<PrintedRow> {
    // The "." keeps memoryCode.1 from matching memoryCode.10, while still letting
    // memoryCode.1.length match code 1.
    if (member == name || member.rfind(name + ".", 0) == 0)
      return PrintedRow{CodeLabel(field), ShownCode(c)};
    return std::nullopt;
  };
  for (int i = 0; i < dtmf_field::memoryCount; ++i)
    if (auto row =
            code("memoryCode." + std::to_string(i), i, d.memoryCode[static_cast<std::size_t>(i)]))
      return row;
  if (auto row = code("pttIdBeginCode", dtmf_field::pttIdBegin, d.pttIdBeginCode)) return row;
  if (auto row = code("pttIdEndCode", dtmf_field::pttIdEnd, d.pttIdEndCode)) return row;
  if (auto row = code("killCode", dtmf_field::kill, d.killCode)) return row;
  if (auto row = code("stunCode", dtmf_field::stun, d.stunCode)) return row;
  if (member == "aniMode")
    return PrintedRow{text(kLabelAni), StoredChoiceText(lists_.aniMode, d.aniMode)};
  if (member == "sendDurationIndex")
    return PrintedRow{text(kLabelSendDuration),
                      StoredChoiceText(lists_.sendDuration, d.sendDurationIndex)};
  if (member == "selfId") return PrintedRow{text(kLabelOwnId), d.selfId.Stripped()};
  // Combo1(5..12), labelled 1604 .. 1611.
  const ChoiceList* lists[] = {
      &lists_.separator,    &lists_.groupCode, &lists_.decodeResponse, &lists_.firstDigitDelay,
      &lists_.preSendDelay, &lists_.resetTime, &lists_.postSendDelay,  &lists_.pauseTime};
  // lists, values and kTimingMembers must keep the same order, because item i is labelled
  // kLabelSeparator + i.
  const int values[] = {d.separatorCode, d.groupCode, d.decodeResponse, d.firstDigitDelay,
                        d.preSendDelay,  d.resetTime, d.postSendDelay,  d.pauseTime};
  for (int i = 0; i < 8; ++i)
    if (member == kTimingMembers[i])
      return PrintedRow{text(kLabelSeparator + i), StoredChoiceText(*lists[i], values[i])};
  // The side tone goes through StoredCheckText with the raw stored value, while Rows uses
  // CheckText on whether the value equals 1.
  if (member == "sideTone")
    return PrintedRow{text(kLabelSideTone), StoredCheckText(d.sideTone, state_.LanguageIndex)};
  return std::nullopt;  // the PTT ID mode, whose list the window hides
}

PrintedRows DtmfRules::Rows() const {
  // The stored values in the window's texts (the codes and own ID as shown).
  const DtmfForm form = Form();
  // The choices come from the settings given at construction, but the codes and own ID come from
  // Form, which reads the working copy.
  const DtmfSettings& d = stored_;
  auto text = [&](int id) { return LanguageText(state_, id); };
  PrintedRows rows;
  rows.push_back({text(kLabelAni), StoredChoiceText(lists_.aniMode, d.aniMode)});
  rows.push_back(
      {text(kLabelSendDuration), StoredChoiceText(lists_.sendDuration, d.sendDurationIndex)});
  rows.push_back({text(kLabelOwnId), form.ownId});
  // Shown's loop matches every name in kTimingMembers, so the dereference always has a row.
  for (const char* member : kTimingMembers) rows.push_back(*Shown(member, d));
  rows.push_back({text(kLabelSideTone), CheckText(d.sideTone == 1, state_.LanguageIndex)});
  // The code rows come last, in field order with the memory codes first. The PTT ID mode gets no
  // row.
  for (int i = 0; i < dtmf_field::count; ++i)
    rows.push_back({CodeLabel(i), form.codes[static_cast<std::size_t>(i)]});
  return rows;
}

// Codes allow 0-9, A-D, * and #, up to CodeMaxLength(field) characters.
TextFieldRule DtmfRules::CodeRule(int field) {
  return {"0123456789ABCD*#", true, CodeMaxLength(field)};
}

TextFieldRule DtmfRules::OwnIdRule() {
  return {"0123456789", false, 3};
}

// Kill and stun codes take 14 characters; every other code takes 24.
int DtmfRules::CodeMaxLength(int field) {
  return field == dtmf_field::kill || field == dtmf_field::stun ? 14 : 24;
}

// Values outside 10..15 show as '*'.
char DtmfRules::SeparatorKey(int separatorCode) {
  return separatorCode >= 10 && separatorCode <= 15 ? kSeparatorKeys[separatorCode - 10] : '*';
}

// Pads on the right with '0' up to three characters: "" gives "000" and "45" gives "450". Longer
// IDs are returned unchanged.
std::string DtmfRules::CompleteOwnId(std::string id) {
  while (id.size() <= 2) id += '0';
  return id;
}

// Rewrites the codes that carry the old own ID in the fields up to pttIdEnd. It matches two forms:
// three digits, the separator and the old ID, or the separator and the old ID alone. With
// separator *, old ID 123 and new ID 456, "007*123" becomes "007*456" and "*123" becomes "*456".
// Codes with another separator are left alone.
void DtmfRules::RetargetOwnId(std::array<std::string, dtmf_field::count>& codes, char separator,
                              const std::string& oldId, const std::string& newId) {
  // Nothing happens when the ID is unchanged or the new one is not three characters long.
  if (oldId == newId || newId.size() != 3) return;
  for (int i = 0; i <= dtmf_field::pttIdEnd; ++i) {
    std::string& code = codes[static_cast<std::size_t>(i)];
    const bool ani = code.size() == 7 && AllDigits(code, 0, 3) && code[3] == separator &&
                     code.compare(4, 3, oldId) == 0;
    const bool pttId = code.size() == 4 && code[0] == separator && code.compare(1, 3, oldId) == 0;
    if (ani || pttId) code.replace(code.size() - 3, 3, newId);
  }
}

// Unlike RetargetOwnId, any non-digit in the separator position is replaced, so codes built with
// an earlier separator follow too. With own ID 123 and new separator '#', "007A123" becomes
// "007#123" and "A123" becomes "#123".
void DtmfRules::ChangeSeparator(std::array<std::string, dtmf_field::count>& codes,
                                const std::string& ownId, char newSeparator) {
  for (int i = 0; i <= dtmf_field::pttIdEnd; ++i) {
    std::string& code = codes[static_cast<std::size_t>(i)];
    if (code.size() == 7 && AllDigits(code, 0, 3) && AllDigits(code, 4, 3) &&
        code.compare(4, 3, ownId) == 0 && !IsDigit(code[3]))
      code[3] = newSeparator;
    else if (code.size() == 4 && AllDigits(code, 1, 3) && code.compare(1, 3, ownId) == 0 &&
             !IsDigit(code[0]))
      code[0] = newSeparator;
  }
}

// A PTT ID code is the separator followed by the own ID, as "*123". Any other kind puts the other
// party first, padded to three digits: "5", '*' and "123" give "500*123".
std::string DtmfRules::ComposeSpecialCode(DtmfSpecialKind kind, const std::string& otherParty,
                                          char separator, const std::string& ownId) {
  if (kind == DtmfSpecialKind::PttId) return separator + ownId;
  return CompleteOwnId(otherParty) + separator + ownId;
}

}  // namespace krv
