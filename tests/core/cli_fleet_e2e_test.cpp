// krv620-cli fleet against several krv620-radio-sim radios, each on its own
// pseudo-terminal with its own serial number: every radio gets its own
// values, a failing radio leaves the others alone, a refused values row stops
// the run before any radio is touched, and --watch takes the next radio on a
// cable.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "exchange/csv_text.h"
#include "sim_process.h"
#include "state/radio_image.h"
#include "test_support.h"
#include "tools/radio_sim/new_radio.h"
#include "tools/radio_sim/radio_memory.h"

namespace krv {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ProgramRun;

constexpr std::size_t kWriteStart = 0x0100;
constexpr std::size_t kWriteEnd = 0x23F0;

ProgramRun Cli(const std::string& args) {
  return test::RunProgram("krv620-cli", args);
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A simulated radio with its serial number; its memory in a state file.
class FleetRadio {
 public:
  FleetRadio(const test::TempDir& dir, const std::string& serial,
             std::vector<std::string> options = {})
      : state_(dir / (serial + ".bin")) {
    std::vector<std::string> args = {"--quiet", "--serial", serial, "--state", state_.string()};
    args.insert(args.end(), options.begin(), options.end());
    sim_ = std::make_unique<test::SimProcess>(test::RuntimeDir() / "krv620-radio-sim", args);
    device_ = sim_->ReadLine();
  }
  const std::string& Device() const { return device_; }
  const fs::path& StateFile() const { return state_; }
  bool StopAndLoad(sim::RadioMemory& memory) {
    return sim_->Stop() == 0 && sim::LoadRadioMemory(state_, memory).ok;
  }

 private:
  fs::path state_;
  std::unique_ptr<test::SimProcess> sim_;
  std::string device_;
};

class CliFleetE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Cli("fleet --help").status != 0)
      GTEST_SKIP() << "krv620-cli was built without the radio verbs (KRV620_GUI=OFF)";
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    ASSERT_EQ(Cli("new -o " + Config().string()).status, 0);
  }

  fs::path Config() const { return dir_ / "fleet.dat"; }

  // The image a radio should hold after a write of the configuration with
  // DtmfSettings.selfId set to id, as `set` and `encode` make it.
  std::vector<std::uint8_t> ExpectedImage(const std::string& id) {
    const fs::path data = dir_ / ("expect" + id + ".dat");
    const fs::path image = dir_ / ("expect" + id + ".img");
    EXPECT_EQ(
        Cli("set " + Config().string() + " DtmfSettings.selfId=" + id + " -o " + data.string())
            .status,
        0);
    EXPECT_EQ(Cli("encode " + data.string() + " -o " + image.string()).status, 0);
    const std::string bytes = ReadText(image);
    return {bytes.begin(), bytes.end()};
  }

  // The log's rows after its header, by serial number.
  std::map<std::string, std::vector<std::string>> LogRows(const fs::path& log) {
    std::map<std::string, std::vector<std::string>> rows;
    const auto csv = ParseCsv(ReadText(log));
    EXPECT_FALSE(csv.empty());
    if (csv.empty()) return rows;
    // A log begun by an earlier version lacks the last column, row.
    const std::vector<std::string> header = {"time",   "port",   "serial", "model", "firmware",
                                             "values", "result", "reason", "row"};
    EXPECT_TRUE(csv[0].cells == header ||
                csv[0].cells == std::vector<std::string>(header.begin(), header.end() - 1));
    for (std::size_t i = 1; i < csv.size(); ++i) rows[csv[i].cells.at(2)] = csv[i].cells;
    return rows;
  }

  test::TempDir dir_;
};

bool WrittenRangeIs(const sim::RadioMemory& memory, const std::vector<std::uint8_t>& image) {
  if (image.size() != kRadioImageSize) return false;
  return std::equal(memory.image.begin() + kWriteStart, memory.image.begin() + kWriteEnd,
                    image.begin() + kWriteStart);
}

