// The program among other desktop programs: readable under a dark palette,
// Qt's own buttons in Chinese, recent files and the file shortcuts, the port
// window telling adapters apart and asking for the port on the first read.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <filesystem>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "app/language_text.h"
#include "main_window_support.h"
#include "ui/editors/FrmComSet.h"
#include "ui/editors/editor_grid.h"
#include "ui/main/recent_files.h"
#include "ui/main/user_store.h"
#include "ui/qt_translations.h"

using namespace krv;
using namespace krv::uitest;

namespace {

double Luminance(const QColor& c) {
  auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The contrast ratio of two colours (1 to 21); 4.5 reads as normal text.
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette DarkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(45, 45, 48));
  p.setColor(QPalette::WindowText, QColor(230, 230, 230));
  p.setColor(QPalette::Base, QColor(30, 30, 32));
  p.setColor(QPalette::AlternateBase, QColor(30, 30, 32));
  p.setColor(QPalette::Text, QColor(235, 235, 235));
  p.setColor(QPalette::Button, QColor(55, 55, 60));
  p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  p.setColor(QPalette::Highlight, QColor(40, 90, 160));
  p.setColor(QPalette::HighlightedText, Qt::white);
  return p;
}

bool HasChinese(const QString& text) {
  return text.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]")));
}

SerialPortEntry Adapter(const char* name, const char* serial) {
  SerialPortEntry port;
  port.name = name;
  port.location = std::string("/dev/") + name;
  port.description = "USB Serial";
  port.manufacturer = "QinHeng Electronics";
  port.vendorId = 0x1a86;
  port.productId = 0x7523;
  port.serialNumber = serial;
  port.byIdPath = std::string("/dev/serial/by-id/usb-1a86_USB_Serial_") + serial + "-if00-port0";
  return port;
}

}  // namespace

class DesktopIntegrationTest : public QObject {
  Q_OBJECT

