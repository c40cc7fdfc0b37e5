// krv620-radio-sim as a program: its command line, its pacing and a live run
// on a pseudo-terminal.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <chrono>

#include "sim_process.h"
#include "test_support.h"
#include "tools/radio_sim/paced_queue.h"
#include "tools/radio_sim/radio_memory.h"
#include "tools/radio_sim/sim_options.h"

namespace krv::sim {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(RadioSimOptions, ParsesTheRadioAndItsFaults) {
  const auto r = ParseSimOptions({"--model",
                                  "KRV62",
                                  "--band",
                                  "0x33",
                                  "--firmware",
                                  "V2",
                                  "--options",
                                  "0x90",
                                  "--pad",
                                  "0xFF",
                                  "--killed",
                                  "--stunned",
                                  "--password",
                                  "12",
                                  "--serial",
                                  "FLEET-000007",
                                  "--state",
                                  "radio.bin",
                                  "--link",
                                  "/tmp/x",
                                  "--drop-reply",
                                  "3",
                                  "--corrupt-checksum",
                                  "4",
                                  "--nak",
                                  "2",
                                  "--no-echo",
                                  "--stall",
                                  "0",
                                  "--pace",
                                  "--quiet",
                                  "--exit-after=1"});
  ASSERT_EQ(r.error, "");
  const SimOptions& o = r.options;
  EXPECT_EQ(o.identity.model, "KRV62");
  EXPECT_EQ(o.identity.bandCode, 0x33);
  EXPECT_EQ(o.identity.version, "V2");
  EXPECT_EQ(o.identity.optionBits, 0x90);
  EXPECT_EQ(o.identity.padByte, 0xFF);
  EXPECT_TRUE(o.identity.killed && o.identity.stunned);
  EXPECT_EQ(o.password, "12");
  EXPECT_EQ(o.serial, "FLEET-000007");
  EXPECT_EQ(o.stateFile, "radio.bin");
  EXPECT_EQ(o.linkPath, "/tmp/x");
  EXPECT_EQ(o.faults.dropReply, 3);
  EXPECT_EQ(o.faults.corruptChecksum, 4);
  EXPECT_EQ(o.faults.nakWrites, 2);
  EXPECT_TRUE(o.faults.noEcho);
  EXPECT_EQ(o.faults.stallAfter, 0);
  EXPECT_TRUE(o.pace && o.quiet);
  EXPECT_EQ(o.exitAfter, 1);

