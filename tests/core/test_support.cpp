/*
 * Builds the fixtures the core tests share. A TempDir makes a folder with a random suffix under
 * the system temporary folder and deletes it, with all its contents, when destroyed. MakeState
 * copies the real language files, and the Init templates if asked, into such a folder and returns
 * a ProgramState whose program and settings folders point there, so the TempDir must outlive the
 * state. Byte helpers read and write whole files and convert between bytes and spaced hex text.
 * RunProgram runs a build program through a shell pipe, and FillFullConfiguration overwrites every
 * group of the live record and all channel slots with varied values for round trips.
 */
#include "test_support.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif
#include <array>
#include <cstdio>
#include <fstream>
#include <random>

#include "app/band_state.h"
#include "formats/digit_strings.h"

namespace krv::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
  // Seeded once per process and shared by every TempDir, so successive folders draw different
  // suffixes from one sequence.
  static std::mt19937 random{std::random_device{}()};
  path_ = fs::temp_directory_path() / ("krv620-test-" + std::to_string(random()));
  // This is the throwing overload, so a folder that cannot be created stops the test with a
  // filesystem_error.
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing; a folder that cannot be removed is
  // left in place.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path SourceDir() {
  return KRV620_SOURCE_DIR;
}
fs::path RuntimeDir() {
  return KRV620_RUNTIME_DIR;
}

