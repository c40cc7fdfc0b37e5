/*
 * Holds the 5-Tone editor's rules over a working copy of the 5-Tone settings and a separately kept
 * decode time. The constructor builds the lists, takes the own ID and calls Show, which mends
 * stored values and rebuilds one grid row per special call. The Commit and Reset calls keep each
 * row and its call in step. SaveWindow later rebuilds each call's standard, tone length and name
 * from the rows, so rows_ must be current before a save. Rows and Shown print the stored
 * configuration, not the working copy.
 */
#include "editors/five_tone_rules.h"

#include <algorithm>
#include <cstdlib>

#include "app/language_text.h"
#include "editors/named_choices.h"
#include "formats/digit_strings.h"
#include "formats/frequency.h"
#include "image/five_tone_standards.h"

namespace krv {
namespace {

// Language texts: OPTION keys, and OTHER ids where noted.
constexpr int kTextDataKind = 60073;
constexpr int kTextMessagePrefix = 60084;
constexpr int kTextKillStunNeedWake = 60300;
constexpr int kTextCodeUsedTwice = 60301;
constexpr int kAnswerTexts[] = {60057, 60058, 60059};
// The function list's value i shows kFunctionTexts[i], and the kFunction constants below use the
// same numbers.
constexpr int kFunctionTexts[] = {60098, 60075, 60074, 60069, 60093, 60082, 60099};
constexpr int kOtherOff = 1755;
constexpr int kOtherStandard = 3004;

// Decode functions.
constexpr int kFunctionNone = 0;
constexpr int kFunctionIndividual = 1;
constexpr int kFunctionGroup = 2;
constexpr int kFunctionKill = 3;
constexpr int kFunctionStun = 4;
constexpr int kFunctionWake = 5;
constexpr int kFunctionReset = 6;

const std::string kAniText = "ANI";
const std::string kPttIdText = "PTTID";

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}
// True only when s ends with the whole placeholder; a shorter s never matches.
bool EndsWithSelfId(const std::string& s) {
  const std::string tag = kSelfIdPlaceholder;
  return s.size() >= tag.size() && s.compare(s.size() - tag.size(), tag.size(), tag) == 0;
}
int InRangeOr(int value, int low, int high, int fallback) {
  return value >= low && value <= high ? value : fallback;
}

// The code cut to its length, or padded with the repeat digit up to it.
std::string CodeToLength(const std::string& code, int length) {
  // A negative length counts as 0. ("123", 5) gives "123EE", and ("1234567", 5) gives "12345".
  std::string s = code.substr(0, static_cast<std::size_t>(std::max(length, 0)));
  s.resize(static_cast<std::size_t>(std::max(length, 0)), 'E');
  return s;
}

std::string ToneLengthText(int code) {
  // A code counts tens of milliseconds: 7 shows "70".
  return std::to_string(code * 10);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The message of a data call: pairs of hex digits after "E1", the target and
// "E", each the code of a character. Characters that cannot be shown become "?".
std::string DataMessage(const std::string& s) {
  std::string message;
  // s must hold at least 8 characters, since size() - 8 is unsigned; MakeRow calls this only then.
  // Pairs start at index 8, and an odd last character is dropped: 13 characters give (13 - 8) / 2
  // = 2 pairs, read at 8-9 and 10-11. A pair with a non-hex digit, or a code outside 0x20..0x7E,
  // adds "?".
  for (std::size_t k = 1; k <= (s.size() - 8) / 2; ++k) {
    const std::size_t at = 2 * k + 6;  // 0-based position of characters 2k+7, 2k+8
    const int high = HexValue(s[at]), low = HexValue(s[at + 1]);
    const int code = high < 0 || low < 0 ? -1 : high * 16 + low;
    message += code >= 0x20 && code < 0x7F ? static_cast<char>(code) : '?';
  }
  return message;
}

// The ANI part shown for an own-ID code: the target without repeat digits and
// the separator digit when the code has one.
std::string AniDescription(const std::string& s) {
  // Takes five characters from position 1, with each E replaced by the character before it. A code
  // of 11 or 12 characters that does not end in the placeholder also adds its sixth character,
  // s[5].
  std::string shown = Mid5ToneNoE(s, 1, 5);
  if (!EndsWithSelfId(s) && (s.size() == 11 || s.size() == 12)) shown += s[5];
  return shown;
}

// The row mixes language texts (UTF-8) with a name: a name byte beyond ASCII
// (only a radio can store one) prints as "?".
std::string AsciiOnly(std::string bytes) {
  for (char& c : bytes)
    if (static_cast<unsigned char>(c) > 127) c = '?';
  return bytes;
}

}  // namespace

// Positions are 1-based, and the loop stops at the first one outside 1..size, so a start below 1
// gives "". An E at position 1 stays. Any other E takes the character before it in text, not in
// out, so "1EE2" from 1 with length 4 gives "11E2".
std::string Mid5ToneNoE(const std::string& text, int start, int length) {
  std::string out;
  for (int p = start; p < start + length && p >= 1 && p <= static_cast<int>(text.size()); ++p) {
    const char c = text[static_cast<std::size_t>(p - 1)];
    out += c == 'E' && p > 1 ? text[static_cast<std::size_t>(p - 2)] : c;
  }
  return out;
}

FiveToneRules::FiveToneRules(const ProgramState& state)
    : state_(state),
      work_(state.Config().fiveTone),
      decodeTime_(state.Config().fiveToneDecodeTime) {
  for (const std::string& name : FiveToneStandardNames())
    lists_.standard.Add(name, lists_.standard.Size());
  for (int i = 0; i < 3; ++i) lists_.decodeAnswer.Add(Text(kAnswerTexts[i]), i);
  for (int v = 3; v <= 10; ++v) lists_.toneLength.Add(ToneLengthText(v), v);
  for (int v = 1; v <= 255; ++v) lists_.tenMsSteps.Add(std::to_string(v * 10), v);
  for (int v = 0; v <= 250; ++v) lists_.setting60307.Add(TenthsText(v), v);
  // setting60309 offers Off as 0, then 5 to 75. No item stands for 1 to 4, which Show turns into
  // 0.
  lists_.setting60309.Add(LanguageText(state_, kOtherOff), 0);
  for (int v = 5; v <= 75; ++v) lists_.setting60309.Add(std::to_string(v), v);
  for (int v = 0; v <= 255; ++v) lists_.pauseTime.Add(std::to_string(v * 10), v);
  // The pause-code values are 0 for Off, then 11, 12, 13 and 15; Form shows any other stored value
  // as 0.
  lists_.pauseCode.Add(LanguageText(state_, kOtherOff), 0);
  for (const auto& [letter, value] : {std::pair{"B", 11}, {"C", 12}, {"D", 13}, {"F", 15}})
    lists_.pauseCode.Add(letter, value);
  for (int v = 0; v <= 200; ++v) lists_.decodeTime.Add(std::to_string(v * 10), v);
  for (int n = 1; n <= kInfoCodes; ++n) lists_.infoCodeNumber.Add(std::to_string(n), n);
  for (int i = 0; i < 7; ++i) lists_.infoFunction.Add(Text(kFunctionTexts[i]), i);

  // Set before Show, because MakeRow tests each special call against this own ID.
  ownIdText_ = work_.ownId.Stripped();
  Show();
}

std::string FiveToneRules::Text(int key) const {
  return SectionText(state_, "OPTION", std::to_string(key));
}

std::string FiveToneRules::MessageText(const char* key) const {
  return SectionText(state_, "MSG", key);
}

TextFieldRule FiveToneRules::OwnIdRule() {
  return {"0123456789", false, kOwnIdLength};
}

TextFieldRule FiveToneRules::CodeRule(int maxLength) {
  // Hex digits, with lower-case letters upper-cased first, so a typed "ab" enters as "AB".
  return {"0123456789ABCDEF", true, maxLength};
}

TextFieldRule FiveToneRules::NameRule() {
  // Printable ASCII except the backslash and the tilde, up to 7 characters.
  std::string allowed;
  for (char c = 0x20; c < 0x7F; ++c)
    if (c != '\\' && c != '~') allowed += c;
  return {allowed, false, 7};
}

TextFieldRule FiveToneRules::InfoNameRule() {
  return {"", false, 7};
}

// ---- showing ----

void FiveToneRules::Show() {
  // Stored values 0 to 4 become 0 (Off), because the list has no items for 1 to 4. Values above 75
  // are left for Form to replace.
  if (work_.setting60309 <= 4) work_.setting60309 = 0;
  for (FiveToneCode& call : work_.specialCalls) {
    // A code length above the maximum counts as none, an unknown standard as the first one, and an
    // invalid tone length as the default. The PTT ID codes' tone lengths are left for Form.
    if (call.codeLength > kMaxFiveToneCodeLength) call.codeLength = 0;
    if (call.standard >= kFiveToneStandardCount) call.standard = 0;
    if (!IsToneLengthCode(call.toneLength)) call.toneLength = kDefaultToneLengthCode;
  }
  for (FiveToneCode* code : {&work_.pttIdBegin, &work_.pttIdEnd}) {
    if (code->codeLength > kMaxFiveToneCodeLength) code->codeLength = 0;
    if (code->standard >= kFiveToneStandardCount) code->standard = 0;
  }
  // Every row is rebuilt from the working copy, replacing whatever the rows held before.
  for (int i = 0; i < kSpecialCalls; ++i)
    rows_[static_cast<std::size_t>(i)] = MakeRow(work_.specialCalls[static_cast<std::size_t>(i)]);
}

SpecialCallRow FiveToneRules::MakeRow(const FiveToneCode& call) const {
  SpecialCallRow row;
  // An entry flagged empty shows the first standard and the default tone length, with no kind,
  // code or name, whatever bytes it holds.
  if (call.empty != 0) {
    row.standard = std::string(FiveToneStandardName(0));
    row.toneLength = ToneLengthText(kDefaultToneLengthCode);
    return row;
  }
  const std::string s = call.code.Stripped();
  if (s.size() >= 2) {
    // A data call shows its target (characters 3 to 7, with repeat digits undone), then 8 blanks,
    // then the message after the prefix text.
    if (StartsWith(s, "E1") && s.size() >= 8) {
      row.kind = SpecialCallKind::Data;
      row.code =
          Mid5ToneNoE(s, 3, 5) + std::string(8, ' ') + Text(kTextMessagePrefix) + DataMessage(s);
    } else if (StartsWith(s, "E6") && s.size() >= 6) {
      // The code text stays empty here, since only a row with no kind gets the padded code below.
      row.kind = SpecialCallKind::PttId;
    }
    // Tested last, so an own-ID code shows as ANI even when it also starts with E1 or E6.
    if (IsOwnIdCode(s, ownIdText_)) {
      row.kind = SpecialCallKind::Ani;
      row.code = AniDescription(s);
    }
  }
  // A plain code shows padded or cut to its stored length: "123" with length 5 shows "123EE".
  if (row.kind == SpecialCallKind::None) row.code = CodeToLength(s, call.codeLength);
  row.kindText = KindText(row.kind);
  row.standard = std::string(FiveToneStandardName(call.standard));
  row.toneLength = ToneLengthText(call.toneLength);
  row.name = call.name.Stripped();
  return row;
}

std::string FiveToneRules::KindText(SpecialCallKind kind) const {
  switch (kind) {
    case SpecialCallKind::Data:
      return Text(kTextDataKind);
    case SpecialCallKind::PttId:
      return kPttIdText;
    case SpecialCallKind::Ani:
      return kAniText;
    case SpecialCallKind::None:
      break;
  }
  return {};
}

FiveToneForm FiveToneRules::Form() const {
  FiveToneForm form;
  form.ownId = work_.ownId.Stripped();
  // A value outside its list's range shows the fallback item. setting60309 = 3 shows 0 (Off), and
  // a pause code of 14, which no item stands for, also shows 0.
  form.standard = InRangeOr(work_.standard, 0, kFiveToneStandardCount - 1, 0);
  form.decodeAnswer = InRangeOr(work_.decodeAnswer, 0, 2, 0);
  // A tone length the list lacks shows 70 ms, as in the grid.
  form.toneLength =
      InRangeOr(work_.toneLength, kMinToneLengthCode, kMaxToneLengthCode, kDefaultToneLengthCode);
  form.setting60081 = InRangeOr(work_.setting60081, 1, 255, 1);
  form.setting60307 = InRangeOr(work_.setting60307, 0, 250, 0);
  form.setting60308 = InRangeOr(work_.setting60308, 1, 255, 1);
  form.setting60309 = InRangeOr(work_.setting60309, 5, 75, 0);
  form.firstDigitDelay = InRangeOr(work_.firstDigitDelay, 1, 255, 1);
  form.pauseTime = InRangeOr(work_.pauseTime, 0, 255, 0);
  form.pauseCode = lists_.pauseCode.IndexOfValue(work_.pauseCode) >= 0 ? work_.pauseCode : 0;
  form.decodeTime = InRangeOr(decodeTime_, 0, 200, 0);
  form.sideTone = work_.sideTone == 1;
  const FiveToneCode* codes[] = {&work_.pttIdBegin, &work_.pttIdEnd};
  for (std::size_t i = 0; i < 2; ++i) {
    form.pttId[i].code = CodeToLength(codes[i]->code.Stripped(), codes[i]->codeLength);
    form.pttId[i].standard = InRangeOr(codes[i]->standard, 0, kFiveToneStandardCount - 1, 0);
    form.pttId[i].toneLength = InRangeOr(codes[i]->toneLength, kMinToneLengthCode,
                                         kMaxToneLengthCode, kDefaultToneLengthCode);
  }
  return form;
}

// ---- own ID ----

bool FiveToneRules::OwnIdNeedsMessage(const std::string& text) const {
  // True for a partly typed ID of 1 to kOwnIdLength - 1 digits; an empty or complete ID needs no
  // message.
  return !text.empty() && static_cast<int>(text.size()) < kOwnIdLength;
}

bool FiveToneRules::ConfirmOwnId(const FiveToneForm& form) {
  // Only a complete ID that differs from the stored one is applied; otherwise nothing changes and
  // the result is false.
  if (static_cast<int>(form.ownId.size()) != kOwnIdLength) return false;
  const std::string previous = work_.ownId.Stripped();
  if (form.ownId == previous) return false;
  // The new ID is set first, because SaveWindow normalises codes with it and RetargetOwnIdCodes
  // writes it. SaveWindow runs before the retargeting so that the form's PTT ID codes are stored
  // and then retargeted too. Show rebuilds the rows last.
  ownIdText_ = form.ownId;
  SaveWindow(form);
  RetargetOwnIdCodes(previous);
  Show();
  return true;
}

void FiveToneRules::RetargetOwnIdCodes(const std::string& previousOwnId) {
  auto retarget = [&](FiveToneCode& entry) {
    std::string c(entry.code.View());
    // Trailing blanks are dropped. An all-blank code becomes empty, because npos + 1 wraps to 0.
    c.erase(c.find_last_not_of(' ') + 1);
    if (c.size() <= 1) return;
    // An E2 or E6 code keeps its two-character prefix and takes the new ID in place of whatever
    // followed it.
    if (StartsWith(c, "E2") || StartsWith(c, "E6")) entry.code = c.substr(0, 2) + ownIdText_;
    const std::string s = entry.code.Stripped();
    // This test runs on the code as stored after that rewrite, against the previous ID. A match
    // keeps the ANI part and appends the new ID.
    if (IsOwnIdCode(s, previousOwnId)) entry.code = AniDescription(s) + ownIdText_;
  };
  for (FiveToneCode& call : work_.specialCalls) retarget(call);
  retarget(work_.pttIdBegin);
  retarget(work_.pttIdEnd);
}

// ---- saving ----

void FiveToneRules::SaveWindow(const FiveToneForm& form) {
  work_.ownId = form.ownId;
  work_.ownIdLength = static_cast<std::uint8_t>(form.ownId.size());
  work_.standard = static_cast<std::uint8_t>(form.standard);
  work_.decodeAnswer = static_cast<std::uint8_t>(form.decodeAnswer);
  work_.toneLength = static_cast<std::uint8_t>(form.toneLength);
  work_.setting60081 = static_cast<std::uint8_t>(form.setting60081);
  work_.setting60307 = static_cast<std::uint8_t>(form.setting60307);
  work_.setting60308 = static_cast<std::uint8_t>(form.setting60308);
  work_.setting60309 = static_cast<std::uint8_t>(form.setting60309);
  work_.firstDigitDelay = static_cast<std::int16_t>(form.firstDigitDelay);
  work_.pauseTime = static_cast<std::int16_t>(form.pauseTime);
  work_.pauseCode = static_cast<std::int16_t>(form.pauseCode);
  work_.sideTone = form.sideTone ? 1 : 0;
  decodeTime_ = static_cast<std::uint8_t>(form.decodeTime);

  FiveToneCode* codes[] = {&work_.pttIdBegin, &work_.pttIdEnd};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string code = NormalizeCode(form.pttId[i].code);
    codes[i]->code = code;
    codes[i]->codeLength = static_cast<std::uint8_t>(code.size());
    codes[i]->standard = static_cast<std::uint8_t>(form.pttId[i].standard);
    codes[i]->toneLength = static_cast<std::uint8_t>(form.pttId[i].toneLength);
  }

