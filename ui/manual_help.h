#pragma once
// The user manual (manual.en.html, manual.zh.html) in the system's browser:
// Help > User manual, and F1 in any window, which opens the window's own
// section. Each window names its section by its design name ("FrmScan"); the
// manual has an anchor of that name.

#include <QString>
#include <QUrl>
#include <functional>

#include "base/user_dialogs.h"
#include "state/program_state.h"

class QWidget;

namespace krv {

// The manual of a language for a program in executableFolder: a portable
// copy's doc/, the build tree's (bin/../doc), else the installation's
// share/doc/krv620 (bin/../share/doc/krv620). Empty when none has it.
QString ManualFile(const QString& executableFolder, int languageIndex);

// Opens the manual in the interface's language at anchor; a manual that is
// not there is said through dialogs. False when nothing was opened.
bool OpenManual(const ProgramState& state, UserDialogs& dialogs, const QString& anchor);

// F1 in window (and in every control of it) opens the manual at anchor.
void InstallManualHelp(QWidget* window, const ProgramState& state, UserDialogs& dialogs,
                       const QString& anchor);

// Where the manual is looked for and opened: beside the running program, in
// the system's browser, unless a test says other (an empty folder: the
// running program's; an empty opener: the browser again).
using ManualOpener = std::function<bool(const QUrl&)>;
void SetManualOpener(ManualOpener opener);
void SetManualProgramFolder(const QString& executableFolder);

}  // namespace krv
