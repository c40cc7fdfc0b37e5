#pragma once
// Language texts on windows. A window or control carries its text id in the
// dynamic property "tag" (a number, or for a menu action its design caption
// may be the id), a tool tip id in "toolTipId"; tab pages of a QTabWidget carry
// "tag" and "toolTipId" on the page widget. A window, tab page or control
// whose text lives in section "OPTION" or "MSG" names it in the property "tagSection" (the tag is
// then that section's key). ApplyLanguageTexts puts the texts
// of the current language in place and can run again after a language change.

#include <QWidget>

#include "state/program_state.h"

namespace krv {

void ApplyLanguageTexts(QWidget* window, const ProgramState& state);
// The plain caption (no accelerator) of text id of section, the program's own
// texts when section is empty, in the state's language: a window's title.
QString CaptionText(const ProgramState& state, const QString& section, int id);
// CommandOK and CommandCancel (objectNames) take texts 101 and 102.
void SetOkCancelCaptions(QWidget* window, const ProgramState& state);
// CommandClose and CommandHelp take the built-in captions of the language.
void SetCloseHelpCaptions(QWidget* window, const ProgramState& state);

}  // namespace krv