  for (int i = 0; i < kSpecialCalls; ++i) {
    FiveToneCode& call = work_.specialCalls[static_cast<std::size_t>(i)];
    const SpecialCallRow& row = rows_[static_cast<std::size_t>(i)];
    std::string code = call.code.Stripped();
    if (code.size() > 2) {
      if (StartsWith(code, "E2") || StartsWith(code, "E6")) code = code.substr(0, 2) + ownIdText_;
      if (IsOwnIdCode(code, ownIdText_)) {
        // The old own ID is cut off and ownIdText_ appended. The part cut is the placeholder's
        // length when the code ends with the placeholder, and the last 5 characters otherwise.
        const std::size_t tail = EndsWithSelfId(code) ? std::string(kSelfIdPlaceholder).size() : 5;
        code = code.substr(0, code.size() - tail) + ownIdText_;
      }
      code = RepeatDigitEncode(code, "X");
      call.code = code;
    }
    // The length is recomputed from the stored text with StripFixedText, not taken from the code
    // built above; codes of two characters or fewer keep their stored text.
    call.codeLength = static_cast<std::uint8_t>(StripFixedText(call.code.View()).size());
    // Standard, tone length and name come from the grid row, not from call. The standard's name
    // maps back to its index. A tone text of "35" gives 3.5, rounded half to even to 4, which is
    // kept when IsToneLengthCode accepts it. A non-numeric text or a refused code gives the
    // default.
    call.standard = FiveToneStandardIndex(row.standard);
    const int tone = IsNumericText(row.toneLength)
                         ? static_cast<int>(RoundHalfEven(ParseDecimal(row.toneLength) / 10))
                         : kDefaultToneLengthCode;
    call.toneLength =
        static_cast<std::uint8_t>(IsToneLengthCode(tone) ? tone : kDefaultToneLengthCode);
    call.name = StripFixedText(row.name);
  }
}

