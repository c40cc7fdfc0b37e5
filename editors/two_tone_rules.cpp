/*
 * Keeps a working copy of the 2-Tone settings, taken from the program state, and maps between it
 * and the window. The constructor builds the choice lists and repairs the copy. Form reads the
 * copy out, replacing values outside a list's range with defaults. Save writes the form back and
 * computes the sequence's tones and dividers from the tone boxes. The 32-entry grid is edited cell
 * by cell through CommitToneCell and CommitNameCell, each of which returns the cells the window
 * must redraw. Shown and Rows print the stored settings from the program state rather than the
 * repaired copy, using the same lists and section OPTION texts.
 */
#include "editors/two_tone_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "app/language_text.h"
#include "editors/named_choices.h"
#include "editors/signalling_common.h"
#include "formats/frequency.h"

namespace krv {
namespace {

// The call sequences: the tones (0 = A .. 3 = D) of the first and second
// tone, -1 for none (a long tone).
struct Sequence {
  const char* text;
  int first;
  int second;
};
constexpr Sequence kSequences[] = {
    {"A-B", 0, 1}, {"A-C", 0, 2}, {"A-D", 0, 3},     {"B-A", 1, 0},     {"B-C", 1, 2},
    {"B-D", 1, 3}, {"C-A", 2, 0}, {"C-B", 2, 1},     {"C-D", 2, 3},     {"D-A", 3, 0},
    {"D-B", 3, 1}, {"D-C", 3, 2}, {"Long A", 0, -1}, {"Long B", 1, -1}, {"Long C", 2, -1},
};
// Must equal the number of entries in kSequences; it is the bound used when a sequence index is
// checked.
constexpr int kSequenceCount = 15;

// Defaults of tones A-D when the stored value is no frequency (high byte 0 or FF).
constexpr std::uint16_t kToneDefaults[] = {3217, 9281, 6265, 20438};
// The letters that ToneLabel puts before the tone text, in box order A-D.
constexpr const char* kToneLetters[] = {"A", "B", "C", "D"};
// The dividers: the sequence tones count 9.6 MHz / 2, the entries 9.6 MHz / 16.
constexpr double kDividerClock = 9600000.0;

// The texts of the three decode-answer choices, values 0..2.
constexpr int kAnswerTexts[] = {60057, 60058, 60059};

// Text that IsNumericText rejects counts as 0 Hz, which HeldTone then raises to the minimum.
double ToneNumber(const std::string& text) {
  return IsNumericText(text) ? ParseDecimal(text) : 0.0;
}
// Holds a frequency to the radio's 288..3116 Hz; for example, 0 becomes 288.
double HeldTone(double hz) {
  return std::clamp(hz, kMinTwoToneHz, kMaxTwoToneHz);
}
// Stored in tenths of a hertz, rounded half to even; for example, 321.7 Hz gives 3217.
std::uint16_t Tenths(double hz) {
  return static_cast<std::uint16_t>(RoundHalfEven(hz * 10));
}
// The quotient is truncated. For example, 1000 Hz with per 2 gives 9600000 / 2000 = 4800, and with
// per 16 it gives 600.
std::uint16_t Divider(double hz, double per) {
  return static_cast<std::uint16_t>(kDividerClock / (per * hz));
}

// A number as a plain text: "300", "321.7".
std::string PlainNumber(double value) {
  // std::to_chars writes the shortest text that reads back as the same double, so 300.0 prints as
  // "300".
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// box must be 0..3; it picks the tone fields in order A-D.
std::uint16_t* ToneField(TwoToneSettings& t, int box) {
  std::uint16_t* tones[] = {&t.toneA, &t.toneB, &t.toneC, &t.toneD};
  return tones[box];
}
const std::uint16_t* ToneField(const TwoToneSettings& t, int box) {
  const std::uint16_t* tones[] = {&t.toneA, &t.toneB, &t.toneC, &t.toneD};
  return tones[box];
}

// A cell of an entry as the grid shows it: tones "#0.0" for an entry in use, its name.
std::string EntryCell(const TwoToneCode& code, int column) {
  // An entry marked empty, or one without a first-tone divider, shows all its cells blank.
  if (code.empty != 0 || code.tone1Divider == 0) return {};
  switch (column) {
    case two_tone_column::tone1:
      return TenthsText(code.tone1);
    case two_tone_column::tone2:
      // The second tone is blank whenever its divider is 0.
      return code.tone2Divider != 0 ? TenthsText(code.tone2) : "";
    case two_tone_column::name:
      return code.name.Stripped();
    default:
      return {};
  }
}

int InRangeOr(int value, int low, int high, int fallback) {
  return value >= low && value <= high ? value : fallback;
}

}  // namespace

TwoToneRules::TwoToneRules(const ProgramState& state)
    : state_(state), work_(state.Config().twoTone) {
  // Values 5..100 are each shown through TenthsText.
  for (int v = 5; v <= 100; ++v) lists_.setting60045.Add(TenthsText(v), v);
  // The second and third lists are copies of the first.
  lists_.setting60046 = lists_.setting60047 = lists_.setting60045;
  // Value v is shown as v * 100; for example, 3 is shown as "300".
  for (int v = 0; v <= 20; ++v) lists_.setting60048.Add(std::to_string(v * 100), v);
  for (int v = 0; v <= 250; ++v) lists_.setting60307.Add(TenthsText(v), v);
  for (int i = 0; i < kSequenceCount; ++i) lists_.sequence.Add(kSequences[i].text, i);
  for (int i = 0; i < 3; ++i) lists_.decodeAnswer.Add(Text(kAnswerTexts[i]), i);

  // Opening repairs the working copy: side tone 0 or 1, tones A-D that are no
  // frequency take their defaults.
  if (work_.sideTone > 1) work_.sideTone = 0;
  // For example, a stored 0x00C8 has high byte 0 and is replaced by its box's default.
  for (int box = 0; box < 4; ++box) {
    std::uint16_t& tone = *ToneField(work_, box);
    const int high = tone >> 8;
    if (high == 0 || high == 0xFF) tone = kToneDefaults[box];
  }
}

TwoToneForm TwoToneRules::Form() const {
  TwoToneForm form;
  // Each value outside its range shows the given fallback instead. setting60047 and setting60048
  // fall back to 10, not to their minimum.
  form.setting60045 = InRangeOr(work_.setting60045, 5, 100, 5);
  form.setting60046 = InRangeOr(work_.setting60046, 5, 100, 5);
  form.setting60047 = InRangeOr(work_.setting60047, 5, 100, 10);
  form.setting60048 = InRangeOr(work_.setting60048, 0, 20, 10);
  form.setting60307 = InRangeOr(work_.setting60307, 0, 250, 0);
  // Any side tone other than 1 reads as off.
  form.sideTone = work_.sideTone == 1;
  form.sequence = InRangeOr(work_.sequence, 0, kSequenceCount - 1, 0);
  form.decodeAnswer = InRangeOr(work_.decodeAnswer, 0, 2, 0);
  TwoToneSettings shown = work_;
  for (int box = 0; box < 4; ++box)
    form.tones[static_cast<std::size_t>(box)] = TenthsText(*ToneField(shown, box));
  return form;
}

// An out-of-range sequence marks no box, and a long tone marks only its first box. For example,
// sequence 5 (B-D) marks boxes 1 and 3.
std::array<bool, 4> TwoToneRules::TonesOfSequence(int sequence) {
  std::array<bool, 4> used{};
  if (sequence < 0 || sequence >= kSequenceCount) return used;
  used[static_cast<std::size_t>(kSequences[sequence].first)] = true;
  if (kSequences[sequence].second >= 0)
    used[static_cast<std::size_t>(kSequences[sequence].second)] = true;
  return used;
}

// For example, "abc" gives "288", "5000" gives "3116" and "1000.50" gives "1000.5".
std::string TwoToneRules::NormalizeToneBox(const std::string& text) {
  return PlainNumber(HeldTone(ToneNumber(text)));
}

void TwoToneRules::Save(TwoToneForm form) {
  // The list values are narrowed to bytes as the form gives them; Form checks their range when
  // reading them back.
  work_.decodeAnswer = static_cast<std::uint8_t>(form.decodeAnswer);
  work_.setting60048 = static_cast<std::uint8_t>(form.setting60048);
  work_.setting60047 = static_cast<std::uint8_t>(form.setting60047);
  work_.setting60045 = static_cast<std::uint8_t>(form.setting60045);
  work_.setting60046 = static_cast<std::uint8_t>(form.setting60046);
  work_.setting60307 = static_cast<std::uint8_t>(form.setting60307);
  work_.sideTone = form.sideTone ? 1 : 0;
  // The boxes are normalized first, so the parsing below sees held, numeric text.
  for (std::string& tone : form.tones) tone = NormalizeToneBox(tone);

  // A sequence index out of range is stored as 0, and the tones of sequence 0 are used.
  const int sequence = InRangeOr(form.sequence, 0, kSequenceCount - 1, 0);
  work_.sequence = static_cast<std::uint8_t>(sequence);
  // The dividers take the numbers as typed, the tones are rounded to 0.1 Hz.
  const double f1 = ParseDecimal(form.tones[static_cast<std::size_t>(kSequences[sequence].first)]);
  const int second = kSequences[sequence].second;
  // A long-tone sequence has no second tone, so f2 stays 0 and both second fields are stored as 0.
  const double f2 = second >= 0 ? ParseDecimal(form.tones[static_cast<std::size_t>(second)]) : 0.0;
  work_.firstTone = Tenths(f1);
  // Sequence dividers use per 2, while grid entries use per 16.
  work_.firstDivider = Divider(f1, 2);
  work_.secondTone = f2 > 0 ? Tenths(f2) : 0;
  work_.secondDivider = f2 > 0 ? Divider(f2, 2) : 0;
  // All four boxes are stored in tenths, whether or not the sequence uses them.
  for (int box = 0; box < 4; ++box)
    *ToneField(work_, box) = Tenths(ParseDecimal(form.tones[static_cast<std::size_t>(box)]));
}

std::string TwoToneRules::CellText(int entry, int column) const {
  if (entry < 0 || entry >= kTwoToneEntries) return {};
  return EntryCell(work_.codes[static_cast<std::size_t>(entry)], column);
}

std::optional<PrintedRow> TwoToneRules::Shown(const std::string& member,
                                              const TwoToneSettings& t) const {
  auto choice = [](const ChoiceList& list, int value) { return StoredChoiceText(list, value); };
  // For "codes.N", atoi reads from position 6; text there that is not a number reads as entry 0.
  if (member.rfind("codes.", 0) == 0) {
    const int entry = std::atoi(member.c_str() + 6);
    if (entry < 0 || entry >= kTwoToneEntries) return std::nullopt;
    const TwoToneCode& code = t.codes[static_cast<std::size_t>(entry)];
    std::string cells;
    // Cells are joined only for an entry whose first tone shows; otherwise the row's value stays
    // empty.
    if (!EntryCell(code, two_tone_column::tone1).empty())
      for (int column = 0; column < two_tone_column::count; ++column)
        cells += (column ? ", " : "") + EntryCell(code, column);
    return PrintedRow{Text(60053) + " " + std::to_string(entry), cells};
  }
  const char* tones[] = {"toneA", "toneB", "toneC", "toneD"};
  for (int box = 0; box < 4; ++box)
    if (member == tones[box]) return PrintedRow{ToneLabel(box), TenthsText(*ToneField(t, box))};
  if (member == "sequence") return PrintedRow{Text(60049), choice(lists_.sequence, t.sequence)};
  if (member == "decodeAnswer")
    return PrintedRow{Text(60050), choice(lists_.decodeAnswer, t.decodeAnswer)};
  if (member == "setting60045")
    return PrintedRow{Text(60045), choice(lists_.setting60045, t.setting60045)};
  if (member == "setting60046")
    return PrintedRow{Text(60046), choice(lists_.setting60046, t.setting60046)};
  if (member == "setting60047")
    return PrintedRow{Text(60047), choice(lists_.setting60047, t.setting60047)};
  if (member == "setting60048")
    return PrintedRow{Text(60048), choice(lists_.setting60048, t.setting60048)};
  if (member == "setting60307")
    return PrintedRow{Text(60307), choice(lists_.setting60307, t.setting60307)};
  if (member == "sideTone")
    return PrintedRow{Text(60312), StoredCheckText(t.sideTone, state_.LanguageIndex)};
  // The dividers and the computed sequence tones fall through to no row.
  return std::nullopt;
}

CellUpdates TwoToneRules::CommitToneCell(int entry, int column, const std::string& text) {
  if (entry < 0 || entry >= kTwoToneEntries) return {};
  TwoToneCode& code = work_.codes[static_cast<std::size_t>(entry)];
  // Text that is not a number clears cells. In column tone1 the whole entry is emptied and its
  // name reset; in any other column only the second tone is cleared.
  if (!IsNumericText(text)) {
    if (column == two_tone_column::tone1) {
      code.empty = 1;
      code.tone1Divider = code.tone2Divider = code.tone1 = code.tone2 = 0;
      code.name = FixedText<7>();
      return {
          {two_tone_column::tone1, ""}, {two_tone_column::tone2, ""}, {two_tone_column::name, ""}};
    }
    code.tone2Divider = code.tone2 = 0;
    return {{two_tone_column::tone2, ""}};
  }
  // For example, "5000" is held to 3116 Hz, stores divider 9600000 / (16 * 3116) = 192 and tone
  // 31160, and the cell redraws as that value with one decimal.
  const double hz = HeldTone(ParseDecimal(text));
  if (column == two_tone_column::tone1) {
    // Storing a first tone puts the entry in use.
    code.empty = 0;
    code.tone1Divider = Divider(hz, 16);
    code.tone1 = Tenths(hz);
  } else {
    code.tone2Divider = Divider(hz, 16);
    code.tone2 = Tenths(hz);
  }
  return {{column, FormatFixed(hz, 1)}};
}

CellUpdates TwoToneRules::CommitNameCell(int entry, const std::string& bytes) {
  if (entry < 0 || entry >= kTwoToneEntries) return {};
  TwoToneCode& code = work_.codes[static_cast<std::size_t>(entry)];
  // An entry without a first tone is not in use: it takes no name.
  const std::string name = code.empty == 0 ? StripFixedText(bytes) : std::string();
  code.name = name;
  return {{two_tone_column::name, name}};
}

bool TwoToneRules::EntryInUse(int entry) const {
  // An entry outside 0..31 counts as not in use.
  return entry >= 0 && entry < kTwoToneEntries &&
         work_.codes[static_cast<std::size_t>(entry)].empty == 0;
}

TextFieldRule TwoToneRules::ToneRule() {
  return {"0123456789.", false, 6};
}

TextFieldRule TwoToneRules::NameRule() {
  // The allowed characters are printable ASCII 0x20..0x7E, except backslash and tilde.
  std::string allowed;
  for (char c = 0x20; c < 0x7F; ++c)
    if (c != '\\' && c != '~') allowed += c;
  return {allowed, false, 7};
}

std::string TwoToneRules::Text(int key) const {
  // Texts are looked up by key number in section OPTION.
  return SectionText(state_, "OPTION", std::to_string(key));
}

std::string TwoToneRules::ToneLabel(int box) const {
  // box must be 0..3.
  return kToneLetters[box] + Text(60056);
}

PrintedRows TwoToneRules::Rows() const {
  // What is stored (not work_, which the constructor mends), in the editor's
  // texts: a value no list holds prints as its number, not as the item the
  // window would put in its place.
  TwoToneSettings stored = state_.Config().twoTone;
  PrintedRows rows;
  rows.push_back({Text(60044), ""});
  // Shown is dereferenced without a check, so each name listed here must be one that Shown
  // answers.
  for (const char* member : {"sequence", "decodeAnswer", "toneA", "toneB", "toneC", "toneD"})
    rows.push_back(*Shown(member, stored));
  rows.push_back({Text(60043), ""});
  for (const char* member :
       {"setting60045", "setting60046", "setting60047", "setting60048", "setting60307", "sideTone"})
    rows.push_back(*Shown(member, stored));
  // The entry rows come from CellText, which reads work_ rather than the stored copy. Entries with
  // no first tone are skipped.
  for (int entry = 0; entry < kTwoToneEntries; ++entry) {
    if (CellText(entry, two_tone_column::tone1).empty()) continue;
    rows.push_back({std::to_string(entry),
                    TableCells({CellText(entry, two_tone_column::tone1),
                                CellText(entry, two_tone_column::tone2),
                                CellText(entry, two_tone_column::name)}),
                    true});
  }
  return rows;
}

}  // namespace krv
