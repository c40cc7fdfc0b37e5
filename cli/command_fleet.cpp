// fleet write and fleet read: several radios at once, one link per port, all
// on one Qt event loop. Each radio is identified by its embedded information
// before anything is written, gets its own values, and is logged.

#include <QCoreApplication>
#include <QEventLoop>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "base/atomic_file.h"
#include "base/path_text.h"
#include "cli/cli_dialogs.h"
#include "cli/cli_options.h"
#include "cli/cli_program.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/radio_options.h"
#include "cli/stop_signals.h"
#include "exchange/fleet_plan.h"
#include "exchange/fleet_session.h"
#include "exchange/radio_transfer.h"
#include "factory/test_data.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "link/qt/qt_serial_link.h"
#include "link/qt/qt_step_timer.h"
#include "model/configuration_ops.h"

namespace krv {
namespace {

namespace fs = std::filesystem;

// QCoreApplication needs argc and argv to stay valid while it exists, so they live at namespace
// scope and outlive app in RunFleet.
int QtArgc = 1;
char QtArgv0[] = "krv620-cli";
// The vector ends in a null pointer, as C argument vectors do.
char* QtArgv[] = {QtArgv0, nullptr};

constexpr const char* kFleetHelp =
    "Usage: krv620-cli fleet write FILE --port DEV --port DEV... [--values VALUES.csv]\n"
    "                        [--number PATH=START]... [--log LOG.csv] [--watch [--again]]\n"
    "                        [--verify | --no-verify] [--password P] [--yes] [--retries N]\n"
    "                        [--no-backup]\n"
    "       krv620-cli fleet read --port DEV --port DEV... -o FOLDER [--password P] [--yes]\n"
    "                        [--retries N] [--no-backup] [--log LOG.csv]\n"
    "       krv620-cli fleet scan --port DEV --port DEV... [--password P] [--retries N]\n"
    "write programs the radio on every port at the same time with the configuration in\n"
    "FILE, with the checks of 'write'; each radio's serial number is read first. read\n"
    "reads every radio into FOLDER/<serial>.dat (and its channel file). scan prints each\n"
    "radio's serial number, model and firmware, one line a port, and changes nothing.\n"
    "  --port DEV       a serial port with a radio; give one for each radio\n"
    "  --values CSV     one row per radio, in the order the radios start; the header\n"
    "                   names the fields by their 'set' paths (DtmfSettings.selfId,\n"
    "                   OptionSettings.powerOnMessage, channels.2.name). A column port\n"
    "                   or serial ties a row to the radio on that port or of that\n"
    "                   serial number (fleet scan lists them). Every row is checked\n"
    "                   before any radio is touched\n"
    "  --number P=N     the field P counts up from N for each radio, keeping its length\n"
    "                   (DtmfSettings.selfId=101: 101, 102, ...); may be repeated\n"
    "  --log CSV        append one row per radio: time, port, serial number, model,\n"
    "                   firmware, values, result, reason, row. The log is the ledger:\n"
    "                   a new run with it gives the first row no written radio holds,\n"
    "                   a radio that failed gets its own row back (by serial number).\n"
    "                   Checked before any radio is touched; when it cannot be written\n"
    "                   during the run, no further radio starts (exit status 1)\n"
    "  --watch          after a radio, wait on its port for the next one (the handshake\n"
    "                   tried every second) until the values run out or Ctrl-C; a radio\n"
    "                   written before (the same serial number, not blank) is skipped\n"
    "  --again          with --watch: also program radios the log records as written\n"
    "  --no-verify      do not read a clean write back (every write is read back and\n"
    "                   compared by default, blocks found different written again; a\n"
    "                   write with a time-out, resend, refusal or noise is read back\n"
    "                   even then). Without the read-back a radio that missed a block\n"
    "                   while noise answered for it is reported written\n"
    "  --verify         read each radio back (the default)\n"
    "  --password P     the radios' programming password\n"
    "  --yes            confirm writing (or reading) every radio\n"
    "  --retries N      answer Retry N times a radio when it stops answering (default 0)\n";
constexpr const char* kFleetExitHelp =
    "Exit status 0 when every radio succeeded, 1 when any failed (the others go on),\n"
    "130 / 143 on SIGINT / SIGTERM once every link has ended.\n";

// Progress: on a terminal one line per port, redrawn in place; otherwise a
// plain line when a port starts writing, reading or ends (a port waiting for
// its next radio tries every second: those turns print nothing).
class FleetDisplay {
 public:
  // Holds one line per port, in the order of ports, and each line starts as the port name.
  explicit FleetDisplay(const std::vector<std::string>& ports) : lines_(ports) {}