std::vector<Refusal> FiveToneRules::Save(const FiveToneForm& form, int infoCode,
                                         const InfoCodeForm& info) {
  // An own ID of the wrong length refuses at once with a single message and focus on the own-ID
  // field, before anything is stored.
  if (static_cast<int>(form.ownId.size()) != kOwnIdLength)
    return {{MessageText("900C"), five_tone_field::ownId}};
  // Once past that check, the window and the shown information code are stored even when problems
  // follow. Every problem comes back with focus on the information codes; an empty result means
  // the save went through.
  ownIdText_ = form.ownId;
  SaveWindow(form);
  if (infoCode >= 1 && infoCode <= kInfoCodes) SaveInfoCode(infoCode, info);
  std::vector<Refusal> refusals;
  for (const std::string& problem : InfoCodeProblems())
    refusals.push_back({problem, five_tone_field::infoCodes});
  return refusals;
}

// ---- information codes ----

InfoCodeForm FiveToneRules::InfoCode(int number) const {
  InfoCodeForm form;
  if (number < 1 || number > kInfoCodes) return form;
  const FiveToneInfoCode& e = work_.infoCodes[static_cast<std::size_t>(number - 1)];
  form.function = InRangeOr(e.function, 0, 6, 0);
  // The answer must lie below the count FunctionChosen gives for the function with answer 0; an
  // individual call allows 0 or 1.
  const int answers = FunctionChosen(form.function, 0).answerCount;
  form.answer = InRangeOr(e.answer, 0, answers - 1, 0);
  // The code is cut to its stored length; a length past the end of the text keeps the whole text.
  form.code = e.code.Stripped().substr(0, e.codeLength);
  // Only functions with a name field show the stored name; none and reset show an empty one.
  const bool named = form.function != kFunctionNone && form.function != kFunctionReset;
  form.name = named ? e.name.Stripped() : std::string();
  return form;
}