// Three radios at once, the DTMF ID counted up: each radio holds the
// configuration with the ID the log gives its serial number.
TEST_F(CliFleetE2E, WritesThreeRadiosWithCountedIdsAndLogsEach) {
  std::vector<std::unique_ptr<FleetRadio>> radios;
  std::string ports;
  for (const char* serial : {"FLEET-0001", "FLEET-0002", "FLEET-0003"}) {
    radios.push_back(std::make_unique<FleetRadio>(dir_, serial));
    ASSERT_NE(radios.back()->Device(), "");
    ports += " --port " + radios.back()->Device();
  }
  const fs::path log = dir_ / "log.csv";
  const auto run = Cli("fleet write " + Config().string() + ports +
                       " --number DtmfSettings.selfId=101 --log " + log.string() + " --yes");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("3 radio(s) written (3 verified), 0 failed, 0 partly written, 0 skipped"),
            std::string::npos)
      << run.out;

  const auto rows = LogRows(log);
  ASSERT_EQ(rows.size(), 3u);
  std::set<std::string> ids;
  for (std::size_t i = 0; i < radios.size(); ++i) {
    const std::string serial = "FLEET-000" + std::to_string(i + 1);
    SCOPED_TRACE(serial);
    ASSERT_TRUE(rows.count(serial));
    const auto& row = rows.at(serial);
    EXPECT_EQ(row[1], radios[i]->Device());
    EXPECT_EQ(row[3], "KRV620");
    EXPECT_EQ(row[4], "V100");
    EXPECT_EQ(row[6], "verified");
    ASSERT_EQ(row[5].rfind("DtmfSettings.selfId=", 0), 0u) << row[5];
    const std::string id = row[5].substr(std::string("DtmfSettings.selfId=").size());
    ids.insert(id);
    sim::RadioMemory memory;
    ASSERT_TRUE(radios[i]->StopAndLoad(memory));
    EXPECT_TRUE(WrittenRangeIs(memory, ExpectedImage(id)));
  }
  EXPECT_EQ(ids, (std::set<std::string>{"101", "102", "103"}));

  // A second run appends to the log.
  FleetRadio fourth(dir_, "FLEET-0004");
  ASSERT_EQ(Cli("fleet write " + Config().string() + " --port " + fourth.Device() + " --log " +
                log.string() + " --yes")
                .status,
            0);
  EXPECT_EQ(LogRows(log).size(), 4u);
}

// A radio that stops answering in the middle of the write is reported partly
// written with its serial number, one with a password not given fails; the
// others are written and verified.
TEST_F(CliFleetE2E, OneRadioFailingLeavesTheOthersWritten) {
  FleetRadio good1(dir_, "GOOD-1"), good2(dir_, "GOOD-2");
  FleetRadio stalls(dir_, "STALLS-1", {"--stall", "60"});
  FleetRadio drops(dir_, "DROPS-1", {"--drop-reply", "2"});  // the handshake's reply lost
  FleetRadio locked(dir_, "LOCKED-1", {"--password", "1234"});
  const fs::path log = dir_ / "log.csv";
  const auto run =
      Cli("fleet write " + Config().string() + " --port " + good1.Device() + " --port " +
          stalls.Device() + " --port " + good2.Device() + " --port " + drops.Device() + " --port " +
          locked.Device() + " --verify --log " + log.string() + " --yes");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("serial STALLS-1: partly written"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(locked.Device() +
                         ": no serial number: the radio has a programming password: give it "
                         "with --password"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("3 radio(s) written (3 verified), 1 failed, 1 partly written"),
            std::string::npos)
      << run.out;
  const auto rows = LogRows(log);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows.at("")[1], locked.Device());  // its serial number is behind the password
  EXPECT_EQ(rows.at("")[6], "failed");
  EXPECT_EQ(rows.at("GOOD-1")[6], "verified");
  EXPECT_EQ(rows.at("GOOD-2")[6], "verified");
  EXPECT_EQ(rows.at("DROPS-1")[6], "verified");  // a lost reply is sent again
  EXPECT_EQ(rows.at("STALLS-1")[6], "partly written");
  EXPECT_NE(rows.at("STALLS-1")[7], "");
  const auto expected = ExpectedImage("000");
  for (FleetRadio* radio : {&good1, &good2, &drops}) {
    sim::RadioMemory memory;
    ASSERT_TRUE(radio->StopAndLoad(memory));
    EXPECT_TRUE(WrittenRangeIs(memory, expected));
  }
}

