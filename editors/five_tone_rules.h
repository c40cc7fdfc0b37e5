#pragma once
// The rules of the 5-Tone editor (Frm5Tone): the main settings and their
// lists, the own ID and the re-targeting of codes that carry it, the eight
// information codes with the kill/stun/wake check, the PTT-ID codes and the
// grid of 100 special calls, over a working copy of the 5-Tone settings and
// the decode time. The special-call window (special_call_rules.h) composes
// into the same working copy.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editors/editor_rules.h"
#include "editors/signalling_common.h"
#include "state/program_state.h"

namespace krv {

namespace five_tone_column {
constexpr int kind = 0;  // the grid's data columns; the call number is the row heading
constexpr int code = 1;
constexpr int standard = 2;
constexpr int toneLength = 3;
constexpr int name = 4;
constexpr int count = 5;
}  // namespace five_tone_column

// Focus targets of refusals.
namespace five_tone_field {
constexpr int ownId = 0;
constexpr int infoCodes = 1;
}  // namespace five_tone_field

constexpr int kSpecialCalls = 100;
constexpr int kInfoCodes = 8;
constexpr int kMaxFiveToneCodeLength = 40;
constexpr int kMaxPttIdCodeLength = 24;
constexpr int kOwnIdLength = 5;
// The placeholder of the own ID in calls composed before the own ID is known.
inline constexpr const char* kSelfIdPlaceholder = "SelfID";

// The characters of text from position start (1-based), length of them, each
// "E" (the repeat digit) shown as the character before it in text. An "E" in
// the first position has nothing before it and stays.
std::string Mid5ToneNoE(const std::string& text, int start, int length);

enum class SpecialCallKind { None, Data, PttId, Ani };

// A grid row as the window shows it. Texts are UTF-8, except the name (record bytes).
struct SpecialCallRow {
  SpecialCallKind kind = SpecialCallKind::None;
  std::string kindText;
  std::string code;  // the code, or a description of a composed call
  std::string standard;
  std::string toneLength;  // ms
  std::string name;        // record bytes
};

struct PttIdForm {
  std::string code;
  int standard = 0;
  int toneLength = 7;  // 3..10
};

// The main settings and the PTT-ID codes as the window shows them.
struct FiveToneForm {
  std::string ownId;
  int standard = 0;
  int decodeAnswer = 0;
  int toneLength = 7;
  int setting60081 = 1;
  int setting60307 = 0;
  int setting60308 = 1;
  int setting60309 = 0;
  int firstDigitDelay = 1;
  int pauseTime = 0;
  int pauseCode = 0;
  int decodeTime = 0;
  bool sideTone = false;
  std::array<PttIdForm, 2> pttId;  // begin, end
};

struct InfoCodeForm {
  int function = 0;
  int answer = 0;
  std::string code;
  std::string name;  // record bytes
};

// What choosing a decode function does to the answer list and the name.
struct InfoFunctionState {
  int answerCount = 3;  // the first two answers only for function 1
  int answer = 0;
  bool answerEnabled = true;
  bool nameEnabled = true;
};

struct FiveToneLists {
  ChoiceList standard;        // every standard selector
  ChoiceList decodeAnswer;    // Combo1(2), Combo7(1)
  ChoiceList toneLength;      // "30" .. "100", values 3 .. 10
  ChoiceList tenMsSteps;      // Combo1(4), (6), (8): "10" .. "2550", values 1 .. 255
  ChoiceList setting60307;    // Combo1(5): "0.0" .. "25.0"
  ChoiceList setting60309;    // Combo1(7): off, "5" .. "75"
  ChoiceList pauseTime;       // Combo1(9): "0" .. "2550"
  ChoiceList pauseCode;       // Combo1(10): off, B, C, D, F
  ChoiceList decodeTime;      // Combo1(11): "0" .. "2000"
  ChoiceList infoCodeNumber;  // Combo6: "1" .. "8"
  ChoiceList infoFunction;    // Combo7(0)
};

class FiveToneRules {
 public:
  static constexpr int kCaption = 60052;

  explicit FiveToneRules(const ProgramState& state);

