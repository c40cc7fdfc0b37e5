#pragma once
// Shared helpers of the window tests: a temporary program folder, scripted
// answers to every message and question, and screenshots.

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <deque>
#include <string>
#include <vector>

#include "base/user_dialogs.h"
#include "state/program_state.h"
#include "tests/common/scripted_dialogs.h"

namespace krv::uitest {

using ScriptedDialogs = krv::test::ScriptedDialogs;

// A program folder with the real language files, settings and band templates.
class ProgramFolder {
 public:
  ProgramFolder();
  QString path() const { return dir_.path(); }
  std::string str() const { return dir_.path().toStdString(); }
  QString file(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
};

// A program state rooted in folder, started as the program starts (English
// unless told otherwise, the given system ports).
ProgramState StartedState(const ProgramFolder& folder, UserDialogs& dialogs,
                          const std::string& locale = "en_US",
                          const std::vector<std::string>& ports = {"ttyS0"});

// The folder of the screenshots: screenshots/ under the build tree, or
// KRV620_SCREENSHOT_DIR from the environment (the manual's build takes its
// pictures into a folder of its own).
QString ScreenshotDir();

// Saves the widget as <name>.png in ScreenshotDir().
void SaveScreenshot(QWidget* widget, const QString& name);

// The languages every window is rendered in.
struct Language {
  int index;
  const char* name;
};
inline constexpr Language kLanguages[] = {{kEnglish, "English"}, {kChinese, "Chinese"}};

// A control of a window by its objectName; a missing one ends the test run.
template <typename T>
T* Child(QWidget* window, const QString& name) {
  T* found = window->findChild<T*>(name);
  if (!found) qFatal("%s has no control %s", qPrintable(window->objectName()), qPrintable(name));
  return found;
}
inline QLineEdit* Edit(QWidget* w, const QString& name) {
  return Child<QLineEdit>(w, name);
}
inline QComboBox* Combo(QWidget* w, const QString& name) {
  return Child<QComboBox>(w, name);
}
inline QPushButton* Button(QWidget* w, const QString& name) {
  return Child<QPushButton>(w, name);
}

inline QString U(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// A user's pick in a list: the item shown and the signal a click gives (the
// item already shown counts as a pick).
inline void PickIndex(QComboBox* box, int index) {
  QVERIFY(index >= 0 && index < box->count());
  box->setCurrentIndex(index);
  emit box->activated(index);
}
inline void Pick(QComboBox* box, const QString& text) {
  const int at = box->findText(text);
  QVERIFY2(at >= 0, qPrintable(text));
  PickIndex(box, at);
}

// Shows a window and makes it the active one, so focus moves as for a user.
inline void ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
}

}  // namespace krv::uitest