// An acknowledgement that is not a radio's answer never reports it written with
// a block missing: a block the radio never takes, while noise answers for it,
// makes it "partly written" naming the block; the healthy neighbours are
// verified.
TEST_F(CliFleetE2E, AStrayAcknowledgementNeverReportsARadioWhole) {
  // Every block a new radio holds differently shows when it is missing.
  const sim::RadioMemory fresh = sim::MakeNewRadioMemory(49, "V100", test::RuntimeDir());
  const auto expected = ExpectedImage("000");
  std::vector<int> changed;
  for (int block = 0x0100; block < 0x23F0; block += 16)
    if (!std::equal(expected.begin() + block, expected.begin() + block + 16,
                    fresh.image.begin() + block))
      changed.push_back(block);
  ASSERT_FALSE(changed.empty());
  const std::string deafAt = std::to_string(changed[0]);
  FleetRadio good(dir_, "GOOD-1"), good2(dir_, "GOOD-2");
  FleetRadio deaf(dir_, "DEAF-1", {"--stray-ack-at", deafAt});
  const fs::path log = dir_ / "log.csv";
  const auto run =
      Cli("fleet write " + Config().string() + " --port " + good.Device() + " --port " +
          good2.Device() + " --port " + deaf.Device() + " --log " + log.string() + " --yes");
  EXPECT_EQ(run.status, 1) << run.out;
  const auto rows = LogRows(log);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.at("GOOD-1")[6], "verified");
  EXPECT_EQ(rows.at("GOOD-2")[6], "verified");
  EXPECT_EQ(rows.at("DEAF-1")[6], "partly written");
  char address[8];
  int first = changed[0];
  while (expected[static_cast<std::size_t>(first)] == fresh.image[static_cast<std::size_t>(first)])
    ++first;
  std::snprintf(address, sizeof address, "0x%04X", static_cast<unsigned>(first));
  EXPECT_NE(rows.at("DEAF-1")[7].find(std::string("the first at ") + address), std::string::npos)
      << rows.at("DEAF-1")[7];
  for (FleetRadio* radio : {&good, &good2}) {
    sim::RadioMemory memory;
    ASSERT_TRUE(radio->StopAndLoad(memory));
    EXPECT_TRUE(WrittenRangeIs(memory, expected));
  }
}

// A refused row stops the run with its line before any radio is touched.
TEST_F(CliFleetE2E, RefusedValuesRowStopsBeforeAnyRadio) {
  FleetRadio radio(dir_, "UNTOUCHED");
  const std::string before = ReadText(radio.StateFile());
  const fs::path values = dir_ / "values.csv";
  std::ofstream(values) << "DtmfSettings.selfId,OptionSettings.powerOnMessage\n"
                           "201,FIRST\n"
                           "\n"
                           "2345,SECOND\n";
  const fs::path log = dir_ / "log.csv";
  const auto run = Cli("fleet write " + Config().string() + " --port " + radio.Device() +
                       " --values " + values.string() + " --log " + log.string() + " --yes");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("values.csv line 4: DtmfSettings.selfId"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("no radio was touched"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(log));
  sim::RadioMemory memory;
  ASSERT_TRUE(radio.StopAndLoad(memory));
  EXPECT_TRUE(ReadText(radio.StateFile()) == before) << "the radio's memory changed";
}

// --watch: the radio on the cable is replaced by another, which gets the next
// values row; when the values run out the run ends.
TEST_F(CliFleetE2E, WatchTakesTheNextRadioOnTheCable) {
  const fs::path link = dir_ / "ttyFLEET";
  const fs::path values = dir_ / "values.csv";
  std::ofstream(values) << "DtmfSettings.selfId\n301\n302\n";
  const fs::path log = dir_ / "log.csv";
  auto first = std::make_unique<FleetRadio>(dir_, "WATCH-A",
                                            std::vector<std::string>{"--link", link.string()});
  ASSERT_NE(first->Device(), "");
  test::SimProcess fleet(test::RuntimeDir() / "krv620-cli",
                         {"fleet", "write", Config().string(), "--port", link.string(), "--values",
                          values.string(), "--log", log.string(), "--watch", "--yes"});
  // The first radio is done once the log has its row.
  for (int i = 0; i < 300 && ReadText(log).find("WATCH-A") == std::string::npos; ++i)
    std::this_thread::sleep_for(50ms);
  ASSERT_NE(ReadText(log).find("WATCH-A"), std::string::npos);
  sim::RadioMemory memory;
  ASSERT_TRUE(first->StopAndLoad(memory));
  EXPECT_TRUE(WrittenRangeIs(memory, ExpectedImage("301")));

  FleetRadio second(dir_, "WATCH-B", {"--link", link.string()});
  ASSERT_NE(second.Device(), "");
  EXPECT_EQ(fleet.WaitExit(30000ms), 0);
  const auto rows = LogRows(log);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.at("WATCH-A")[5], "DtmfSettings.selfId=301");
  EXPECT_EQ(rows.at("WATCH-B")[5], "DtmfSettings.selfId=302");
  EXPECT_EQ(rows.at("WATCH-B")[6], "verified");
  ASSERT_TRUE(second.StopAndLoad(memory));
  EXPECT_TRUE(WrittenRangeIs(memory, ExpectedImage("302")));
}