ProgramState MakeState(const TempDir& dir, bool withTemplates) {
  // copy_file does not create missing parent folders, so the language folder must exist before the
  // loop.
  fs::create_directories(dir / "language");
  // overwrite_existing lets MakeState run twice on the same folder without copy_file failing on
  // files already there.
  for (const char* f : {"english.ini", "chinese.ini"})
    fs::copy_file(SourceDir() / "language" / f, dir.path() / "language" / f,
                  fs::copy_options::overwrite_existing);
  // The templates are copied recursively, and only when asked; states built without them have just
  // the language files.
  if (withTemplates)
    fs::copy(SourceDir() / "Init", dir / "Init",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  ProgramState state;
  // Both folders point into the temporary folder, so anything the code under test saves lands
  // there and is removed with it.
  state.paths.programFolder = dir.path();
  state.paths.settingsFolder = dir.path();
  // Every test state starts on band 49; the undo tests expect this band back after a band change
  // is undone.
  SetBand(state, 49);
  return state;
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // write takes chars and a signed streamsize, hence both casts.
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Binary mode with streambuf iterators keeps every byte, whitespace included; the braces give
  // the end iterator.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> Hex(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  // Only spaces are stripped, so any other separator reaches stoi.
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  // Pairs are taken from the front and a trailing odd digit is dropped: "04 45 6" becomes "0456",
  // which gives 0x04 and 0x45.
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string ToHex(const std::vector<std::uint8_t>& bytes) {
  std::string s;
  // A space goes before every byte but the first.
  for (std::size_t i = 0; i < bytes.size(); ++i) s += (i ? " " : "") + HexByte(bytes[i]);
  return s;
}

#ifndef _WIN32  // the tests that start programs run on POSIX systems only
ProgramRun RunProgram(const std::string& program, const std::string& args) {
  // args is pasted into the shell command unchanged, so the caller must quote it; 2>&1 sends
  // stderr into the same pipe.
  const std::string command = (RuntimeDir() / program).string() + " " + args + " 2>&1";
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  // When no pipe opens, the run keeps status -1 and empty output.
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  std::size_t n;
  // Reads to the end in 4096-byte chunks; fread returns 0 only at the end or on an error.
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  // pclose gives a wait status: a normal exit yields its exit code, and anything else, such as
  // death by a signal, yields -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
#endif

void FillFullConfiguration(ProgramState& state) {
  // The band code is copied from the state, so a round trip keeps the state's band.
  ConfigRecord& r = state.live.record;
  r.modelName = "KRV620";
  r.bandCode = state.BandCode;
  int k = 1;
  // k starts at 1 and grows with each call, so the memory code lengths run 7, 14, 21, then 28 % 25
  // = 3, and so on.
  auto next = [&](int mod) { return static_cast<std::int16_t>((k++ * 7) % mod); };
  for (auto& c : r.dtmf.memoryCode) {
    c.digits = "1234567890ABCDEF12345678";
    c.length = next(25);
  }
  // Each code pairs its text with a length equal to the text's character count, for example 5 for
  // "12E4F".
  r.dtmf.pttIdBeginCode = {FixedText<24>("12E4F"), 5};
  r.dtmf.pttIdEndCode = {FixedText<24>("999"), 3};
  r.dtmf.killCode = {FixedText<14>("12345678901234"), 14};
  r.dtmf.stunCode = {FixedText<14>("4321"), 4};
  r.dtmf.aniMode = 1;
  r.dtmf.sendDurationIndex = 5;
  r.dtmf.pttIdMode = 2;
  r.dtmf.selfId = "123";
  r.dtmf.separatorCode = 15;
  r.dtmf.groupCode = 11;
  r.dtmf.decodeResponse = 2;
  r.dtmf.firstDigitDelay = 250;
  r.dtmf.preSendDelay = 7;
  r.dtmf.resetTime = 100;
  r.dtmf.postSendDelay = 9;
  r.dtmf.pauseTime = 75;
  r.dtmf.sideTone = 1;

  auto& t = r.twoTone;
  t.firstTone = 3217;
  t.secondTone = 9281;
  t.sequence = 3;
  t.firstDivider = 1492;
  t.secondDivider = 517;
  t.setting60307 = 250;
  t.decodeAnswer = 2;
  t.sideTone = 1;
  t.toneA = 3217;
  t.toneB = 9281;
  t.toneC = 6265;
  t.toneD = 20438;
  t.setting60045 = 100;
  t.setting60046 = 50;
  t.setting60047 = 5;
  t.setting60048 = 20;
  for (std::size_t i = 0; i < t.codes.size(); ++i) {
    auto& c = t.codes[i];
    // Entries 0, 3, 6 and so on are marked empty; the rest are in use.
    c.empty = static_cast<std::int16_t>(i % 3 == 0 ? 1 : 0);
    c.tone1Divider = static_cast<std::uint16_t>(1000 + i);
    c.tone2Divider = static_cast<std::uint16_t>(2000 + i);
    c.tone1 = static_cast<std::uint16_t>(3000 + i);
    // Odd entries carry no second tone; even ones get 4000 + i.
    c.tone2 = static_cast<std::uint16_t>(i % 2 ? 0 : 4000 + i);
    c.name = "TT" + std::to_string(i);
  }

  auto& f = r.fiveTone;
  f.reservedByte = 3;
  f.decodeAnswer = 1;
  f.standard = 13;
  f.ownIdLength = 5;
  f.toneLength = 10;
  // Five digits followed by an explicit NUL, six characters in all.
  f.ownId = std::string("12345") + '\0';
  f.setting60307 = 250;
  f.setting60081 = 255;
  f.setting60308 = 1;
  f.setting60309 = 75;
  f.firstDigitDelay = 255;
  f.pauseTime = 200;
  f.pauseCode = 11;
  f.sideTone = 1;
  f.separatorDigit = 14;
  for (std::size_t i = 0; i < f.infoCodes.size(); ++i) {
    auto& c = f.infoCodes[i];
    c.function = static_cast<std::uint8_t>(i % 7);
    c.answer = static_cast<std::uint8_t>(i % 3);
    c.codeLength = static_cast<std::uint8_t>(i + 3);
    // The code is taken from the front of the string: entry 0 gets "012" and entry 1 gets "0123".
    c.code = std::string("0123456789AB").substr(0, i + 3);
    c.name = "INF" + std::to_string(i);
  }
  f.pttIdBegin = {0, 0, 2, 4, 7, FixedText<40>("12EE"), FixedText<7>()};
  f.pttIdEnd = {0, 0, 3, 3, 5, FixedText<40>("9E9"), FixedText<7>()};
  for (std::size_t i = 0; i < f.specialCalls.size(); ++i) {
    auto& c = f.specialCalls[i];
    c.empty = static_cast<std::int16_t>(i % 4 == 0 ? 1 : 0);
    c.standard = static_cast<std::uint8_t>(i % 14);
    // codeLength matches the code's length, because the source string has 40 characters and i % 40
    // + 1 never exceeds 40.
    c.codeLength = static_cast<std::uint8_t>(i % 40 + 1);
    c.toneLength = static_cast<std::uint8_t>(3 + i % 8);
    c.code = std::string("1234567890ABCDEF1E3E5E7E9E0123456789ABCD").substr(0, i % 40 + 1);
    c.name = "SC" + std::to_string(i);
  }
  r.fiveToneDecodeTime = 200;

  for (std::size_t i = 0; i < r.option.optionValues.size(); ++i)
    r.option.optionValues[i] = static_cast<std::int16_t>(i % 2);
  r.option.powerOnMessage = "HELLO!";
  r.option.powerOnPasswordEnabled = 1;
  r.option.powerOnPassword = "123456";
  r.optionExtra = {1, 0, 7, 9};

  r.scan = {1, 3, 7, 45, 44, 49, 48, 3, 1, 255, 2, 31, 3, 5};
  r.alert = {3, 2, 15, 255, 254, 253, 1, 31, 9, 1, 254, 255};

  for (std::size_t i = 0; i < r.commBook.size(); ++i) {
    auto& e = r.commBook[i];
    // callId steps by 7, so slot 2 gets "10014".
    e.position = static_cast<std::int16_t>(i);
    e.callId = std::to_string(10000 + i * 7);
    e.name = "NAME" + std::to_string(i % 100);
  }

  // All 203 slots: memory channels 1..200, PA, PB, VFO.
  r.channelCount = kChannelCapacity;
  for (int i = 0; i < kChannelCapacity; ++i) {
    ChannelRecord& c = state.live.channels[static_cast<std::size_t>(i)];
    // Resetting the slot first means no field keeps a value from before the call.
    c = ChannelRecord{};
    c.number = static_cast<std::int16_t>(i + 1);
    c.inUse = 1;
    c.scanSkip = static_cast<std::int16_t>(i % 2);
    const int units = 40000000 + i * 625;  // 400 MHz + i x 6.25 kHz
    std::string digits = std::to_string(units);
    // Left-pads to nine digits: slot 0 gives 40000000, which is stored as "040000000".
    c.rxFrequency = std::string(9 - digits.size(), '0') + digits;
    c.offset = "000500000";
    c.name = "CH" + std::to_string(i + 1);
    c.step = static_cast<std::int16_t>(i % 9);
    c.txInhibit = static_cast<std::int16_t>(i % 2);
    c.bandwidth = static_cast<std::int16_t>(i % 3);
    c.txToneInvert = static_cast<std::int16_t>(i % 2);
    c.offsetDirection = static_cast<std::int16_t>(i % 3);
    c.txPower = static_cast<std::int16_t>(i % 3);
    c.talkAround = static_cast<std::int16_t>((i + 1) % 2);
    c.rxToneInvert = static_cast<std::int16_t>((i / 2) % 2);
    c.compander = static_cast<std::int16_t>((i / 3) % 2);
    c.txToneType = static_cast<std::int16_t>(i % 3);
    c.rxToneType = static_cast<std::int16_t>((i + 1) % 3);
    c.txCtcssIndex = static_cast<std::int16_t>(i % 38);
    c.rxCtcssIndex = static_cast<std::int16_t>((i + 5) % 38);
    c.txDcsIndex = static_cast<std::int16_t>(i % 104);
    c.rxDcsIndex = static_cast<std::int16_t>((i + 9) % 104);
    c.signalling = static_cast<std::int16_t>(i % 4);
    c.twoToneCode = static_cast<std::int16_t>(i % 32);
    c.fiveToneCode = static_cast<std::int16_t>(i % 100);
    c.pttId = static_cast<std::int16_t>(i % 2);
    c.reverse = static_cast<std::int16_t>((i / 4) % 2);
    c.scrambler = static_cast<std::int16_t>(i % 9);
    c.dtmfPttId = static_cast<std::int16_t>(i % 16);
    c.fiveTonePttId = static_cast<std::int16_t>((i + 3) % 16);
    c.squelchMode = static_cast<std::int16_t>(i % 4);
    c.dtmfCodeIndex = static_cast<std::int16_t>(i % 16);
    // Cycles through 0 to 10 but stores 4 where the cycle reaches 3, so 3 never appears.
    c.extraDisplay = static_cast<std::int16_t>(i % 11 == 3 ? 4 : i % 11);
    c.busyLock = static_cast<std::int16_t>(i % 3);
    c.spare99 = static_cast<std::int16_t>(i % 200);
    c.pttIdDecode = static_cast<std::int16_t>(i % 2);
    // The start is at most 10 in a 16-character string, so every code has exactly 5 characters.
    c.pttIdCode = std::string("0123456789ABCDEF").substr(static_cast<std::size_t>(i % 11), 5);
  }
}

}  // namespace krv::test
