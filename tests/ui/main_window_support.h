#pragma once
// Helpers of the main-window tests: scripted file dialogs, a private settings
// store, a started program with its main window, and answering modal windows.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <deque>
#include <functional>
#include <memory>

#include "ui/main/channel_grid.h"
#include "ui/main/file_dialogs.h"
#include "ui/main/frmMain.h"
#include "ui/main/user_store.h"
#include "ui_test_support.h"

namespace krv::uitest {

// Answers the open and save dialogs from queues; an empty queue is Cancel.
class ScriptedFileDialogs : public FileDialogs {
 public:
  std::deque<QString> openAnswers;
  std::deque<QString> saveAnswers;
  QStringList saveInitialNames;
  QStringList saveSuffixes;
  int openCalls = 0;

  QStringList openFilters;
  QString OpenFileName(QWidget*, const QString& filter) override {
    ++openCalls;
    openFilters << filter;
    return Next(openAnswers);
  }
  QStringList saveFilters;
  QString SaveFileName(QWidget*, const QString& initialName, const QString& filter,
                       const QString& defaultSuffix) override {
    saveInitialNames << initialName;
    saveFilters << filter;
    saveSuffixes << defaultSuffix;
    return Next(saveAnswers);
  }

 private:
  static QString Next(std::deque<QString>& answers) {
    if (answers.empty()) return {};
    QString a = answers.front();
    answers.pop_front();
    return a;
  }
};

// The per-user settings store of this process, moved into a temporary folder
// and emptied, so tests neither read nor change the user's own.
class SettingsSandbox {
 public:
  SettingsSandbox() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    (*UserStore()).clear();
  }

 private:
  QTemporaryDir dir_;
};

// A started program (English unless told otherwise) and its main window.
struct MainHarness {
  explicit MainHarness(const std::string& locale = "en_US",
                       const std::function<void(ProgramFolder&)>& prepare = {}) {
    if (prepare) prepare(folder);
    state = StartedState(folder, dialogs, locale);
    Open();
  }
  void Open() {
    window = std::make_unique<frmMain>(state, dialogs);
    window->SetFileDialogs(files);
  }
  ChannelGrid* grid() const { return window->Grid(); }
  QAction* action(const char* name) const {
    return window->findChild<QAction*>(QLatin1String(name));
  }

  SettingsSandbox settings;
  ProgramFolder folder;
  ScriptedDialogs dialogs;
  ScriptedFileDialogs files;
  ProgramState state;
  std::unique_ptr<frmMain> window;
};

inline QStringList NodeKeys(QTreeWidget* tree) {
  QStringList keys;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) keys << (*it)->data(0, Qt::UserRole).toString();
  return keys;
}

// Runs handler on the next modal window named name, from the event loop (the
// window's exec() blocks the test until the handler closes it).
inline void WhenModal(const QString& name, std::function<void(QWidget*)> handler,
                      int timeoutMs = 30000) {
  auto* timer = new QTimer;
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [=] {
    QWidget* modal = QApplication::activeModalWidget();
    const bool found = modal && modal->objectName() == name;
    if (found || clock->elapsed() > timeoutMs) {
      timer->stop();
      timer->deleteLater();
    }
    if (found) handler(modal);
  });
  timer->start(10);
}

}  // namespace krv::uitest
