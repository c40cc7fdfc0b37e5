// Program > Program several radios: two simulated radios on two ports written
// at once from the main window's configuration, each with its own counted ID,
// the table showing each radio; in both languages.

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <memory>

#include "app/language_text.h"
#include "tests/core/sim_process.h"
#include "tests/core/test_support.h"
#include "ui/fleet/FrmFleet.h"
#include "ui_test_support.h"

using namespace krv;
using namespace krv::uitest;

namespace {

// Columns of the table.
constexpr int kPortColumn = 0;
// Column of the serial number that the table shows for each radio.
constexpr int kSerialColumn = 4;
// Column of the result text that the table shows for each radio.
constexpr int kResultColumn = 6;

// Runs one simulated radio process with its own serial number and a state file named after that
// serial in the given folder.
class SimRadio {
 public:
  // state_ and sim_ must stay declared in this order, before device_: each later initializer reads
  // an earlier member. device_ is the first line the simulator prints, used as the radio's port.
  SimRadio(const QString& folder, const std::string& serial, std::vector<std::string> more = {})
      : state_(folder.toStdString() + "/" + serial + ".bin"),
        sim_(test::RuntimeDir() / "krv620-radio-sim", Args(serial, state_, std::move(more))),
        device_(sim_.ReadLine()) {}
  const std::string& Device() const { return device_; }

 private:
  // Builds the simulator's arguments: the quiet, serial and state options first, then any extra
  // options appended in the order given.
  static std::vector<std::string> Args(const std::string& serial, const std::string& state,
                                       std::vector<std::string> more) {
    std::vector<std::string> args = {"--quiet", "--serial", serial, "--state", state};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::string state_;
  // The simulator process lasts as long as this object, so the scope of a SimRadio sets how long
  // that radio is there.
  test::SimProcess sim_;
  // The device path read from the simulator. An empty string means it printed nothing, which the
  // tests check before going on.
  std::string device_;
};

// The row of a port in the table.
int RowOf(QTableWidget* table, const std::string& device) {
  // A linear scan of the port column. It returns -1 when no row shows the device, and expects
  // every row to have an item in that column.
  for (int row = 0; row < table->rowCount(); ++row)
    if (table->item(row, kPortColumn)->text() == QString::fromStdString(device)) return row;
  return -1;
}

}  // namespace

class FleetWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void writesTwoRadiosAtOnce() {
    // Each language gets its own folder, dialogs, state and radios, so no run carries anything
    // into the next.
    for (const Language& language : kLanguages) {
      ProgramFolder folder;
      ScriptedDialogs dialogs;
      ProgramState state = StartedState(folder, dialogs);
      SetLanguage(state, language.index);
      QTemporaryDir radios;
      SimRadio first(radios.path(), "UI-0001"), second(radios.path(), "UI-0002");
      // An empty device means a simulator did not start properly, so the test stops before any
      // port is added.
      QVERIFY(!first.Device().empty() && !second.Device().empty());

      // The port lister returns nothing, so only the two ports added by hand appear in the table.
      FrmFleet window(state, dialogs, nullptr, [] { return std::vector<SerialPortEntry>{}; });
      window.AddPort(QString::fromStdString(first.Device()), QStringLiteral("simulated radio"));
      window.AddPort(QString::fromStdString(second.Device()), QStringLiteral("simulated radio"));
      // The counting field starts at 501. The log check below expects the two radios to get 501
      // and 502 between them.
      Edit(&window, QStringLiteral("txtNumber"))
          ->setText(QStringLiteral("DtmfSettings.selfId=501"));
      Edit(&window, QStringLiteral("txtLog"))->setText(radios.filePath(QStringLiteral("log.csv")));
      Child<QCheckBox>(&window, QStringLiteral("chkVerify"))->setChecked(true);
      window.show();

      // The write question is asked once for all radios.
      dialogs.answers = {MessageAnswer::Ok};
      // Start returns before the radios are done, so Running() is already true and the Start
      // button is disabled.
      Button(&window, QStringLiteral("cmdStart"))->click();
      QVERIFY(window.Running());
      QVERIFY(!Button(&window, QStringLiteral("cmdStart"))->isEnabled());
      // Writing two radios can take a while, so the wait allows up to 60 seconds.
      QTRY_VERIFY_WITH_TIMEOUT(!window.Running(), 60000);
      // The button's re-enabling is awaited separately, since it may follow the end of Running().
      QTRY_VERIFY(Button(&window, QStringLiteral("cmdStart"))->isEnabled());
      // Exactly one message in all, the single write question answered Ok.
      QCOMPARE(dialogs.shown.size(), std::size_t{1});

      auto* table = Child<QTableWidget>(&window, QStringLiteral("tblFleet"));
      QCOMPARE(table->rowCount(), 2);
      const QString verified =
          language.index == kEnglish ? QStringLiteral("verified") : QString::fromUtf8("已校验");
      // Rows are found by device path rather than by position, so the order in which the table
      // lists the two ports does not matter.
      for (const auto& [device, serial] :
           {std::pair{first.Device(), "UI-0001"}, std::pair{second.Device(), "UI-0002"}}) {
        const int row = RowOf(table, device);
        QVERIFY(row >= 0);
        QCOMPARE(table->item(row, kSerialColumn)->text(), QString::fromLatin1(serial));
        QCOMPARE(table->item(row, kResultColumn)->text(), verified);
      }
      // The summary mentions the radio count of 2.
      QVERIFY(Child<QLabel>(&window, QStringLiteral("lblSummary"))->text().contains('2'));
      SaveScreenshot(&window, QStringLiteral("FrmFleet_") + language.name);

      // The log gives each radio its own ID, 501 and 502 between them.
      QFile log(radios.filePath(QStringLiteral("log.csv")));
      QVERIFY(log.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(log.readAll());
      // Exactly two entries carry the counted field, one per radio.
      QCOMPARE(text.count(QStringLiteral("DtmfSettings.selfId=50")), 2);
      QVERIFY(text.contains(QStringLiteral("selfId=501")) &&
              text.contains(QStringLiteral("selfId=502")));
      QVERIFY(text.contains(QStringLiteral("UI-0001")) && text.contains(QStringLiteral("UI-0002")));
    }
  }

