#pragma once
// The rules of the 2-Tone editor (Frm2Tone): the lists, the tone boxes A-D
// and which of them the call sequence uses, the frequencies and dividers the
// radio needs, and the table of 32 entries, over a working copy of the 2-Tone
// settings.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editors/editor_rules.h"
#include "state/program_state.h"

namespace krv {

namespace two_tone_column {
constexpr int tone1 = 0;  // the grid's data columns; the entry number is the row heading
constexpr int tone2 = 1;
constexpr int name = 2;
constexpr int count = 3;
}  // namespace two_tone_column

constexpr int kTwoToneEntries = 32;
// Frequencies the radio can make, in Hz.
constexpr double kMinTwoToneHz = 288;
constexpr double kMaxTwoToneHz = 3116;

// The values the window shows.
struct TwoToneForm {
  int setting60045 = 5;
  int setting60046 = 5;
  int setting60047 = 10;
  int setting60048 = 10;
  int setting60307 = 0;
  bool sideTone = false;
  int sequence = 0;
  int decodeAnswer = 0;
  std::array<std::string, 4> tones;  // boxes A-D, Hz
};

struct TwoToneLists {
  ChoiceList setting60045;  // Combo1(0): 0.5 .. 10.0 s
  ChoiceList setting60046;  // Combo1(1)
  ChoiceList setting60047;  // Combo1(2)
  ChoiceList setting60048;  // Combo1(3): 0 .. 2000 ms
  ChoiceList setting60307;  // Combo1(4): 0.0 .. 25.0
  ChoiceList sequence;      // Combo2(0): A-B .. Long C
  ChoiceList decodeAnswer;  // Combo2(1)
};

// A cell the window shows anew after a commit: (column, text).
using CellUpdates = std::vector<std::pair<int, std::string>>;

class TwoToneRules {
 public:
  static constexpr int kCaption = 60051;  // the window's title (section OPTION)
  explicit TwoToneRules(const ProgramState& state);

  const TwoToneLists& Lists() const { return lists_; }
  const TwoToneSettings& Settings() const { return work_; }
  TwoToneForm Form() const;

  // The tone boxes the sequence uses: both letters, or the one of a long tone.
  static std::array<bool, 4> TonesOfSequence(int sequence);
  // A tone box left (and each box when saving): no number counts as empty,
  // then the value is held to 288..3116 Hz and shown as a plain number.
  static std::string NormalizeToneBox(const std::string& text);
  // OK: the settings, the boxes normalised, the sequence's tones and dividers.
  void Save(TwoToneForm form);

  // ---- entry grid (entry 0..31) ----
  // Cells as shown: tones "#0.0" for an entry in use, its name (record bytes).
  std::string CellText(int entry, int column) const;
  // Commits a tone cell: no number empties it (tone 1 empties the whole
  // entry); a number is held to 288..3116 Hz.
  CellUpdates CommitToneCell(int entry, int column, const std::string& text);
  // Commits a name cell; an entry without a first tone keeps no name.
  CellUpdates CommitNameCell(int entry, const std::string& bytes);
  // An entry in use has a first tone; only its tone 2 and name take typing.
  bool EntryInUse(int entry) const;

  static TextFieldRule ToneRule();  // digits and ".", 6 characters
  static TextFieldRule NameRule();  // 7 characters below 128, no "\" or "~"

  // Texts of the window (section OPTION).
  std::string Text(int key) const;
  std::string ToneLabel(int box) const;  // "A" + 60056 ...
  PrintedRows Rows() const;
  // A member of t as the window shows it: the label beside its field and the
  // text of its list item (a value no item stands for as its number), a tone
  // in Hz; an entry ("codes.3") under its row heading, as its cells read
  // ("1000.0, 1200.0, NAME"; empty when not in use). None for a member no
  // field shows (the dividers and the tones the sequence computes).
  std::optional<PrintedRow> Shown(const std::string& member, const TwoToneSettings& t) const;

 private:
  const ProgramState& state_;
  TwoToneSettings work_;
  TwoToneLists lists_;
};

}  // namespace krv
