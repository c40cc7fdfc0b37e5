// krv620-cli against krv620-radio-sim over a real pseudo-terminal: read, write
// and info; a write read back; and the radio's faults, each ending as the link
// promises - never with a partly written radio reported as written.

#include <gtest/gtest.h>

#include <memory>

#include "app/language_text.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "formats/digit_strings.h"
#include "model/configuration_ops.h"
#include "sim_process.h"
#include "state/radio_image.h"
#include "test_support.h"
#include "tools/radio_sim/new_radio.h"
#include "tools/radio_sim/radio_memory.h"

namespace krv {
namespace {
namespace fs = std::filesystem;
using test::ProgramRun;

// A write sends 559 blocks of 16 bytes, 0x0100-0x23EF; nothing else changes.
constexpr int kWriteStart = 0x0100;
constexpr int kWriteBlocks = 559;
constexpr int kBlockSize = 16;

ProgramRun Cli(const std::string& args) {
  return test::RunProgram("krv620-cli", args);
}

// The radio verbs come with the Qt build only.
bool RadioVerbsBuilt() {
  static const bool built = Cli("read --help").status == 0;
  return built;
}

std::string AddressText(int address) {
  return "0x" + HexByte(static_cast<std::uint8_t>(address >> 8)) +
         HexByte(static_cast<std::uint8_t>(address & 0xFF));
}

// Where the radio's memory first differs from what it should hold: the image
// sent by the first `blocksStored` write frames, and elsewhere what it held
// before. "" when it holds exactly that.
std::string FirstUnexpectedByte(const sim::RadioMemory& after, const sim::RadioMemory& before,
                                const std::vector<std::uint8_t>& sent, int blocksStored) {
  const int storedEnd = kWriteStart + blocksStored * kBlockSize;
  for (int a = 0; a < static_cast<int>(kRadioImageSize); ++a) {
    const auto i = static_cast<std::size_t>(a);
    const bool stored = a >= kWriteStart && a < storedEnd;
    const std::uint8_t expected = stored ? sent.at(i) : before.image[i];
    if (after.image[i] != expected)
      return "image byte " + AddressText(a) + " is " + HexByte(after.image[i]) + ", expected " +
             HexByte(expected) + (stored ? " (written)" : " (untouched)");
  }
  return after.testBlock == before.testBlock ? "" : "the test block changed";
}

// A simulated radio on a pseudo-terminal, its memory in a state file made by
// the test: a new radio of band 49 with embedded information of its own and a
// pattern behind the transferred range, so a stray write shows.
class SimulatedRadioRun {
 public:
  SimulatedRadioRun(const test::TempDir& dir, const std::vector<std::string>& options,
                    const TestBlock* tuning = nullptr)
      : stateFile_(dir / "radio.bin") {
    before_ = sim::MakeNewRadioMemory(49, "V100", test::RuntimeDir());
    if (tuning) before_.testBlock = *tuning;
    EmbeddedInfo info;
    SetEmbeddedInfoDefaults(info);
    info.serialNumber = "E2E-0000042";
    info.dealerCode = "DEALER-E2E";
    info.seller = "PTY SELLER";
    sim::WriteEmbeddedInfoArea(before_, 49, "V100", info);
    for (std::size_t i = 0x23F0; i < kRadioImageSize; ++i)
      before_.image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    // The simulator stores a password given to it before it answers.
    for (std::size_t i = 0; i + 1 < options.size(); ++i)
      if (options[i] == "--password") sim::SetProgrammingPassword(before_, options[i + 1]);
    saved_ = sim::SaveRadioMemory(stateFile_, before_).ok;

    std::vector<std::string> args = {"--quiet", "--state", stateFile_.string()};
    args.insert(args.end(), options.begin(), options.end());
    sim_ = std::make_unique<test::SimProcess>(test::RuntimeDir() / "krv620-radio-sim", args);
    device_ = sim_->ReadLine();
  }