// Watching, a radio the log records as written is skipped; --again writes it.
TEST_F(CliFleetE2E, WatchSkipsRadiosInTheLogUnlessAgain) {
  FleetRadio radio(dir_, "LOGGED-1");
  const std::string before = ReadText(radio.StateFile());
  const fs::path log = dir_ / "log.csv";
  std::ofstream(log) << "time,port,serial,model,firmware,values,result,reason\r\n"
                        "2026-12-01 09:00:00,/dev/ttyUSB0,LOGGED-1,KRV620,V100,,written,\r\n";
  const fs::path values = dir_ / "values.csv";
  std::ofstream(values) << "DtmfSettings.selfId\n401\n";
  const std::string command = (test::RuntimeDir() / "krv620-cli").string() + " fleet write " +
                              Config().string() + " --port " + radio.Device() + " --values " +
                              values.string() + " --log " + log.string() + " --watch --yes";
  {
    // Its lines, stderr included, until it has found the radio and left it alone.
    test::SimProcess fleet("/bin/sh", {"-c", "exec " + command + " 2>&1"});
    std::string line;
    for (int i = 0; i < 20 && line.find("skipped") == std::string::npos; ++i)
      line = fleet.ReadLine();
    EXPECT_NE(line.find("skipped (serial LOGGED-1 written at 09:00 on port /dev/ttyUSB0"),
              std::string::npos)
        << line;
    fleet.Terminate();
    EXPECT_EQ(fleet.WaitExit(10000ms), 143);
  }
  EXPECT_EQ(LogRows(log).size(), 1u);
  EXPECT_TRUE(ReadText(radio.StateFile()) == before) << "the logged radio was written";
  test::SimProcess fleet("/bin/sh", {"-c", "exec " + command + " --again"});
  EXPECT_EQ(fleet.WaitExit(30000ms), 0);  // the one values row is used up
  const auto rows = LogRows(log);
  ASSERT_EQ(rows.size(), 1u);  // by serial number: the new row replaced the old in the map
  EXPECT_EQ(rows.at("LOGGED-1")[5], "DtmfSettings.selfId=401");
  sim::RadioMemory memory;
  ASSERT_TRUE(radio.StopAndLoad(memory));
  EXPECT_TRUE(WrittenRangeIs(memory, ExpectedImage("401")));
}