void FiveToneRules::SaveInfoCode(int number, const InfoCodeForm& form) {
  if (number < 1 || number > kInfoCodes) return;
  FiveToneInfoCode& e = work_.infoCodes[static_cast<std::size_t>(number - 1)];
  e.function = static_cast<std::uint8_t>(form.function);
  e.answer = static_cast<std::uint8_t>(form.answer);
  e.code = form.code;
  // The whole code is assigned, but its length is capped at 12.
  e.codeLength = static_cast<std::uint8_t>(std::min<std::size_t>(form.code.size(), 12));
  e.name = StripFixedText(form.name);
}

InfoFunctionState FiveToneRules::FunctionChosen(int function, int answer) {
  InfoFunctionState s;
  s.answer = answer;
  // The answer, and whether it can be changed, follow the function. Group and reset force 0. An
  // individual call offers 2 answers, starting at 0. Kill, stun and wake force 2. None keeps the
  // answer passed in.
  switch (function) {
    case kFunctionGroup:
    case kFunctionReset:
      s.answer = 0;
      s.answerEnabled = false;
      break;
    case kFunctionIndividual:
      s.answerCount = 2;
      s.answer = 0;
      break;
    case kFunctionKill:
    case kFunctionStun:
    case kFunctionWake:
      s.answer = 2;
      s.answerEnabled = false;
      break;
    default:
      break;
  }
  s.nameEnabled = function != kFunctionNone && function != kFunctionReset;
  return s;
}