  // Nothing ticked: nothing starts; a refused counting field names itself.
  void refusesBeforeAnyRadio() {
    ProgramFolder folder;
    ScriptedDialogs dialogs;
    ProgramState state = StartedState(folder, dialogs);
    FrmFleet window(state, dialogs, nullptr, [] { return std::vector<SerialPortEntry>{}; });
    // With no port in the table, StartFleet refuses and shows one message.
    QVERIFY(!window.StartFleet());
    QCOMPARE(dialogs.shown.size(), std::size_t{1});
    // A port added with no description. A port is now present, so the refusal below comes from the
    // malformed counting value alone.
    window.AddPort(QStringLiteral("/dev/null"));
    Edit(&window, QStringLiteral("txtNumber"))->setText(QStringLiteral("DtmfSettings.selfId=5X1"));
    QVERIFY(!window.StartFleet());
    // The window's message speaks of the field, not of a command-line option.
    QVERIFY(!QString::fromStdString(dialogs.shown.back().text).contains("--number"));
    // The message names the START field.
    QVERIFY(QString::fromStdString(dialogs.shown.back().text).contains("START"));
    // A refusal is a plain message, not a question.
    QVERIFY(!dialogs.shown.back().question);
  }

  // A failed radio's row is marked; the next radio on the cable clears it.
  void aFailedRowIsMarkedUntilTheNextRadio() {
    ProgramFolder folder;
    ScriptedDialogs dialogs;
    ProgramState state = StartedState(folder, dialogs);
    QTemporaryDir radios;
    // Both simulated radios below are given this one cable path, so the table's single row serves
    // both runs.
    const std::string cable = radios.filePath(QStringLiteral("cable")).toStdString();
    FrmFleet window(state, dialogs, nullptr, [] { return std::vector<SerialPortEntry>{}; });
    window.AddPort(QString::fromStdString(cable));
    auto* table = Child<QTableWidget>(&window, QStringLiteral("tblFleet"));
    // The result item is taken once. The test expects the same item to carry both runs' results.
    QTableWidgetItem* result = table->item(0, kResultColumn);
    {
      // The stalling radio lives only inside this block, so it is gone before the good radio is
      // created on the same cable.
      SimRadio stalls(radios.path(), "MARK-1", {"--stall", "40", "--link", cable});
      dialogs.answers = {MessageAnswer::Ok};
      QVERIFY(window.StartFleet());
      QTRY_VERIFY_WITH_TIMEOUT(!window.Running(), 60000);
      QTRY_VERIFY(Button(&window, QStringLiteral("cmdStart"))->isEnabled());
      // A failed run leaves a result text and a background colour on the row.
      QVERIFY(!result->text().isEmpty());
      QVERIFY(result->data(Qt::BackgroundRole).isValid());
    }
    SimRadio good(radios.path(), "MARK-2", {"--link", cable});
    dialogs.answers = {MessageAnswer::Ok};
    QVERIFY(window.StartFleet());
    QVERIFY(!result->data(Qt::BackgroundRole).isValid());  // cleared as the new run starts
    QTRY_VERIFY_WITH_TIMEOUT(!window.Running(), 60000);
    QTRY_VERIFY(Button(&window, QStringLiteral("cmdStart"))->isEnabled());
    QVERIFY(!result->data(Qt::BackgroundRole).isValid());
    // The serial column now shows the second radio, MARK-2.
    QCOMPARE(table->item(0, kSerialColumn)->text(), QStringLiteral("MARK-2"));
  }