  bool Started() const { return saved_ && !device_.empty(); }
  const std::string& Device() const { return device_; }
  const sim::RadioMemory& Before() const { return before_; }

  // Stops the simulator (it saves on the way out) and loads what the radio holds.
  bool StopAndLoad(sim::RadioMemory& memory) {
    return sim_->Stop() == 0 && sim::LoadRadioMemory(stateFile_, memory).ok;
  }

 private:
  fs::path stateFile_;
  sim::RadioMemory before_;
  bool saved_ = false;
  std::unique_ptr<test::SimProcess> sim_;
  std::string device_;
};

class CliRadioE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RadioVerbsBuilt())
      GTEST_SKIP() << "krv620-cli was built without the radio verbs (KRV620_GUI=OFF)";
    messages_ = test::MakeState(dir_);
    // The automatic backups land in the test's folder.
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
  }

  std::vector<std::string> Backups() const {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(dir_ / "state/krv620/backups", error), end; !error && it != end;
         it.increment(error))
      names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A configuration that fills every group, with the channels a radio holds
  // (memory channels 1-31, PA, PB, VFO), saved as a data file; and its image as
  // `krv620-cli encode` makes it.
  fs::path FullConfigurationFile() {
    const fs::path file = dir_ / "full.dat";
    ProgramState state = test::MakeState(dir_, true);
    test::ScriptedDialogs dialogs;
    NewConfiguration(state, dialogs);
    test::FillFullConfiguration(state);
    Configuration& c = state.live;
    int kept = 0;
    for (int i = 0; i < c.record.channelCount; ++i) {
      const ChannelRecord ch = c.channels[static_cast<std::size_t>(i)];
      if (ch.number <= 31 || ch.number > kMemoryChannelCount)
        c.channels[static_cast<std::size_t>(kept++)] = ch;
    }
    c.record.channelCount = static_cast<std::int16_t>(kept);
    EXPECT_TRUE(SaveConfiguration(state, dialogs, file));
    const ProgramRun encode =
        Cli("encode " + file.string() + " -o " + (dir_ / "full.img").string());
    EXPECT_EQ(encode.status, 0) << encode.out;
    fullImage_ = test::ReadBytes(dir_ / "full.img");
    EXPECT_EQ(fullImage_.size(), kRadioImageSize);
    return file;
  }

  std::string Text(int id) const { return LanguageText(messages_, id); }

  test::TempDir dir_;
  ProgramState messages_;  // the language texts the CLI shows
  std::vector<std::uint8_t> fullImage_;
};

TEST_F(CliRadioE2E, InfoPrintsTheRadiosEmbeddedInformation) {
  SimulatedRadioRun radio(dir_, {});
  ASSERT_TRUE(radio.Started());
  const std::string port = " --port " + radio.Device();

  const ProgramRun json = Cli("info --json" + port);
  ASSERT_EQ(json.status, 0) << json.out;
  EXPECT_EQ(json.out.front(), '{') << json.out;
  EXPECT_EQ(json.out.substr(json.out.size() - 2), "}\n") << json.out;
  for (const char* pair : {"\"Radio Type\": \"KRV620\"", "\"Serial Number\": \"E2E-0000042\"",
                           "\"Dealer Code\": \"DEALER-E2E\"", "\"Seller\": \"PTY SELLER\"",
                           "\"Frequency\": \"Rx(400 - 489.9950 MHz) Tx(400 - 489.9950 MHz)\""})
    EXPECT_NE(json.out.find(pair), std::string::npos) << pair << "\n" << json.out;

  const ProgramRun text = Cli("info" + port);
  ASSERT_EQ(text.status, 0) << text.out;
  EXPECT_NE(text.out.find("\nSerial Number: E2E-0000042\n"), std::string::npos) << text.out;

  sim::RadioMemory after;
  ASSERT_TRUE(radio.StopAndLoad(after));
  EXPECT_EQ(FirstUnexpectedByte(after, radio.Before(), {}, 0), "");
}

