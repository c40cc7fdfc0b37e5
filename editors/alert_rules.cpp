/*
 * Holds the alert editor's logic over a working copy of the configuration's alert settings. The
 * constructor builds every list once. Form maps each stored byte onto an item its list holds, and
 * Save writes a form back as bytes. Shown and Rows give the stored values in the window's captions
 * for reports. IdCodes is rebuilt from the DTMF and 5-Tone settings each time a code type is shown
 * or saved.
 */
#include "editors/alert_rules.h"

#include <algorithm>

#include "app/language_text.h"
#include "editors/named_choices.h"
#include "editors/signalling_common.h"
#include "formats/value_names.h"

namespace krv {
namespace {

constexpr int kChannelSelectTexts[] = {2634, 2635};
constexpr int kTextCycleOff = 2636;
// Captions of Combo1(0..9), the frame, Check1 and Combo2(0..1).
constexpr int kLabelIds[] = {2602, 2603, 2604, 2605, 2606, 2607, 2608, 2609, 2610, 2611};
constexpr int kFrameLoneWorker = 2612;
constexpr int kLabelAutoDetect = 2613;
constexpr int kLabelPreAlert = 2614;
constexpr int kLabelLoneWorker = 2615;

// A stored value no item of the list holds shows as the list's first item, e.g. an alarm time of 0
// against the 1..255 list gives 1. An empty list gives 0.
int ValueOrFirst(const ChoiceList& list, int value) {
  if (list.IndexOfValue(value) >= 0) return value;
  const Choice* first = list.At(0);
  return first ? first->value : 0;
}

// Labels run first..last, and values count on from valueOfFirst. Numbers(5, 255, 5) gives
// "5".."255" with values 5..255, so a stored lone-worker time of 3 is no item.
ChoiceList Numbers(int first, int last, int valueOfFirst) {
  ChoiceList list;
  for (int n = first; n <= last; ++n) list.Add(std::to_string(n), valueOfFirst + (n - first));
  return list;
}

}  // namespace

AlertRules::AlertRules(const ProgramState& state) : state_(state), work_(state.Config().alert) {
  auto text = [&](int id) { return LanguageText(state_, id); };
  lists_.alarmMode = NamedChoices(state_, value_names::alertAlarmMode);
  lists_.idCodeType = NamedChoices(state_, value_names::alertIdCodeType);
  lists_.seconds = Numbers(1, 255, 1);
  // The two channel choices take the values 0 and 1, the values Enabling tests.
  for (int k = 0; k < 2; ++k) lists_.channelSelect.Add(text(kChannelSelectTexts[k]), k);
  lists_.channels = ChannelReferenceChoices(state.live);
  lists_.alarmCycle.Add(text(kTextCycleOff), 0);
  // Value 0 is the "off" item, so the cycle list runs 0..255.
  for (int n = 1; n <= 255; ++n) lists_.alarmCycle.Add(std::to_string(n), n);
  lists_.preAlertTime = Numbers(1, 254, 1);
  lists_.loneWorkerTime = Numbers(5, 255, 5);
  // A detection value the check box cannot show is off.
  if (work_.autoDetect > 1) work_.autoDetect = 0;
}

ChoiceList AlertRules::IdCodes(int idCodeType) const {
  const ConfigRecord& r = state_.Config();
  ChoiceList list;
  // DTMF offers only the memory codes whose length is above 0, labelled from M1, with the index as
  // value. A code type other than DTMF or 5-Tone gets an empty list.
  if (idCodeType == kIdDtmf) {
    for (int i = 0; i < static_cast<int>(r.dtmf.memoryCode.size()); ++i)
      if (r.dtmf.memoryCode[static_cast<std::size_t>(i)].length > 0)
        list.Add("M" + std::to_string(i + 1), i);
  } else if (idCodeType == kIdFiveTone) {
    for (int i = 0; i < static_cast<int>(r.fiveTone.specialCalls.size()); ++i)
      if (r.fiveTone.specialCalls[static_cast<std::size_t>(i)].empty == 0)
        list.Add(std::to_string(i), i);
    // 5-Tone always offers at least "0", even when every entry is empty.
    if (list.Empty()) list.Add("0", 0);
  }
  return list;
}

AlertEnabling AlertRules::Enabling(int alarmMode, int channelSelect, bool autoDetect) {
  AlertEnabling e;
  // Mode 0 enables only the alarm time; any other mode enables the identity code and the transmit
  // and receive times instead.
  e.alarmTime = alarmMode == 0;
  e.idAndTimes = alarmMode != 0;
  e.emergencyChannel = channelSelect == 0;
  e.loneWorkerTimes = autoDetect;
  return e;
}

AlertForm AlertRules::Form() const {
  AlertForm f;
  f.alarmMode = ValueOrFirst(lists_.alarmMode, work_.alarmMode);
  f.idCodeType = ValueOrFirst(lists_.idCodeType, work_.idCodeType);
  // -1 leaves the box empty when the stored number is not among the codes the stored type offers
  // now, e.g. a memory code that has since been cleared.
  f.idCodeNumber =
      IdCodes(f.idCodeType).IndexOfValue(work_.idCodeNumber) >= 0 ? work_.idCodeNumber : -1;
  f.alarmTime = ValueOrFirst(lists_.seconds, work_.alarmTime);
  f.alarmTxTime = ValueOrFirst(lists_.seconds, work_.alarmTxTime);
  f.alarmRxTime = ValueOrFirst(lists_.seconds, work_.alarmRxTime);
  f.channelSelect = ValueOrFirst(lists_.channelSelect, work_.channelSelect);
  f.emergencyChannel =
      lists_.channels.IndexOfValue(work_.emergencyChannel) >= 0 ? work_.emergencyChannel : 0;
  f.alarmCycle = ValueOrFirst(lists_.alarmCycle, work_.alarmCycle);
  f.autoDetect = work_.autoDetect == 1;
  f.preAlertTime = ValueOrFirst(lists_.preAlertTime, work_.preAlertTime);
  f.loneWorkerTime = ValueOrFirst(lists_.loneWorkerTime, work_.loneWorkerTime);
  return f;
}

void AlertRules::Save(const AlertForm& form) {
  // Every field is stored as one byte, so form values are clamped to 0..255 before the cast.
  auto byte = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
  work_.alarmMode = byte(form.alarmMode);
  work_.idCodeType = byte(form.idCodeType);
  // A code number only counts when its type is DTMF or 5-Tone and the number is on that type's
  // list; otherwise 0 is stored.
  const bool listed = (form.idCodeType == kIdDtmf || form.idCodeType == kIdFiveTone) &&
                      IdCodes(form.idCodeType).IndexOfValue(form.idCodeNumber) >= 0;
  work_.idCodeNumber = byte(listed ? form.idCodeNumber : 0);
  work_.alarmTime = byte(form.alarmTime);
  work_.alarmTxTime = byte(form.alarmTxTime);
  work_.alarmRxTime = byte(form.alarmRxTime);
  work_.channelSelect = byte(form.channelSelect);
  work_.emergencyChannel =
      byte(lists_.channels.IndexOfValue(form.emergencyChannel) >= 0 ? form.emergencyChannel : 0);
  work_.alarmCycle = byte(form.alarmCycle);
  work_.autoDetect = form.autoDetect ? 1 : 0;
  work_.preAlertTime = byte(form.preAlertTime);
  work_.loneWorkerTime = byte(form.loneWorkerTime);
}

PrintedRows AlertRules::Rows() const {
  // What is stored, in the window's texts.
  PrintedRows rows;
  // These names must each match a Shown entry, because the result is dereferenced without a check.
  for (const char* member : {"alarmMode", "idCodeType", "idCodeNumber", "alarmTime", "alarmTxTime",
                             "alarmRxTime", "channelSelect", "emergencyChannel", "alarmCycle"})
    rows.push_back(*Shown(member, work_));
  // The lone-worker frame gets a heading row with empty text before its three settings.
  rows.push_back({LanguageText(state_, kFrameLoneWorker), ""});
  for (const char* member : {"autoDetect", "preAlertTime", "loneWorkerTime"})
    rows.push_back(*Shown(member, work_));
  return rows;
}

std::optional<PrintedRow> AlertRules::Shown(const std::string& member,
                                            const AlertSettings& a) const {
  auto label = [&](int id) { return LanguageText(state_, id); };
  // Combo1(0..9) in order; the group list (7) holds no setting.
  struct Listed {
    const char* member;
    const ChoiceList* list;
    std::uint8_t AlertSettings::*value;
  };
  // Entries follow Combo1(0..9) so the index also picks the caption from kLabelIds. Entry 7 is the
  // group list, with no member and no value; a null value makes the loop skip it.
  const Listed listed[] = {{"alarmMode", &lists_.alarmMode, &AlertSettings::alarmMode},
                           {"idCodeType", &lists_.idCodeType, &AlertSettings::idCodeType},
                           {"idCodeNumber", nullptr, &AlertSettings::idCodeNumber},
                           {"alarmTime", &lists_.seconds, &AlertSettings::alarmTime},
                           {"alarmTxTime", &lists_.seconds, &AlertSettings::alarmTxTime},
                           {"alarmRxTime", &lists_.seconds, &AlertSettings::alarmRxTime},
                           {"channelSelect", &lists_.channelSelect, &AlertSettings::channelSelect},
                           {"", nullptr, nullptr},
                           {"emergencyChannel", &lists_.channels, &AlertSettings::emergencyChannel},
                           {"alarmCycle", &lists_.alarmCycle, &AlertSettings::alarmCycle}};
  for (int i = 0; i <= 9; ++i) {
    if (member != listed[i].member || !listed[i].value) continue;
    const int value = a.*listed[i].value;
    std::string text;
    // The identity code's list depends on the code type stored in a itself, not on the working
    // copy.
    if (i == 2)
      text = StoredChoiceText(IdCodes(a.idCodeType), value);
    else if (i != 8 || value != 0)
      text = StoredChoiceText(*listed[i].list, value);
    return PrintedRow{label(kLabelIds[i]), text};
  }
  if (member == "autoDetect")
    return PrintedRow{label(kLabelAutoDetect), StoredCheckText(a.autoDetect, state_.LanguageIndex)};
  if (member == "preAlertTime")
    return PrintedRow{label(kLabelPreAlert), StoredChoiceText(lists_.preAlertTime, a.preAlertTime)};
  if (member == "loneWorkerTime")
    return PrintedRow{label(kLabelLoneWorker),
                      StoredChoiceText(lists_.loneWorkerTime, a.loneWorkerTime)};
  // No such member: the caller gets nothing rather than a row.
  return std::nullopt;
}

}  // namespace krv