 private slots:
  // Every cell of the channel grid and the headings of an editor grid keep
  // readable text under a dark palette; the light palette keeps the fixed colours.
  void gridsReadUnderADarkPalette() {
    MainHarness h;
    h.window->setPalette(DarkPalette());
    h.window->resize(900, 640);
    h.window->show();
    ChannelGrid* g = h.grid();
    struct Cell {
      const char* what;
      int row, col;
    };
    const Cell cells[] = {{"heading", 0, 4},
                          {"channel name", 7, 0},
                          {"second row", 2, 1},
                          {"third row", 3, 1},
                          {"last row", 30, 11}};
    for (const Cell& c : cells) {
      const double contrast =
          Contrast(g->CellForeground(c.row, c.col), g->CellBackground(c.row, c.col));
      QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(c.what).arg(contrast)));
    }
    // The rows still alternate.
    QVERIFY(g->CellBackground(2, 1) != g->CellBackground(3, 1));
    SaveScreenshot(h.window.get(), QStringLiteral("main_window_dark_palette"));

    EditorGrid grid(2, 3);
    grid.setPalette(DarkPalette());
    grid.SetColumnHeadings({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    grid.SetRowHeadings({QStringLiteral("1"), QStringLiteral("2")});
    const QColor button = grid.palette().color(QPalette::Button);
    QVERIFY(Contrast(grid.horizontalHeaderItem(0)->foreground().color(), button) >= 4.5);
    QVERIFY(Contrast(grid.verticalHeaderItem(1)->foreground().color(), button) >= 4.5);
  }

  // Qt's own buttons follow the interface language, and back.
  void qtButtonsInChinese() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No | QDialogButtonBox::Retry);
    const auto texts = [&box] {
      QStringList list;
      for (auto b : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Yes,
                     QDialogButtonBox::No, QDialogButtonBox::Retry}) {
        QDialogButtonBox fresh(b);
        list << fresh.button(b)->text();
      }
      return list;
    };
    QVERIFY(UseQtTranslations(kChinese));
    {
      MainHarness h("zh_CN");
      QCOMPARE(h.state.LanguageIndex, kChinese);
      for (const QString& text : texts()) QVERIFY2(HasChinese(text), qPrintable(text));
    }
    QVERIFY(UseQtTranslations(kEnglish));
    QCOMPARE(texts().first().remove(QLatin1Char('&')), QStringLiteral("OK"));
  }

  // The last 8 files, newest first; a pick opens the file and moves it up.
  void recentFilesAndShortcuts() {
    MainHarness h;
    QTemporaryDir dir;
    for (int i = 0; i < 10; ++i) {
      h.files.saveAnswers = {dir.filePath(QStringLiteral("radio%1.dat").arg(i))};
      h.action("mnuFileSaveAs")->trigger();
    }
    QStringList expected;
    for (int i = 9; i >= 2; --i) expected << dir.filePath(QStringLiteral("radio%1.dat").arg(i));
    QCOMPARE(RecentFiles(), expected);
    auto* menu = h.window->findChild<QMenu*>(QStringLiteral("mnuFileRecentMenu"));
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 8);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("&1 radio9.dat"));

    h.action("mnuFileRecent_3")->trigger();  // radio6.dat
    QCOMPARE(QString::fromStdString(h.state.CurrentFileName), expected[3]);
    QCOMPARE(RecentFiles().first(), expected[3]);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("&1 radio6.dat"));

    // A new window (the next run) shows the same list.
    h.Open();
    menu = h.window->findChild<QMenu*>(QStringLiteral("mnuFileRecentMenu"));
    QCOMPARE(menu->actions().size(), 8);

    // The folder of the last file chosen outlives the run.
    RememberFileFolder(dir.filePath(QStringLiteral("radio1.dat")));
    QCOMPARE(LastFileFolder(), dir.path());

    // Save As and Exit answer their keys, each key once in the window.
    QCOMPARE(h.action("mnuFileSaveAs")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QCOMPARE(h.action("mnuFileExit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    for (const char* keys : {"Ctrl+Shift+S", "Ctrl+Q"}) {
      int uses = 0;
      for (QAction* a : h.window->findChildren<QAction*>())
        uses += a->shortcuts().contains(QKeySequence(QString::fromLatin1(keys)));
      QVERIFY2(uses == 1, keys);
    }
  }

  // Two adapters of one kind: the window tells them apart and is wide enough.
#ifdef Q_OS_UNIX
  // The store lies in the per-user settings folder (krv620), the owner's
  // alone whatever the umask; an older version's store in a folder of its own
  // is moved there the first time, and its folder goes.
  void userStoreIsPrivateAndTakesTheOldOne() {
    namespace fs = std::filesystem;
    SettingsSandbox sandbox;
    const QString file = QSettings(QStringLiteral("krv620"), QStringLiteral("krv620")).fileName();
    QFile::remove(file);
    QString oldFile;
    {
      QSettings old(QStringLiteral("KRV620"), QStringLiteral("KRV620"));
      old.setValue(QStringLiteral("Recent/Files"), QStringList{QStringLiteral("/radios/a.dat")});
      old.sync();
      oldFile = old.fileName();
    }
    QVERIFY(QFile::exists(oldFile));
    QVERIFY(file.endsWith(QStringLiteral("/krv620/krv620.conf")));

    const mode_t umask = ::umask(022);
    QCOMPARE(RecentFiles(), QStringList{QStringLiteral("/radios/a.dat")});
    AddRecentFile(QStringLiteral("/radios/b.dat"));
    ::umask(umask);
    QVERIFY(!QFile::exists(oldFile));
    QVERIFY(!QFileInfo::exists(QFileInfo(oldFile).absolutePath()));
    QCOMPARE(RecentFiles(),
             (QStringList{QStringLiteral("/radios/b.dat"), QStringLiteral("/radios/a.dat")}));
    const fs::path newFile(QFile::encodeName(file).toStdString());
    QVERIFY(fs::status(newFile.parent_path()).permissions() == fs::perms::owner_all);
    QVERIFY(fs::status(newFile).permissions() == (fs::perms::owner_read | fs::perms::owner_write));
  }
#endif

  void portWindowDescribesEachPort() {
    for (std::int16_t language : {kEnglish, kChinese}) {
      ProgramFolder folder;
      ScriptedDialogs dialogs;
      ProgramState state = StartedState(folder, dialogs, language == kChinese ? "zh_CN" : "en_US");
      state.settings.portName = "ttyUSB1";
      FrmComSet window(state, dialogs, nullptr, [] {
        return std::vector<SerialPortEntry>{Adapter("ttyUSB0", "A1"), Adapter("ttyUSB1", "B2"),
                                            NamedSerialPort("ttyS0")};
      });
      window.show();
      auto* combo = window.findChild<QComboBox*>(QStringLiteral("Combo1"));
      auto* details = window.findChild<QLabel*>(QStringLiteral("LabelDetails"));
      QVERIFY(combo && details);
      QCOMPARE(combo->currentText(), QStringLiteral("ttyUSB1"));  // the field keeps the bare name
      QCOMPARE(details->text(),
               QStringLiteral("USB Serial (QinHeng Electronics) 1a86:7523 serial B2 "
                              "/dev/serial/by-id/usb-1a86_USB_Serial_B2-if00-port0"));
      combo->setCurrentIndex(0);
      QVERIFY(details->text().contains(QStringLiteral("serial A1")));
      QVERIFY(combo->itemData(0, Qt::ToolTipRole).toString().contains(QStringLiteral("A1")));
      combo->setCurrentIndex(2);
      QCOMPARE(details->text(), QString());
      // The open list shows the longest line whole; the window may grow.
      const QString longest = combo->itemText(0) + QStringLiteral("    ") +
                              combo->itemData(0, Qt::ToolTipRole).toString();
      QVERIFY(combo->view()->minimumWidth() >= combo->fontMetrics().horizontalAdvance(longest));
      QVERIFY(window.maximumWidth() > window.minimumWidth());
      QVERIFY(window.isSizeGripEnabled());
      combo->setCurrentIndex(1);
      SaveScreenshot(&window, QStringLiteral("FrmComSet_adapters_") +
                                  (language == kChinese ? "Chinese" : "English"));
    }
  }

  // First start: the first read asks for the port; Cancel there opens nothing,
  // a pick is kept and the read goes on to its question.
  void firstReadAsksForThePort() {
    MainHarness h;
    QVERIFY(!h.state.settings.portChosen);  // the one system port was never picked
    WhenModal(QStringLiteral("FrmComSet"), [](QWidget* w) {
      w->findChild<QPushButton*>(QStringLiteral("CommandCancel"))->click();
    });
    h.action("mnuProRead")->trigger();
    QVERIFY(h.dialogs.shown.empty());
    QVERIFY(!h.state.settings.portChosen);

    WhenModal(QStringLiteral("FrmComSet"), [](QWidget* w) {
      auto* combo = w->findChild<QComboBox*>(QStringLiteral("Combo1"));
      combo->setEditText(QStringLiteral("/nonexistent/krv620-port"));
      w->findChild<QPushButton*>(QStringLiteral("CommandOK"))->click();
    });
    h.action("mnuProRead")->trigger();
    QVERIFY(h.state.settings.portChosen);
    QCOMPARE(h.state.settings.portName, std::string("/nonexistent/krv620-port"));
    QCOMPARE(h.dialogs.shown.size(), std::size_t(1));  // the port cannot be opened
    QVERIFY(h.dialogs.shown[0].text.rfind(LanguageText(h.state, 2002), 0) == 0);
  }
};

QTEST_MAIN(DesktopIntegrationTest)
#include "desktop_integration_test.moc"
