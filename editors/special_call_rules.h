#pragma once
// The rules of the special-call window (FrmSpecial), opened from the 5-Tone
// editor: it composes a data, ANI or PTT ID call for a special call of the
// grid or for a PTT-ID code, and writes it into the 5-Tone editor's working
// copy (special_call_rules never touches the live configuration).

#include <optional>
#include <string>

#include "editors/editor_rules.h"
#include "editors/five_tone_rules.h"

namespace krv {

// What the window composes for: a grid row, or one of the two PTT-ID codes.
enum class SpecialCallTarget { Row = 0, PttIdBegin = 1, PttIdEnd = 2 };

struct SpecialCallForm {
  int row = 0;  // the special call 0..99 (target Row)
  SpecialCallKind kind = SpecialCallKind::Data;
  std::string targetId;  // the box of the kind shown
  std::string message;   // data calls
  int separator = 0;     // 0 = none, else the hex digit value 10..15
};

struct ComposedCall {
  std::optional<Refusal> refusal;
  std::string pttIdCode;  // targets PttIdBegin and PttIdEnd: the code box's new text
};

namespace special_call_field {
constexpr int dataTarget = 0;  // Text1(0)
constexpr int aniTarget = 1;   // Text1(1)
constexpr int message = 2;     // Text2
}  // namespace special_call_field

class SpecialCallRules {
 public:
  static constexpr int kCaption = 60062;

  // currentEntry: the 5-Tone grid's current special call, -1 for none.
  SpecialCallRules(FiveToneRules& fiveTone, SpecialCallTarget target, int currentEntry);

  SpecialCallTarget Target() const { return target_; }
  const ChoiceList& RowChoices() const { return rows_; }
  const ChoiceList& KindChoices() const { return kinds_; }
  const ChoiceList& SeparatorChoices() const { return separators_; }
  int PresetRow() const { return presetRow_; }
  // separatorDigit of the working copy, or none when it is no letter A-F.
  int PresetSeparator() const;
  std::string RowLabel() const;  // 60063, or 60302 / 60303 for the PTT-ID codes
  std::string Text(int key) const { return fiveTone_.Text(key); }

  static TextFieldRule TargetIdRule();  // 5 of 0-9 and A
  static TextFieldRule MessageRule();   // 16 letters and digits, upper-cased
  // A target box left with 1 to 4 characters gets MSG 900C.
  static bool TargetIdNeedsMessage(const std::string& text);
  std::string TargetIdMessage() const { return fiveTone_.MessageText("900C"); }

  // OK: separatorDigit is stored first; a data or ANI call needs a 5-character
  // target; a data call for a PTT-ID code (24 digits) must fit. The call goes
  // into the grid row's special call, or comes back as the PTT-ID code text.
  ComposedCall Compose(const SpecialCallForm& form);

 private:
  FiveToneRules& fiveTone_;
  SpecialCallTarget target_;
  int presetRow_ = 0;
  ChoiceList rows_, kinds_, separators_;
};

}  // namespace krv