  // New cables appear while the window is open, unticked until chosen; a
  // device path typed in is added ticked; Scan names the radio on a port and
  // writes nothing.
  void newCablesAppearAndScanNamesTheRadios() {
    ProgramFolder folder;
    ScriptedDialogs dialogs;
    ProgramState state = StartedState(folder, dialogs);
    std::vector<std::string> ports = {"ttyUSB0"};
    // The lister reads `ports` by reference, so an entry pushed later is seen the next time the
    // window lists ports.
    FrmFleet window(state, dialogs, nullptr, [&] { return NamedSerialPorts(ports); });
    auto* table = Child<QTableWidget>(&window, QStringLiteral("tblFleet"));
    QCOMPARE(table->rowCount(), 1);
    ports.push_back("ttyUSB1");
    // QTRY_COMPARE waits until the window has picked up the new port by itself.
    QTRY_COMPARE(table->rowCount(), 2);
    // Ports that the window finds on its own start unticked.
    for (int row = 0; row < 2; ++row) QCOMPARE(table->item(row, 0)->checkState(), Qt::Unchecked);

    QTemporaryDir radios;
    SimRadio radio(radios.path(), "SCAN-0001");
    QVERIFY(!radio.Device().empty());
    Edit(&window, QStringLiteral("txtDevice"))->setText(QString::fromStdString(radio.Device()));
    // A device path typed into txtDevice and added with cmdAddPort starts ticked, as the third
    // row.
    Button(&window, QStringLiteral("cmdAddPort"))->click();
    QCOMPARE(table->rowCount(), 3);
    const int row = RowOf(table, radio.Device());
    QVERIFY(row >= 0);
    QCOMPARE(table->item(row, 0)->checkState(), Qt::Checked);
    // Scan fills in the serial number and a result naming KRV620, and asks nothing.
    Button(&window, QStringLiteral("cmdScan"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.Running(), 30000);
    QTRY_VERIFY(Button(&window, QStringLiteral("cmdScan"))->isEnabled());
    QCOMPARE(table->item(row, kSerialColumn)->text(), QStringLiteral("SCAN-0001"));
    QVERIFY(table->item(row, kResultColumn)->text().contains(QStringLiteral("KRV620")));
    QVERIFY(dialogs.shown.empty());  // nothing to confirm: nothing is written

    // Read: the radio into the folder, by its serial number.
    QTemporaryDir into;
    // Read saves into this folder, under file names built from the radio's serial number.
    Edit(&window, QStringLiteral("txtReadFolder"))->setText(into.path());
    dialogs.answers = {MessageAnswer::Ok};
    Button(&window, QStringLiteral("cmdRead"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.Running(), 30000);
    QTRY_VERIFY(Button(&window, QStringLiteral("cmdRead"))->isEnabled());
    // Both files of the read configuration, the .dat and the .fre, are named after the serial
    // number.
    QVERIFY(QFile::exists(into.filePath(QStringLiteral("SCAN-0001.dat"))));
    QVERIFY(QFile::exists(into.filePath(QStringLiteral("SCAN-0001.fre"))));
  }
};

QTEST_MAIN(FleetWindowTest)
#include "fleet_window_test.moc"