TEST_F(CliRadioE2E, WriteStoresTheEncodedImageAndReadReturnsTheSameConfiguration) {
  const fs::path full = FullConfigurationFile();
  SimulatedRadioRun radio(dir_, {});
  ASSERT_TRUE(radio.Started());
  const std::string port = " --port " + radio.Device();

  const ProgramRun write = Cli("write --yes" + port + " " + full.string());
  ASSERT_EQ(write.status, 0) << write.out;
  EXPECT_NE(write.out.find(Text(2005)), std::string::npos) << write.out;
  EXPECT_NE(write.out.find("wrote " + full.string() + " to " + radio.Device()), std::string::npos)
      << write.out;

  const fs::path back = dir_ / "back.dat";
  const ProgramRun read = Cli("read --yes" + port + " -o " + back.string() + " --image " +
                              (dir_ / "back.img").string());
  ASSERT_EQ(read.status, 0) << read.out;
  EXPECT_NE(read.out.find(Text(2004)), std::string::npos) << read.out;
  EXPECT_NE(read.out.find("read KRV620 V100 band 49 ("), std::string::npos) << read.out;
  // Backups: the configuration before the write; the image and data file after the read.
  const auto backups = Backups();
  ASSERT_EQ(backups.size(), 5u);
  const auto named = [&](const std::string& end) {
    for (const auto& name : backups)
      if (name.ends_with(end)) return dir_ / "state/krv620/backups" / name;
    return fs::path();
  };
  ASSERT_FALSE(named("_SNE2E0000042_read.dat").empty());
  EXPECT_EQ(test::ReadBytes(named("_SNE2E0000042_read.img")), test::ReadBytes(dir_ / "back.img"));
  EXPECT_EQ(test::ReadBytes(named("_SNE2E0000042_read.dat")), test::ReadBytes(back));
  EXPECT_EQ(test::ReadBytes(named("_write.dat")), test::ReadBytes(full));

  // The radio holds exactly the encoded file in the written range, and what it
  // held before everywhere else.
  sim::RadioMemory after;
  ASSERT_TRUE(radio.StopAndLoad(after));
  EXPECT_EQ(FirstUnexpectedByte(after, radio.Before(), fullImage_, kWriteBlocks), "");

  // The read brought back every transferred byte the radio holds...
  const auto readImage = test::ReadBytes(dir_ / "back.img");
  ASSERT_EQ(readImage.size(), kRadioImageSize);
  for (std::size_t a = 0x0010; a < 0x23F0; ++a)
    ASSERT_EQ(readImage[a], after.image[a]) << "read image byte " << AddressText(int(a));

  // ...and the configuration read is the one written: as the image decodes
  // without a radio, and the same image when encoded again.
  const fs::path offline = dir_ / "offline.dat";
  ASSERT_EQ(
      Cli("decode " + (dir_ / "full.img").string() + " --band 49 -o " + offline.string()).status,
      0);
  const ProgramRun shownOffline = Cli("show --json " + offline.string());
  const ProgramRun shownRead = Cli("show --json " + back.string());
  ASSERT_EQ(shownOffline.status, 0) << shownOffline.out;
  EXPECT_EQ(shownRead.out, shownOffline.out);
  EXPECT_TRUE(test::ReadBytes(back) == test::ReadBytes(offline));
  EXPECT_TRUE(test::ReadBytes(CompanionPath(back)) == test::ReadBytes(CompanionPath(offline)));
  ASSERT_EQ(Cli("encode " + back.string() + " -o " + (dir_ / "again.img").string()).status, 0);
  EXPECT_EQ(test::ReadBytes(dir_ / "again.img"), fullImage_);
}