std::vector<std::string> FiveToneRules::AnswerTexts(int count) const {
  std::vector<std::string> texts;
  for (int i = 0; i < count && i < 3; ++i) texts.push_back(Text(kAnswerTexts[i]));
  return texts;
}

std::vector<std::string> FiveToneRules::InfoCodeProblems() const {
  std::vector<std::string> problems;
  const auto& codes = work_.infoCodes;
  auto has = [&](int function) {
    return std::any_of(codes.begin(), codes.end(),
                       [&](const FiveToneInfoCode& c) { return c.function == function; });
  };
  // Reported once when any entry kills or stuns and no entry wakes.
  if ((has(kFunctionKill) || has(kFunctionStun)) && !has(kFunctionWake))
    problems.push_back(Text(kTextKillStunNeedWake));
  auto codeText = [](const FiveToneInfoCode& c) {
    return c.code.Stripped().substr(0, c.codeLength);
  };
  bool clash = false;
  // Only kill, stun and wake entries are checked, each against every other entry with a different
  // function. Codes compare as text cut to each stored length, and any match gives the message
  // once.
  for (const FiveToneInfoCode& a : codes) {
    if (a.function < kFunctionKill || a.function > kFunctionWake) continue;
    for (const FiveToneInfoCode& b : codes)
      if (&a != &b && b.function != a.function && codeText(a) == codeText(b)) clash = true;
  }
  if (clash) problems.push_back(Text(kTextCodeUsedTwice));
  return problems;
}

