// krv620-radio-sim: a simulated KRV620 on a pseudo-terminal, for trying every
// radio command of the programming software without a radio, and for the
// end-to-end tests.

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <utility>
#include <vector>

#include "base/program_paths.h"
#include "base/version.h"
#include "cli/cli_output.h"
#include "tools/radio_sim/new_radio.h"
#include "tools/radio_sim/paced_queue.h"
#include "tools/radio_sim/pty_device.h"
#include "tools/radio_sim/sim_options.h"
#include "tools/radio_sim/simulated_radio.h"

namespace {

using namespace krv::sim;
using namespace std::chrono_literals;

// Exit codes: 0 for a normal run, help or version; 1 for a failing load, save, device or poll; 2
// for bad options.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// A frame broken off for this long is dropped, well inside the PC's 300 ms reply
// timer, so that the PC's next try starts clean.
constexpr auto kLineIdleTime = 100ms;
// After the last conversation of --exit-after, time for the PC to read the reply.
constexpr auto kLingerTime = 200ms;
// The longest single wait when nothing else is due; a stop signal still ends a wait early, since
// ppoll lets it through.
constexpr auto kLongestWait = 1s;
// A reply answered late (--late-reply) leaves this long after the frame.
constexpr auto kLateReplyDelay = 350ms;

// Written only by the handler and read by the main loop's condition; ppoll returning EINTR sends
// control back to that test.
volatile sig_atomic_t stopSignal = 0;
void OnStopSignal(int signal) {
  stopSignal = signal;
}

void Log(const SimOptions& options, const std::string& text) {
  if (!options.quiet) std::cerr << "krv620-radio-sim: " << text << std::endl;
}

// Two uppercase hex digits of the low byte; for example 224 gives "0xE0".
std::string HexText(int value) {
  static const char* digits = "0123456789ABCDEF";
  return std::string("0x") + digits[(value >> 4) & 0xF] + digits[value & 0xF];
}

// MarkSaved follows only a successful write, so after a failure the radio still has unsaved
// changes and the save at exit tries again.
bool SaveState(const SimOptions& options, SimulatedRadio& radio) {
  if (options.stateFile.empty()) return true;
  const auto result = SaveRadioMemory(options.stateFile, radio.Memory());
  if (!result.ok) {
    std::cerr << "krv620-radio-sim: " << result.error << "\n";
    return false;
  }
  radio.MarkSaved();
  return true;
}

// The radio's memory: the state file, or a new radio (saved at once to a state
// file that was missing).
bool LoadMemory(const SimOptions& options, RadioMemory& memory) {
  std::error_code error;
  // If the existence check itself fails, exists returns false and the branch falls through to a
  // new radio.
  if (!options.stateFile.empty() && std::filesystem::exists(options.stateFile, error)) {
    const auto result = LoadRadioMemory(options.stateFile, memory);
    if (!result.ok) std::cerr << "krv620-radio-sim: " << result.error << "\n";
    return result.ok;
  }
  memory = MakeNewRadioMemory(options.identity.bandCode, options.identity.version,
                              krv::ProgramDataFolder());
  if (options.stateFile.empty()) return true;
  const auto result = SaveRadioMemory(options.stateFile, memory);
  if (!result.ok) std::cerr << "krv620-radio-sim: " << result.error << "\n";
  return result.ok;
}

// A wake time already past becomes a zero timeout, so ppoll only checks the descriptor; for
// example 1.5 s becomes {1, 500000000}.
timespec Timeout(SimClock::duration wait) {
  if (wait < SimClock::duration::zero()) wait = SimClock::duration::zero();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

int Run(const SimOptions& options) {
  // SIGINT and SIGTERM are let through only while waiting, so none is missed
  // and none cuts a save short.
  sigset_t blocked, waitMask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGTERM);
  // waitMask receives the mask in force before the block; with the two signals taken out of it,
  // ppoll unblocks them only for the length of its wait.
  sigprocmask(SIG_BLOCK, &blocked, &waitMask);
  sigdelset(&waitMask, SIGINT);
  sigdelset(&waitMask, SIGTERM);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  RadioMemory memory;
  if (!LoadMemory(options, memory)) return kExitFailed;
  // The command-line password and serial override the loaded memory, and the result is saved at
  // once when a state file is kept.
  if (options.password) SetProgrammingPassword(memory, *options.password);
  if (options.serial) SetSerialNumber(memory, *options.serial);
  SimulatedRadio radio(options.identity, options.faults, memory);
  if ((options.password || options.serial) && !options.stateFile.empty() &&
      !SaveState(options, radio))
    return kExitFailed;

  PtyDevice device;
  std::string error;
  if (!device.Open(error) ||
      (!options.linkPath.empty() && !device.MakeLink(options.linkPath, error))) {
    std::cerr << "krv620-radio-sim: " << error << "\n";
    return kExitFailed;
  }
  // The device path is the only line on stdout, printed before any conversation so a test or user
  // can open it.
  std::cout << device.DevicePath() << std::endl;
  // Nobody learns the device when that line is lost: give up (reported on the way out).
  if (!krv::FinishCheckedOutput().empty()) return kExitFailed;

  const auto& id = options.identity;
  Log(options, "model \"" + id.model + "\", band " + std::to_string(id.bandCode) + ", version \"" +
                   id.version + "\", options " + HexText(id.optionBits) +
                   (id.killed ? ", killed" : "") + (id.stunned ? ", stunned" : "") +
                   ", password \"" + ProgrammingPassword(radio.Memory()) + "\"" +
                   (options.serial ? ", serial \"" + *options.serial + "\"" : "") +
                   (options.pace ? ", paced at 9600 baud" : "") + " on " + device.DevicePath());

  PacedQueue queue(options.pace);
  SimClock::time_point lastInput = SimClock::now();
  std::optional<SimClock::time_point> lingerSince;
  // Each late reply is due a fixed delay after the now of its loop turn, so the list stays in due
  // order and only its front needs checking.
  std::vector<std::pair<SimClock::time_point, std::vector<std::uint8_t>>> lateReplies;
  int conversationsSeen = 0;
  std::size_t writesSeen = 0;
  int status = kExitOk;

  while (!stopSignal) {
    auto now = SimClock::now();
    SimClock::time_point wake = now + kLongestWait;
    const std::size_t due = queue.DueCount(now);
    // Bytes already due are handled by asking for POLLOUT; otherwise the wait ends when the front
    // byte falls due.
    if (!due && queue.NextDue()) wake = std::min(wake, *queue.NextDue());
    if (radio.HasPartialFrame()) wake = std::min(wake, lastInput + kLineIdleTime);
    if (lingerSince) wake = std::min(wake, *lingerSince + kLingerTime);
    for (const auto& late : lateReplies) wake = std::min(wake, late.first);

    // POLLOUT is asked for only when bytes are due, since a writable master would otherwise end
    // every wait at once.
    pollfd fd{device.MasterFd(), static_cast<short>(POLLIN | (due ? POLLOUT : 0)), 0};
    const timespec timeout = Timeout(wake - now);
    const int ready = ::ppoll(&fd, 1, &timeout, &waitMask);
    // EINTR means a stop signal came during the wait; the loop condition then sees it.
    if (ready < 0 && errno != EINTR) {
      std::cerr << "krv620-radio-sim: poll: " << std::strerror(errno) << "\n";
      status = kExitFailed;
      break;
    }
    now = SimClock::now();
    if (ready > 0 && (fd.revents & POLLIN)) {
      std::uint8_t buffer[4096];
      const ssize_t n = ::read(device.MasterFd(), buffer, sizeof buffer);
      if (n > 0) {
        radio.Receive(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
        lastInput = now;
      }
    } else if (ready > 0 && (fd.revents & (POLLHUP | POLLERR))) {
      ::usleep(10000);  // no PC on the line; wait for one
    }
    // The radio is told the line went idle once a partial frame has had no input for
    // kLineIdleTime, that is 100 ms after the last byte.
    if (radio.HasPartialFrame() && now - lastInput >= kLineIdleTime) radio.LineIdle();

    const auto output = radio.TakeOutput();
    queue.Append(output, now);
    // Late output waits in lateReplies and joins the queue only once kLateReplyDelay has passed.
    if (auto late = radio.TakeLateOutput(); !late.empty())
      lateReplies.emplace_back(now + kLateReplyDelay, std::move(late));
    while (!lateReplies.empty() && lateReplies.front().first <= now) {
      queue.Append(lateReplies.front().second, now);
      lateReplies.erase(lateReplies.begin());
    }
    if (const std::size_t n = queue.DueCount(now)) {
      const auto bytes = queue.Front(n);
      // The master is non-blocking, so a short write consumes only what left and the rest stays
      // queued for the next turn; a failed write leaves the queue as it was.
      const ssize_t written = ::write(device.MasterFd(), bytes.data(), bytes.size());
      if (written > 0) queue.Consume(static_cast<std::size_t>(written));
    }

    for (const auto& event : radio.TakeEvents()) Log(options, DescribeFrame(event));
    if (radio.CompletedConversations() > conversationsSeen) {
      conversationsSeen = radio.CompletedConversations();
      // Blocks stored during the conversation just ended: the difference from the count at the
      // previous end.
      const std::size_t stored = radio.StoredWriteCount() - writesSeen;
      writesSeen = radio.StoredWriteCount();
      const bool save = radio.HasUnsavedChanges() && !options.stateFile.empty();
      if (save && !SaveState(options, radio)) status = kExitFailed;
      Log(options, "conversation " + std::to_string(conversationsSeen) + " ended, " +
                       std::to_string(stored) + " block(s) stored" + (save ? ", state saved" : ""));
    }
    // The loop ends on a turn when the queue is empty and kLingerTime has passed since it was
    // first found empty after the counted conversations.
    if (options.exitAfter && conversationsSeen >= *options.exitAfter && queue.Empty()) {
      if (!lingerSince) lingerSince = now;
      if (now - *lingerSince >= kLingerTime) break;
    }
  }
  if (stopSignal)
    Log(options, std::string("stopped by ") + (stopSignal == SIGINT ? "SIGINT" : "SIGTERM"));
  // Any change not yet saved, for instance after a failed save or a stop signal, is saved once
  // more on the way out.
  if (radio.HasUnsavedChanges() && !SaveState(options, radio)) status = kExitFailed;
  return status;
}

// argv[0] is left out; a parse error exits with 2 before help or version are looked at.
int RunProgram(int argc, char** argv) {
  const auto parsed = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "krv620-radio-sim: " << parsed.error
              << "\nRun 'krv620-radio-sim --help' for the options.\n";
    return kExitUsage;
  }
  if (parsed.options.help) {
    std::cout << SimUsageText();
    return kExitOk;
  }
  if (parsed.options.version) {
    std::cout << "krv620-radio-sim " << krv::kProgramVersion << "\n";
    return kExitOk;
  }
  return Run(parsed.options);
}

}  // namespace

int main(int argc, char** argv) {
  krv::InstallCheckedOutput();
  return krv::ExitStatusAfterOutput("krv620-radio-sim", RunProgram(argc, argv));
}
