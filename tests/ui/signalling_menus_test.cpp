// The signalling editors in the main window: which are offered in the menus
// and the tree, and for each editor a data file opened, changed in the
// window, saved, and checked in the file's bytes and the encoded image.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/language_text.h"
#include "base/atomic_file.h"
#include "editors/five_tone_rules.h"
#include "files/data_file.h"
#include "image/document_image.h"
#include "image/image_codecs.h"
#include "main_window_support.h"
#include "model/configuration_ops.h"
#include "model/stored_forms.h"
#include "ui/editors/editor_grid.h"
#include "ui/main/navigation_tree.h"

using namespace krv;
using namespace krv::uitest;

namespace {

// Opens signalling data files in the main window, answers each editor's modal window by setting
// its widgets, saves over the file, and checks the saved bytes at fixed offsets and the radio
// image encoded from the live configuration. Each test writes a data file from the harness's live
// configuration with one change, opens it through File Open with a scripted answer, and drives the
// editor from a WhenModal callback that is set before the action which opens it. SaveAndReadBack
// and Encode then expose the two encodings, and Hex turns byte ranges into spaced upper-case pairs
// so that a failed comparison shows the bytes.
void Pick(QWidget* window, const QString& name, const QString& text) {
  auto* box = Child<QComboBox>(window, name);
  const int at = box->findText(text);
  // A missing entry records a failure and returns before the index changes; the calling test keeps
  // running.
  QVERIFY2(at >= 0, qPrintable(text));
  box->setCurrentIndex(at);
  // activated is emitted by hand because setCurrentIndex from code raises only
  // currentIndexChanged, and windows that react to a user's pick listen for activated.
  emit box->activated(at);
}

void SetText(QWidget* window, const QString& name, const QString& text) {
  Child<QLineEdit>(window, name)->setText(text);
}

void Click(QWidget* window, const QString& name) {
  Child<QPushButton>(window, name)->click();
}

// A data file made from the started configuration with a change.
QString WriteConfiguration(MainHarness& h, const QString& name,
                           const std::function<void(Configuration&)>& change) {
  // A copy of the live configuration, so the file differs from the started state only by what
  // change does.
  Configuration config = h.state.live;
  change(config);
  const QString path = h.folder.file(name);
  // qFatal stops the whole run, because no check after this point could run without the file.
  if (!WriteDataFile(path.toStdString(), config).ok) qFatal("cannot write %s", qPrintable(path));
  return path;
}

void Open(MainHarness& h, const QString& path) {
  h.files.openAnswers = {path};
  h.action("mnuFileOpen")->trigger();
  // The current file name becoming the path is what shows the open succeeded.
  QCOMPARE(QString::fromStdString(h.state.CurrentFileName), path);
}

// File Save over the opened file; the saved record and channels read back.
Configuration SaveAndReadBack(MainHarness& h, std::vector<std::uint8_t>& recordBytes) {
  h.dialogs.answers = {MessageAnswer::Ok};  // overwrite
  h.action("mnuFileSave")->trigger();
  const auto bytes = ReadWholeFile(h.state.CurrentFileName);
  // The file is read back twice: as raw bytes for FileHex and parsed into a Configuration for
  // field checks.
  if (!bytes) qFatal("no saved file");
  recordBytes = *bytes;
  Configuration saved;
  if (!ReadDataFile(h.state.CurrentFileName, true, saved).ok) qFatal("saved file unreadable");
  return saved;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    // High nibble first, then low, each through the digit table: the byte 0x3E gives "3E".
    static const char kDigits[] = "0123456789ABCDEF";
    // A space goes before every pair except the first.
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string FileHex(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t length) {
  // from plus length must stay within the buffer; neither helper checks the bounds.
  return Hex(std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                       bytes.begin() + static_cast<std::ptrdiff_t>(from + length)));
}

std::string ImageHex(const ProgramState& state, int from, int length) {
  return Hex(std::vector<std::uint8_t>(state.radioImage.begin() + from,
                                       state.radioImage.begin() + from + length));
}

// The image of the live configuration, as a write to the radio sends it.
void Encode(MainHarness& h) {
  // EncodeDocument fills state.radioImage, which ImageHex reads; on failure EncodeFailure holds
  // the text shown by the check.
  QVERIFY2(EncodeDocument(h.state, h.state), h.state.EncodeFailure.c_str());
}

ChannelRecord& FirstChannel(Configuration& c) {
  return c.channels[0];
}

}  // namespace

class SignallingMenusTest : public QObject {
  Q_OBJECT

