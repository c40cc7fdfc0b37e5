// Fleet speed: N paced simulated radios (N = 1, 2, 4, 8) written at once by
// `krv620-cli fleet write`, timed as a whole command (start-up included), with
// and without verify. Printed as a ratio to the wire time of one radio (goal:
// at most 1.05 for N = 4 and 1.10 for N = 8 on two cores) and as radios per
// hour.
//
// Usage: fleet_bench [--runs N]   (medians of N runs, default 1)

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/cli_bench_support.h"
#include "tests/core/sim_process.h"

namespace {
namespace fs = std::filesystem;
using krv::bench::Median;
using krv::bench::TimeCli;

// The wire: every byte 10 bit times at 9600 baud, each exchange its frame and
// its reply. A radio of the fleet is first asked for its embedded information
// (15 blocks), then written (559 blocks); verify reads it back (574 blocks).
// Each conversation adds handshake, identity, password read and END.
constexpr double kBytesPerSecond = 960.0;
constexpr int kConversationBytes = (7 + 3) + (1 + 16) + (4 + 22) + (3 + 1);
constexpr int kInfoBytes = 15 * (4 + 22) + kConversationBytes;
constexpr int kWriteBytes = 559 * (22 + 1) + kConversationBytes;
constexpr int kReadBytes = 574 * (4 + 22) + kConversationBytes;

const fs::path kRuntimeDir = KRV620_RUNTIME_DIR;

// N paced radios, one fleet write; the seconds, or a negative number.
double FleetWrite(const fs::path& dir, int radios, bool verify) {
  std::vector<std::unique_ptr<krv::test::SimProcess>> sims;
  std::vector<std::string> args = {"fleet", "write", (dir / "bench.dat").string(), "--yes",
                                   "--no-backup"};
  if (verify) args.push_back("--verify");
  for (int i = 0; i < radios; ++i) {
    const std::string serial = "BENCH-" + std::to_string(i + 1);
    sims.push_back(std::make_unique<krv::test::SimProcess>(
        kRuntimeDir / "krv620-radio-sim",
        std::vector<std::string>{"--quiet", "--pace", "--serial", serial, "--state",
                                 (dir / (serial + ".bin")).string()}));
    const std::string device = sims.back()->ReadLine();
    if (device.empty()) {
      std::fprintf(stderr, "fleet_bench: krv620-radio-sim did not start\n");
      return -1;
    }
    args.push_back("--port");
    args.push_back(device);
  }
  const fs::path log = dir / "cli.log";
  const double seconds = TimeCli(kRuntimeDir, args, log);
  if (seconds < 0)
    std::fprintf(stderr, "fleet_bench: krv620-cli fleet write failed; its output is in %s\n",
                 log.c_str());
  for (auto& sim : sims) sim->Stop();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  int runs = 1;
  if (argc == 3 && std::string(argv[1]) == "--runs")
    runs = std::max(1, std::atoi(argv[2]));
  else if (argc != 1) {
    std::fprintf(stderr, "usage: fleet_bench [--runs N]\n");
    return 2;
  }
  char pattern[] = "/tmp/krv620-fleet-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path dir = pattern;
  if (TimeCli(kRuntimeDir, {"new", "-o", (dir / "bench.dat").string()}, dir / "cli.log") < 0)
    return 1;
  ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);

  const double writeWire = (kInfoBytes + kWriteBytes) / kBytesPerSecond;
  const double verifyWire = writeWire + kReadBytes / kBytesPerSecond;
  std::printf("one radio on the wire: %.3f s written, %.3f s written and verified\n", writeWire,
              verifyWire);
  std::printf("radios  write s  ratio  radios/h | verify s  ratio  radios/h\n");
  bool ok = true;
  for (int radios : {1, 2, 4, 8}) {
    std::vector<double> plain, verified;
    for (int run = 0; run < runs && ok; ++run) {
      const double p = FleetWrite(dir, radios, false);
      const double v = p < 0 ? -1 : FleetWrite(dir, radios, true);
      ok = p >= 0 && v >= 0;
      plain.push_back(p);
      verified.push_back(v);
    }
    if (!ok) break;
    const double p = Median(plain), v = Median(verified);
    std::printf("%6d  %7.3f  %5.3f  %8.0f | %8.3f  %5.3f  %8.0f\n", radios, p, p / writeWire,
                radios * 3600.0 / p, v, v / verifyWire, radios * 3600.0 / v);
  }
  std::error_code ignored;
  if (ok) fs::remove_all(dir, ignored);
  return ok ? 0 : 1;
}
