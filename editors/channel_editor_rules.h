#pragma once
// The rules of the channel editor (FrmCHEdit) over a working copy of one
// channel: the lists it offers, what is enabled for which channel number, the
// reactions of the lists to each other, the ordered save steps and their
// messages; also the same rules applied to several channels at once, and the
// channel's rows of the printed report.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editors/editor_rules.h"
#include "editors/signalling_offers.h"
#include "state/program_state.h"

namespace krv {

class UserDialogs;

// The fixed transmit frequencies of channels 9 to 15 (Combo5).
constexpr int kFixedTxCount = 16;
extern const std::array<const char*, kFixedTxCount> kFixedTxFrequencies;

// What the window shows. Lists hold the value of the chosen item (for the
// tone codes, the step, the PTT ID modes: the list position; for the
// signalling codes: the code number; -1 when nothing is chosen).
struct ChannelForm {
  std::string rxText;  // Text1(0)
  std::string txText;  // Text1(10); for channels 9-15 the text of the Combo5 item
  int fixedTx = -1;    // Combo5 position, channels 9-15
  std::string name;    // the seven boxes in order (record bytes, no padding)
  int step = 0;
  int bandwidth = 0;
  int txPower = 0;
  int rxToneType = 0, rxCtcss = 0, rxDcs = 0;
  int txToneType = 0, txCtcss = 0, txDcs = 0;
  int signalling = 0;    // 0 none, 1 DTMF, 2 2-Tone, 3 5-Tone
  int dtmfCode = 0;      // M1 .. M16 as 0 .. 15
  int twoToneCode = -1;  // entry number, -1 none chosen
  int fiveToneCode = -1;
  int squelchMode = 0;  // 0 .. 4
  int dtmfPttId = 0, fiveTonePttId = 0, scrambler = 0, busyLock = 0;
  bool txInhibit = false, compander = false, scanSkip = false;
  bool reverse = false, talkAround = false;
  // Set once the user picks in the option list or in its code list: until
  // then the stored signalling and codes are kept as they are.
  bool signallingTouched = false;
  bool operator==(const ChannelForm&) const = default;
};

struct ChannelLists {
  ChoiceList step;           // Combo1(0)
  ChoiceList bandwidth;      // Combo1(1)
  ChoiceList txPower;        // Combo1(2)
  ChoiceList toneType;       // Combo1(5), Combo1(10)
  ChoiceList ctcss;          // Combo3(0), Combo3(1)
  ChoiceList dcs;            // Combo3(2), Combo3(3)
  ChoiceList signalling;     // Combo1(4): values 0..3
  ChoiceList dtmfCodes;      // Combo4(0)
  ChoiceList twoToneCodes;   // Combo4(1): entries in use
  ChoiceList fiveToneCodes;  // Combo4(2): entries in use
  ChoiceList fixedTx;        // Combo5
  ChoiceList pttIdModes;     // Combo1(7), Combo1(8)
  ChoiceList scrambler;      // Combo1(6)
  ChoiceList busyLock;       // Combo1(13)
  ChoiceList squelchModes;   // all five; the window offers SquelchChoices()
  SignallingOffers offers;   // the signalling the radio or the configuration has
};

// What the window enables and shows for a channel and its receive text.
struct ChannelEnabling {
  bool rxBox = false;         // channels 9-15 only
  bool fixedTxList = false;   // Combo5 instead of the transmit box (9-15)
  bool settings = false;      // every setting; off while the receive text is empty
  bool power = false;         // fixed at the third level for channels 1-8
  bool scrambler = false;     // off when the window fills; on after the receive text is edited
  bool dtmfPttIdRow = false;  // rows shown with the signalling offered
  bool fiveTonePttIdRow = false;
};

// The outcome of OK.
struct ChannelSave {
  enum Result { kStay, kWritten, kDeleted } result = kStay;
  std::string message;  // shown before staying
  int focus = -1;       // the field for the focus (ChannelField)
};

enum ChannelField { kFieldRx = 0 };

class ChannelEditorRules {
 public:
  // The working copy of channel number (1..203): its entry, or an empty one.
  // base: the lists of BaseLists(state), when several channels share them.
  ChannelEditorRules(const ProgramState& state, int number, UserDialogs& dialogs,
                     const ChannelLists* base = nullptr);
  // The lists every channel offers (language texts read once).
  static ChannelLists BaseLists(const ProgramState& state);

  int Number() const { return number_; }
  const ChannelRecord& Record() const { return work_; }
  bool HadEntry() const { return hadEntry_; }
  const ChannelLists& Lists() const { return lists_; }

  // The form as the window fills it from the working copy.
  ChannelForm Form() const { return form_; }
  ChannelEnabling Enabling(const ChannelForm& form, bool rxEdited) const;