// The log is the ledger across runs: a second run continues with the rows no
// written radio holds, a radio that was partly written gets its own row back,
// and the rows left over are named. A log that cannot be written stops the
// run before any radio.
TEST_F(CliFleetE2E, TheLogIsTheLedgerOfTheValuesRows) {
  const fs::path log = dir_ / "ledger.csv";
  const fs::path values = dir_ / "values.csv";
  std::ofstream(values) << "DtmfSettings.selfId\n501\n502\n503\n504\n505\n";
  const std::string fleet = "fleet write " + Config().string() + " --values " + values.string() +
                            " --log " + log.string() + " --yes";
  {
    FleetRadio a(dir_, "LEDGER-A");
    const auto run = Cli(fleet + " --port " + a.Device());
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("values rows no written radio holds: 2 (line 3), 3 (line 4)"),
              std::string::npos)
        << run.out;
  }
  {
    FleetRadio b(dir_, "LEDGER-B", {"--stall", "40"});
    const auto failed = Cli(fleet + " --port " + b.Device());
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.out.find("2 (line 3, kept for LEDGER-B), 3 (line 4)"), std::string::npos)
        << failed.out;
  }
  FleetRadio c(dir_, "LEDGER-C");
  FleetRadio b(dir_, "LEDGER-B");
  const auto run = Cli(fleet + " --port " + c.Device() + " --port " + b.Device());
  ASSERT_EQ(run.status, 0) << run.out;
  const auto rows = LogRows(log);
  EXPECT_EQ(rows.at("LEDGER-A")[5], "DtmfSettings.selfId=501");
  EXPECT_EQ(rows.at("LEDGER-B")[5], "DtmfSettings.selfId=502");  // its own row again
  EXPECT_EQ(rows.at("LEDGER-B")[6], "verified");
  EXPECT_EQ(rows.at("LEDGER-C")[5], "DtmfSettings.selfId=503");
  EXPECT_EQ(rows.at("LEDGER-C")[8], "3");
  EXPECT_NE(run.out.find("values rows no written radio holds: 4 (line 5), 5 (line 6)"),
            std::string::npos)
      << run.out;

  const std::string before = ReadText(c.StateFile());
  const auto refused = Cli("fleet write " + Config().string() + " --port " + c.Device() +
                           " --log " + (dir_ / "missing" / "log.csv").string() + " --yes");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("folder " + (dir_ / "missing").string() + " does not exist"),
            std::string::npos)
      << refused.out;
  EXPECT_TRUE(ReadText(c.StateFile()) == before) << "a radio was touched";
}

// Rows tied to a serial number or a port go to that radio or port only; the
// rest go in order. fleet scan names every radio and changes none.
TEST_F(CliFleetE2E, RowsByPortOrSerialAndAScanThatChangesNothing) {
  FleetRadio a(dir_, "TIED-A"), b(dir_, "TIED-B"), c(dir_, "TIED-C");
  const std::string ports =
      " --port " + a.Device() + " --port " + b.Device() + " --port " + c.Device();
  const std::string before = ReadText(b.StateFile());
  const auto scan = Cli("fleet scan" + ports);
  ASSERT_EQ(scan.status, 0) << scan.out;
  EXPECT_NE(scan.out.find(b.Device() + ": serial TIED-B, model KRV620, firmware V100"),
            std::string::npos)
      << scan.out;
  EXPECT_NE(scan.out.find("3 radio(s) found, 0 failed"), std::string::npos) << scan.out;
  EXPECT_TRUE(ReadText(b.StateFile()) == before) << "a scan changed a radio";

  const fs::path values = dir_ / "tied.csv";
  std::ofstream(values) << "serial,port,DtmfSettings.selfId\n"
                        << "TIED-C,,601\n,,603\n," << a.Device() << ",602\n";
  const fs::path log = dir_ / "tied-log.csv";
  const auto run = Cli("fleet write " + Config().string() + ports + " --values " + values.string() +
                       " --log " + log.string() + " --yes");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto rows = LogRows(log);
  EXPECT_EQ(rows.at("TIED-C")[5], "DtmfSettings.selfId=601");
  EXPECT_EQ(rows.at("TIED-A")[5], "DtmfSettings.selfId=602");
  EXPECT_EQ(rows.at("TIED-B")[5], "DtmfSettings.selfId=603");
}

