// The main window as it loads: tree, grid, menus, bars, title, position and
// layout, and how the start-up settings shape it.
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>
#include <fstream>

#include "app/band_state.h"
#include "app/language_text.h"
#include "base/profile_file.h"
#include "factory/test_data.h"
#include "formats/band_table.h"
#include "formats/tone_tables.h"
#include "main_window_support.h"
#include "model/channel_table.h"
#include "ui/main/desktop_program.h"
#include "ui/main/frmSplash.h"
#include "ui/main/main_layout.h"
#include "ui/main/navigation_tree.h"
#include "ui/twips.h"

using namespace krv;
using namespace krv::uitest;

using ChannelChange = std::function<void(ChannelRecord&)>;
// Registers the std::function type with Qt's meta-type system. Without it,
// addColumn<ChannelChange> and QFETCH of a ChannelChange would not compile, and gridCellTexts_data
// could not carry its per-row lambdas.
Q_DECLARE_METATYPE(ChannelChange)

namespace {

// Writes the bytes exactly as given into file and replaces any earlier content. Binary mode keeps
// every byte, 0x0A included, from being changed by line-end translation.
void WriteBytes(const QString& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file.toStdString(), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Builds an in-use channel with the given number and receive frequency. The default "043502500" is
// what the grid shows as "435.02500".
ChannelRecord Channel(int number, const char* rx = "043502500") {
  ChannelRecord c = MakeEmptyChannel(number);
  c.inUse = 1;
  c.rxFrequency = rx;
  return c;
}

// Replaces the channel list of state. The count becomes the list's size and the entries fill the
// first slots in order, so an empty list gives a count of zero.
void SetChannels(ProgramState& state, const std::vector<ChannelRecord>& channels) {
  state.Config().channelCount = static_cast<std::int16_t>(channels.size());
  for (std::size_t i = 0; i < channels.size(); ++i) state.Channels()[i] = channels[i];
}

// Converts twips to pixels for w's screen, so expected sizes follow the resolution of the machine
// that runs the tests.
int Px(double twips, const QWidget* w) {
  return TwipsToPixels(twips, w);
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void loadsWithTreeGridMenusBarsAndTitle();
  void startupSettingsShapeTreeAndMenus_data();
  void startupSettingsShapeTreeAndMenus();
  void startupChecksPortAndFirstRun();
  void chineseLocaleStartsInChinese();
  void gridHeadersNamesRowsAndColours();
  void gridCellTexts_data();
  void gridCellTexts();
  void gridStepTextFollowsBand();
  void gridRowsWithoutEntriesAndHiddenRows();
  void windowPositionSavedAndRestored();
  void layoutRules_data();
  void layoutRules();
  void layoutInTheWindow();
  void splitterDragStopsAtItsLimits();
  void splashShowsItsPictureThenTheMainWindow_data();
  void splashShowsItsPictureThenTheMainWindow();
  void programStartsThroughTheSplash();
};

// A new configuration. The title shows the model, its receive and transmit ranges and the file
// name new.dat.
void MainWindowTest::loadsWithTreeGridMenusBarsAndTitle() {
  MainHarness h;
  frmMain* w = h.window.get();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));

  QCOMPARE(w->objectName(), QStringLiteral("frmMain"));
  QCOMPARE(
      w->windowTitle(),
      QStringLiteral("KRV620[KRV620:Rx(400 - 489.9950 MHz) Tx(400 - 489.9950 MHz)][File:new.dat]"));

  // Tree: the root with the model's name, expanded; the nodes that open windows enabled.
  QTreeWidget* tree = w->findChild<QTreeWidget*>(QStringLiteral("tvTreeView"));
  QVERIFY(tree);
  // The keys come in the tree's walk order, which is why N11 comes before N8. The comparison is
  // order-sensitive.
  QCOMPARE(NodeKeys(tree), QStringList({"N0", "N1", "N4", "N11", "N8", "N9"}));
  QTreeWidgetItem* root = tree->topLevelItem(0);
  QCOMPARE(root->text(0), QStringLiteral("KRV620"));
  QVERIFY(root->isExpanded());
  QCOMPARE(FindNode(tree, "N1")->text(0), QStringLiteral("CH"));
  // The expected text comes from the language file rather than a fixed string, so the test follows
  // whatever that file holds.
  QCOMPARE(FindNode(tree, "N4")->text(0), QString::fromStdString(LanguageText(h.state, 5021)));
  QVERIFY(FindNode(tree, "N9")->flags() & Qt::ItemIsEnabled);
  QVERIFY(FindNode(tree, "N4")->flags() & Qt::ItemIsEnabled);
  QVERIFY(FindNode(tree, "N11")->flags() & Qt::ItemIsEnabled);

