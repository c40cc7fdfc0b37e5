// File > Save radio image and Open radio image: the configuration as the
// radio's 16384 bytes and back, the band asked on opening, one undo step.
#include <QInputDialog>
#include <QtTest>

#include "main_window_support.h"
#include "model/channel_table.h"

using namespace krv;
using namespace krv::uitest;

class RadioImageTest : public QObject {
  Q_OBJECT

 private slots:
  void saveThenOpenGivesTheChannelsBack();
  void aFileOfAnotherSizeIsRefused();
};

void RadioImageTest::saveThenOpenGivesTheChannelsBack() {
  for (const char* locale : {"en_US", "zh_CN"}) {
    MainHarness h(locale);
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("radio.img"));
    ChannelRecord ch = h.state.Channels()[0];
    ch.number = 5;
    ch.name = "IMGTEST";
    ch.rxFrequency = "044012500";
    h.state.Channels()[static_cast<std::size_t>(h.state.Config().channelCount++)] = ch;
    const auto saved = h.state.live;

    h.files.saveAnswers = {image};
    h.action("mnuFileSaveImage")->trigger();
    QFile file(image);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), 16384);
    QCOMPARE(static_cast<int>(static_cast<unsigned char>(bytes[0x17])), 49);  // the band
    QVERIFY(h.state.live.record == saved.record);  // saving changed nothing

    // Start afresh, then open the image: the band is asked, the band of the image offered.
    h.state.Config().channelCount = 1;
    h.window->ShowListByData();
    QString offered;
    WhenModal("BandChoice", [&](QWidget* window) {
      auto* ask = static_cast<QInputDialog*>(window);
      offered = ask->textValue();
      SaveScreenshot(window, QStringLiteral("open_radio_image_band_") + QLatin1String(locale));
      ask->accept();
    });
    h.files.openAnswers = {image};
    h.action("mnuFileOpenImage")->trigger();
    QVERIFY(offered.contains(QStringLiteral("400")));
    QVERIFY(FindChannelIndex(h.state.live, 5) >= 0);
    QCOMPARE(h.state.Channels()[static_cast<std::size_t>(FindChannelIndex(h.state.live, 5))]
                 .name.Stripped(),
             std::string("IMGTEST"));
    // One undo step gives the configuration before the opening back.
    QVERIFY(h.action("mnuEditUndo")->isEnabled());
    h.action("mnuEditUndo")->trigger();
    QCOMPARE(static_cast<int>(h.state.Config().channelCount), 1);
  }
}

void RadioImageTest::aFileOfAnotherSizeIsRefused() {
  MainHarness h;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("short.img"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(100, '\0'));
  file.close();
  const auto before = h.state.live;
  h.files.openAnswers = {path};
  h.action("mnuFileOpenImage")->trigger();
  QVERIFY(!h.dialogs.shown.empty());
  QVERIFY(h.dialogs.shown.back().text.find("is not a radio image") != std::string::npos);
  QVERIFY(h.state.live.record == before.record);
}

QTEST_MAIN(RadioImageTest)
#include "radio_image_test.moc"