  // ---- reactions to the user's choices (the form changes in place) ----
  // The squelch modes on offer for the tone types, reverse and the option.
  ChoiceList SquelchChoices(const ChannelForm& form) const;
  // The receive text was edited (channels 9-15): a transmit choice is made
  // when none is.
  void RxEdited(ChannelForm& form) const;
  void FixedTxChosen(ChannelForm& form, int position) const;
  void RxToneTypeChosen(ChannelForm& form, int type) const;
  void TxToneTypeChosen(ChannelForm& form, int type) const;
  void SignallingChosen(ChannelForm& form, int option) const;
  void SignallingCodeChosen(ChannelForm& form, int code) const;
  void DtmfPttIdChosen(ChannelForm& form, int mode) const;
  void FiveTonePttIdChosen(ChannelForm& form, int mode) const;
  void ReverseChecked(ChannelForm& form, bool on) const;
  void TalkAroundChecked(ChannelForm& form, bool on) const;
  // Keeps the squelch mode among those offered (the first when it is not).
  void RebuildSquelch(ChannelForm& form) const;
  // The squelch mode after a receive tone type or an option is chosen: kept
  // among those offered, and at the first mode moved to the second on offer
  // when a tone or an option is in use.
  void SquelchFollowsChoice(ChannelForm& form) const;
  // The code list of the option (nullptr for none).
  const ChoiceList* CodeListOf(int option) const;

  // ---- OK ----
  // Runs the ordered save steps on the working copy. Out-of-band frequencies
  // are corrected with warning 2001; the working copy is then ready for
  // CommitTo. kStay leaves the window open (message shown, focus named).
  ChannelSave Save(const ChannelForm& form);
  // After kWritten or kDeleted: the entry is overwritten, appended or removed.
  void CommitTo(Configuration& config) const;
  ChannelSave::Result LastResult() const { return last_; }

  // ---- texts ----
  static TextFieldRule FrequencyRule();  // digits and ".", 9 characters
  static TextFieldRule NameRule();       // "0"-"9", "A"-"Z" (letters upper-cased), 7 characters
  std::string Text(int id) const;
  // (label, value) rows of the printed report, in the window's order.
  PrintedRows Rows() const;

 private:
  ChannelForm FillForm() const;
  void WriteValues(const ChannelForm& form);

  const ProgramState& state_;
  UserDialogs& dialogs_;
  int number_;
  bool hadEntry_;
  ChannelRecord stored_;  // the entry as it was (or the empty record)
  ChannelRecord work_;
  ChannelLists lists_;
  ChannelForm form_;
  ChannelSave::Result last_ = ChannelSave::kStay;
};

// The signalling column of the channel grid and of the printed report:
// "DTMF M3", "2tone 5", "5tone 7", else noneText (language text 1206).
std::string ChannelSignallingText(const ChannelRecord& channel, const std::string& noneText);

// The captions of the printed report's channel rows, in the order of Rows().
std::vector<std::string> ChannelReportColumns(const ProgramState& state);

// ---- several channels at once ----

// A change to several channels: every field left empty keeps each channel's value.
struct ChannelEdit {
  std::optional<int> step, bandwidth, txPower;
  std::optional<int> rxToneType, rxToneCode;  // code: CTCSS or DCS position of the type
  std::optional<int> txToneType, txToneCode;
  std::optional<int> signalling, signallingCode;  // code: M position or entry number
  std::optional<int> squelchMode, dtmfPttId, fiveTonePttId, scrambler, busyLock;
  std::optional<bool> txInhibit, compander, scanSkip, reverse, talkAround;
  bool Empty() const;
};

// What could not be applied to one channel, or what its rules corrected, and
// why (UTF-8).
struct ChannelEditRefusal {
  int number = 0;
  std::string reason;
};

struct ChannelEditReport {
  int changed = 0;  // channels whose entry changed
  std::vector<ChannelEditRefusal> refused;
  // What the rules stored other than the choice or the stored value ("TX
  // Power set to Low: ..." on a channel of 1-8), so that the report says
  // every change the channels get.
  std::vector<ChannelEditRefusal> corrected;
};

// Applies edit to each channel with an entry among numbers, through the
// rules of the channel editor. A value a channel does not allow (a step the
// band lacks, a power on channels 1-8, an option or code not offered, a
// squelch mode the channel's tones and option do not offer) is not applied to
// that channel and is reported; the channel's other values are. What the
// rules store instead (the low power of channels 1-8) is reported as a
// correction.
// The channels are read from the live configuration of state and written to
// target (the live configuration itself, or a copy of it).
ChannelEditReport ApplyChannelEdit(const ProgramState& state, Configuration& target,
                                   const std::vector<int>& numbers, const ChannelEdit& edit);

}  // namespace krv
