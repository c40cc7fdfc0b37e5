#pragma once
// The rules of the DTMF editor (FrmDTMF) and of its special-code window
// (FrmDTMFSpecial): the lists, the normalisations when the window opens, the
// code fields, the own-ID and separator rewriting of composed codes, and the
// ordered save steps, over a working copy of the DTMF settings.

#include <array>
#include <optional>
#include <string>

#include "editors/editor_rules.h"
#include "editors/signalling_common.h"
#include "state/program_state.h"

namespace krv {

// The code fields Text2(0..19) of the window.
namespace dtmf_field {
constexpr int firstMemory = 0;  // M1 .. M16 are fields 0 .. 15
constexpr int memoryCount = 16;
constexpr int pttIdBegin = 16;
constexpr int pttIdEnd = 17;
constexpr int kill = 18;
constexpr int stun = 19;
constexpr int count = 20;
constexpr int ownId = 20;  // Text3, as a focus target
}  // namespace dtmf_field

// The values the window shows, codes in display form (0-9, A-D, *, #).
struct DtmfForm {
  std::array<std::string, dtmf_field::count> codes;
  std::string ownId;
  int aniMode = 0;
  int sendDurationIndex = 0;
  int pttIdMode = 0;
  int separatorCode = 14;
  int groupCode = 255;  // 255 = off
  int decodeResponse = 0;
  int firstDigitDelay = 0;
  int preSendDelay = 1;
  int resetTime = 0;
  int postSendDelay = 1;
  int pauseTime = 0;  // 0 = off
  bool sideTone = false;
};

// The lists of the window; each item stands for the value stored.
struct DtmfLists {
  ChoiceList aniMode;          // Combo1(1)
  ChoiceList sendDuration;     // Combo1(2)
  ChoiceList pttIdMode;        // Combo1(3), hidden
  ChoiceList separator;        // Combo1(5)
  ChoiceList groupCode;        // Combo1(6)
  ChoiceList decodeResponse;   // Combo1(7)
  ChoiceList firstDigitDelay;  // Combo1(8)
  ChoiceList preSendDelay;     // Combo1(9)
  ChoiceList resetTime;        // Combo1(10)
  ChoiceList postSendDelay;    // Combo1(11)
  ChoiceList pauseTime;        // Combo1(12)
};

// What the special-code window composes.
enum class DtmfSpecialKind { Ani, PttId };

class DtmfRules {
 public:
  static constexpr const char* kCaption = "DTMF";  // the window's title, in every language
  static constexpr int kGroupOff = 255;
  static constexpr int kKillStunSameText = 3001;

  // The working copy: the live DTMF settings, normalised as the window shows them.
  explicit DtmfRules(const ProgramState& state);
  DtmfRules(const ProgramState& state, const DtmfSettings& settings);

  const DtmfLists& Lists() const { return lists_; }
  const DtmfSettings& Settings() const { return work_; }
  // The values the window shows for the working copy.
  DtmfForm Form() const;

  // OK: refuses (text 3001, focus on the kill code) when the kill code is set
  // and equals the stun code; otherwise stores the form into the working copy,
  // the own ID completed first.
  std::optional<Refusal> Save(const DtmfForm& form);

  // Label of a code field: "M1".."M16", then the OPTION texts 60302, 60303,
  // 60069 and 60093.
  std::string CodeLabel(int field) const;
  PrintedRows Rows() const;
  // A member of d as the window shows it: the label beside its field, a code
  // ("memoryCode.0", "killCode.digits") in the keypad form the field shows
  // (M1 .. M16 for the memory codes), a list value as its item's text (a
  // value no item stands for as its number); none for a member no field shows.
  std::optional<PrintedRow> Shown(const std::string& member, const DtmfSettings& d) const;

  // ---- rules of the fields ----
  static TextFieldRule CodeRule(int field);  // keys 0-9 A-D * #, 24 or 14 of them
  static TextFieldRule OwnIdRule();          // 3 decimal digits
  static int CodeMaxLength(int field);
  // Composed codes (Special) exist for the memory, begin and end codes only.
  static bool MayCompose(int field) { return field >= 0 && field <= dtmf_field::pttIdEnd; }
  // The separator key of a separator value 10..15 ('*' otherwise).
  static char SeparatorKey(int separatorCode);
  // An own ID of 2 digits or fewer is completed with "0" on the right (7 -> 700).
  static std::string CompleteOwnId(std::string id);

  // Leaving the own-ID field: composed codes that end in the old own ID
  // ("ddd" sep old, or sep old) take the new one. Codes that do not end in the
  // old ID are the user's own and stay as they are.
  static void RetargetOwnId(std::array<std::string, dtmf_field::count>& codes, char separator,
                            const std::string& oldId, const std::string& newId);
  // A new separator: composed codes ending in the own ID take it.
  static void ChangeSeparator(std::array<std::string, dtmf_field::count>& codes,
                              const std::string& ownId, char newSeparator);
  // ANI: other party (completed to 3 digits), separator, own ID; PTT ID:
  // separator and own ID.
  static std::string ComposeSpecialCode(DtmfSpecialKind kind, const std::string& otherParty,
                                        char separator, const std::string& ownId);

 private:
  void Normalise();

  const ProgramState& state_;
  DtmfSettings stored_;  // as given, for the report
  DtmfSettings work_;
  DtmfLists lists_;
};

}  // namespace krv
