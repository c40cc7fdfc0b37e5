/*
 * Builds the scan editor's choice lists from language texts and the live configuration's channels,
 * then fits the working copy of the scan settings to them. Shown turns each stored value into one
 * the lists can show, Save takes the shown values back into the copy, and Rows and Shown(member)
 * print stored values under the field labels. The revert choices depend on the priority mode:
 * OfferedReverts picks indexes into the master list, and RevertFor and RevertChoices both go
 * through it. state_ is held by reference and read again when printing.
 */
#include "editors/scan_rules.h"

#include "app/language_text.h"
#include "editors/named_choices.h"
#include "editors/signalling_common.h"
#include "formats/value_names.h"

namespace krv {
namespace {

constexpr int kTextOff = 2430;
constexpr int kTextOn = 2431;
constexpr int kTextPriority = 2403;
constexpr int kTextSelected = 2432;
constexpr int kTextTalkback = 2433;
constexpr int kTextLastCalled = 2434;
constexpr int kTextLastUsed = 2435;
// Captions of Combo1(0..12) (0: none) and of Check1.
constexpr int kLabelIds[] = {2402, 2403, 2404, 0,    2405, 0,   2406,
                             2407, 2408, 2409, 2410, 2411, 2412};
constexpr int kLabelEntryTone = 2413;

// Keeps a value the list has an item for; otherwise returns the first item's value, or 0 when the
// list is empty.
int ValueOrFirst(const ChoiceList& list, int value) {
  if (list.IndexOfValue(value) >= 0) return value;
  const Choice* first = list.At(0);
  return first ? first->value : 0;
}

}  // namespace

ScanRules::ScanRules(const ProgramState& state) : state_(state), work_(state.Config().scan) {
  auto text = [&](int id) { return LanguageText(state_, id); };
  const std::string priority = text(kTextPriority);
  const std::string talkback = " + " + text(kTextTalkback);
  lists_.scanEnable = ChoiceList::Numbered({text(kTextOff), text(kTextOn)});
  lists_.priorityMode = ChoiceList::Numbered(
      {text(kTextOff), priority + "1", priority + "2", priority + "1 + " + priority + "2"});
  lists_.channels = ChannelReferenceChoices(state.live);
  // RevertChoices and OfferedReverts take these items by position, so this order fixes each
  // revert's stored index: 0 and 1 selected, 2 and 3 the priorities, 4 last called, 5 last used, 6
  // and 7 the priorities with talkback.
  lists_.revertMaster =
      ChoiceList::Numbered({text(kTextSelected), text(kTextSelected) + talkback, priority + "1",
                            priority + "2", text(kTextLastCalled), text(kTextLastUsed),
                            priority + "1" + talkback, priority + "2" + talkback});
  // Stored value k shows k + 5 tenths: 0 gives "0.5", 45 gives "5.0".
  for (int k = 0; k <= 45; ++k) lists_.lookBackTime.Add(TenthsText(k + 5), k);
  // Here k shows k + 1 tenths: 0 gives "0.1", 49 gives "5.0".
  for (int k = 0; k <= 49; ++k) lists_.resumeDelay.Add(TenthsText(k + 1), k);
  lists_.scanType = NamedChoices(state_, value_names::scanType);
  // Value v shows v × 25: 2 gives "50", 255 gives "6375". A stored 0 or 1 has no item and is shown
  // as 2.
  for (int v = 2; v <= 255; ++v) lists_.waitTime.Add(std::to_string(v * 25), v);
  // A tone value the check box cannot show is off.
  if (work_.scanEntryTone > 1) work_.scanEntryTone = 0;
}

ScanSettings ScanRules::Shown() const {
  // Members not set below, such as the entry tone and the priority groups, pass through unchanged.
  ScanSettings s = work_;
  s.scanEnable = static_cast<std::uint8_t>(ValueOrFirst(lists_.scanEnable, work_.scanEnable));
  s.priorityMode = static_cast<std::uint8_t>(ValueOrFirst(lists_.priorityMode, work_.priorityMode));
  // A priority channel the channel list lacks becomes 0, which prints as no channel.
  auto channel = [&](int value) { return lists_.channels.IndexOfValue(value) >= 0 ? value : 0; };
  s.priority1Channel = static_cast<std::uint8_t>(channel(work_.priority1Channel));
  s.priority2Channel = static_cast<std::uint8_t>(channel(work_.priority2Channel));
  // Uses the already corrected priority mode, so the revert matches the mode the window will show.
  s.revertChannel = static_cast<std::uint8_t>(RevertFor(s.priorityMode, work_.revertChannel));
  s.lookBackTimeA =
      static_cast<std::uint8_t>(ValueOrFirst(lists_.lookBackTime, work_.lookBackTimeA));
  s.lookBackTimeB =
      static_cast<std::uint8_t>(ValueOrFirst(lists_.lookBackTime, work_.lookBackTimeB));
  s.rxResumeDelay =
      static_cast<std::uint8_t>(ValueOrFirst(lists_.resumeDelay, work_.rxResumeDelay));
  s.txResumeDelay =
      static_cast<std::uint8_t>(ValueOrFirst(lists_.resumeDelay, work_.txResumeDelay));
  s.scanType = static_cast<std::uint8_t>(ValueOrFirst(lists_.scanType, work_.scanType));
  s.waitTime = static_cast<std::uint8_t>(ValueOrFirst(lists_.waitTime, work_.waitTime));
  return s;
}

// Mode 1 adds the priority-1 choices (2, 6), mode 2 the priority-2 ones (3, 7), and mode 3 both;
// any other mode offers only 0, 1, 4 and 5.
std::vector<int> ScanRules::OfferedReverts(int priorityMode) {
  switch (priorityMode) {
    case 1:
      return {0, 1, 2, 4, 5, 6};
    case 2:
      return {0, 1, 3, 4, 5, 7};
    case 3:
      return {0, 1, 2, 3, 4, 5, 6, 7};
    default:
      return {0, 1, 4, 5};
  }
}

ChoiceList ScanRules::RevertChoices(int priorityMode) const {
  ChoiceList list;
  for (int index : OfferedReverts(priorityMode))
    list.Add(lists_.revertMaster.At(index)->text, index);
  return list;
}

int ScanRules::RevertFor(int priorityMode, int revertChannel) {
  const std::vector<int> offered = OfferedReverts(priorityMode);
  for (int index : offered)
    if (index == revertChannel) return index;
  // Every list from OfferedReverts has entries, so front() always exists. For example,
  // RevertFor(2, 6) returns 0 because mode 2 does not offer 6.
  return offered.front();
}

ScanEnabling ScanRules::Enabling(int scanEnable, int priorityMode) {
  // Scan off disables everything but the on/off list. Otherwise mode 2, for example, gives {true,
  // false, true}.
  if (scanEnable == 0) return {};
  return {true, priorityMode == 1 || priorityMode == 3, priorityMode == 2 || priorityMode == 3};
}

void ScanRules::Save(const ScanSettings& shown) {
  auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
  work_.scanEnable = byte(shown.scanEnable);
  work_.priorityMode = byte(shown.priorityMode);
  // Priority channels are checked against the list again. The other values are stored as shown,
  // cut to a byte.
  auto channel = [&](int value) { return lists_.channels.IndexOfValue(value) >= 0 ? value : 0; };
  work_.priority1Channel = byte(channel(shown.priority1Channel));
  work_.priority2Channel = byte(channel(shown.priority2Channel));
  work_.revertChannel = byte(RevertFor(shown.priorityMode, shown.revertChannel));
  work_.lookBackTimeA = byte(shown.lookBackTimeA);
  work_.lookBackTimeB = byte(shown.lookBackTimeB);
  work_.rxResumeDelay = byte(shown.rxResumeDelay);
  work_.txResumeDelay = byte(shown.txResumeDelay);
  work_.scanType = byte(shown.scanType);
  work_.waitTime = byte(shown.waitTime);
  // Any nonzero entry tone is stored as 1.
  work_.scanEntryTone = byte(shown.scanEntryTone ? 1 : 0);
}

PrintedRows ScanRules::Rows() const {
  // What is stored, in the window's texts.
  PrintedRows rows;
  // Each name here must have a branch in Shown, since its result is dereferenced. scanType and
  // waitTime are not printed.
  for (const char* member :
       {"scanEnable", "priorityMode", "priority1Channel", "priority2Channel", "revertChannel",
        "lookBackTimeA", "lookBackTimeB", "rxResumeDelay", "txResumeDelay", "scanEntryTone"})
    rows.push_back(*Shown(member, work_));
  return rows;
}

std::optional<PrintedRow> ScanRules::Shown(const std::string& member, const ScanSettings& s) const {
  auto label = [&](int control) { return LanguageText(state_, kLabelIds[control]); };
  auto channel = [&](int value) {
    return value == 0 ? std::string() : StoredChoiceText(lists_.channels, value);
  };
  if (member == "scanEnable")
    return PrintedRow{label(0), StoredChoiceText(lists_.scanEnable, s.scanEnable)};
  if (member == "priorityMode")
    return PrintedRow{label(1), StoredChoiceText(lists_.priorityMode, s.priorityMode)};
  if (member == "priority1Channel") return PrintedRow{label(2), channel(s.priority1Channel)};
  if (member == "priority2Channel") return PrintedRow{label(4), channel(s.priority2Channel)};
  // The master list is used, so a stored revert the priority mode does not offer still prints its
  // text.
  if (member == "revertChannel")
    return PrintedRow{label(6), StoredChoiceText(lists_.revertMaster, s.revertChannel)};
  if (member == "lookBackTimeA")
    return PrintedRow{label(7), StoredChoiceText(lists_.lookBackTime, s.lookBackTimeA)};
  if (member == "lookBackTimeB")
    return PrintedRow{label(8), StoredChoiceText(lists_.lookBackTime, s.lookBackTimeB)};
  if (member == "rxResumeDelay")
    return PrintedRow{label(9), StoredChoiceText(lists_.resumeDelay, s.rxResumeDelay)};
  if (member == "txResumeDelay")
    return PrintedRow{label(10), StoredChoiceText(lists_.resumeDelay, s.txResumeDelay)};
  if (member == "scanType")
    return PrintedRow{label(11), StoredChoiceText(lists_.scanType, s.scanType)};
  if (member == "waitTime")
    return PrintedRow{label(12), StoredChoiceText(lists_.waitTime, s.waitTime)};
  if (member == "scanEntryTone")
    return PrintedRow{LanguageText(state_, kLabelEntryTone),
                      StoredCheckText(s.scanEntryTone, state_.LanguageIndex)};
  return std::nullopt;  // the priority groups
}

}  // namespace krv
