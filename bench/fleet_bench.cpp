// Fleet speed: N paced simulated radios (N = 1, 2, 4, 8) written at once by
// `krv620-cli fleet write`, timed as a whole command (start-up included), with
// and without verify. Printed as a ratio to the wire time of one radio (goal:
// at most 1.05 for N = 4 and 1.10 for N = 8 on two cores) and as radios per
// hour. Then --watch as a dealer works it: on each of 1 and 4 cables three
// radios one after the other, the next plugged in 20 s after the one before
// was done (the dealer's hands), as radios an hour.
//
// Usage: fleet_bench [--runs N] [--swap S]   (medians of N runs, default 1;
//        S seconds to swap a radio, default 20)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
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
  std::vector<std::string> args = {"fleet", "write",       (dir / "bench.dat").string(),
                                   "--yes", "--no-backup", verify ? "--verify" : "--no-verify"};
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

std::size_t LoggedRadios(const fs::path& log) {
  std::ifstream in(log);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines > 0 ? lines - 1 : 0;  // its header
}

// --watch on cables cables, radiosPerCable radios on each, one after the
// other: a radio is pulled once the log has it and the next one plugged in
// swap seconds later. The seconds from start to the fleet's end, or negative.
double FleetWatch(const fs::path& dir, int cables, int radiosPerCable, double swap) {
  using Clock = std::chrono::steady_clock;
  const fs::path values = dir / "watch-values.csv", log = dir / "watch-log.csv";
  {
    std::ofstream out(values);
    out << "DtmfSettings.selfId\n";
    for (int i = 0; i < cables * radiosPerCable; ++i) out << 101 + i << "\n";
  }
  fs::remove(log);
  struct Cable {
    fs::path link;
    int plugged = 0;  // radios plugged in so far
    std::size_t doneBefore = 0;
    std::unique_ptr<krv::test::SimProcess> radio;
    Clock::time_point plugAt{};
  };
  std::vector<Cable> ports(static_cast<std::size_t>(cables));
  const auto plug = [&](Cable& c, int cable) {
    const std::string serial = "WATCH-" + std::to_string(cable) + "-" + std::to_string(c.plugged);
    c.radio = std::make_unique<krv::test::SimProcess>(
        kRuntimeDir / "krv620-radio-sim",
        std::vector<std::string>{"--quiet", "--pace", "--serial", serial, "--state",
                                 (dir / (serial + ".bin")).string(), "--link", c.link.string()});
    ++c.plugged;
    return !c.radio->ReadLine().empty();
  };
  std::vector<std::string> args = {"fleet",     "write",         (dir / "bench.dat").string(),
                                   "--yes",     "--no-backup",   "--watch",
                                   "--values",  values.string(), "--log",
                                   log.string()};
  for (int i = 0; i < cables; ++i) {
    ports[static_cast<std::size_t>(i)].link = dir / ("cable" + std::to_string(i));
    if (!plug(ports[static_cast<std::size_t>(i)], i)) return -1;
    args.push_back("--port");
    args.push_back(ports[static_cast<std::size_t>(i)].link.string());
  }
  const auto start = Clock::now();
  krv::test::SimProcess fleet(kRuntimeDir / "krv620-cli", args);
  std::size_t logged = 0;
  while (fleet.WaitExit(std::chrono::milliseconds(100)) < 0) {
    if (Clock::now() - start > std::chrono::minutes(30)) return -1;
    const std::size_t now = LoggedRadios(log);
    // A radio done: the dealer pulls it from its cable (which one: the
    // cable whose radio the log names last is found by asking each).
    for (std::size_t i = 0; i < ports.size(); ++i) {
      Cable& c = ports[i];
      const std::string serial = "WATCH-" + std::to_string(i) + "-" + std::to_string(c.plugged - 1);
      if (c.radio && now > logged) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find(serial + ",") != std::string::npos) {
          c.radio->Stop();
          c.radio.reset();
          c.plugAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(swap));
        }
      }
      if (!c.radio && c.plugged < radiosPerCable && Clock::now() >= c.plugAt &&
          c.plugAt != Clock::time_point{})
        if (!plug(c, static_cast<int>(i))) return -1;
    }
    logged = now;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (auto& c : ports)
    if (c.radio) c.radio->Stop();
  return LoggedRadios(log) == static_cast<std::size_t>(cables * radiosPerCable) ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  int runs = 1;
  double swap = 20;
  for (int i = 1; i < argc; i += 2) {
    const std::string option = argv[i];
    if (i + 1 >= argc || (option != "--runs" && option != "--swap")) {
      std::fprintf(stderr, "usage: fleet_bench [--runs N] [--swap S]\n");
      return 2;
    }
    if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--swap") swap = std::max(0.0, std::atof(argv[i + 1]));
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
  if (ok) {
    std::printf("--watch, 3 radios a cable, %.0f s to swap a radio: cables  s  radios/h\n", swap);
    for (int cables : {1, 4}) {
      std::vector<double> times;
      for (int run = 0; run < runs && ok; ++run) {
        times.push_back(FleetWatch(dir, cables, 3, swap));
        ok = times.back() >= 0;
      }
      if (!ok) {
        std::fprintf(stderr, "fleet_bench: the watching fleet did not write every radio\n");
        break;
      }
      const double t = Median(times);
      std::printf("%6d  %7.1f  %8.0f\n", cables, t, cables * 3 * 3600.0 / t);
    }
  }
  std::error_code ignored;
  if (ok) fs::remove_all(dir, ignored);
  return ok ? 0 : 1;
}
