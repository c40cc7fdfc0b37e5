/*
 * Looks up the fixed 5-Tone standard table by name or index and turns its entries into display
 * text: name lists, default tone lengths, tone-length choices and the CR LF information box.
 * Unknown names or indices fall back to the first entry or to nothing.
 */
#include "image/five_tone_standards.h"

#include "app/language_text.h"

namespace krv {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kDigits = "0123456789ABCDEF";

// Linear search by exact name; returns a pointer into the static table, or nullptr when no entry
// matches.
const FiveToneStandardEntry* FindStandard(std::string_view name) {
  for (const auto& entry : kFiveToneStandards)
    if (entry.name == name) return &entry;
  return nullptr;
}

}  // namespace

std::vector<std::string> FiveToneStandardNames() {
  std::vector<std::string> names;
  for (const auto& entry : kFiveToneStandards) names.emplace_back(entry.name);
  return names;
}

std::string_view FiveToneStandardName(int index) {
  // An out-of-range index such as 14 or -1 becomes 0, so the first name is shown.
  if (index < 0 || index >= kFiveToneStandardCount) index = 0;
  return kFiveToneStandards[static_cast<std::size_t>(index)].name;
}

FiveToneStandard FiveToneStandardIndex(std::string_view name) {
  for (int i = 0; i < kFiveToneStandardCount; ++i)
    if (kFiveToneStandards[static_cast<std::size_t>(i)].name == name)
      return static_cast<FiveToneStandard>(i);
  return 0;
}

std::optional<std::string> DefaultToneLength(std::string_view name) {
  const FiveToneStandardEntry* entry = FindStandard(name);
  if (!entry) return std::nullopt;
  return std::to_string(entry->defaultToneLengthMs);
}

std::vector<std::string> ToneLengthTexts() {
  std::vector<std::string> texts;
  // Codes 3..10 times 10 give "30" through "100", eight entries.
  for (int code = kMinToneLengthCode; code <= kMaxToneLengthCode; ++code)
    texts.push_back(std::to_string(code * 10));
  return texts;
}

StandardInfoLabels LoadStandardInfoLabels(const ProgramSetup& setup) {
  // The braced order must match StandardInfoLabels' field order: frequency, length, group, repeat.
  return {SectionText(setup, "OPTION", "60085"), SectionText(setup, "OPTION", "60086"),
          SectionText(setup, "OPTION", "60087"), SectionText(setup, "OPTION", "60088")};
}

std::string StandardInfoText(std::string_view name, const StandardInfoLabels& labels) {
  std::string text;
  auto line = [&text](std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    text.append(a).append(b).append(c).append(kLineEnd);
  };
  line(name);
  line(labels.toneFrequency, "(Hz)");
  const FiveToneStandardEntry* entry = FindStandard(name);
  // An unknown name stops after the name and heading lines.
  if (!entry) return text;
  // Each line is the digit's hex character, a blank and its frequency text; an empty frequency
  // still gives a line, as for digit B in ZVEI3.
  for (int d = 0; d < kFiveToneDigitCount; ++d)
    line(kDigits.substr(static_cast<std::size_t>(d), 1), " ",
         entry->digitFrequency[static_cast<std::size_t>(d)]);
  line(labels.toneLength, "(ms) ", std::to_string(entry->defaultToneLengthMs));
  // The radio's group digit is A and its repeat digit E in every standard.
  line(labels.groupCode, " ", "A");
  line(labels.repeatCode, " ", "E");
  return text;
}

std::string StandardInfoText(const ProgramSetup& setup, std::string_view name) {
  return StandardInfoText(name, LoadStandardInfoLabels(setup));
}

}  // namespace krv