  // An unchanged line is dropped, so repeated progress for the same state draws nothing. Off a
  // terminal, only a phase change prints, and it prints the whole line. index must be below the
  // number of ports.
  void Update(std::size_t index, const std::string& line, bool phaseChanged) {
    if (lines_[index] == line) return;
    lines_[index] = line;
    if (!terminal_) {
      if (phaseChanged) std::cerr << line << "\n";
      return;
    }
    Redraw();
  }
  // A line that stays, above the progress lines.
  void Message(std::ostream& out, const std::string& text) {
    Erase();
    out << text << "\n" << std::flush;
    if (terminal_) Redraw();
  }
  void Finish() { Erase(); }

 private:
  void Erase() {
    if (!terminal_ || drawn_ == 0) return;
    // ANSI escapes move the cursor up drawn_ lines, return to the first column and clear to the
    // end of the screen. For example, with three ports drawn, the cursor goes up three lines.
    std::cerr << "\x1b[" << drawn_ << "A\r\x1b[J" << std::flush;
    drawn_ = 0;
  }
  // Every line is printed again, not just the changed one, and the count is kept so the next Erase
  // knows how far up to go.
  void Redraw() {
    Erase();
    for (const auto& line : lines_) std::cerr << line << "\n";
    std::cerr << std::flush;
    drawn_ = lines_.size();
  }

  std::vector<std::string> lines_;
  std::size_t drawn_ = 0;
  // Read once, when the display is built.
  bool terminal_ = StandardErrorIsTerminal();
};

// The fleet on the command line: a port, its reply timer and its transfer for
// each --port, all on one event loop; progress and results on the terminal.
class Fleet : public FleetSession {
 public:
  // Each port gets a PortLink holding its serial link, step timer and RadioTransfer. The port
  // object is passed to the transfer twice, and *this is passed as well. links_ follows the order
  // of ports, so link i, display line i and phases_ key i all belong to the same port.
  Fleet(const ProgramState& document, const std::vector<std::string>& ports,
        const TransferOptions& transferOptions, FleetSettings settings)
      : FleetSession(settings),
        verb_(settings.scan    ? "fleet scan"
              : settings.write ? "fleet write"
                               : "fleet read"),
        display_(ports) {
    for (const auto& portName : ports) {
      // Each PortLink is held on the heap, so raw stays valid as links_ grows. The timer lambda
      // reads raw->transfer when it runs, not when it is made, so it reaches the transfer built on
      // the next line.
      auto link = std::make_unique<PortLink>();
      PortLink* raw = link.get();
      link->step = std::make_unique<QtStepTimer>([raw] { raw->transfer->OnStepTimer(); });
      link->transfer = std::make_unique<RadioTransfer>(document, portName, link->port, link->port,
                                                       *link->step, *this, transferOptions);
      // The port's events are routed to the transfer's link, which only exists once the transfer
      // has been built.
      link->port.SetEventSink(&link->transfer->Link());
      // The transfer is handed to the FleetSession base, together with all the others.
      AddTransfer(*link->transfer);
      links_.push_back(std::move(link));
    }
  }

  // Runs until every port has ended.
  void Run() {
    // The loop is entered only if something is still running after StartAll. OnAllEnded quits it.
    // The progress block is erased either way.
    StartAll();
    if (Running()) loop_.exec();
    display_.Finish();
  }

