/*
 * Reads captions and messages by section and key from the current language's INI file, and
 * switches language by setting the index and the file path together.
 */
#include "app/language_text.h"

#include "base/profile_file.h"

namespace krv {

std::string LanguageText(const ProgramSetup& state, int id) {
  return SectionText(state, "OTHER", std::to_string(id));
}

std::string SectionText(const ProgramSetup& state, const std::string& section,
                        const std::string& key) {
  // MSG texts get a 512 buffer and every other section 255.
  const std::size_t buffer = section == "MSG" ? 512 : 255;
  return ReadProfileString(state.paths.LanguageFile(state.LanguageFilePath), section, key, buffer)
      .value_or(std::string());
}

std::string LanguageFilePathFor(int languageIndex) {
  return languageIndex == kChinese ? "/language/chinese.ini" : "/language/english.ini";
}

void SetLanguage(ProgramSetup& state, int languageIndex) {
  // Any index other than kChinese is stored as kEnglish, so the path always names one of the two
  // files.
  state.LanguageIndex = static_cast<std::int16_t>(languageIndex == kChinese ? kChinese : kEnglish);
  state.LanguageFilePath = LanguageFilePathFor(state.LanguageIndex);
}

}  // namespace krv