 private slots:
  // On a fresh installation (all option flags 0) the editors of the
  // signalling a configuration uses are offered all the same.
  void editorsOfferedByFlagOrUse() {
    MainHarness h;
    const OptionPresence flags = h.state.optionPresence;
    // The started state has no option flags at all, so it is the signalling in use that decides
    // what is offered.
    QCOMPARE(flags, OptionPresence{});
    for (const char* item : {"MnuViewDTMF", "MnuView2Tone", "MnuView5Tone"})
      QVERIFY2(!h.action(item)->isVisible(), item);
    QVERIFY(h.action("MnuCommBook")->isVisible() && h.action("MnuCommBook")->isEnabled());
    QStringList keys = NodeKeys(h.window->Tree());
    // The communication book is offered in both places with no flag; N5, N6 and N7 are not in the
    // tree.
    QVERIFY(keys.contains("N8") && !keys.contains("N5") && !keys.contains("N6") &&
            !keys.contains("N7"));

    const QString path = WriteConfiguration(h, QStringLiteral("fleet.dat"), [](Configuration& c) {
      // Channel 0 uses signalling 3 and DTMF memory code 0 is filled, so after the open DTMF and
      // 5-Tone are offered while 2-Tone is not.
      FirstChannel(c).signalling = 3;
      c.record.dtmf.memoryCode[0] = {FixedText<24>("123"), 3};
    });
    Open(h, path);
    QVERIFY(h.action("MnuViewDTMF")->isVisible() && h.action("MnuViewDTMF")->isEnabled());
    QVERIFY(h.action("MnuView5Tone")->isVisible());
    QVERIFY(!h.action("MnuView2Tone")->isVisible());
    keys = NodeKeys(h.window->Tree());
    QVERIFY(keys.contains("N5") && keys.contains("N7") && !keys.contains("N6"));

    // The tree node opens the editor as the menu item does.
    bool opened = false;
    WhenModal(QStringLiteral("Frm5Tone"), [&](QWidget* w) {
      opened = true;
      Click(w, QStringLiteral("CommandCANCEL"));
    });
    // setCurrentItem followed by an emitted itemClicked stands for a user's click on N7.
    h.window->Tree()->setCurrentItem(FindNode(h.window->Tree(), "N7"));
    emit h.window->Tree()->itemClicked(FindNode(h.window->Tree(), "N7"), 0);
    QVERIFY(opened);
    // Cancelling the editor opened from the tree leaves the configuration unmodified.
    QVERIFY(!IsConfigurationModified(h.state));

    // A new configuration uses none of them again.
    h.dialogs.answers = {MessageAnswer::Ok};
    // New raises a question first, which the scripted Ok answers.
    h.action("mnuFileNew")->trigger();
    QVERIFY(!h.action("MnuViewDTMF")->isVisible());
    QVERIFY(!NodeKeys(h.window->Tree()).contains("N7"));
    // New leaves the option flags as they were at the start.
    QCOMPARE(h.state.optionPresence, flags);
  }

  void dtmfEndToEnd() {
    MainHarness h;
    const QString path = WriteConfiguration(h, QStringLiteral("dtmf.dat"), [](Configuration& c) {
      // Channel 0 uses signalling 1 and the own ID starts at 456 in the file.
      FirstChannel(c).signalling = 1;
      c.record.dtmf.selfId = "456";
    });
    Open(h, path);
    WhenModal(QStringLiteral("FrmDTMF"), [&h](QWidget* w) {
      SetText(w, QStringLiteral("Text2_0"), QStringLiteral("123*"));
      SetText(w, QStringLiteral("Text2_1"),
              QStringLiteral("123*456"));  // composed: follows the own ID
      // The entry of Combo1_6 is picked by its text in the current language.
      Pick(w, QStringLiteral("Combo1_6"), QString::fromStdString(LanguageText(h.state, 1755)));
      SetText(w, QStringLiteral("Text3"), QStringLiteral("5"));
      Click(w, QStringLiteral("CommandOK"));
    });
    h.action("MnuViewDTMF")->trigger();
    std::vector<std::uint8_t> file;
    const Configuration saved = SaveAndReadBack(h, file);
    const DtmfSettings& d = saved.record.dtmf;
    // The '*' typed in M1 is saved as E, and the own ID "5" is padded to 500.
    QCOMPARE(d.memoryCode[0].digits.Stripped(), std::string("123E"));
    QCOMPARE(int(d.groupCode), 255);
    QCOMPARE(d.selfId.Stripped(), std::string("500"));
    // M1 leads the DTMF group in the file: 24 digit characters, then the length.
    QCOMPARE(FileHex(file, config_stored::dtmf, 26),
             std::string(
                 "31 32 33 45 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 04 00"));
    QCOMPARE(FileHex(file, config_stored::dtmf + 26, 8), std::string("31 32 33 45 35 30 30 20"));
    Encode(h);
    // In the image the same digits sit one per nibble, two to a byte: 123E becomes 12 3E.
    QCOMPARE(ImageHex(h.state, 0x0400, 2), std::string("12 3E"));
    QCOMPARE(ImageHex(h.state, 0x040C, 1), std::string("04"));
    QCOMPARE(ImageHex(h.state, 0x0410, 4), std::string("12 3E 50 00"));
    QCOMPARE(ImageHex(h.state, 0x041C, 1), std::string("07"));
    QCOMPARE(ImageHex(h.state, 0x02E1, 1), std::string("FF"));
    QCOMPARE(ImageHex(h.state, 0x02E7, 3), std::string("05 00 00"));

    // One undo step takes the editor's OK back.
    h.action("mnuEditUndo")->trigger();
    // One undo brings back the own ID the opened file held.
    QCOMPARE(h.state.Config().dtmf.selfId.Stripped(), std::string("456"));
  }