// How a radio command ends against a radio with a fault.
struct FaultCase {
  const char* name;
  std::vector<std::string> radio;  // krv620-radio-sim options
  std::string command;             // read, write or info, with their own options
  int status;
  std::string says;  // a line part the output must hold ("" none)
  int languageText;  // a numbered text the output must hold (0 none)
  int blocksStored;  // write frames the radio stores, from the first
};

TEST_F(CliRadioE2E, FaultsEndAsTheLinkPromises) {
  const fs::path readFile = dir_ / "read.dat";
  const std::string read = "read --yes -o " + readFile.string();
  const std::string write = "write --yes " + FullConfigurationFile().string();
  const std::string cancel = Text(2003) + " -> Cancel";
  const std::vector<std::string> password = {"--password", "1234"};
  // clang-format off
  const FaultCase cases[] = {
      // Retries recover a lost or damaged reply and a few refusals.
      {"dropped reply, read", {"--drop-reply", "40"}, read, 0, "read KRV620", 2004, 0},
      {"dropped reply, write", {"--drop-reply", "40"}, write, 0, "wrote ", 2005, 559},
      {"bad checksum, read", {"--corrupt-checksum", "40"}, read, 0, "read KRV620", 2004, 0},
      {"two NAKs a frame", {"--nak", "2"}, write, 0, "wrote ", 2005, 559},
      // Noise before an echo is never the radio's answer: the lost frame goes out again.
      {"noise, write frame lost", {"--noise", "5"}, write, 0, "wrote ", 2005, 559},
      {"noise, read request lost", {"--noise", "40"}, read, 0, "read KRV620", 2004, 0},
      // An acknowledgement that is not the radio's answer never completes a block:
      // the read-back finds the block missing and it is written again.
      {"stray ACK after an echo", {"--stray-ack", "20"}, write, 0, "wrote ", 2005, 559},
      {"answer past the reply timer", {"--late-reply", "20"}, write, 0, "verified", 2005, 559},
      {"answer past the reply timer, paced", {"--late-reply", "20", "--pace"}, write, 0,
       "verified", 2005, 559},
      {"stray ACK, no verify", {"--stray-ack", "20"}, write + " --no-verify", 0, "wrote ", 2005,
       559},
      // A radio that refuses or stops answering ends in the Retry/Cancel question.
      {"NAKs forever", {"--nak", "1000000"}, write, 1, cancel, 2007, 0},
      {"NAKs forever, one Retry", {"--nak", "1000000"}, write + " --retries 1", 1,
       Text(2003) + " -> Retry", 2007, 0},
      {"radio hangs mid-write", {"--stall", "100"}, write, 1, cancel, 2007, 100 - 3},
      {"no echo, read", {"--no-echo"}, read, 1, cancel, 2006, 0},
      {"no echo, write", {"--no-echo"}, write, 1, cancel, 2007, 0},
      {"no echo, info", {"--no-echo"}, "info", 1, "", 2008, 0},
      // The identity check: a write needs the configuration's band and a live radio.
      {"other band, write", {"--band", "50"}, write, 1, "Frequencys is wrong!", 2007, 0},
      {"other band, read", {"--band", "50"}, read, 0, "read KRV620 V100 band 50", 2004, 0},
      {"killed, write", {"--killed"}, write, 1, "Radio is killed,can't be written!", 2007, 0},
      {"killed, read", {"--killed"}, read, 0, "read KRV620", 2004, 0},
      {"stunned, write", {"--stunned"}, write, 1, "Radio is fainted,can't be written!", 2007, 0},
      {"stunned, read", {"--stunned"}, read, 0, "read KRV620", 2004, 0},
      {"other model", {"--model", "KRV621"}, read, 1,
       "Model type is wrong. Overwrite? PC is KRV620 Radio is KRV621", 2006, 0},
      {"other version", {"--firmware", "V101"}, read, 1, "Version is wrong. Overwrite?", 2006, 0},
      // The programming password.
      {"password not given", password, read, 1, "give it with --password", 2006, 0},
      {"wrong password", password, read + " --password 4321", 1, "", 2006, 0},
      {"right password, read", password, read + " --password 1234", 0, "read KRV620", 2004, 0},
      {"right password, write", password, write + " --password 1234", 0, "wrote ", 2005, 559},
  };
  // clang-format on
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(readFile);
    SimulatedRadioRun radio(dir_, c.radio);
    ASSERT_TRUE(radio.Started());
    const ProgramRun run = Cli(c.command + " --port " + radio.Device());
    EXPECT_EQ(run.status, c.status) << run.out;
    if (!c.says.empty()) {
      EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
    if (c.languageText) {
      EXPECT_NE(run.out.find(Text(c.languageText)), std::string::npos) << run.out;
    }
    if (c.status != 0) {  // no success line, no success message, no file
      EXPECT_EQ(run.out.find("wrote "), std::string::npos) << run.out;
      EXPECT_EQ(run.out.find(Text(2005)), std::string::npos) << run.out;
      EXPECT_FALSE(fs::exists(readFile));
    }
    sim::RadioMemory after;
    ASSERT_TRUE(radio.StopAndLoad(after));
    EXPECT_EQ(FirstUnexpectedByte(after, radio.Before(), fullImage_, c.blocksStored), "");
  }
}

