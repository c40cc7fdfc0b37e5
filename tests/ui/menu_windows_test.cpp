// The windows the main window's menus open, found by using the menus: every
// item is triggered in turn (factory mode on, every signalling option
// offered), every question is answered Cancel and
// every window that opens is noted and closed. The program's own windows are
// written to menu_windows.txt beside the screenshots; the manual's check asks
// a section of each.
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QtTest>
#include <fstream>

#include "factory/test_data.h"
#include "main_window_support.h"
#include "ui/manual_help.h"

using namespace krv;
using namespace krv::uitest;

namespace {

// Every item of a menu and of its submenus, in menu order.
void CollectItems(const QList<QAction*>& actions, QList<QAction*>& items) {
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    if (QMenu* menu = action->menu())
      CollectItems(menu->actions(), items);
    else
      items << action;
  }
}

// The program's own windows are classes of its namespace; Qt's dialogs
// (printer, file) are closed but not noted.
bool IsProgramWindow(const QWidget* w) {
  return QByteArray(w->metaObject()->className()).startsWith("krv::");
}

// Folders and pages opened in the desktop's programs: noted, not opened.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened << url; }
};

}  // namespace

class MenuWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void everyMenuItemOnce();
};

void MenuWindowsTest::everyMenuItemOnce() {
  UrlCatcher urls;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");
  SetManualOpener([&urls](const QUrl& url) {
    urls.open(url);
    return true;
  });
  const auto restore = qScopeGuard([] {
    SetManualOpener({});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  });
  MainHarness h("en_US", [](ProgramFolder& folder) {
    std::ofstream(folder.str() + "/TestData.ini") << kTestDataAccessCode << "\r\n";
  });
  QVERIFY(h.state.FactoryMode);
  h.state.optionPresence = {1, 1, 1, 1};
  h.state.settings.portName = h.folder.file("no-such-port").toStdString();
  h.Open();  // the menus as this program state offers them
  h.window->resize(1100, 700);
  h.window->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
  h.grid()->SetCurrentCell(1, 1);

  QSet<QString> windows;
  QStringList unnamed;  // no section can be asked of them
  const auto note = [&](const QWidget* w) {
    if (!IsProgramWindow(w)) return;
    if (w->objectName().isEmpty())
      unnamed << QLatin1String(w->metaObject()->className());
    else
      windows << w->objectName();
  };
  // Closes the window at the top while a command waits in its exec().
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    note(modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  });
  closer.start(20);

  QList<QAction*> items;
  CollectItems(h.window->menuBar()->actions(), items);
  QVERIFY(items.size() > 20);
  int triggered = 0;
  for (QAction* item : items) {
    if (!item->isEnabled() || item->objectName() == QLatin1String("mnuFileExit")) continue;
    item->trigger();
    ++triggered;
    QTest::qWait(30);
    // Windows shown without exec(): noted and closed as well.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == h.window.get() || !w->isVisible() || !w->isWindow()) continue;
      note(w);
      w->close();
    }
    QVERIFY2(h.window->isVisible(), qPrintable(item->objectName()));
  }
  closer.stop();
  QVERIFY(triggered > 20);
  QVERIFY(!urls.opened.isEmpty());  // the backup folder, not in a file manager
  QVERIFY2(unnamed.isEmpty(), qPrintable("windows without a name: " + unnamed.join(' ')));
  // The windows every configuration and mode offers.
  for (const char* expected : {"FrmComSet", "FrmModel", "FrmCHEdit", "FrmTestData"})
    QVERIFY2(windows.contains(QLatin1String(expected)), expected);

  QStringList names(windows.begin(), windows.end());
  names.sort();
  QDir().mkpath(ScreenshotDir());
  QFile out(ScreenshotDir() + QStringLiteral("/menu_windows.txt"));
  QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
  out.write((names.join('\n') + '\n').toUtf8());
}

QTEST_MAIN(MenuWindowsTest)
#include "menu_windows_test.moc"