// ---- codes and the grid ----

std::string FiveToneRules::NormalizeCode(const std::string& text) const {
  // Depends on ownIdText_ being current.
  return NormalizeFiveToneCode(text, ownIdText_);
}

bool FiveToneRules::CodeEditable(int entry) const {
  // Only rows with no kind take typed codes; ANI, PTT ID and data rows are set whole through
  // SetComposedCall.
  return Row(entry).kind == SpecialCallKind::None;
}

bool FiveToneRules::DetailsEditable(int entry) const {
  // A PTT ID row counts as editable even though MakeRow leaves its code text empty.
  const SpecialCallRow& row = Row(entry);
  return !row.code.empty() || row.kind == SpecialCallKind::PttId;
}

void FiveToneRules::CommitCode(int entry, const std::string& text) {
  FiveToneCode& call = work_.specialCalls[static_cast<std::size_t>(entry)];
  // The row's kind is left as it is; an empty normalised code marks the entry empty.
  const std::string code = NormalizeCode(text);
  call.code = code;
  call.codeLength = static_cast<std::uint8_t>(code.size());
  call.empty = code.empty() ? 1 : 0;
  rows_[static_cast<std::size_t>(entry)].code = code;
}

void FiveToneRules::CommitStandard(int entry, int standard, bool picked) {
  FiveToneCode& call = work_.specialCalls[static_cast<std::size_t>(entry)];
  SpecialCallRow& row = rows_[static_cast<std::size_t>(entry)];
  // An out-of-range standard becomes the first one. When the user picked it, its default tone
  // length, if it has one, replaces the row's. An empty tone text falls back to the default, and
  // the stored code is the tone text divided by 10, rounded half to even.
  standard = InRangeOr(standard, 0, kFiveToneStandardCount - 1, 0);
  row.standard = std::string(FiveToneStandardName(standard));
  if (picked) {
    if (auto tone = DefaultToneLength(row.standard)) row.toneLength = *tone;
  }
  if (row.toneLength.empty()) row.toneLength = ToneLengthText(kDefaultToneLengthCode);
  call.standard = static_cast<std::uint8_t>(standard);
  call.toneLength = static_cast<std::uint8_t>(RoundHalfEven(ParseDecimal(row.toneLength) / 10));
}