  void communicationBookEndToEnd() {
    MainHarness h;
    const QString path = WriteConfiguration(h, QStringLiteral("book.dat"), [](Configuration&) {});
    Open(h, path);
    WhenModal(QStringLiteral("FrmCommuBook"), [](QWidget* w) {
      auto* grid = Child<EditorGrid>(w, QStringLiteral("MSFlexGrid1"));
      grid->setCurrentCell(0, 0);
      // Pasted as 12 then 120, the lower-case al passing through the name rule.
      grid->PasteText(QStringLiteral("12\tal\n120\tBOB\n"));
      Click(w, QStringLiteral("CommandOK"));
    });
    h.action("MnuCommBook")->trigger();
    std::vector<std::uint8_t> file;
    const Configuration saved = SaveAndReadBack(h, file);
    // In call-ID order: 120 before 12.
    QCOMPARE(FileHex(file, config_stored::commBook, 28),
             std::string("00 00 31 32 30 00 20 42 4F 42 00 20 20 20 "
                         "01 00 31 32 00 20 20 41 4C 00 20 20 20 20"));
    // The name pasted as al is saved as AL.
    QCOMPARE(saved.record.commBook[1].name.Stripped(), std::string("AL"));
    Encode(h);
    // Call IDs and names are kept in separate areas of the image, from 0x1980 and from 0x1C00.
    QCOMPARE(ImageHex(h.state, 0x1980, 10), std::string("31 32 30 00 00 31 32 00 00 00"));
    QCOMPARE(ImageHex(h.state, 0x1C00, 16),
             std::string("42 4F 42 00 00 00 00 00 41 4C 00 00 00 00 00 00"));
  }

  void twoToneEndToEnd() {
    MainHarness h;
    const QString path = WriteConfiguration(h, QStringLiteral("two.dat"), [](Configuration& c) {
      FirstChannel(c).signalling = 2;
      // Channel 0 uses signalling 2 and points at 2-Tone entry 5.
      FirstChannel(c).twoToneCode = 5;  // an entry not in use
    });
    Open(h, path);
    WhenModal(QStringLiteral("Frm2Tone"), [](QWidget* w) {
      // The D-A sequence with 2000 typed as tone D; 2000 is saved as 20000 in toneD.
      Pick(w, QStringLiteral("Combo2_0"), QStringLiteral("D-A"));
      SetText(w, QStringLiteral("Text2_3"), QStringLiteral("2000"));
      auto* grid = Child<EditorGrid>(w, QStringLiteral("MSHFlexGrid1"));
      grid->setCurrentCell(1, 0);
      // Entry 1 gets a first tone of 1000 and the name CAR, with its second tone cell left empty;
      // the 1000 is saved as 10000.
      grid->PasteText(QStringLiteral("1000\t\tCAR"));
      Click(w, QStringLiteral("CommandOK"));
    });
    h.action("MnuView2Tone")->trigger();
    std::vector<std::uint8_t> file;
    const Configuration saved = SaveAndReadBack(h, file);
    // firstTone, secondTone, sequence, firstDivider, secondDivider: high byte first.
    QCOMPARE(FileHex(file, config_stored::twoTone, 9), std::string("4E 20 0C 91 09 09 60 3A 48"));
    QCOMPARE(int(saved.record.twoTone.toneD), 20000);
    QCOMPARE(saved.record.twoTone.codes[1],
             (TwoToneCode{0, 600, 0, 10000, 0, FixedText<7>("CAR")}));
    QCOMPARE(int(saved.channels[0].twoToneCode), 0);  // moved to an entry in use
    Encode(h);
    // The image holds the same words with the low byte first: 4E 20 in the file is 20 4E here.
    QCOMPARE(ImageHex(h.state, 0x0300, 8), std::string("20 4E 91 0C 60 09 48 3A"));
    QCOMPARE(ImageHex(h.state, 0x030F, 1), std::string("09"));
    QCOMPARE(ImageHex(h.state, 0x0316, 2), std::string("4E 20"));
    QCOMPARE(ImageHex(h.state, 0x0380, 1), std::string("FC"));
    QCOMPARE(ImageHex(h.state, 0x0B10, 15),
             std::string("58 02 00 00 10 27 00 00 43 41 52 20 20 20 20"));
  }