// A block the radio never takes, while noise answers for it every time: written
// again after the read-back, still missing, and the write fails naming it.
TEST_F(CliRadioE2E, ABlockTheRadioNeverHoldsFailsTheWriteNamingIt) {
  const fs::path file = FullConfigurationFile();
  // A block the configuration changes, so that the radio missing it shows.
  const sim::RadioMemory fresh = sim::MakeNewRadioMemory(49, "V100", test::RuntimeDir());
  int block = 0x0100;
  while (block < 0x23F0 && std::equal(fullImage_.begin() + block, fullImage_.begin() + block + 16,
                                      fresh.image.begin() + block))
    block += 16;
  ASSERT_LT(block, 0x23F0);
  const std::string address = AddressText(block);
  SimulatedRadioRun radio(dir_, {"--stray-ack-at", address});
  ASSERT_TRUE(radio.Started());
  const ProgramRun run = Cli("write --yes --port " + radio.Device() + " " + file.string());
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("the first at " + address), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(Text(2007)), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("wrote "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(Text(2005)), std::string::npos) << run.out;
}

// --no-verify: a clean write is not read back; the default reads it back.
TEST_F(CliRadioE2E, OnlyNoVerifySkipsTheReadBackOfACleanWrite) {
  for (const bool verify : {true, false}) {
    SCOPED_TRACE(verify ? "default" : "--no-verify");
    SimulatedRadioRun radio(dir_, {});
    ASSERT_TRUE(radio.Started());
    const ProgramRun run = Cli("write --yes --port " + radio.Device() +
                               (verify ? " " : " --no-verify ") + FullConfigurationFile().string());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("verifying: reading the written range back") != std::string::npos,
              verify)
        << run.out;
    EXPECT_EQ(run.out.find("verified: the radio holds what was written") != std::string::npos,
              verify)
        << run.out;
    // The read-back asks nothing: only the write's own question is answered.
    EXPECT_EQ(run.out.find("Read data from radio"), std::string::npos) << run.out;
  }
}