 protected:
  // The line is the port name, then the serial while one is known and the port is not waiting,
  // then the phase name, and the percent while data moves. For example: port, "  serial " and the
  // serial, phase, "  40%".
  void OnProgress(RadioTransfer& t) override {
    const std::size_t index = IndexOf(t);
    std::string line = t.PortName();
    // FleetSerialKey decides whether a serial is usable, but the raw Serial() is what is shown.
    if (!FleetSerialKey(t.Serial()).empty() && t.Phase() != TransferPhase::Waiting)
      line += "  serial " + t.Serial();
    line += "  " + std::string(TransferPhaseName(t.Phase()));
    const bool moving = t.Phase() == TransferPhase::Writing ||
                        t.Phase() == TransferPhase::Verifying ||
                        t.Phase() == TransferPhase::Reading;
    const bool idle =
        t.Phase() == TransferPhase::Waiting || t.Phase() == TransferPhase::Identifying;
    // Waiting and Identifying never count as a change, so off a terminal the handshake turns of a
    // waiting port stay silent. phases_[index] creates the entry on first use.
    const bool phaseChanged = phases_[index] != t.Phase() && !idle;
    phases_[index] = t.Phase();
    if (moving) line += "  " + std::to_string(t.Percent()) + "%";
    display_.Update(index, line, phaseChanged);
  }

  // If the radio refused the password, the reason is the password failure text, worded by whether
  // a password was entered. Otherwise it is the reason given by the link.
  void OnRadioReported(RadioTransfer& t, RadioResult result,
                       const std::string& linkReason) override {
    const std::string reason =
        t.PasswordRefused() ? PasswordFailure(!t.State().EnteredPassword.empty()) : linkReason;
    const std::string serial =
        FleetSerialKey(t.Serial()).empty() ? "no serial number" : "serial " + t.Serial();
    const std::string values = ValuesOf(t);
    // Successes go to standard output with the radio's values. Partial writes and failures go to
    // standard error behind the verb.
    switch (result) {
      case RadioResult::Written:
      case RadioResult::Verified:
      case RadioResult::Read:
      case RadioResult::Unverified:
        display_.Message(std::cout, t.PortName() + ": " + serial + ": " + RadioResultName(result) +
                                        (values.empty() ? "" : " (" + values + ")"));
        break;
      case RadioResult::PartlyWritten:
        display_.Message(std::cerr, "krv620-cli " + verb_ + ": " + t.PortName() + ": " + serial +
                                        ": partly written: the radio may hold a partly written "
                                        "configuration (" +
                                        reason + ")");
        break;
      case RadioResult::Failed:
      // None is reported like a failure, with the reason alone.
      case RadioResult::None:
        display_.Message(
            std::cerr, "krv620-cli " + verb_ + ": " + t.PortName() + ": " + serial + ": " + reason);
        break;
    }
  }

  // writtenAt comes from the session, and the message names --again as the way to program the
  // radio anyway.
  void OnRadioSkipped(RadioTransfer& t, const std::string& writtenAt) override {
    display_.Message(std::cerr, t.PortName() + ": skipped (serial " + t.Serial() + " written at " +
                                    writtenAt + "; --again programs it)");
  }

  void OnRadioScanned(RadioTransfer& t) override {
    display_.Message(std::cout, t.PortName() + ": serial " +
                                    (FleetSerialKey(t.Serial()).empty() ? "(none)" : t.Serial()) +
                                    ", model " + t.Model() + ", firmware " + t.Firmware());
  }

  void OnWarning(const std::string& text) override {
    display_.Message(std::cerr, "krv620-cli " + verb_ + ": warning: " + text);
  }

  // This ends loop_.exec() in Run.
  void OnAllEnded() override { loop_.quit(); }

 private:
  // Members are destroyed in reverse order, so the transfer goes first, then the timer, then the
  // port it was built on.
  struct PortLink {
    QtSerialLink port;
    std::unique_ptr<QtStepTimer> step;
    std::unique_ptr<RadioTransfer> transfer;
  };

  // This is a linear search by address, and a transfer not in links_ maps to 0.
  std::size_t IndexOf(const RadioTransfer& t) const {
    for (std::size_t i = 0; i < links_.size(); ++i)
      if (links_[i]->transfer.get() == &t) return i;
    return 0;
  }

