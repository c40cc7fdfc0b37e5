/*
 * Builds a throwaway program folder from the source tree's language files and Init folder, adding
 * the start pictures only when the build tree has them, and starts a program state in it through
 * RunStartup. Screenshots go to a folder the environment may override.
 */
#include "ui_test_support.h"

#include <QFile>
#include <QPixmap>
#include <filesystem>

#include "program/startup.h"

namespace krv::uitest {
namespace fs = std::filesystem;

ProgramFolder::ProgramFolder() {
  const fs::path source = KRV620_SOURCE_DIR;
  const fs::path to = dir_.path().toStdString();
  fs::create_directories(to / "language");
  for (const char* f : {"english.ini", "chinese.ini", "mysetup.ini"})
    fs::copy_file(source / "language" / f, to / "language" / f,
                  fs::copy_options::overwrite_existing);
  fs::copy(source / "Init", to / "Init",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // A missing picture is skipped, and a failing copy is ignored through the error_code overload,
  // so no picture ever stops the test.
  for (const char* picture : {"StartE.jpg", "StartC.jpg"}) {
    const fs::path built = fs::path(KRV620_RUNTIME_DIR) / picture;
    std::error_code ignored;
    if (fs::exists(built))
      fs::copy_file(built, to / picture, fs::copy_options::overwrite_existing, ignored);
  }
}

ProgramState StartedState(const ProgramFolder& folder, UserDialogs& dialogs,
                          const std::string& locale, const std::vector<std::string>& ports) {
  ProgramState state;
  // The test's own folder keeps the settings, whoever runs the tests.
  RunStartup(state, dialogs, {folder.str(), locale, ports, true});
  return state;
}

QString ScreenshotDir() {
  return qEnvironmentVariable("KRV620_SCREENSHOT_DIR", QStringLiteral(KRV620_SCREENSHOT_DIR));
}

void SaveScreenshot(QWidget* widget, const QString& name) {
  QDir().mkpath(ScreenshotDir());
  // QVERIFY2 fails the test with the name as its message when the PNG cannot be saved.
  QVERIFY2(widget->grab().save(ScreenshotDir() + "/" + name + ".png"), qPrintable(name));
}

}  // namespace krv::uitest
