/*
 * Builds the choice lists the editors offer and filters incoming text by a field's rule. A
 * ChoiceList is a plain vector searched from the front, so value and text lookups return the first
 * match, or -1 when there is none. TextOfValue relies on At returning nullptr for -1 to reach its
 * fallback.
 */
#include "editors/editor_rules.h"

#include <algorithm>
#include <set>

#include "app/language_text.h"
#include "editors/named_choices.h"
#include "formats/value_names.h"

namespace krv {

ChoiceList NamedChoices(const ProgramState& state, const ValueNames& names) {
  ChoiceList list;
  for (const ValueName& v : names.values)
    list.Add(v.textId ? LanguageText(state, v.textId) : std::string(v.shown), v.value);
  return list;
}

ChoiceList ChoiceList::Numbered(const std::vector<std::string>& texts, int first) {
  ChoiceList list;
  for (const std::string& text : texts) list.Add(text, first++);
  return list;
}

const Choice* ChoiceList::At(int index) const {
  if (index < 0 || index >= Size()) return nullptr;
  return &items_[static_cast<std::size_t>(index)];
}

int ChoiceList::IndexOfValue(int value) const {
  for (int i = 0; i < Size(); ++i)
    if (items_[static_cast<std::size_t>(i)].value == value) return i;
  return -1;
}

int ChoiceList::IndexOfText(const std::string& text) const {
  for (int i = 0; i < Size(); ++i)
    if (items_[static_cast<std::size_t>(i)].text == text) return i;
  return -1;
}

std::string ChoiceList::TextOfValue(int value, const std::string& fallback) const {
  const Choice* choice = At(IndexOfValue(value));
  return choice ? choice->text : fallback;
}

ChoiceList ChannelReferenceChoices(const Configuration& config) {
  std::set<int> numbers;
  // Only the first channelCount records are read, held within 0..kChannelCapacity. The set drops
  // repeats and sorts, so memory channels numbered 5, 3, 5 give the items "2"→3 and "4"→5.
  const int count = std::clamp<int>(config.record.channelCount, 0, kChannelCapacity);
  for (int i = 0; i < count; ++i) {
    const int number = config.channels[static_cast<std::size_t>(i)].number;
    if (IsMemoryChannel(number)) numbers.insert(number);
  }
  ChoiceList list;
  for (int number : numbers) list.Add(std::to_string(number - 1), number);
  return list;
}

std::string ApplyTextFieldRule(const TextFieldRule& rule, const std::string& text) {
  std::string out;
  for (char raw : text) {
    const auto code = static_cast<unsigned char>(raw);
    if (rule.refuseAbove127 && code > 127) continue;
    char c = raw;
    if (rule.upperCase && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool allowed = rule.allowed.empty() ? (code >= 0x20 && code != 0x7F)
                                              : rule.allowed.find(c) != std::string::npos;
    if (!allowed) continue;
    // The length check runs after the filters, so dropped characters do not count: with hex digits
    // allowed, upper-casing on and a maximum of 3, "a-bcd" gives "ABC".
    if (rule.maxLength > 0 && static_cast<int>(out.size()) >= rule.maxLength) break;
    out += c;
  }
  return out;
}

}  // namespace krv