// A radio holds four characters of programming password: a longer one can
// never match and is refused before any port is opened.
// Characters are counted, not bytes: four accented letters pass the check
// (and then fail on the missing port), a character no radio password holds is
// refused by name.
TEST_F(CliRadioE2E, APasswordLongerThanARadioHoldsIsAUsageError) {
  const struct {
    const char* password;
    int status;
    const char* says;
  } passwords[] = {
      {"12345", 2, "--password takes at most 4 characters"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", 1, ""},
      {"\xE2\x82\xAC", 2, "--password holds a character a radio's password cannot hold"},
  };
  for (const auto& p : passwords) {
    const std::string port =
        " --port " + (dir_ / "no-such-port").string() + " --password '" + p.password + "'";
    for (const std::string& verb :
         {"read --yes -o " + (dir_ / "r.dat").string(), std::string("info")}) {
      SCOPED_TRACE(verb + " " + p.password);
      const ProgramRun run = Cli(verb + port);
      EXPECT_EQ(run.status, p.status) << run.out;
      EXPECT_NE(run.out.find(p.says), std::string::npos) << run.out;
    }
  }
}

// krv620-cli in factory mode: a copy of the program in a folder of its own
// with TestData.ini (and the language and template files) beside it.
class FactoryCli {
 public:
  explicit FactoryCli(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder);
    std::error_code error;
    fs::create_hard_link(test::RuntimeDir() / "krv620-cli", folder / "krv620-cli", error);
    if (error) fs::copy_file(test::RuntimeDir() / "krv620-cli", folder / "krv620-cli");
    for (const char* sub : {"language", "Init"})
      fs::copy(test::RuntimeDir() / sub, folder / sub, fs::copy_options::recursive);
    test::WriteBytes(folder / "TestData.ini",
                     std::vector<std::uint8_t>(kAccessCode, kAccessCode + sizeof kAccessCode - 1));
  }
  ProgramRun Run(const std::string& args) const {
    return test::RunProgram((folder_ / "krv620-cli").string(), args);
  }

 private:
  static constexpr char kAccessCode[] = "KRV620-BENCH-TUNING-ACCESS-CODE1\r\n";
  fs::path folder_;
};

TestBlock Block(std::initializer_list<int> bytes) {
  TestBlock block{};
  std::size_t i = 0;
  for (int b : bytes) block[i++] = static_cast<std::uint8_t>(b);
  return block;
}

std::string BlockHex(const TestBlock& block) {
  return test::ToHex({block.begin(), block.end()});
}