void FiveToneRules::CommitToneLength(int entry, int toneLengthCode) {
  // An invalid code becomes the default, in both the entry and its row.
  if (!IsToneLengthCode(toneLengthCode)) toneLengthCode = kDefaultToneLengthCode;
  work_.specialCalls[static_cast<std::size_t>(entry)].toneLength =
      static_cast<std::uint8_t>(toneLengthCode);
  rows_[static_cast<std::size_t>(entry)].toneLength = ToneLengthText(toneLengthCode);
}

void FiveToneRules::CommitName(int entry, const std::string& bytes) {
  const std::string name = StripFixedText(bytes);
  work_.specialCalls[static_cast<std::size_t>(entry)].name = name;
  rows_[static_cast<std::size_t>(entry)].name = name;
}

void FiveToneRules::ResetSpecialCall(int entry) {
  // Only the code is cleared and the entry flagged empty; the row's standard, tone length and name
  // stay.
  FiveToneCode& call = work_.specialCalls[static_cast<std::size_t>(entry)];
  call.code = "";
  call.codeLength = 0;
  call.empty = 1;
  SpecialCallRow& row = rows_[static_cast<std::size_t>(entry)];
  row.kind = SpecialCallKind::None;
  row.kindText.clear();
  row.code.clear();
}

void FiveToneRules::SetComposedCall(int entry, const std::string& code, int codeLength,
                                    SpecialCallKind kind, const std::string& description) {
  FiveToneCode& call = work_.specialCalls[static_cast<std::size_t>(entry)];
  // codeLength comes from the caller and may differ from code.size(); the row shows description,
  // not the code.
  call.code = code;
  call.codeLength = static_cast<std::uint8_t>(codeLength);
  call.empty = code.empty() ? 1 : 0;
  SpecialCallRow& row = rows_[static_cast<std::size_t>(entry)];
  row.kind = kind;
  row.kindText = KindText(kind);
  row.code = description;
}

// ---- printed rows ----

PrintedRows FiveToneRules::Rows() const {
  // What is stored, in the editor's texts: a value no list holds prints as
  // its number, not as the item the window would put in its place.
  const FiveToneSettings& w = state_.Config().fiveTone;  // not work_: Show() mends it
  auto choice = [](const ChoiceList& list, int value) { return StoredChoiceText(list, value); };
  PrintedRows rows;
  // Each member named here has a branch in Shown, so the optional is never empty.
  for (const char* member :
       {"ownId", "standard", "decodeAnswer", "toneLength", "setting60081", "setting60307",
        "setting60308", "setting60309", "firstDigitDelay", "pauseTime", "sideTone"})
    rows.push_back(*Shown(member, w));

  rows.push_back({Text(60095), ""});
  rows.push_back({"", TableCells({Text(60096), Text(60070), Text(60097), Text(60306)})});
  for (int n = 1; n <= kInfoCodes; ++n) {
    const FiveToneInfoCode& e = w.infoCodes[static_cast<std::size_t>(n - 1)];
    rows.push_back(
        {std::to_string(n),
         TableCells({choice(lists_.infoFunction, e.function), choice(lists_.decodeAnswer, e.answer),
                     e.codeLength ? e.code.Stripped().substr(0, e.codeLength) : "",
                     AsciiOnly(e.name.Stripped())})});
  }
  const int pttIdCaptions[] = {60302, 60303};
  const FiveToneCode* pttIds[] = {&w.pttIdBegin, &w.pttIdEnd};
  for (std::size_t i = 0; i < 2; ++i)
    rows.push_back({Text(pttIdCaptions[i]),
                    TableCells({CodeToLength(pttIds[i]->code.Stripped(), pttIds[i]->codeLength),
                                choice(lists_.standard, pttIds[i]->standard),
                                choice(lists_.toneLength, pttIds[i]->toneLength)})});

  rows.push_back(
      {"", TableCells({Text(60053), Text(60079), Text(60061), Text(60080), Text(60305)})});
  for (int i = 0; i < kSpecialCalls; ++i) {
    const FiveToneCode& call = w.specialCalls[static_cast<std::size_t>(i)];
    // Special calls whose length is 0 or above the maximum are left out. The rest are numbered
    // from 0 and marked as record bytes because of the name.
    if (call.codeLength < 1 || call.codeLength > kMaxFiveToneCodeLength) continue;
    rows.push_back({std::to_string(i),
                    TableCells({CodeToLength(call.code.Stripped(), call.codeLength),
                                choice(lists_.standard, call.standard),
                                choice(lists_.toneLength, call.toneLength), call.name.Stripped()}),
                    true});
  }
  return rows;
}

