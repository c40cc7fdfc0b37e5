/*
 * Runs the core start-up for the program folder with the system locale name and serial port names,
 * then opens either the splash window, whose callback later opens the main window, or the main
 * window at once. ShowMainWindow builds frmMain over the shared state and dialogs, makes it the
 * dialogs' parent and opens any file named on the command line.
 */
#include "ui/main/desktop_program.h"

#include <QLocale>

#include "link/qt/serial_port_list.h"
#include "program/startup.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmSplash.h"

namespace krv {

void ShowMainWindow(DesktopProgram& program) {
  // Returns at once when the main window already exists, so repeated calls leave a single window.
  if (program.main) return;
  program.main = std::make_unique<frmMain>(program.state, program.dialogs);
  program.dialogs.SetParent(program.main.get());
  program.main->show();
  if (!program.fileToOpen.isEmpty()) program.main->OpenDataFile(program.fileToOpen);
}

void StartDesktopProgram(DesktopProgram& program, const std::filesystem::path& programFolder,
                         bool showSplash, const QString& fileToOpen) {
  program.fileToOpen = fileToOpen;
  const StartupEnvironment environment{programFolder, QLocale::system().name().toStdString(),
                                       SystemSerialPortNames(), std::nullopt};
  RunStartup(program.state, program.dialogs, environment);
  if (!showSplash) {
    ShowMainWindow(program);
    return;
  }
  // The callback captures program by reference, so program must outlive the splash window.
  program.splash =
      std::make_unique<frmSplash>(program.state, [&program] { ShowMainWindow(program); });
  program.splash->show();
  program.splash->repaint();
}

}  // namespace krv