// In factory mode a write sends tuning values only when they are a radio's
// real ones (a whole ".ted" file beside the data file) and --tuning asks for
// them; every other write leaves the radio's tuning block byte for byte.
TEST_F(CliRadioE2E, FactoryWriteKeepsTheRadiosTuningUnlessAskedWithValidValues) {
  const TestBlock radioTuning = Block({0x11, 0x22, 0x80, 0x9A, 0x88, 0x70, 0x60, 0x55, 0x50, 0x45,
                                       0x33, 0x20, 0x21, 0x22, 0xEE, 0xFF});
  const FactoryCli cli(dir_ / "bench");
  const fs::path plain = dir_ / "plain.dat", tuned = dir_ / "tuned.dat";
  ASSERT_EQ(cli.Run("new -o " + plain.string()).status, 0);
  EXPECT_FALSE(fs::exists(dir_ / "plain.ted"));  // no tuning values: no .ted file
  ASSERT_EQ(cli.Run("new -o " + tuned.string()).status, 0);
  std::vector<std::uint8_t> ted(16);
  for (std::size_t i = 0; i < ted.size(); ++i) ted[i] = static_cast<std::uint8_t>(0xC0 + i);
  test::WriteBytes(dir_ / "tuned.ted", ted);
  const TestBlock sent = Block({0x11, 0x22, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA,
                                0xCB, 0xCC, 0xCD, 0xEE, 0xFF});
  struct Row {
    const char* what;
    std::string command;
    int status;
    std::string says;
    bool tuningSent;
    std::vector<std::string> radioFaults = {};
  };
  const Row rows[] = {
      {"new file", "write --yes " + plain.string(), 0, "wrote ", false},
      {"new file, --tuning", "write --yes --tuning " + plain.string(), 1, "has no tuning values",
       false},
      {"valid .ted, no --tuning", "write --yes " + tuned.string(), 0, "wrote ", false},
      {"valid .ted, --tuning", "write --yes --tuning " + tuned.string(), 0, "and its tuning values",
       true},
      // A late answer and a stray acknowledgement: the image is read back, the
      // tuning values said written only when the radio took them.
      {"--tuning, an answer late",
       "write --yes --tuning " + tuned.string(),
       0,
       "verified: the radio holds what was written",
       true,
       {"--late-reply", "30"}},
      {"--tuning, a stray ACK",
       "write --yes --tuning " + tuned.string(),
       0,
       "verified: the radio holds what was written",
       true,
       {"--stray-ack", "40"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SimulatedRadioRun radio(dir_, row.radioFaults, &radioTuning);
    ASSERT_TRUE(radio.Started());
    const ProgramRun run = cli.Run(row.command + " --port " + radio.Device());
    EXPECT_EQ(run.status, row.status) << run.out;
    EXPECT_NE(run.out.find(row.says), std::string::npos) << run.out;
    sim::RadioMemory after;
    ASSERT_TRUE(radio.StopAndLoad(after));
    EXPECT_EQ(BlockHex(after.testBlock), BlockHex(row.tuningSent ? sent : radioTuning));
  }
}

// The tuning verbs move the tuning block alone; a write keeps the radio's
// bytes 0, 1, 14 and 15 and needs a whole .ted file and --yes.
TEST_F(CliRadioE2E, TuningVerbsReadAndWriteTheTuningBlock) {
  const TestBlock radioTuning = Block({0x11, 0x22, 0x80, 0x9A, 0x88, 0x70, 0x60, 0x55, 0x50, 0x45,
                                       0x33, 0x20, 0x21, 0x22, 0xEE, 0xFF});
  const FactoryCli cli(dir_ / "bench");
  const fs::path read = dir_ / "read.ted", shortTed = dir_ / "short.ted", good = dir_ / "good.ted";
  test::WriteBytes(shortTed, std::vector<std::uint8_t>(15, 0x44));
  std::vector<std::uint8_t> goodBytes(16, 0x66);
  test::WriteBytes(good, goodBytes);
  const TestBlock sent = Block({0x11, 0x22, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66,
                                0x66, 0x66, 0x66, 0xEE, 0xFF});
  struct Row {
    const char* what;
    std::string command;
    int status;
    std::string says;
    bool tuningSent;
  };
  const Row rows[] = {
      {"read", "tuning read --ted " + read.string(), 0, "Frequency Adjust: 80\nHigher Power: 9A",
       false},
      {"write", "tuning write --yes --ted " + good.string(), 0, "wrote the tuning values", true},
      {"write, not confirmed", "tuning write --ted " + good.string(), 1, "confirm with --yes",
       false},
      {"write, short file", "tuning write --yes --ted " + shortTed.string(), 1,
       "fewer than 16 bytes", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SimulatedRadioRun radio(dir_, {}, &radioTuning);
    ASSERT_TRUE(radio.Started());
    const ProgramRun run = cli.Run(row.command + " --port " + radio.Device());
    EXPECT_EQ(run.status, row.status) << run.out;
    EXPECT_NE(run.out.find(row.says), std::string::npos) << run.out;
    sim::RadioMemory after;
    ASSERT_TRUE(radio.StopAndLoad(after));
    EXPECT_EQ(BlockHex(after.testBlock), BlockHex(row.tuningSent ? sent : radioTuning));
    EXPECT_EQ(after.image, radio.Before().image);  // no image block was written
  }
  EXPECT_EQ(test::ToHex(test::ReadBytes(read)), BlockHex(radioTuning));
  // Outside factory mode the verbs refuse.
  const ProgramRun plain = Cli("tuning read --port /dev/null");
  EXPECT_EQ(plain.status, 1) << plain.out;
  EXPECT_NE(plain.out.find("factory mode only"), std::string::npos) << plain.out;
}

TEST_F(CliRadioE2E, ProductionFileFromTheCommandLine) {
  const FactoryCli cli(dir_ / "bench");
  const fs::path full = FullConfigurationFile(), epm = dir_ / "line.EPM";
  const ProgramRun run =
      cli.Run("production " + full.string() + " --sections book,alert -o " + epm.string());
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("31 channels, 17688 lines"), std::string::npos) << run.out;
  const auto bytes = test::ReadBytes(epm);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 17688);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "31,9\r\n");
  // The image lines are the image `encode` makes.
  const std::string text(bytes.begin(), bytes.end());
  std::size_t at = 0;
  for (int line = 0; line < 1 + 31 * 9 + 1024; ++line) at = text.find("\r\n", at) + 2;
  ASSERT_EQ(fullImage_.size(), kRadioImageSize);
  for (std::size_t a = 0; a < kRadioImageSize; ++a) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_EQ(text.substr(at, end - at), std::to_string(fullImage_[a])) << AddressText(int(a));
    at = end + 2;
  }

  EXPECT_EQ(cli.Run("production " + full.string() + " --sections radio -o " + epm.string()).status,
            2);
  const ProgramRun plain = Cli("production " + full.string() + " -o " + epm.string());
  EXPECT_EQ(plain.status, 1) << plain.out;
  EXPECT_NE(plain.out.find("factory mode only"), std::string::npos) << plain.out;
}

}  // namespace
}  // namespace krv