// Two radios of one serial number, and a radio without one, are each said;
// all are written.
TEST_F(CliFleetE2E, RepeatedAndBlankSerialNumbersAreSaid) {
  const test::TempDir other;
  FleetRadio a(dir_, "TWIN-1"), twin(other, "TWIN-1");
  // A radio whose embedded information holds no serial number (blanks only).
  test::SimProcess blank(test::RuntimeDir() / "krv620-radio-sim",
                         {"--quiet", "--serial", " ", "--state", (dir_ / "blank.bin").string()});
  const std::string blankDevice = blank.ReadLine();
  ASSERT_NE(blankDevice, "");
  const auto run = Cli("fleet write " + Config().string() + " --port " + a.Device() + " --port " +
                       twin.Device() + " --port " + blankDevice + " --yes");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("two radios share one serial number"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(blankDevice + ": the radio gives no serial number"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("3 radio(s) written"), std::string::npos) << run.out;
}

// SIGTERM ends a watch that never runs out (a counting field) once its link
// has ended: status 143, the radio done before it logged.
TEST_F(CliFleetE2E, SigtermEndsAWatchWithStatus143) {
  FleetRadio radio(dir_, "SIGNAL-1");
  const fs::path log = dir_ / "log.csv";
  test::SimProcess fleet(test::RuntimeDir() / "krv620-cli",
                         {"fleet", "write", Config().string(), "--port", radio.Device(), "--number",
                          "DtmfSettings.selfId=701", "--log", log.string(), "--watch", "--yes"});
  for (int i = 0; i < 300 && ReadText(log).find("SIGNAL-1") == std::string::npos; ++i)
    std::this_thread::sleep_for(50ms);
  ASSERT_NE(ReadText(log).find("SIGNAL-1"), std::string::npos);
  fleet.Terminate();
  EXPECT_EQ(fleet.WaitExit(10000ms), 143);
  const auto rows = LogRows(log);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.at("SIGNAL-1")[6], "verified");
}

// SIGTERM while a clean write is read back: the radio holds what was sent,
// nobody compared it: "written, not verified", counted as written.
TEST_F(CliFleetE2E, SigtermWhileReadingBackLeavesTheRadioWrittenNotVerified) {
  FleetRadio radio(dir_, "VERIFY-1", {"--stall", "700"});  // stalls in the read-back
  const fs::path log = dir_ / "log.csv";
  const std::string command = (test::RuntimeDir() / "krv620-cli").string() + " fleet write " +
                              Config().string() + " --port " + radio.Device() + " --log " +
                              log.string() + " --yes";
  test::SimProcess fleet("/bin/sh", {"-c", "exec " + command + " 2>&1"});
  std::string line, seen;
  for (int i = 0; i < 20 && line.find("verifying") == std::string::npos; ++i) {
    line = fleet.ReadLine();
    seen += line + "\n";
  }
  ASSERT_NE(line.find("verifying"), std::string::npos) << seen;
  fleet.Terminate();
  EXPECT_EQ(fleet.WaitExit(10000ms), 143);
  const auto rows = LogRows(log);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.at("VERIFY-1")[6], "written, not verified");
}

// fleet read: every radio into FOLDER/<serial>.dat; a second radio of the same
// serial number does not replace the first one's file.
TEST_F(CliFleetE2E, ReadsEveryRadioIntoItsSerialNumbersFile) {
  FleetRadio a(dir_, "READ-A"), b(dir_, "READ-B");
  const test::TempDir twinDir;  // another radio with A's serial number
  FleetRadio twin(twinDir, "READ-A");
  const fs::path folder = dir_ / "audit";
  fs::create_directory(folder);
  const auto run = Cli("fleet read --port " + a.Device() + " --port " + b.Device() + " --port " +
                       twin.Device() + " -o " + folder.string() + " --yes");
  ASSERT_EQ(run.status, 0) << run.out;
  for (const char* name :
       {"READ-A.dat", "READ-A.fre", "READ-B.dat", "READ-B.fre", "READ-A-2.dat", "READ-A-2.fre"})
    EXPECT_TRUE(fs::exists(folder / name)) << name;
}

}  // namespace
}  // namespace krv