  // Menus in their order with their language texts and shortcuts.
  QStringList menus;
  // Each menu-bar action is expected to own a menu. Its object name fixes both which menus exist
  // and their order.
  for (QAction* a : w->menuBar()->actions()) menus << a->menu()->objectName();
  QCOMPARE(menus, QStringList({"mnuFile", "MnuModel", "MnuCHEdit", "mnuEdit", "MnuSet", "mnuPro",
                               "MnuView", "MnuHelp"}));
  QCOMPARE(w->menuBar()->actions().at(0)->text(), QStringLiteral("&File"));
  QCOMPARE(h.action("mnuFileNew")->text(), QStringLiteral("&New"));
  QCOMPARE(h.action("mnuFileNew")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
  QCOMPARE(h.action("MnuCHDelete")->shortcut(), QKeySequence(Qt::Key_Delete));
  QVERIFY(h.action("MnuViewToolBar")->isChecked());
  QVERIFY(h.action("MnuViewStatusBar")->isChecked());
  // The radio view item is present but not visible.
  QVERIFY(!h.action("MnuViewRadio")->isVisible());
  // The scan editor opens from its menu item, the only way to it.
  QVERIFY(h.action("MnuViewScan")->isVisible());
  QVERIFY(h.action("MnuViewScan")->isEnabled());
  QVERIFY(h.action("mnuFilePrint")->isEnabled());
  QVERIFY(h.action("MnuEMg")->isEnabled());

  // Tool bar: keys in order, tips from the language file.
  auto* toolBar = w->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
  QStringList keys;
  // Separators are skipped, so only the buttons' keys and their order are compared.
  for (QAction* a : toolBar->actions())
    if (!a->isSeparator()) keys << a->objectName();
  QCOMPARE(keys, QStringList({"TNewFile", "TOpenFile", "TSaveFile", "TCommRead", "TCommPort",
                              "TCommWrite", "CHCut", "CHCopy", "CHPaste", "CHDelete", "TAbout"}));
  QCOMPARE(h.action("TCommRead")->toolTip(), QStringLiteral("Read from Radio"));
  QVERIFY(!h.action("TNewFile")->icon().isNull());

  // Status bar: "Status", the date and the time.
  QCOMPARE(w->findChild<QLabel*>(QStringLiteral("sbStatusBar_1"))->text(),
           QStringLiteral("Status"));
  // The date and time change from run to run, so the test only checks that both labels are filled.
  QVERIFY(!w->findChild<QLabel*>(QStringLiteral("sbStatusBar_2"))->text().isEmpty());
  QVERIFY(!w->findChild<QLabel*>(QStringLiteral("sbStatusBar_3"))->text().isEmpty());

  // Font of the language file.
  QCOMPARE(w->font().family(), QString::fromStdString(LanguageText(h.state, 20)));
  SaveScreenshot(w, QStringLiteral("main_window_new_configuration"));
}

// Each row gives the bytes of Setting.ini (empty means no file is written) and whether the factory
// marker exists. It then lists the expected tree keys and the menu items that must be shown or
// hidden.
void MainWindowTest::startupSettingsShapeTreeAndMenus_data() {
  QTest::addColumn<QByteArray>("settingIni");
  QTest::addColumn<bool>("factory");
  QTest::addColumn<QStringList>("nodes");
  QTest::addColumn<QStringList>("shownItems");
  QTest::addColumn<QStringList>("hiddenItems");
  // These items appear only under some settings. Each row lists every one of them as shown or
  // hidden, except where a row leaves an item unchecked.
  const QStringList optional = {"MnuViewDTMF", "MnuView2Tone", "MnuView5Tone", "mnuTestData",
                                "MnuHelpAutoTest"};
  QTest::newRow("no Setting.ini, no factory")
      << QByteArray() << false << QStringList({"N0", "N1", "N4", "N11", "N8", "N9"})
      << QStringList() << optional;
  QTest::newRow("all flags 0") << QByteArray(8, '\0') << false
                               << QStringList({"N0", "N1", "N4", "N11", "N8", "N9"})
                               << QStringList() << optional;
  QTest::newRow("DTMF only") << QByteArray("\0\0\0\0\x05\0\0\0", 8) << false
                             << QStringList({"N0", "N1", "N4", "N5", "N11", "N8", "N9"})
                             << QStringList({"MnuViewDTMF"})
                             << QStringList({"MnuView2Tone", "MnuView5Tone", "mnuTestData"});
  QTest::newRow("all options, factory mode")
      << QByteArray("\x01\0\x01\0\x01\0\x01\0", 8) << true
      << QStringList({"N0", "N1", "N4", "N5", "N6", "N7", "N11", "N8", "N9", "N14"}) << optional
      << QStringList();
  // Four bytes instead of the eight used in the other rows. The expected tree and menus equal the
  // no-file case, so a short file turns nothing on, even though its bytes match the start of the
  // factory row.
  QTest::newRow("short file gives no options")
      << QByteArray("\x01\0\x01\0", 4) << false
      << QStringList({"N0", "N1", "N4", "N11", "N8", "N9"}) << QStringList() << optional;
}

void MainWindowTest::startupSettingsShapeTreeAndMenus() {
  QFETCH(QByteArray, settingIni);
  QFETCH(bool, factory);
  QFETCH(QStringList, nodes);
  QFETCH(QStringList, shownItems);
  QFETCH(QStringList, hiddenItems);
  // The prepare callback runs before StartedState, so Setting.ini and TestData.ini are already in
  // the program folder when start-up reads them.
  MainHarness h("en_US", [&](ProgramFolder& folder) {
    if (!settingIni.isEmpty())
      WriteBytes(folder.file("Setting.ini"),
                 std::vector<std::uint8_t>(settingIni.begin(), settingIni.end()));
    if (factory) {
      std::ofstream marker(folder.file("TestData.ini").toStdString());
      // The marker holds kTestDataAccessCode. Factory mode, the extra N14 node and the test-data
      // items are expected only in the row that writes it.
      marker << kTestDataAccessCode;
    }
  });
  QCOMPARE(h.state.FactoryMode, factory);
  QCOMPARE(NodeKeys(h.window->Tree()), nodes);
  for (const QString& name : shownItems)
    QVERIFY2(h.action(qPrintable(name))->isVisible(), qPrintable(name));
  for (const QString& name : hiddenItems)
    QVERIFY2(!h.action(qPrintable(name))->isVisible(), qPrintable(name));
}

// Start-up is checked on the returned state and the settings file alone; no window is built.
void MainWindowTest::startupChecksPortAndFirstRun() {
  ScriptedDialogs dialogs;
  ProgramFolder folder;
  const auto ini = folder.str() + "/language/mysetup.ini";
  WriteProfileString(ini, "language", "IsFirstRun", "1");
  WriteProfileString(ini, "language", "comPort", "7");
  // The last argument lists the serial ports start-up finds, and the saved port 7 is not among
  // them.
  ProgramState state = StartedState(folder, dialogs, "en_US", {"COM3", "COM1", "COM12"});
  QCOMPARE(int(state.settings.comPort), 3);  // the saved port is gone: the first listed
  // The chosen port is also written back to mysetup.ini.
  QCOMPARE(ReadProfileString(ini, "language", "comPort", 512).value_or(""), std::string("3"));
  // The stored flag is reset to "0" during this start, while the state keeps true, so first-run
  // behaviour happens exactly once.
  QCOMPARE(ReadProfileString(ini, "language", "IsFirstRun", 512).value_or(""), std::string("0"));
  QVERIFY(state.settings.IsFirstRun);  // true for this one run

  // A second start on the same folder reads the "0" written by the first.
  state = StartedState(folder, dialogs, "en_US", {"COM3", "COM1", "COM12"});
  QVERIFY(!state.settings.IsFirstRun);
}

void MainWindowTest::chineseLocaleStartsInChinese() {
  MainHarness h("zh_CN");
  QCOMPARE(int(h.state.LanguageIndex), int(kChinese));
  QVERIFY(h.window->windowTitle().endsWith(QStringLiteral("[文件:new.dat]")));
  QCOMPARE(h.grid()->TextMatrix(0, 1), QStringLiteral("接收频率"));
  QCOMPARE(h.action("mnuFileNew")->text(), QString::fromStdString(LanguageText(h.state, 1001)));
  QCOMPARE(h.window->font().family(), QStringLiteral("WenQuanYi Zen Hei"));
  // zh_TW is expected to fall back to English; of the two Chinese locales, only zh_CN switches the
  // language.
  MainHarness taiwan("zh_TW");
  QCOMPARE(int(taiwan.state.LanguageIndex), int(kEnglish));
}

void MainWindowTest::gridHeadersNamesRowsAndColours() {
  MainHarness h;
  ChannelGrid* g = h.window->findChild<ChannelGrid*>(QStringLiteral("MSFlexGrid1_0"));
  QVERIFY(g);
  const QStringList headers = {"CH",
                               "RX Frequency",
                               "TX Frequency",
                               "Name",
                               "Step",
                               "Bandwidth",
                               "Reserved",
                               "TX Power",
                               "CTCSS/DCS\r\nDecode",
                               "CTCSS/DCS\r\nEncode",
                               "Signalling",
                               ""};
  for (int c = 0; c < ChannelGrid::kCols; ++c) QCOMPARE(g->TextMatrix(0, c), headers[c]);

  // Row 0 holds the headers, so for numbered rows, row r shows the name r-1 ("1" in row 2, "199"
  // in row 200). Rows 201 to 203 carry PA, PB and VFO.
  const std::pair<int, const char*> names[] = {{1, "0"},    {2, "1"},    {31, "30"},  {200, "199"},
                                               {201, "PA"}, {202, "PB"}, {203, "VFO"}};
  for (const auto& [row, name] : names) QCOMPARE(g->TextMatrix(row, 0), QString::fromLatin1(name));

  // Only channels "1" to "30" are shown.
  for (int row = 1; row < ChannelGrid::kRows; ++row)
    QVERIFY2((g->RowHeightPixels(row) > 0) == (row >= 2 && row <= 31),
             qPrintable(QString::number(row)));
  // The header row is at least 500 twips tall, which leaves room for two-line headers such as
  // "CTCSS/DCS\r\nDecode".
  QVERIFY(g->RowHeightPixels(0) >= Px(500, g));

  // Column 6 (Reserved) is zero wide and therefore hidden. Widths are compared after the same
  // twips-to-pixels rounding the grid uses.
  const std::pair<int, int> widths[] = {{0, 600},  {5, 1500}, {6, 0},
                                        {7, 1200}, {8, 1400}, {9, 1400}};
  for (const auto& [col, twips] : widths) QCOMPARE(g->ColWidthPixels(col), Px(twips, g));

  QCOMPARE(g->CellForeground(0, 4), QColor(0, 0, 155));
  QCOMPARE(g->CellForeground(7, 0), QColor(0, 0, 255));
  // Rows 2 and 30 carry the tint (250,250,240) in the first and last columns; row 3 does not.
  QCOMPARE(g->CellBackground(2, 1), QColor(250, 250, 240));
  QCOMPARE(g->CellBackground(30, 11), QColor(250, 250, 240));
  QVERIFY(g->CellBackground(3, 1) != QColor(250, 250, 240));
  // The Step column's cells and the TX Power header are centred.
  QCOMPARE(g->model()->index(4, 4).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
  QCOMPARE(g->model()->headerData(7, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
           int(Qt::AlignCenter));
}

// Each row names a column and the text expected there for channel 5 after the lambda changes the
// defaults that Channel() set.
void MainWindowTest::gridCellTexts_data() {
  QTest::addColumn<int>("col");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<ChannelChange>("change");
  auto row = [](const char* name, int col, const QString& expected, ChannelChange change) {
    QTest::newRow(name) << col << expected << change;
  };
  row("receive frequency", 1, "435.02500", [](ChannelRecord&) {});
  // The offset uses the frequency's scale, so "000500000" is 5.00000. Direction 1 subtracts it
  // (435.02500 - 5 = 430.02500), and direction 2 adds it (440.02500).
  row("offset minus", 2, "430.02500", [](ChannelRecord& c) {
    c.offset = "000500000";
    c.offsetDirection = 1;
  });
  row("offset plus", 2, "440.02500", [](ChannelRecord& c) {
    c.offset = "000500000";
    c.offsetDirection = 2;
  });
  // With direction 0, the offset is ignored and transmit shows the receive frequency.
  row("offset without direction", 2, "435.02500", [](ChannelRecord& c) {
    c.offset = "000500000";
    c.offsetDirection = 0;
  });
  // With the receive field all F, as in this "no frequency" row, the transmit column stays empty
  // even though an offset and direction are set.
  row("no frequency, no transmit text", 2, "", [](ChannelRecord& c) {
    c.rxFrequency = "FFFFFFFFF";
    c.offset = "000500000";
    c.offsetDirection = 1;
  });
  row("name stripped", 3, "AB", [](ChannelRecord& c) { c.name = "AB  "; });
  // A step index beyond the step list gives an empty cell rather than an error.
  row("step index beyond the list", 4, "", [](ChannelRecord& c) { c.step = 99; });
  // The texts of the channel editor's lists; a value no list holds as its number.
  row("bandwidth 25KHz", 5, "25KHz", [](ChannelRecord& c) { c.bandwidth = 0; });
  row("bandwidth 12.5KHz", 5, "12.5KHz", [](ChannelRecord& c) { c.bandwidth = 2; });
  // Values beyond the list are shown as their plain number; TX Power 7 below does the same.
  row("bandwidth above 2", 5, "5", [](ChannelRecord& c) { c.bandwidth = 5; });
  row("reserved 1", 6, "Yes", [](ChannelRecord& c) { c.reserved41 = 1; });
  // Only 1 shows "Yes"; 4, like any other value tested, shows "No".
  row("reserved above 1", 6, "No", [](ChannelRecord& c) { c.reserved41 = 4; });
  row("power middle", 7, "Middle", [](ChannelRecord& c) { c.txPower = 1; });
  row("power low", 7, "Low", [](ChannelRecord& c) { c.txPower = 2; });
  row("power above 2", 7, "7", [](ChannelRecord& c) { c.txPower = 7; });
  row("CTCSS receive", 8, "67.0", [](ChannelRecord& c) {
    c.rxToneType = 1;
    c.rxCtcssIndex = 40;
  });
  row("DCS 0", 8, "1--023N", [](ChannelRecord& c) { c.rxToneType = 2; });
  // Index 150 shows the same text as index 0.
  row("DCS 150", 8, "1--023N", [](ChannelRecord& c) {
    c.rxToneType = 2;
    c.rxDcsIndex = 150;
  });
  // Index 5 shows "6--" followed by the table entry, so the leading number is the index plus one.
  row("DCS 5", 8, "6--" + QString::fromLatin1(DcsTable[5]), [](ChannelRecord& c) {
    c.rxToneType = 2;
    c.rxDcsIndex = 5;
  });
  row("no transmit tone", 9, "None", [](ChannelRecord&) {});
  row("DTMF M16", 10, "DTMF M16", [](ChannelRecord& c) {
    c.signalling = 1;
    // Code index 15 is shown as M16, one higher.
    c.dtmfCodeIndex = 15;
  });
  // 2tone with the default code shows its number, 0, unchanged.
  row("2tone 0", 10, "2tone 0", [](ChannelRecord& c) { c.signalling = 2; });
  row("5tone 12", 10, "5tone 12", [](ChannelRecord& c) {
    c.signalling = 3;
    c.fiveToneCode = 12;
  });
  row("no signalling", 10, "None", [](ChannelRecord&) {});
}

void MainWindowTest::gridCellTexts() {
  QFETCH(int, col);
  QFETCH(QString, expected);
  QFETCH(ChannelChange, change);
  MainHarness h;
  ChannelRecord channel = Channel(5);
  change(channel);
  SetChannels(h.state, {channel});
  h.window->ShowListByData();
  // Channel number 5 lands in grid row 5.
  QCOMPARE(h.grid()->TextMatrix(5, col), expected);
  // A row refresh shows the same.
  h.grid()->ClearRowTexts(5);
  h.window->ReShowGrid(h.grid(), 5);
  QCOMPARE(h.grid()->TextMatrix(5, col), expected);
}

// The step text depends on the band. It reads "5K" in the starting band and "2.5K" after
// SetBand(3), which here comes with a frequency of "014500000".
void MainWindowTest::gridStepTextFollowsBand() {
  MainHarness h;
  SetChannels(h.state, {Channel(2)});
  h.window->ShowListByData();
  QCOMPARE(h.grid()->TextMatrix(2, 4), QStringLiteral("5K"));
  SetBand(h.state, 3);
  SetChannels(h.state, {Channel(2, "014500000")});
  h.window->ShowListByData();
  QCOMPARE(h.grid()->TextMatrix(2, 4), QStringLiteral("2.5K"));
  // The title also changes to name the new band.
  QVERIFY(h.window->windowTitle().contains(QString::fromStdString(BandTextForCode(3))));
}

void MainWindowTest::gridRowsWithoutEntriesAndHiddenRows() {
  MainHarness h;
  // An empty list leaves every text cell blank, while column 0 keeps the row names.
  SetChannels(h.state, {});
  h.window->ShowListByData();
  for (int row = 1; row < ChannelGrid::kRows; ++row)
    for (int col = 1; col < ChannelGrid::kCols; ++col)
      QVERIFY(h.grid()->TextMatrix(row, col).isEmpty());
  QCOMPARE(h.grid()->TextMatrix(31, 0), QStringLiteral("30"));

  // An entry with number 40 lands in its hidden row; one with number 1 as well.
  SetChannels(h.state, {Channel(40), Channel(1), Channel(3)});
  h.window->ShowListByData();
  QCOMPARE(h.grid()->TextMatrix(40, 1), QStringLiteral("435.02500"));
  QCOMPARE(h.grid()->TextMatrix(1, 1), QStringLiteral("435.02500"));
  // A hidden row still holds its texts; only its height is zero.
  QCOMPARE(h.grid()->RowHeightPixels(40), 0);

  // A deleted channel's row empties on refresh; its neighbours stay.
  DeleteChannel(h.state.live, 3);
  h.window->ReShowGrid(h.grid(), 3);
  for (int col = 1; col <= 10; ++col) QVERIFY(h.grid()->TextMatrix(3, col).isEmpty());
  QCOMPARE(h.grid()->TextMatrix(3, 0), QStringLiteral("2"));
  QCOMPARE(h.grid()->TextMatrix(40, 1), QStringLiteral("435.02500"));
}

void MainWindowTest::windowPositionSavedAndRestored() {
  MainHarness h;
  frmMain* w = h.window.get();
  // Without stored settings: the top left corner, as large as the screen.
  QCOMPARE(w->pos(), QPoint(0, 0));
  QCOMPARE(w->size(), QGuiApplication::primaryScreen()->availableSize());

  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  w->move(120, 60);
  w->resize(900, 640);
  SaveScreenshot(w, QStringLiteral("main_window_900x640"));
  QVERIFY(w->close());
  UserStore user;
  QSettings& store = *user;
  store.beginGroup(QStringLiteral("Settings"));
  // Values are stored in twips: pixels × 1440 / logical dpi, rounded. At 96 dpi, 120 px becomes
  // 1800 and 900 px becomes 13500.
  const double dpi = LogicalDpi(w);
  QCOMPARE(store.value("MainLeft").toString(), QString::number(qRound(120 * 1440 / dpi)));
  QCOMPARE(store.value("MainWidth").toString(), QString::number(qRound(900 * 1440 / dpi)));
  // Setting.ini is written on closing.
  QVERIFY(QFile::exists(h.folder.file("Setting.ini")));

  // A new window from the same state reads the stored place. The twips round trip must return the
  // exact pixels.
  h.Open();
  QCOMPARE(h.window->pos(), QPoint(120, 60));
  QCOMPARE(h.window->size(), QSize(900, 640));

  // Closed while minimised: the stored place stays.
  h.window->show();
  h.window->resize(700, 500);
  h.window->setWindowState(Qt::WindowMinimized);
  // Without a real minimise, the check below would prove nothing, so the rest of the test is
  // skipped.
  if (!h.window->isMinimized()) QSKIP("the platform cannot minimise windows");
  QVERIFY(h.window->close());
  h.Open();
  // A window closed while minimised leaves the earlier stored size, 900x640, rather than the
  // 700x500 it had before being minimised.
  QCOMPARE(h.window->size(), QSize(900, 640));
}

// All lengths are in twips. Narrow row: 11900 - 2000 - 40 = 9860 is below the 11438 minimum, so
// the grid keeps 11438 and the last column gets 0. Wide row: 19900 - 2040 = 17860, of which 17860
// - 11438 = 6422 goes to the last column.
void MainWindowTest::layoutRules_data() {
  QTest::addColumn<double>("splitter");
  QTest::addColumn<double>("window");
  QTest::addColumn<double>("area");
  QTest::addColumn<double>("expectedSplitter");
  QTest::addColumn<double>("expectedGridWidth");
  QTest::addColumn<double>("expectedLastColumn");
  QTest::newRow("narrow window: grid at its minimum")
      << 2000.0 << 12000.0 << 11900.0 << 2000.0 << 11438.0 << 0.0;
  QTest::newRow("wide window: surplus to the last column")
      << 2000.0 << 20000.0 << 19900.0 << 2000.0 << 17860.0 << 17860.0 - 11438.0;
  // The splitter at 5 is raised to 30, so the grid starts at 70 and is 19900 - 70 = 19830 wide.
  QTest::newRow("splitter left of the margin")
      << 5.0 << 20000.0 << 19900.0 << 30.0 << 19830.0 << 19830.0 - 11438.0;
  // The splitter at 25000, past the 20000 window, comes back to 20000 - 30 = 19970. That leaves
  // the grid at its minimum width with nothing spare.
  QTest::newRow("splitter past the right edge")
      << 25000.0 << 20000.0 << 19900.0 << 19970.0 << 11438.0 << 0.0;
}

void MainWindowTest::layoutRules() {
  QFETCH(double, splitter);
  QFETCH(double, window);
  QFETCH(double, area);
  QFETCH(double, expectedSplitter);
  QFETCH(double, expectedGridWidth);
  QFETCH(double, expectedLastColumn);
  // The last argument is the height available. The tree gets all 8000 twips, and the grid is 30
  // shorter.
  const MainLayout l = ComputeMainLayout(splitter, window, area, 8000);
  QCOMPARE(l.splitterX, expectedSplitter);
  QCOMPARE(l.treeWidth, expectedSplitter);
  QCOMPARE(l.gridLeft, expectedSplitter + 40);
  QCOMPARE(l.gridWidth, expectedGridWidth);
  QCOMPARE(l.lastColumnWidth, expectedLastColumn);
  QCOMPARE(l.treeHeight, 8000.0);
  QCOMPARE(l.gridHeight, 7970.0);
  // Dragging is limited more tightly than layout: at most half the window and at least 30. Layout
  // alone lets the splitter go as far as the window width minus 30.
  QCOMPARE(ClampSplitterDrag(50000, window), window / 2);
  QCOMPARE(ClampSplitterDrag(-10, window), 30.0);
}

void MainWindowTest::layoutInTheWindow() {
  MainHarness h;
  frmMain* w = h.window.get();
  // 20000 twips wide, the same width as the wide rows of layoutRules.
  w->resize(Px(20000, w), 600);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QCOMPARE(w->minimumWidth(), Px(3000, w));

  w->SizeControls(2400);
  QTreeWidget* tree = w->Tree();
  ChannelGrid* grid = h.grid();
  QCOMPARE(tree->width(), Px(2400, w));
  QCOMPARE(grid->x(), Px(2440, w));
  // The grid's right edge meets the central widget's edge within one pixel, which allows for
  // twips-to-pixels rounding.
  QVERIFY(qAbs(grid->geometry().right() + 1 - w->centralWidget()->width()) <= 1);
  // In a wide window, the spare width goes to the last column.
  QVERIFY(grid->ColWidthPixels(11) > 0);
  QCOMPARE(grid->ColWidthPixels(5), Px(1500, w));

  // Narrow: the grid keeps its minimum width and reaches past the edge.
  w->resize(Px(12000, w), 600);
  // QTRY waits because the window system may apply the resize later.
  QTRY_COMPARE(w->width(), Px(12000, w));
  w->SizeControls(2000);
  QCOMPARE(grid->width(), Px(11438, w));
  // The grid keeps its minimum width and runs past the right edge, with no surplus left for column
  // 11.
  QVERIFY(grid->geometry().right() > w->centralWidget()->width());
  QCOMPARE(grid->ColWidthPixels(11), 0);

  // Hiding the tool bar moves tree and grid up; hiding the status bar lengthens them.
  const int treeTop = tree->mapTo(w, QPoint(0, 0)).y();
  const int treeHeight = tree->height();
  const int toolBarHeight = w->findChild<QToolBar*>()->height();
  h.action("MnuViewToolBar")->trigger();
  QVERIFY(!h.action("MnuViewToolBar")->isChecked());
  QTRY_COMPARE(tree->mapTo(w, QPoint(0, 0)).y(), treeTop - toolBarHeight);
  const int statusHeight = w->statusBar()->height();
  h.action("MnuViewStatusBar")->trigger();
  // With both bars hidden, the tree gains both heights.
  QTRY_COMPARE(tree->height(), treeHeight + toolBarHeight + statusHeight);
  // The grid stays 30 twips shorter than the tree, as layoutRules requires.
  QCOMPARE(grid->height(), tree->height() - Px(30, w));
  SaveScreenshot(w, QStringLiteral("main_window_without_bars"));
  h.action("MnuViewToolBar")->trigger();
  h.action("MnuViewStatusBar")->trigger();
  // Showing both bars again restores the original height.
  QTRY_COMPARE(tree->height(), treeHeight);
}

void MainWindowTest::splitterDragStopsAtItsLimits() {
  MainHarness h;
  frmMain* w = h.window.get();
  w->resize(Px(16000, w), 600);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QWidget* splitter = w->findChild<QWidget*>(QStringLiteral("imgSplitter"));
  QWidget* bar = w->findChild<QWidget*>(QStringLiteral("picSplitter"));
  // Sends a mouse event straight to the splitter at x in central-widget coordinates (y 10). Press
  // and move hold the left button; release holds none.
  auto send = [&](QEvent::Type type, int centralX) {
    const QPoint local = splitter->mapFrom(w->centralWidget(), QPoint(centralX, 10));
    QMouseEvent event(type, local, splitter->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(splitter, &event);
  };
  // One pixel inside the splitter's left edge.
  const int start = splitter->x() + 1;
  send(QEvent::MouseButtonPress, start);
  // While dragging, the picSplitter bar is shown.
  QVERIFY(bar->isVisible());
  // The drag goes to twice the window's width, well past the half-window limit.
  send(QEvent::MouseMove, w->width() * 2);
  send(QEvent::MouseButtonRelease, w->width() * 2);
  QVERIFY(!bar->isVisible());
  // Releasing hides the bar and leaves the splitter at about half the frame width in twips; the
  // 20-twip margin allows for rounding.
  QVERIFY(qAbs(w->SplitterTwips() - PixelsToTwips(w->frameGeometry().width(), w) / 2) < 20);
  QCOMPARE(w->Tree()->width(), Px(w->SplitterTwips(), w));

  SaveScreenshot(w, QStringLiteral("main_window_splitter_at_half"));
  send(QEvent::MouseButtonPress, splitter->x() + 1);
  // Dragging far left stops at the 30-twip minimum.
  send(QEvent::MouseMove, -500);
  send(QEvent::MouseButtonRelease, -500);
  QCOMPARE(w->SplitterTwips(), 30.0);
}

// Each row gives a locale, the picture expected for it, and whether the splash ends by a click or
// by its timer.
void MainWindowTest::splashShowsItsPictureThenTheMainWindow_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("picture");
  QTest::addColumn<bool>("byClick");
  QTest::newRow("English, the timer") << "en_US"
                                      << "StartE.jpg" << false;
  QTest::newRow("Chinese, a click") << "zh_CN"
                                    << "StartC.jpg" << true;
}

void MainWindowTest::splashShowsItsPictureThenTheMainWindow() {
  QFETCH(QString, locale);
  QFETCH(QString, picture);
  QFETCH(bool, byClick);
  ScriptedDialogs dialogs;
  ProgramFolder folder;
  // Without the picture file, there is nothing to compare, so the test is skipped.
  if (!QFile::exists(folder.file(picture))) QSKIP("the splash pictures are not built");
  ProgramState state = StartedState(folder, dialogs, locale.toStdString());
  int mainShown = 0;
  // The callback counts how often the splash hands over to the main window.
  frmSplash splash(state, [&] { ++mainShown; });
  splash.show();
  QVERIFY(QTest::qWaitForWindowExposed(&splash));
  auto* logo = splash.findChild<QLabel*>(QStringLiteral("picLogo"));
  // The file image is converted to the label's pixel format, so the comparison checks only the
  // pixels.
  QCOMPARE(logo->pixmap().toImage(),
           QImage(folder.file(picture)).convertToFormat(logo->pixmap().toImage().format()));
  auto* timer = splash.findChild<QTimer*>(QStringLiteral("Timer1"));
  QVERIFY(timer->isActive());
  QCOMPARE(timer->interval(), 2000);
  SaveScreenshot(&splash, "splash_" + locale);

  if (byClick) {
    // A click ends the splash at once, without waiting for the 2000 ms timer.
    QTest::mouseClick(logo, Qt::LeftButton);
    QCOMPARE(mainShown, 1);
  } else {
    QCOMPARE(mainShown, 0);
    // Without a click, the handover waits for the timer; the test allows up to 5000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(mainShown, 1, 5000);
  }
  QVERIFY(!splash.isVisible());
  QVERIFY(!timer->isActive());
  // The short wait lets any late timer event run before checking that the handover happened only
  // once.
  QTest::qWait(50);
  QCOMPARE(mainShown, 1);  // once only
}

void MainWindowTest::programStartsThroughTheSplash() {
  SettingsSandbox settings;
  ProgramFolder folder;
  DesktopProgram program;
  // The splash is shown first; the main window is not created until the splash finishes.
  StartDesktopProgram(program, folder.str(), true);
  QVERIFY(program.splash && program.splash->isVisible());
  QVERIFY(!program.main);
  // Finish ends the splash directly instead of through its timer.
  program.splash->Finish();
  QVERIFY(program.main && program.main->isVisible());
  // Row 2, channel "1", shows the name "CH1" from the data loaded at start-up.
  QCOMPARE(program.main->Grid()->TextMatrix(2, 3), QStringLiteral("CH1"));
  // The program folder's settings were written at start-up.
  QVERIFY(
      ReadProfileString(folder.str() + "/language/mysetup.ini", "language", "comPort").has_value());
}

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot. Each *_data
// slot feeds the test of the same name row by row.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