  std::string verb_;
  FleetDisplay display_;
  std::vector<std::unique_ptr<PortLink>> links_;
  // Holds the last phase seen per port index, to tell a phase change from a repeat.
  std::map<std::size_t, TransferPhase> phases_;
  QEventLoop loop_;
};

int Usage(const std::string& problem) {
  std::cerr << "krv620-cli fleet: " << problem << "\n";
  return kExitUsage;
}

}  // namespace

// Checks every option combination first, then opens or builds the document, then checks the values
// and the log. It starts the fleet only with --yes (or for scan). Every failed check returns
// before the Fleet is built.
int RunFleet(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(
      argv,
      {"--port", "--password", "--retries", "--values", "--number", "--log", "-o", "--output"},
      {"--yes", "--no-backup", "--verify", "--no-verify", "--watch", "--again", "--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout << kFleetHelp << kBackupHelp << kFleetExitHelp;
    return kExitOk;
  }
  if (!args.error.empty()) return Usage(args.error);
  constexpr const char* kVerbs = "fleet write FILE, fleet read -o FOLDER or fleet scan";
  // The first positional is the verb. Write also takes FILE as the second.
  if (args.positionals.empty()) return Usage(kVerbs);
  const std::string verb = args.positionals[0];
  const bool write = verb == "write", scan = verb == "scan";
  if (!write && !scan && verb != "read") return Usage(kVerbs);
  const auto ports = args.Values("--port");
  if (ports.empty()) return Usage("--port DEV is required (one for each radio)");
  if (auto problem = RetriesProblem(args)) return Usage(*problem);
  const auto output = OutputOption(args);
  if (write && args.positionals.size() != 2) return Usage("fleet write takes one data file");
  // Scan refuses -o, --log and --no-backup. Its only extra options are --password and --retries.
  if (scan &&
      (args.positionals.size() != 1 || output || args.Value("--log") || args.Has("--no-backup")))
    return Usage("fleet scan takes only the ports (and --password, --retries)");
  if (!write && !scan && (args.positionals.size() != 1 || !output))
    return Usage("fleet read takes -o FOLDER and no file");
  // The check uses !write, so these flags are refused for read and scan alike.
  if (!write && (args.Value("--values") || args.Value("--number") || args.Has("--verify") ||
                 args.Has("--no-verify") || args.Has("--watch")))
    return Usage("--values, --number, --verify, --no-verify and --watch are for fleet write");
  if (args.Has("--verify") && args.Has("--no-verify"))
    return Usage("--verify and --no-verify exclude each other");
  if (args.Has("--again") && !args.Has("--watch")) return Usage("--again goes with --watch");
  // Each port is compared with every earlier one. For example, "--port A --port B --port A" fails
  // at i=2, j=0.
  for (std::size_t i = 0; i < ports.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (ports[i] == ports[j]) return Usage("--port " + ports[i] + " is given twice");
  const std::string what = scan ? "fleet scan" : write ? "fleet write" : "fleet read";

  FleetSettings options;
  options.write = write;
  options.scan = scan;
  options.watch = args.Has("--watch");
  options.noBackup = args.Has("--no-backup");
  options.logFile = args.Value("--log");
  options.again = args.Has("--again");
  // Every --number is parsed before anything is opened, and the first bad one ends the run with
  // kExitUsage.
  for (const auto& text : args.Values("--number")) {
    std::string error;
    const auto number = ParseFleetNumber(text, error);
    if (!number) return Usage("--number: " + error);
    options.plan.numbers.push_back(*number);
  }

  // app is created before the document and the Fleet, so the event loop and the serial links built
  // later have an application.
  QCoreApplication app(QtArgc, QtArgv);
  ProgramState document = MakeCliProgramState();
  DetectFactoryMode(document);
  CliDialogs dialogs;
  std::string reason;
  if (write) {
    // A set whose last save was cut short is never settled here: `recover` does.
    if (!OpenDataFile(document, "fleet write", args.positionals[1], reason, true)) {
      std::cerr << "krv620-cli fleet write: " << reason << "\n";
      return kExitFailed;
    }
  } else if (scan) {
    // Scan and read open no file. They build a new configuration and take its snapshot, so the
    // document has a saved configuration anyway.
    dialogs.quiet = true;
    NewConfiguration(document, dialogs);
    TakeSnapshot(document);
  } else {
    options.readFolder = *output;
    std::error_code error;
    // The error_code overload keeps a missing path from throwing, and such a path is reported as
    // not a folder.
    if (!fs::is_directory(PathFromText(options.readFolder), error)) {
      std::cerr << "krv620-cli fleet read: " << options.readFolder << " is not a folder\n";
      return kExitFailed;
    }
    dialogs.quiet = true;
    NewConfiguration(document, dialogs);
    TakeSnapshot(document);
  }
  // The values, every row checked before any radio is touched.
  if (const auto valuesFile = args.Value("--values")) {
    const auto bytes = ReadWholeFile(PathFromText(*valuesFile));
    if (!bytes) {
      std::cerr << "file error.\ncannot read " << *valuesFile << "\n";
      return kExitFailed;
    }
    std::string error;
    // The bytes are viewed as text without a copy. On a parse error, values is empty and error
    // holds the message.
    options.plan.values = ParseFleetValues(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    if (!options.plan.values) {
      std::cerr << "krv620-cli fleet write: " << *valuesFile << " " << error
                << "; nothing was written\n";
      return kExitFailed;
    }
  }
  std::vector<std::string> corrections;
  // FirstRefusal runs even without --values. It gets the file name, or the literal "--values", for
  // its messages. A refusal stops the run before --yes is even checked.
  if (const auto refusal = options.plan.FirstRefusal(
          document, args.Value("--values").value_or("--values"), &corrections)) {
    std::cerr << "krv620-cli fleet write: " << *refusal << "; no radio was touched\n";
    return kExitFailed;
  }
  // What the rules correct in each radio's values, as set lists it.
  for (const std::string& line : corrections) std::cout << "fleet write: " << line << "\n";
  // Warnings are printed but do not stop the run.
  for (const std::string& warning :
       options.plan.Warnings(document, args.Value("--values").value_or("--values")))
    std::cerr << "krv620-cli fleet write: warning: " << warning << "\n";
  // Scan needs no --yes. Write and read stop here after every check has passed, so a run without
  // --yes acts as a dry check.
  if (!args.Has("--yes") && !scan) {
    std::cerr << "krv620-cli " << what << ": nothing was " << (write ? "written" : "read")
              << " (confirm with --yes)\n";
    return kExitFailed;
  }

  TransferOptions transfer;
  transfer.write = write;
  // Verification is on unless --no-verify is given, so --verify only restates the default.
  transfer.verify = !args.Has("--no-verify");
  transfer.watch = args.Has("--watch");
  transfer.retries = RetriesOption(args);
  transfer.password = PasswordOption(args);
  // options is moved into the Fleet and not used afterwards.
  Fleet fleet(document, ports, transfer, std::move(options));
  // The log is checked before LoadLog and before any port starts.
  if (const auto problem = fleet.LogProblem()) {
    std::cerr << "krv620-cli " << what << ": " << *problem << "; no radio was touched\n";
    return kExitFailed;
  }
  fleet.LoadLog();
  // A SIGINT or SIGTERM calls StopAll. If a signal has already been received, Run is skipped.
  StopSignals stopSignals([&fleet] { fleet.StopAll(); });
  if (!StopSignals::Received()) fleet.Run();

  // The summary and the unused rows are printed even after a stop.
  std::cout << fleet.Summary() << "\n";
  if (const auto unused = fleet.UnusedRows(); !unused.empty()) {
    std::string rows;
    for (const auto& u : unused)
      rows += (rows.empty() ? "" : ", ") + std::to_string(u.row) + " (line " +
              std::to_string(u.line) + (u.keptFor.empty() ? "" : ", kept for " + u.keptFor) + ")";
    std::cout << "values rows no written radio holds: " << rows << "\n";
  }
  // A stop signal takes precedence over log and radio failures for the exit status.
  if (const int signal = StopSignals::Received()) {
    std::cerr << "krv620-cli " << what << ": stopped by " << StopSignals::Name(signal) << "\n";
    return StopSignals::ExitStatus(signal);
  }
  // A log that could not be written fails the run, even when every radio succeeded.
  if (fleet.LogFailed()) return kExitFailed;
  return fleet.Failed() > 0 ? kExitFailed : kExitOk;
}

}  // namespace krv
