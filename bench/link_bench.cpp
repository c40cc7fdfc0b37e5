// Link speed: a full read, a full write alone (--no-verify) and a write with
// its read-back (the default) by krv620-cli against
// krv620-radio-sim on a pseudo-terminal, each timed as a whole command (start-up
// included). Paced at 960 bytes a second, the time is printed as a ratio to the
// wire time of the transfer; unpaced, as exchanges a second.
//
// Usage: link_bench [--runs N]   (medians of N runs, default 3)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/cli_bench_support.h"
#include "tests/core/sim_process.h"

namespace {
namespace fs = std::filesystem;
using krv::bench::Median;
using krv::bench::TimeCli;

// The wire: every byte 10 bit times at 9600 baud; the echo of a frame comes
// back while it is sent, so an exchange costs its frame and its reply.
constexpr double kBytesPerSecond = 960.0;
constexpr int kReadBlocks = 574;
constexpr int kReadExchangeBytes = 4 + 22;
constexpr int kWriteBlocks = 559;
constexpr int kWriteExchangeBytes = 22 + 1;
// Handshake, identity, password read and END around the blocks, and the bytes
// they put on the wire (frame and reply).
constexpr int kConversationExchanges = 4;
constexpr int kConversationBytes = (7 + 3) + (1 + 16) + (4 + 22) + (3 + 1);

const fs::path kRuntimeDir = KRV620_RUNTIME_DIR;

struct RunTimes {
  double read = 0;
  double write = 0;     // --no-verify: the write alone
  double verified = 0;  // the default: the write and its read-back
};

// One radio, one read and two writes of what was read.
bool ReadAndWrite(const fs::path& dir, bool paced, RunTimes& times) {
  std::vector<std::string> simArgs = {"--quiet", "--state", (dir / "radio.bin").string()};
  if (paced) simArgs.push_back("--pace");
  krv::test::SimProcess sim(kRuntimeDir / "krv620-radio-sim", simArgs);
  const std::string device = sim.ReadLine();
  if (device.empty()) {
    std::fprintf(stderr, "link_bench: krv620-radio-sim did not start\n");
    return false;
  }
  const std::string data = (dir / "bench.dat").string();
  const fs::path log = dir / "cli.log";
  times.read = TimeCli(kRuntimeDir, {"read", "--yes", "--port", device, "-o", data}, log);
  if (times.read >= 0)
    times.write =
        TimeCli(kRuntimeDir, {"write", "--yes", "--no-verify", "--port", device, data}, log);
  if (times.write >= 0)
    times.verified = TimeCli(kRuntimeDir, {"write", "--yes", "--port", device, data}, log);
  if (times.read < 0 || times.write < 0 || times.verified < 0) {
    std::fprintf(stderr, "link_bench: krv620-cli %s failed; its output is in %s\n",
                 times.read < 0 ? "read" : "write", log.c_str());
    return false;
  }
  sim.Stop();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each run's line as it ends
  int runs = 3;
  if (argc == 3 && std::string(argv[1]) == "--runs")
    runs = std::max(1, std::atoi(argv[2]));
  else if (argc != 1) {
    std::fprintf(stderr, "usage: link_bench [--runs N]\n");
    return 2;
  }
  char pattern[] = "/tmp/krv620-link-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path dir = pattern;

  std::vector<double> pacedRead, pacedWrite, pacedVerified, fastRead, fastWrite;
  bool ok = true;
  for (int run = 1; run <= runs && ok; ++run) {
    RunTimes paced, fast;
    ok = ReadAndWrite(dir, true, paced) && ReadAndWrite(dir, false, fast);
    if (!ok) break;
    std::printf("run %d: paced read %.3f s, write %.3f s; unpaced read %.3f s, write %.3f s\n", run,
                paced.read, paced.write, fast.read, fast.write);
    pacedRead.push_back(paced.read);
    pacedWrite.push_back(paced.write);
    pacedVerified.push_back(paced.verified);
    fastRead.push_back(fast.read);
    fastWrite.push_back(fast.write);
  }
  if (ok) {
    const double readWire = kReadBlocks * kReadExchangeBytes / kBytesPerSecond;
    const double writeWire = kWriteBlocks * kWriteExchangeBytes / kBytesPerSecond;
    const double read = Median(pacedRead), write = Median(pacedWrite);
    std::printf("medians of %d run(s), whole commands:\n", runs);
    std::printf("full read:  %.3f s, wire time %.3f s (%d x %d bytes at 960 B/s), ratio %.3f\n",
                read, readWire, kReadBlocks, kReadExchangeBytes, read / readWire);
    std::printf("full write: %.3f s, wire time %.3f s (%d x %d bytes at 960 B/s), ratio %.3f\n",
                write, writeWire, kWriteBlocks, kWriteExchangeBytes, write / writeWire);
    // The read-back: a conversation of its own reading the written blocks.
    const double readBackWire =
        (kWriteBlocks * kReadExchangeBytes + kConversationBytes) / kBytesPerSecond;
    const double verified = Median(pacedVerified);
    std::printf(
        "write with read-back: %.3f s, wire time %.3f s (the write and %.3f s of read-back), "
        "ratio %.3f\n",
        verified, writeWire + readBackWire, readBackWire, verified / (writeWire + readBackWire));
    // Beyond the wire time: the frames around the blocks, then the command's
    // start-up and exit. A reply answered within one byte time costs nothing
    // extra (the line is still busy with its last byte); a slower one adds.
    const double conversation = kConversationBytes / kBytesPerSecond;
    std::printf(
        "beyond the wire: read %.3f s, write %.3f s; of each, %.3f s are the handshake,\n"
        "identity, password and END frames, the rest start-up, exit and slow reactions\n",
        read - readWire, write - writeWire, conversation);
    const int readExchanges = kReadBlocks + kConversationExchanges;
    const int writeExchanges = kWriteBlocks + kConversationExchanges;
    std::printf(
        "unpaced: read %.0f exchanges/s (%d in %.3f s), write %.0f exchanges/s (%d in %.3f s)\n",
        readExchanges / Median(fastRead), readExchanges, Median(fastRead),
        writeExchanges / Median(fastWrite), writeExchanges, Median(fastWrite));
  }
  std::error_code ignored;
  if (ok) fs::remove_all(dir, ignored);
  return ok ? 0 : 1;
}
