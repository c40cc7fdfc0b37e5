#pragma once
// The rules of the scan editor (FrmScan): the lists, the revert choices each
// priority mode offers, what scan off and the priority mode enable, and the
// save steps, over a working copy of the scan settings.

#include <optional>
#include <string>
#include <vector>

#include "editors/editor_rules.h"
#include "state/program_state.h"

namespace krv {

// The revert choices, by their stored index.
constexpr int kRevertChoiceCount = 8;

struct ScanLists {
  ChoiceList scanEnable;    // Combo1(0)
  ChoiceList priorityMode;  // Combo1(1)
  ChoiceList channels;      // Combo1(2) and (4): shown number, value = number + 1
  ChoiceList revertMaster;  // every revert choice; Combo1(6) offers a part of it
  ChoiceList lookBackTime;  // Combo1(7) and (8): 0.5 .. 5.0 s
  ChoiceList resumeDelay;   // Combo1(9) and (10): 0.1 .. 5.0 s
  ChoiceList scanType;      // Combo1(11), kept but not shown
  ChoiceList waitTime;      // Combo1(12), kept but not shown: 50 .. 6375 ms
};

// Which fields take input. Scan off leaves only the on/off choice.
struct ScanEnabling {
  bool others = false;     // priority mode, revert, times, entry tone
  bool priority1 = false;  // Combo1(2)
  bool priority2 = false;  // Combo1(4)
};

class ScanRules {
 public:
  static constexpr int kCaption = 2400;  // the window's title

  explicit ScanRules(const ProgramState& state);

  const ScanLists& Lists() const { return lists_; }
  const ScanSettings& Settings() const { return work_; }
  // The values the window shows: a value no item stands for shows the first
  // item, a priority channel not in the list shows none (0), a revert choice
  // the priority mode does not offer shows the first one offered.
  ScanSettings Shown() const;

  // The revert choices a priority mode offers, in order (values: stored index).
  ChoiceList RevertChoices(int priorityMode) const;
  static std::vector<int> OfferedReverts(int priorityMode);
  // The revert choice kept when the priority mode changes: the one shown if
  // still offered, else the first offered.
  static int RevertFor(int priorityMode, int revertChannel);
  static ScanEnabling Enabling(int scanEnable, int priorityMode);

  // OK: the values shown become the working copy; the priority groups, which
  // no field edits, keep theirs.
  void Save(const ScanSettings& shown);

  PrintedRows Rows() const;
  // A member of s as the window shows it: the label beside its field and the
  // text of its list item (a value no item stands for as its number); none
  // for a member no field shows.
  std::optional<PrintedRow> Shown(const std::string& member, const ScanSettings& s) const;

 private:
  const ProgramState& state_;
  ScanSettings work_;
  ScanLists lists_;
};

}  // namespace krv
