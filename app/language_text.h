#pragma once
// Captions and messages by numeric id from the language file of the current
// language (language/english.ini or language/chinese.ini beside the program).
// A missing file, section or key gives the empty text.

#include <string>

#include "state/program_state.h"

namespace krv {

// Section "OTHER", key = the id in decimal; cut to 254 characters.
std::string LanguageText(const ProgramSetup& state, int id);
// Sections "MSG" (cut to 511 characters) and "OPTION" (254).
std::string SectionText(const ProgramSetup& state, const std::string& section,
                        const std::string& key);

// "/language/english.ini" or "/language/chinese.ini" for a language index.
std::string LanguageFilePathFor(int languageIndex);
// Sets LanguageIndex and LanguageFilePath together.
void SetLanguage(ProgramSetup& state, int languageIndex);

}  // namespace krv