std::optional<PrintedRow> FiveToneRules::Shown(const std::string& member,
                                               const FiveToneSettings& f) const {
  auto choice = [](const ChoiceList& list, int value) { return StoredChoiceText(list, value); };
  auto cells = [](const std::vector<std::string>& texts) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) joined += (i ? ", " : "") + texts[i];
    return joined;
  };
  // atoi reads the digits after the prefix, so "infoCodes.3" gives 3. A member without the prefix,
  // or an index outside 0..count - 1, gives -1.
  auto entry = [&](const char* prefix, int count) {
    const std::string p = prefix;
    if (member.rfind(p, 0) != 0) return -1;
    const int index = std::atoi(member.c_str() + p.size());
    return index >= 0 && index < count ? index : -1;
  };
  if (const int i = entry("infoCodes.", kInfoCodes); i >= 0) {
    const FiveToneInfoCode& e = f.infoCodes[static_cast<std::size_t>(i)];
    // The caption numbers information codes from 1, while the member index starts at 0.
    return PrintedRow{
        Text(60095) + " " + std::to_string(i + 1),
        cells({choice(lists_.infoFunction, e.function), choice(lists_.decodeAnswer, e.answer),
               e.codeLength ? e.code.Stripped().substr(0, e.codeLength) : "",
               AsciiOnly(e.name.Stripped())})};
  }
  if (const int i = entry("specialCalls.", kSpecialCalls); i >= 0) {
    const FiveToneCode& call = f.specialCalls[static_cast<std::size_t>(i)];
    std::string value;
    if (call.codeLength >= 1 && call.codeLength <= kMaxFiveToneCodeLength)
      value = cells({CodeToLength(call.code.Stripped(), call.codeLength),
                     choice(lists_.standard, call.standard),
                     choice(lists_.toneLength, call.toneLength), call.name.Stripped()});
    return PrintedRow{Text(60053) + " " + std::to_string(i), value};
  }
  // A PTT ID code with no digits shows nothing to send.
  const auto pttId = [&](int caption, const FiveToneCode& code) {
    const bool shown = code.codeLength >= 1 && code.codeLength <= kMaxFiveToneCodeLength;
    const std::string digits = shown ? CodeToLength(code.code.Stripped(), code.codeLength) : "";
    return PrintedRow{Text(caption), digits.empty()
                                         ? digits
                                         : cells({digits, choice(lists_.standard, code.standard),
                                                  choice(lists_.toneLength, code.toneLength)})};
  };
  if (member == "pttIdBegin") return pttId(60302, f.pttIdBegin);
  if (member == "pttIdEnd") return pttId(60303, f.pttIdEnd);
  if (member == "ownId") return PrintedRow{Text(60072), f.ownId.Stripped()};
  if (member == "standard")
    return PrintedRow{LanguageText(state_, kOtherStandard), choice(lists_.standard, f.standard)};
  if (member == "sideTone")
    return PrintedRow{Text(60312), StoredCheckText(f.sideTone, state_.LanguageIndex)};
  // Combo1(2..10): the OPTION caption of each.
  struct Listed {
    const char* member;
    int caption;
    const ChoiceList* list;
    int value;
  };
  // Each entry ties a member to its caption, list and stored value; setting60081, setting60308 and
  // firstDigitDelay share the 10 ms list.
  const Listed listed[] = {{"decodeAnswer", 60070, &lists_.decodeAnswer, f.decodeAnswer},
                           {"toneLength", 60071, &lists_.toneLength, f.toneLength},
                           {"setting60081", 60081, &lists_.tenMsSteps, f.setting60081},
                           {"setting60307", 60307, &lists_.setting60307, f.setting60307},
                           {"setting60308", 60308, &lists_.tenMsSteps, f.setting60308},
                           {"setting60309", 60309, &lists_.setting60309, f.setting60309},
                           {"firstDigitDelay", 60310, &lists_.tenMsSteps, f.firstDigitDelay},
                           {"pauseTime", 60311, &lists_.pauseTime, f.pauseTime},
                           {"pauseCode", 60314, &lists_.pauseCode, f.pauseCode}};
  for (const Listed& l : listed)
    if (member == l.member) return PrintedRow{Text(l.caption), choice(*l.list, l.value)};
  return std::nullopt;  // the own ID's length, the separator, the reserved byte
}

}  // namespace krv