  void fiveToneEndToEnd() {
    MainHarness h;
    const QString path = WriteConfiguration(h, QStringLiteral("five.dat"), [](Configuration& c) {
      FirstChannel(c).signalling = 3;
      // Channel 0 uses signalling 3 and points at 5-Tone call 7.
      FirstChannel(c).fiveToneCode = 7;  // a call not in use
    });
    Open(h, path);
    WhenModal(QStringLiteral("Frm5Tone"), [](QWidget* w) {
      SetText(w, QStringLiteral("Text2"), QStringLiteral("12345"));
      Pick(w, QStringLiteral("Combo1_1"), QStringLiteral("EEA"));
      // Picking EEA sets Combo1_3 to 40 without a pick of its own.
      QCOMPARE(Child<QComboBox>(w, QStringLiteral("Combo1_3"))->currentText(),
               QStringLiteral("40"));
      Pick(w, QStringLiteral("Combo1_11"), QStringLiteral("500"));
      auto* grid = Child<EditorGrid>(w, QStringLiteral("MSHFlexGrid1"));
      grid->setCurrentCell(0, five_tone_column::code);
      // Call 0 gets code 112 and is then in use, which is where channel 0 is moved to.
      grid->PasteText(QStringLiteral("112"));
      // With row 1 current, Command1 opens FrmSpecial; the ANI choice with 98765 gives call 1 the
      // code 98765 followed by the own ID 12345, length 10.
      grid->setCurrentCell(1, five_tone_column::code);
      WhenModal(QStringLiteral("FrmSpecial"), [](QWidget* special) {
        Pick(special, QStringLiteral("Combo1_1"), QStringLiteral("ANI"));
        Pick(special, QStringLiteral("Combo3"),
             Child<QComboBox>(special, QStringLiteral("Combo3"))->itemText(0));
        SetText(special, QStringLiteral("Text1_1"), QStringLiteral("98765"));
        Click(special, QStringLiteral("CommandOK"));
      });
      Click(w, QStringLiteral("Command1"));
      Click(w, QStringLiteral("CommandOK"));
    });
    h.action("MnuView5Tone")->trigger();
    std::vector<std::uint8_t> file;
    const Configuration saved = SaveAndReadBack(h, file);
    const FiveToneSettings& f = saved.record.fiveTone;
    QCOMPARE(f.specialCalls[1].code.Stripped(), std::string("9876512345"));
    QCOMPARE(int(f.specialCalls[1].codeLength), 10);
    QCOMPARE(int(f.separatorDigit), 0);
    // The 500 picked in Combo1_11 is saved as 50, a tenth of the picked value.
    QCOMPARE(int(saved.record.fiveToneDecodeTime), 50);
    QCOMPARE(int(saved.channels[0].fiveToneCode), 0);  // moved to a call in use
    // reservedByte, decodeAnswer, standard, ownIdLength, toneLength, ownId.
    QCOMPARE(FileHex(file, config_stored::fiveTone, 11),
             std::string("00 00 09 05 04 31 32 33 34 35 20"));
    QCOMPARE(FileHex(file, config_stored::fiveToneDecodeTime, 1), std::string("32"));
    Encode(h);
    // In the image the own ID digits are stored one per byte, unlike the DTMF digits.
    QCOMPARE(ImageHex(h.state, 0x0320, 10), std::string("00 00 09 05 04 01 02 03 04 05"));
    QCOMPARE(ImageHex(h.state, 0x0334, 1), std::string("32"));
    QCOMPARE(ImageHex(h.state, 0x0390, 1), std::string("FC"));
    QCOMPARE(ImageHex(h.state, 0x0D01, 5), std::string("00 03 07 1E 2E"));
    QCOMPARE(ImageHex(h.state, 0x0D22, 7), std::string("0A 07 98 76 51 23 45"));
  }
};

// QTEST_MAIN creates the application and runs every private slot of the class.
QTEST_MAIN(SignallingMenusTest)
#include "signalling_menus_test.moc"