namespace krv {
namespace {

TEST_F(CliRadioE2E, VerifyAfterWriteFindsAByteTheRadioDidNotKeep) {
  const fs::path full = FullConfigurationFile();
  struct Case {
    std::vector<std::string> radio;
    int status;
    std::string says;
  } cases[] = {
      {{}, 0, "verified: the radio holds what was written"},
      {{"--flip-after-write", "0x0123"},
       1,
       "verify failed: the radio holds 1 byte other than written, the first at 0x0123"},
      // Outside the written range: not the write's concern.
      {{"--flip-after-write", "0x0050"}, 0, "verified"},
  };
  for (const Case& c : cases) {
    SimulatedRadioRun radio(dir_, c.radio);
    ASSERT_TRUE(radio.Started());
    const ProgramRun run =
        Cli("write --yes --verify --no-backup --port " + radio.Device() + " " + full.string());
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_NE(run.out.find("verifying: reading the written range back"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    // The read-back saves nothing and is part of the write: it asks no save
    // question and no read question.
    EXPECT_EQ(run.out.find("Do you want to save it now?"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Read data from radio"), std::string::npos) << run.out;
  }
  EXPECT_TRUE(Backups().empty());
}

}  // namespace
}  // namespace krv

namespace krv {
namespace {

TEST_F(CliRadioE2E, WriteImageChecksSizeAndBand) {
  FullConfigurationFile();
  const std::string img = (dir_ / "full.img").string();
  test::WriteBytes(dir_ / "short.img", std::vector<std::uint8_t>(100, 0));
  struct Case {
    std::string options;
    int status;
    std::string says;
    bool written;
  } cases[] = {
      {"--image " + (dir_ / "short.img").string(), 1, "is not a radio image of exactly 16384 bytes",
       false},
      {"--image " + img, 1, "the image names no band: give --band CODE", false},
      {"--image " + img + " --band 3", 1, "", false},  // the radio is of band 49
      {"--image " + img + " --band 49 --verify", 0, "verified", true},
  };
  for (const Case& c : cases) {
    SimulatedRadioRun radio(dir_, {});
    ASSERT_TRUE(radio.Started());
    const ProgramRun run = Cli("write --yes --port " + radio.Device() + " " + c.options);
    EXPECT_EQ(run.status, c.status) << c.options << "\n" << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    sim::RadioMemory after;
    ASSERT_TRUE(radio.StopAndLoad(after));
    EXPECT_EQ(FirstUnexpectedByte(after, radio.Before(), fullImage_, c.written ? kWriteBlocks : 0),
              "")
        << c.options;
  }
}

}  // namespace
}  // namespace krv
