// File > Export channels and Import channels: the CSV files, the question
// about the refused rows, one undo step.
#include <QtTest>
#include <algorithm>

#include "main_window_support.h"
#include "model/channel_table.h"

using namespace krv;
using namespace krv::uitest;

class ChannelCsvWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void exportInEitherColumnSet();
  void importAsksAboutRefusedRows();
  void aStockChirpListImportsTheOtherRows();
  void chineseNamesTravelAsUtf8();
};

void ChannelCsvWindowTest::exportInEitherColumnSet() {
  MainHarness h;
  QTemporaryDir dir;
  struct Case {
    MessageAnswer answer;
    const char* starts;
  } cases[] = {{MessageAnswer::No, "number,inUse,"},
               {MessageAnswer::Yes, "Location,Name,Frequency,"}};
  for (const Case& c : cases) {
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    h.dialogs.answers = {c.answer};
    h.files.saveAnswers = {path};
    h.action("mnuFileExportChannels")->trigger();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll().startsWith(c.starts), c.starts);
  }
}

void ChannelCsvWindowTest::importAsksAboutRefusedRows() {
  const QString fixture = QStringLiteral(KRV620_SOURCE_DIR "/tests/data/chirp_uv5r_export.csv");
  for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
    MainHarness h;
    const int count = h.state.Config().channelCount;
    const auto before = h.state.live;
    h.dialogs.answers = {answer};
    h.files.openAnswers = {fixture};
    h.action("mnuFileImportChannels")->trigger();
    // The question about the refused rows; the applied rows' corrections follow it.
    const auto asked = std::find_if(h.dialogs.shown.begin(), h.dialogs.shown.end(),
                                    [](const auto& m) { return m.question; });
    QVERIFY(asked != h.dialogs.shown.end());
    const std::string question = asked->text;
    QVERIFY2(question.find("3 row(s) of the file are refused:") == 0, question.c_str());
    QVERIFY(question.find("\r\n7: rToneFreq 69.3 Hz is not a tone of this radio") !=
            std::string::npos);
    QVERIFY(question.find("Import the other 5 row(s)?") != std::string::npos);
    if (answer == MessageAnswer::No) {
      QVERIFY(h.state.live.channels == before.channels);
      continue;
    }
    for (int number : {1, 2, 3, 4, 10}) QVERIFY(FindChannelIndex(h.state.live, number) >= 0);
    const int two = FindChannelIndex(h.state.live, 2);
    QCOMPARE(h.state.Channels()[static_cast<std::size_t>(two)].rxFrequency.Str(),
             std::string("046267500"));
    h.action("mnuEditUndo")->trigger();
    QCOMPARE(static_cast<int>(h.state.Config().channelCount), count);
    QVERIFY(h.state.live.channels == before.channels);
  }
}

// A stock CHIRP list: its rows on channels 9-15 and past "30" are shown with
// their reasons, and the question offers the other rows; none lands past "30".
void ChannelCsvWindowTest::aStockChirpListImportsTheOtherRows() {
  MainHarness h;
  h.dialogs.answers = {MessageAnswer::Yes};
  h.files.openAnswers = {QStringLiteral(KRV620_SOURCE_DIR "/tests/data/chirp_frs_stock_list.csv")};
  h.action("mnuFileImportChannels")->trigger();
  QVERIFY(!h.dialogs.shown.empty() && h.dialogs.shown[0].question);
  const std::string question = h.dialogs.shown[0].text;
  for (const char* part :
       {"9 row(s) of the file are refused:", "\r\n9: ",
        "\r\n24: Location 31 lies past 30, the last channel the grid shows and a write sends",
        "\r\n25: Location 40 lies past 30", "Import the other 15 row(s)?"})
    QVERIFY2(question.find(part) != std::string::npos, part);
  QVERIFY(ChannelsBeyondRadioRange(h.state.live).empty());
  const int two = FindChannelIndex(h.state.live, 2);
  QVERIFY(two >= 0);
  QCOMPARE(h.state.Channels()[static_cast<std::size_t>(two)].name.Stripped(), std::string("FRS1"));
}

void ChannelCsvWindowTest::chineseNamesTravelAsUtf8() {
  MainHarness h("zh_CN");
  QCOMPARE(h.state.LanguageIndex, kChinese);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("list.csv"));
  const int at = FindChannelIndex(h.state.live, 2);
  QVERIFY(at >= 0);
  ChannelRecord& channel = h.state.Channels()[static_cast<std::size_t>(at)];
  // GBK for "中文", then a byte no GBK pair starts with.
  const std::string bytes = "\xD6\xD0\xCE\xC4\x80";
  channel.name = bytes;
  h.dialogs.answers = {MessageAnswer::Yes};
  h.files.saveAnswers = {path};
  h.action("mnuFileExportChannels")->trigger();
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  QVERIFY2(text.contains(",\xE4\xB8\xAD\xE6\x96\x87\xEF\x9E\x80,"), text.constData());
  QVERIFY(!QString::fromUtf8(text).contains(QChar::ReplacementCharacter));

  // Read back as it was written: the name keeps its bytes.
  h.files.openAnswers = {path};
  h.dialogs.shown.clear();
  h.action("mnuFileImportChannels")->trigger();
  QCOMPARE(h.state.Channels()[static_cast<std::size_t>(at)].name.Stripped(), bytes);
  QVERIFY(h.dialogs.shown.empty());

  // A new name takes the channel editor's keys (0-9, A-Z), as typing it
  // would; what they drop is shown by line.
  QByteArray changed = text;
  changed.replace("\xE4\xB8\xAD\xE6\x96\x87\xEF\x9E\x80", "AB\xE4\xB8\xAD");
  QFile out(path);
  QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(changed);
  out.close();
  h.files.openAnswers = {path};
  h.action("mnuFileImportChannels")->trigger();
  QCOMPARE(h.state.Channels()[static_cast<std::size_t>(at)].name.Stripped(), std::string("AB"));
  QVERIFY(!h.dialogs.shown.empty());
  // In the interface's language, as the rest of the message.
  QVERIFY2(h.dialogs.shown.back().text.find("设为 AB") != std::string::npos,
           h.dialogs.shown.back().text.c_str());
}

QTEST_MAIN(ChannelCsvWindowTest)
#include "channel_csv_window_test.moc"