  // Defaults: a KRV620 of band 49 with 5-Tone, 2-Tone and DTMF, no faults.
  const auto d = ParseSimOptions({});
  ASSERT_EQ(d.error, "");
  EXPECT_EQ(d.options.identity.model, "KRV620");
  EXPECT_EQ(d.options.identity.bandCode, 49);
  EXPECT_EQ(d.options.identity.version, "V100");
  EXPECT_EQ(d.options.identity.optionBits, 0xE0);
  EXPECT_FALSE(d.options.password || d.options.serial || d.options.faults.dropReply ||
               d.options.faults.stallAfter);
  EXPECT_FALSE(d.options.version);
  EXPECT_TRUE(ParseSimOptions({"--version"}).options.version);
}

// --version takes no value (the firmware's version is --firmware); "--" ends
// the options.
TEST(RadioSimOptions, RefusesWhatTheRadioCannotHold) {
  const std::vector<std::vector<std::string>> rows = {
      {"--model", "KRV620XX"},
      {"--firmware", "V1000"},
      {"--password", "12345"},
      {"--band", "256"},
      {"--band", "0x"},
      {"--band", "49a"},
      {"--options", "-1"},
      {"--pad", "0x20"},
      {"--drop-reply", "0"},
      {"--exit-after", "0"},
      {"--nak", "many"},
      {"--state"},
      {"--frobnicate"},
      {"extra"},
      {"--state", ""},
      {"--version", "V100"},
      {"--", "--quiet"},
      {"--serial", ""},
      {"--serial", "FLEET-0000007"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row[0] + (row.size() > 1 ? " " + row[1] : ""));
    EXPECT_NE(ParseSimOptions(row).error, "");
  }
}

TEST(PacedQueue, SendsAtNineHundredSixtyBytesASecondWithoutDrift) {
  const auto t0 = SimClock::time_point{} + 1h;
  PacedQueue unpaced(false);
  unpaced.Append(test::Hex("01 02 03"), t0);
  EXPECT_EQ(unpaced.DueCount(t0), 3u);

  PacedQueue queue(true);
  const std::vector<std::uint8_t> burst(2000, 0x55);
  queue.Append(burst, t0);
  EXPECT_EQ(queue.DueCount(t0), 1u);
  EXPECT_EQ(queue.DueCount(t0 + 5ms), 5u);  // bytes at 0, 1.04, 2.08, 3.13, 4.17 ms
  // Woken late, one byte at a time: byte 960 is still due exactly one second in.
  auto now = t0;
  for (int i = 0; i < 960; ++i) {
    now += 1500us;
    ASSERT_GE(queue.DueCount(now), 1u);
    queue.Consume(1);
  }
  EXPECT_EQ(*queue.NextDue(), t0 + 1s);
  EXPECT_EQ(queue.Size(), 1040u);

  // Bytes added while the line is still busy queue behind on the same schedule;
  // after a quiet spell a new burst starts when they come.
  queue.Consume(queue.Size());
  queue.Append(test::Hex("01"), t0 + 1s);
  EXPECT_EQ(*queue.NextDue(), t0 + 2000 * 1'000'000'000LL / 960 * 1ns);
  queue.Consume(1);
  queue.Append(test::Hex("02"), t0 + 10s);
  EXPECT_EQ(*queue.NextDue(), t0 + 10s);
}

using test::SimProcess;

// Opens the device in raw mode, as a serial port would be.
int OpenRawDevice(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return fd;
  termios tio{};
  ::tcgetattr(fd, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(fd, TCSANOW, &tio);
  return fd;
}

// Sends a frame and collects the answer until `expected` bytes are in (or 2 s pass).
std::string Exchange(int fd, const std::string& frameHex, std::size_t expected) {
  const auto frame = test::Hex(frameHex);
  if (::write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()))
    return "write failed";
  std::vector<std::uint8_t> in;
  std::uint8_t buffer[256];
  while (in.size() < expected && SimProcess::WaitReadable(fd, 2000ms)) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    in.insert(in.end(), buffer, buffer + n);
  }
  return test::ToHex(in);
}

TEST(RadioSimProgram, AnswersTheHandshakeOnItsDeviceAndSavesOnSigterm) {
  test::TempDir dir;
  const fs::path state = dir / "radio.bin";
  const fs::path link = dir / "ttyKRV";
  SimProcess sim(test::RuntimeDir() / "krv620-radio-sim",
                 {"--quiet", "--state", state.string(), "--link", link.string()});
  const std::string device = sim.ReadLine();
  ASSERT_NE(device, "");
  EXPECT_EQ(fs::read_symlink(link), device);
  EXPECT_EQ(fs::file_size(state), 16400u);  // a new radio, saved at once

  const int fd = OpenRawDevice(device);
  ASSERT_GE(fd, 0) << device;
  EXPECT_EQ(Exchange(fd, "50 52 4F 47 52 41 4D", 10), "50 52 4F 47 52 41 4D 4A 57 06");
  // Bytes a terminal would translate pass unchanged: 0x0A, 0x0D, 0x11, 0x13.
  const std::string write = "57 01 00 04 0A 0D 11 13 40 06";
  EXPECT_EQ(Exchange(fd, write, 11), write + " 06");
  ::close(fd);

  // The port closed and opened again: the radio is still there.
  const int again = OpenRawDevice(device);
  ASSERT_GE(again, 0);
  EXPECT_EQ(Exchange(again, "52 01 00 04", 14), "52 01 00 04 57 01 00 04 0A 0D 11 13 40 06");
  ::close(again);

  sim.Terminate();
  EXPECT_EQ(sim.WaitExit(5000ms), 0);
  RadioMemory saved;
  ASSERT_TRUE(LoadRadioMemory(state, saved).ok);
  EXPECT_EQ(test::ToHex({saved.image.begin() + 0x100, saved.image.begin() + 0x104}), "0A 0D 11 13");
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST(RadioSimProgram, PacedRunExitsAfterTheConversationsAsked) {
  test::TempDir dir;
  SimProcess sim(test::RuntimeDir() / "krv620-radio-sim",
                 {"--quiet", "--pace", "--exit-after", "1", "--state", (dir / "r.bin").string(),
                  "--password", "7"});
  const std::string device = sim.ReadLine();
  const int fd = OpenRawDevice(device);
  ASSERT_GE(fd, 0) << device;
  Exchange(fd, "50 52 4F 47 52 41 4D", 10);
  // Paced: 14 bytes, echo included, cannot come back faster than 13 byte times.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Exchange(fd, "52 00 4C 04", 14), "52 00 4C 04 57 00 4C 04 37 FF FF FF 84 06");
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::microseconds(13 * 1'000'000 / 960));
  EXPECT_EQ(Exchange(fd, "45 4E 44", 4), "45 4E 44 06");
  EXPECT_EQ(sim.WaitExit(5000ms), 0);
  ::close(fd);
}

}  // namespace
}  // namespace krv::sim
