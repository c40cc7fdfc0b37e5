// Placeholder until the language-text routines are written.
#include "ui/language_texts_qt.h"

namespace krv {
void ApplyLanguageTexts(QWidget*, const ProgramState&) {}
void SetOkCancelCaptions(QWidget*, const ProgramState&) {}
void SetCloseHelpCaptions(QWidget*, const ProgramState&) {}
}  // namespace krv
