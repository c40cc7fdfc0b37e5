#pragma once
// Qt's own texts (the OK, Cancel, Yes, No and Retry buttons, the file
// dialogs) in the interface language, from the translations Qt ships.

#include <cstdint>

namespace krv {

// Installs Qt's Chinese translations for the Chinese interface and removes
// them for English. False when the Chinese translations are not installed
// (Qt's English texts then stay).
bool UseQtTranslations(std::int16_t languageIndex);

}  // namespace krv
