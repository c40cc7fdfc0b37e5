#pragma once
// Shared helpers of the window tests: a temporary program folder, scripted
// answers to every message and question, and screenshots.

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <string>
#include <vector>

#include "state/program_state.h"
#include "base/user_dialogs.h"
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

// Saves the widget as screenshots/<name>.png under the build tree.
void SaveScreenshot(QWidget* widget, const QString& name);

}  // namespace krv::uitest
