#pragma once
// Texts of the program's own that the language files do not carry (features
// beyond the radio's original windows): each a constant beside the code that
// shows it, in both languages, chosen by LanguageIndex as the built-in
// messages are. Placeholders %1, %2 ... are filled by FillIn.

#include <initializer_list>
#include <string>

namespace krv {

struct BilingualText {
  const char* english;
  const char* chinese;
};

inline std::string Pick(const BilingualText& text, int languageIndex) {
  return languageIndex == 2 ? text.chinese : text.english;
}

// "%1 of %2" with {"3", "5"} gives "3 of 5"; a placeholder without a value stays.
inline std::string FillIn(std::string pattern, std::initializer_list<std::string> values) {
  int n = 1;
  for (const std::string& value : values) {
    const std::string mark = "%" + std::to_string(n++);
    for (auto at = pattern.find(mark); at != std::string::npos;
         at = pattern.find(mark, at + value.size()))
      pattern.replace(at, mark.size(), value);
  }
  return pattern;
}

}  // namespace krv
