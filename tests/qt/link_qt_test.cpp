// The QSerialPort adapter on a pseudo-terminal opened here: the test holds the
// master side and plays the radio (and the cable's echo) on it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "link/qt/qt_serial_link.h"
#include "tests/core/link_fakes.h"
#include "tests/core/test_support.h"

namespace krv::test {
namespace {

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int ms = 2000) {
  // Gives the event loop 10 ms slices so the port's notifications and timers can fire, and checks
  // the condition before each slice; it returns false only once more than ms milliseconds have
  // passed, 2000 by default.
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Unlike WaitFor, this always runs the loop for the whole time, so a test can show that nothing
// arrived or fired during it.
void Settle(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The slave path stays empty if posix_openpt, grantpt or unlockpt fails, and SetUp asserts on
// that; the master is non-blocking, so a read returns at once when nothing waits.
class Pty {
 public:
  Pty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
      slave_ = ::ptsname(master_);
  }
  ~Pty() { CloseMaster(); }
  const std::string& SlavePath() const { return slave_; }
  int Master() const { return master_; }
  // The whole buffer must go out in one write; the ASSERT leaves only Send, so the calling test
  // carries on after recording the failure.
  void Send(const Bytes& bytes) const {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Reads until read returns 0 or -1 (nothing more waiting on the non-blocking master), so the
  // result is every waiting byte and may be empty.
  Bytes Receive() const {
    Bytes out;
    std::uint8_t buffer[256];
    ssize_t n;
    while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
      out.insert(out.end(), buffer, buffer + n);
    return out;
  }
  // Setting -1 keeps the destructor from closing the descriptor twice; closing the master hangs up
  // the slave side, which the device-gone test relies on.
  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string slave_;
};

// Keeps one entry per OnLinkReceive call, so a test can tell one delivery of six bytes from two of
// three.
class RecordingSink : public LinkEvents {
 public:
  std::vector<Bytes> received;
  int timeouts = 0;
  std::vector<std::string> failures;
  void OnLinkReceive(std::span<const std::uint8_t> bytes) override {
    received.emplace_back(bytes.begin(), bytes.end());
  }
  void OnReplyTimeout() override { ++timeouts; }
  void OnPortFailure(const std::string& reason) override { failures.push_back(reason); }
};

class QtLinkTest : public ::testing::Test {
 protected:
  // The sink is set before Open, so anything reported while opening is recorded too.
  void SetUp() override {
    ASSERT_FALSE(pty.SlavePath().empty());
    link.SetEventSink(&sink);
    ASSERT_TRUE(link.Open(pty.SlavePath())) << link.LastError();
  }
  // Members are destroyed in reverse order: the link closes first, while the sink and the master
  // side still exist.
  Pty pty;
  RecordingSink sink;
  QtSerialLink link;
};

TEST_F(QtLinkTest, WaitsForTheThresholdThenHandsOverEverythingAtOnce) {
  // Three bytes stay below the threshold of 5 and are not delivered; after six, all six arrive in
  // a single call, not five and then one.
  link.SetReceiveThreshold(5);
  pty.Send(Hex("01 02 03"));
  Settle(50);
  EXPECT_TRUE(sink.received.empty());
  pty.Send(Hex("04 05 06"));
  ASSERT_TRUE(WaitFor([&] { return !sink.received.empty(); }));
  EXPECT_EQ(sink.received, std::vector<Bytes>{Hex("01 02 03 04 05 06")});
}

TEST_F(QtLinkTest, WritesRawBytesAndDiscardsWhatWaits) {
  ASSERT_TRUE(link.Write(Hex("50 52 4F 47 0A 0D 00 FF")));
  Bytes written;
  ASSERT_TRUE(WaitFor([&] {
    const Bytes more = pty.Receive();
    written.insert(written.end(), more.begin(), more.end());
    return written.size() >= 8;
  }));
  EXPECT_EQ(ToHex(written), "50 52 4F 47 0A 0D 00 FF");  // no line-ending translation

  // The two EE bytes wait below the threshold of 4; without the discard, the next four bytes would
  // make a single delivery of EE EE 06 06 06 06.
  link.SetReceiveThreshold(4);
  pty.Send(Hex("EE EE"));
  Settle(50);
  link.DiscardBuffers();
  pty.Send(Hex("06 06 06 06"));
  ASSERT_TRUE(WaitFor([&] { return !sink.received.empty(); }));
  EXPECT_EQ(sink.received, std::vector<Bytes>{Hex("06 06 06 06")});
}

TEST_F(QtLinkTest, ReplyTimerIsOneShotAndCanBeStopped) {
  // 120 ms would hold six 20 ms periods, but a one-shot timer fires only once; Stop before expiry
  // then keeps the count at 1.
  link.Start(20);
  Settle(120);
  EXPECT_EQ(sink.timeouts, 1);
  link.Start(20);
  link.Stop();
  Settle(60);
  EXPECT_EQ(sink.timeouts, 1);
}

TEST_F(QtLinkTest, ADeviceThatGoesAwayEndsOnceAndClosesThePort) {
  pty.CloseMaster();
  ASSERT_TRUE(WaitFor([&] { return !sink.failures.empty(); }));
  // The extra wait shows that the failure is reported only once, not again on later events.
  Settle(100);
  EXPECT_EQ(sink.failures.size(), 1u);
  EXPECT_FALSE(link.IsOpen());
}

TEST(QtLinkOpenTest, AMissingPortIsNamed) {
  QtSerialLink link;
  EXPECT_FALSE(link.Open("/dev/krv620-no-such-port"));
  EXPECT_NE(link.LastError().find("/dev/krv620-no-such-port"), std::string::npos);
  EXPECT_FALSE(link.Open(""));
}

// A port in use is refused by any name it goes by, as root too, and free
// again once closed.
TEST(QtLinkOpenTest, APortInUseIsRefusedByAnyName) {
  Pty pty;
  ASSERT_FALSE(pty.SlavePath().empty());
  TempDir dir;
  std::filesystem::create_symlink(pty.SlavePath(), dir / "radio");
  QtSerialLink first, second;
  ASSERT_TRUE(first.Open(pty.SlavePath())) << first.LastError();
  // Both the symlink and the real path get the message with the slave path, so the name is
  // resolved before the in-use check.
  for (const std::string& name : {(dir / "radio").string(), pty.SlavePath()}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(second.Open(name));
    EXPECT_EQ(second.LastError(), pty.SlavePath() + " is in use by another program");
  }
  EXPECT_TRUE(first.IsOpen());
  first.Close();
  EXPECT_TRUE(second.Open((dir / "radio").string())) << second.LastError();
}

// A character device that is no terminal, a plain file and a directory are each refused with the
// same message.
TEST(QtLinkOpenTest, WhatIsNoSerialPortIsNamed) {
  TempDir dir;
  WriteBytes(dir / "file", {1, 2});
  for (const std::string& name :
       {std::string("/dev/null"), (dir / "file").string(), dir.path().string()}) {
    SCOPED_TRACE(name);
    QtSerialLink link;
    EXPECT_FALSE(link.Open(name));
    EXPECT_EQ(link.LastError(), name + " is not a serial port");
  }
}

// The engine on the adapter, the test's radio on the master side with the
// cable's echo: a whole embedded-information read.
TEST_F(QtLinkTest, ReadsTheEmbeddedInformationOverThePseudoTerminal) {
  ProgramState state;
  state.settings.portName = pty.SlavePath();
  FakeRadio radio;
  FakeDialogs dialogs;
  FakeView view;
  LinkEngine engine(state, dialogs, link, link, view);
  // The engine replaces the recording sink, so the replies drive the exchange.
  link.SetEventSink(&engine);
  QSocketNotifier notifier(pty.Master(), QSocketNotifier::Read);
  // Each frame the link writes is answered with itself, as the cable echoes it, followed by
  // FakeRadio's reply; an empty read is ignored.
  QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
    const Bytes frame = pty.Receive();
    if (frame.empty()) return;
    Bytes answer = frame;  // the echo
    const Bytes reply = radio.Respond(frame);
    answer.insert(answer.end(), reply.begin(), reply.end());
    pty.Send(answer);
  });

  ASSERT_TRUE(engine.OpenLink(LinkOperation::ReadInfo));
  engine.SendHandshake();
  // A whole read takes longer than the default wait, so 5000 ms is allowed.
  ASSERT_TRUE(WaitFor([&] { return !view.finished.empty(); }, 5000));
  EXPECT_EQ(view.finished, std::vector<bool>{true});
  EXPECT_EQ(view.embeddedInfoShown, 1);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(std::equal(state.radioImage.begin() + 0x10, state.radioImage.begin() + 0x100,
                         radio.memory.begin() + 0x10));
  EXPECT_FALSE(link.IsOpen());
}

}  // namespace
}  // namespace krv::test

int main(int argc, char** argv) {
  // The application object must exist before any test builds a link, timer or notifier.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
