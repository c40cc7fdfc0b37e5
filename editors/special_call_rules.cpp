/*
 * Builds the rules of the special-call window. The constructor fills the row, kind and separator
 * lists and sets the preset row. Compose turns a filled form into a five-tone digit code. It first
 * writes the separator digit into the five-tone working copy, then refuses a short target or an
 * over-long data message, then builds the code for the chosen kind. For a PTT-ID target the
 * normalized code comes back in the result. For a grid row the code is repeat-encoded and written
 * into the working copy, together with its length, kind and description.
 */
#include "editors/special_call_rules.h"

#include "app/bilingual_text.h"
#include "formats/digit_strings.h"

namespace krv {
namespace {

constexpr int kTextRow = 60063;
constexpr int kTextPttIdBegin = 60302;
constexpr int kTextPttIdEnd = 60303;
constexpr int kTextMessagePrefix = 60084;
constexpr int kTextNoSeparator = 60318;
constexpr int kTextDataKind = 60073;
// "E1", the target, "E" and two digits a message character.
constexpr std::size_t kDataCodeHead = 8;

// %1 is filled with the message room that Compose computes for a data call.
constexpr BilingualText kMessageTooLong = {
    "The message is too long for a PTT ID code: at most %1 characters.",
    "信息对 PTT ID 码过长：最多 %1 个字符。"};

// Each character is read as an unsigned byte and turned into its HexByte text, so characters above
// 127 do not go negative.
std::string HexOf(const std::string& message) {
  std::string hex;
  for (char c : message) hex += HexByte(static_cast<std::uint8_t>(c));
  return hex;
}

}  // namespace

SpecialCallRules::SpecialCallRules(FiveToneRules& fiveTone, SpecialCallTarget target,
                                   int currentEntry)
    : fiveTone_(fiveTone), target_(target) {
  // Each row is labelled by its index 0..kSpecialCalls-1, and the index is also its value.
  for (int i = 0; i < kSpecialCalls; ++i) rows_.Add(std::to_string(i), i);
  // An out-of-range current entry, including -1 for none, falls back to row 0.
  presetRow_ = currentEntry >= 0 && currentEntry < kSpecialCalls ? currentEntry : 0;
  kinds_.Add(Text(kTextDataKind), static_cast<int>(SpecialCallKind::Data));
  kinds_.Add("ANI", static_cast<int>(SpecialCallKind::Ani));
  kinds_.Add("PTTID", static_cast<int>(SpecialCallKind::PttId));
  // Value 0 means no separator, and values 10..15 are listed as the letters A-F. Compose and
  // PresetSeparator read the digit the same way.
  separators_.Add(Text(kTextNoSeparator), 0);
  for (int v = 10; v <= 15; ++v)
    separators_.Add(std::string(1, static_cast<char>('A' + v - 10)), v);
}

int SpecialCallRules::PresetSeparator() const {
  const int digit = fiveTone_.Settings().separatorDigit;
  // Any stored digit outside 10..15 is shown as no separator.
  return digit >= 10 && digit <= 15 ? digit : 0;
}

// Only the two PTT-ID targets get labels of their own; Row falls through to the row text.
std::string SpecialCallRules::RowLabel() const {
  switch (target_) {
    case SpecialCallTarget::PttIdBegin:
      return Text(kTextPttIdBegin);
    case SpecialCallTarget::PttIdEnd:
      return Text(kTextPttIdEnd);
    case SpecialCallTarget::Row:
      break;
  }
  return Text(kTextRow);
}

TextFieldRule SpecialCallRules::TargetIdRule() {
  return {"0123456789A", true, 5};
}

TextFieldRule SpecialCallRules::MessageRule() {
  return {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", true, 16};
}

bool SpecialCallRules::TargetIdNeedsMessage(const std::string& text) {
  return !text.empty() && text.size() < 5;
}

ComposedCall SpecialCallRules::Compose(const SpecialCallForm& form) {
  ComposedCall result;
  // The separator is stored before any check, so it stays set even when the form is refused below.
  fiveTone_.SetSeparatorDigit(form.separator);
  const std::string separator = form.separator >= 10 && form.separator <= 15
                                    ? std::string(1, static_cast<char>('A' + form.separator - 10))
                                    : "";
  const bool forRow = target_ == SpecialCallTarget::Row;
  const std::string& own = fiveTone_.OwnIdText();

  // PTT ID calls take no target. A refused data or ANI call points at its own target box, so the
  // window can return there.
  if (form.kind != SpecialCallKind::PttId && form.targetId.size() < 5) {
    result.refusal = Refusal{TargetIdMessage(), form.kind == SpecialCallKind::Data
                                                    ? special_call_field::dataTarget
                                                    : special_call_field::aniTarget};
    return result;
  }
  // The message is passed through the message rule before its length is checked.
  const std::string message = ApplyTextFieldRule(MessageRule(), form.message);
  if (!forRow && form.kind == SpecialCallKind::Data) {
    // The head takes kDataCodeHead digits and each message character takes two hex digits. With
    // the header's 24-digit code this gives (24 - 8) / 2 = 8 characters.
    const std::size_t room = (kMaxPttIdCodeLength - kDataCodeHead) / 2;
    if (message.size() > room) {
      result.refusal = Refusal{
          FillIn(Pick(kMessageTooLong, fiveTone_.State().LanguageIndex), {std::to_string(room)}),
          special_call_field::message};
      return result;
    }
  }

  std::string code, description;
  switch (form.kind) {
    case SpecialCallKind::Data:
      // For a row, the message hex is left out here and added after the repeat encoding below.
      code = "E1" + form.targetId + "E";
      description = form.targetId + " " + Text(kTextMessagePrefix) + message;
      if (!forRow) code += HexOf(message);
      break;
    case SpecialCallKind::Ani:
      // A row stores the self-ID placeholder rather than the current own ID.
      code = form.targetId + separator + (forRow ? kSelfIdPlaceholder : own);
      description = form.targetId + separator;
      break;
    case SpecialCallKind::PttId:
    case SpecialCallKind::None:
      code = std::string("E6") + (forRow ? kSelfIdPlaceholder : own);
      break;
  }

  if (!forRow) {
    result.pttIdCode = fiveTone_.NormalizeCode(code);
    return result;
  }
  // A row never stores kind None; None is recorded as PttId.
  const SpecialCallKind kind =
      form.kind == SpecialCallKind::None ? SpecialCallKind::PttId : form.kind;
  // The recorded length is that of the raw code, except for data calls, whose length is set below.
  int codeLength = static_cast<int>(code.size());
  std::string stored = fiveTone_.NormalizeCode(code);
  if (kind == SpecialCallKind::Data) {
    // The message digits follow the repeat-encoded head; from position 9 on
    // an "E1" code keeps its digits as they are.
    const std::string withMessage = RepeatDigitEncode(code, "X") + HexOf(message);
    codeLength = static_cast<int>(withMessage.size());
    // The text is encoded a second time, now including the message digits. The recorded length is
    // that of the text before this second encoding.
    stored = RepeatDigitEncode(withMessage, "X");
  }
  // For a row, the call goes straight into the working copy and the returned result stays empty.
  fiveTone_.SetComposedCall(form.row, stored, codeLength, kind, description);
  return result;
}

}  // namespace krv
