#pragma once
// The desktop program from start-up to its main window: the core start-up
// steps for the program folder, then the splash window, then frmMain.

#include <QString>
#include <filesystem>
#include <memory>

#include "state/program_state.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmSplash.h"
#include "ui/qt_user_dialogs.h"

namespace krv {

// Destroyed in reverse: the windows before the state they show.
struct DesktopProgram {
  ProgramState state;
  QtUserDialogs dialogs;
  std::unique_ptr<frmSplash> splash;
  std::unique_ptr<frmMain> main;
  QString fileToOpen;  // named on the command line: opened once the main window shows
};

// Start-up with the system's locale and serial ports. With showSplash the
// splash window opens and the main window follows it; without, the main
// window opens at once. A fileToOpen is opened then, as File Open does.
void StartDesktopProgram(DesktopProgram& program, const std::filesystem::path& programFolder,
                         bool showSplash, const QString& fileToOpen = {});

// Opens the main window (once).
void ShowMainWindow(DesktopProgram& program);

}  // namespace krv
