#pragma once
// The rules of the alert editor (FrmAlert): the lists, the identity codes the
// code type offers, what the alarm mode, the channel choice and the automatic
// detection enable, and the save steps, over a working copy of the alert
// settings.

#include <optional>
#include <string>

#include "editors/editor_rules.h"
#include "state/program_state.h"

namespace krv {

// The values the window shows; -1 / 0 where nothing is selected.
struct AlertForm {
  int alarmMode = 0;
  int idCodeType = 0;
  int idCodeNumber = -1;  // -1: no item shown
  int alarmTime = 1;
  int alarmTxTime = 1;
  int alarmRxTime = 1;
  int channelSelect = 0;
  int emergencyChannel = 0;  // 0: none shown
  int alarmCycle = 0;
  bool autoDetect = false;
  int preAlertTime = 1;
  int loneWorkerTime = 5;
};

struct AlertLists {
  ChoiceList alarmMode;       // Combo1(0)
  ChoiceList idCodeType;      // Combo1(1)
  ChoiceList seconds;         // Combo1(3), (4), (5): 1 .. 255
  ChoiceList channelSelect;   // Combo1(6)
  ChoiceList channels;        // Combo1(8): shown number, value = number + 1
  ChoiceList alarmCycle;      // Combo1(9): off, 1 .. 255
  ChoiceList preAlertTime;    // Combo2(0), kept but not shown: 1 .. 254
  ChoiceList loneWorkerTime;  // Combo2(1), kept but not shown: 5 .. 255
};

struct AlertEnabling {
  bool alarmTime = false;         // Combo1(3)
  bool idAndTimes = false;        // Combo1(1), (2), (4), (5)
  bool emergencyChannel = false;  // Combo1(7), (8)
  bool loneWorkerTimes = false;   // Combo2(0), (1)
};

class AlertRules {
 public:
  static constexpr int kCaption = 2600;  // the window's title
  static constexpr int kIdNone = 0;
  static constexpr int kIdDtmf = 1;
  static constexpr int kIdFiveTone = 2;

  explicit AlertRules(const ProgramState& state);

  const AlertLists& Lists() const { return lists_; }
  const AlertSettings& Settings() const { return work_; }
  AlertForm Form() const;

  // Combo1(2) for a code type: DTMF "M1".."M16" for the memory codes set
  // (value = index); 5-Tone the numbers of the entries in use, or "0" alone.
  ChoiceList IdCodes(int idCodeType) const;
  static AlertEnabling Enabling(int alarmMode, int channelSelect, bool autoDetect);

  void Save(const AlertForm& form);

  PrintedRows Rows() const;
  // A member of a as the window shows it: the label beside its field and the
  // text of its list item (a value no item stands for as its number).
  std::optional<PrintedRow> Shown(const std::string& member, const AlertSettings& a) const;

 private:
  const ProgramState& state_;
  AlertSettings work_;
  AlertLists lists_;
};

}  // namespace krv