  const FiveToneLists& Lists() const { return lists_; }
  const FiveToneSettings& Settings() const { return work_; }
  std::uint8_t DecodeTime() const { return decodeTime_; }
  const ProgramState& State() const { return state_; }
  std::string Text(int key) const;                 // section OPTION
  std::string MessageText(const char* key) const;  // section MSG

  // The own ID as the box holds it now; codes are normalised against it.
  void SetOwnIdText(const std::string& text) { ownIdText_ = text; }
  const std::string& OwnIdText() const { return ownIdText_; }
  static TextFieldRule OwnIdRule();              // digits, 5
  static TextFieldRule CodeRule(int maxLength);  // hex digits, upper-cased
  static TextFieldRule NameRule();               // 7, below 128, no "\" or "~"
  static TextFieldRule InfoNameRule();           // 7, below 128

  // ---- main settings ----
  FiveToneForm Form() const;
  // The own-ID box left with 1 to 4 digits is refused (MSG 900C); an empty box
  // is left alone, so the empty ID of a new configuration never holds the
  // user in the box.
  bool OwnIdNeedsMessage(const std::string& text) const;
  // A 5-digit own ID confirmed: when it differs from the ID in force, the form
  // is saved, the codes that carried the old ID take the new one and the
  // window shows the working copy anew (true). An unchanged ID changes nothing.
  bool ConfirmOwnId(const FiveToneForm& form);

  // OK: the own ID must have 5 digits (MSG 900C); then the window's values go
  // into the working copy and the information codes are checked (texts 60300,
  // 60301). Empty: saved.
  std::vector<Refusal> Save(const FiveToneForm& form, int infoCode, const InfoCodeForm& info);

  // ---- information codes (1..8) ----
  InfoCodeForm InfoCode(int number) const;
  void SaveInfoCode(int number, const InfoCodeForm& form);
  static InfoFunctionState FunctionChosen(int function, int answer);
  std::vector<std::string> AnswerTexts(int count) const;
  // The kill/stun/wake check over the eight codes: the messages it shows.
  std::vector<std::string> InfoCodeProblems() const;

  // ---- PTT-ID codes ----
  // A code box left: its code normalised against the own ID.
  std::string NormalizeCode(const std::string& text) const;

  // ---- special-call grid (entry 0..99) ----
  const SpecialCallRow& Row(int entry) const { return rows_[static_cast<std::size_t>(entry)]; }
  // The code cell of a composed call is changed only by the special-call window.
  bool CodeEditable(int entry) const;
  // Standard, tone length and name wait for a code (a PTT ID call has none shown).
  bool DetailsEditable(int entry) const;
  void CommitCode(int entry, const std::string& text);
  // picked: the user chose the standard, so the tone length takes its default.
  void CommitStandard(int entry, int standard, bool picked);
  void CommitToneLength(int entry, int toneLengthCode);
  void CommitName(int entry, const std::string& bytes);
  // Reset by double-click: the call loses its code and is no longer in use.
  void ResetSpecialCall(int entry);
  // Written by the special-call window.
  void SetSeparatorDigit(int digit) { work_.separatorDigit = static_cast<std::int16_t>(digit); }
  void SetComposedCall(int entry, const std::string& code, int codeLength, SpecialCallKind kind,
                       const std::string& description);

  std::string KindText(SpecialCallKind kind) const;
  PrintedRows Rows() const;
  // A member of f as the window shows it: the label beside its field and the
  // text of its list item (a value no item stands for as its number); an
  // information code ("infoCodes.0"), a PTT ID code or a special call
  // ("specialCalls.3") under its heading, as its cells read, joined by ", "
  // (nothing for a code with no digits).
  // None for a member no field shows.
  std::optional<PrintedRow> Shown(const std::string& member, const FiveToneSettings& f) const;

 private:
  // ShowFiveToneWindow: repairs of the working copy, the grid rows.
  void Show();
  SpecialCallRow MakeRow(const FiveToneCode& call) const;
  // SaveFiveToneWindow: the form and the grid rows into the working copy.
  void SaveWindow(const FiveToneForm& form);
  void RetargetOwnIdCodes(const std::string& previousOwnId);

  const ProgramState& state_;
  FiveToneSettings work_;
  std::uint8_t decodeTime_ = 0;
  std::string ownIdText_;
  FiveToneLists lists_;
  std::array<SpecialCallRow, kSpecialCalls> rows_;
};

}  // namespace krv
