// read, write, info and ports: the radio over a serial port from the command
// line. The link runs on a Qt event loop exactly as in the desktop program;
// questions are answered from the options.

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>

#include "app/band_state.h"
#include "base/atomic_file.h"
#include "base/path_text.h"
#include "cli/cli_dialogs.h"
#include "cli/cli_options.h"
#include "cli/cli_program.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/radio_options.h"
#include "cli/stop_signals.h"
#include "cli/text_escape.h"
#include "editors/test_data_rules.h"
#include "exchange/backups.h"
#include "factory/test_data.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "formats/band_table.h"
#include "link/link_commands.h"
#include "link/password_check.h"
#include "link/qt/qt_serial_link.h"
#include "link/qt/serial_port_list.h"
#include "model/channel_table.h"
#include "model/configuration_ops.h"

namespace krv {
namespace {

// The progress window of the command line: a percentage on stderr when it is
// a terminal; the event loop runs until the link has finished.
class CliLinkView : public LinkView {
 public:
  // Set by RadioSession right after construction. RunProgressWindow and OnImageReceived
  // dereference it, so it must not be null by then.
  LinkEngine* engine = nullptr;
  // Checked by WaitForLink so that a link which finished before the wait does not start an event
  // loop that nothing would quit.
  bool finished = false;
  bool success = false;
  // Set when the link wanted a password it could not get, so that Failed can replace the engine's
  // reason with a password message.
  bool passwordAsked = false;
  // Copied from the engine's transfer when the image arrives. RunRead uses it for the backup and
  // for the --image file.
  RadioImage received{};

  // The engine is told the window is up and the call then blocks until the link finishes, so read
  // and write return only after the transfer has ended.
  void RunProgressWindow(LinkOperation) override {
    engine->OnProgressWindowLoaded();
    WaitForLink();
  }
  void WaitForLink() {
    // exec returns when OnLinkFinished calls quit on the same loop.
    if (!finished) loop_.exec();
  }
  void SetProgressValue(int percent) override {
    // With stderr redirected, no percentages are written, so a log has no carriage-return lines.
    if (!terminal_) return;
    // The carriage return overwrites the previous value on the same line, for example 41% and then
    // 42%.
    std::cerr << "\r" << percent << "%" << std::flush;
    progressShown_ = true;
  }
  void CloseProgress() override {
    // A newline is written only if a percentage was drawn, which ends that line before other text
    // follows.
    if (progressShown_) std::cerr << "\n";
    progressShown_ = false;
  }
  void OnReadBackStarted() override {
    // The progress line is closed first, so the verifying message starts on a line of its own.
    CloseProgress();
    std::cerr << "verifying: reading the written range back\n";
  }
  bool AskPassword(std::string&) override {
    passwordAsked = true;  // nobody to ask: the password comes with --password
    return false;
  }
  void OnImageReceived() override { received = engine->Transfer().radioImage; }
  // The outcome is recorded before the loop is quit, so the code after WaitForLink reads it as
  // final.
  void OnLinkFinished(bool ok) override {
    finished = true;
    success = ok;
    loop_.quit();
  }

 private:
  QEventLoop loop_;
  // Whether stderr is a terminal is decided once, when the view is constructed.
  bool terminal_ = StandardErrorIsTerminal();
  bool progressShown_ = false;
};

// Everything one radio command needs, wired together.
struct RadioSession {
  // The members are initialized in declaration order, so state, dialogs, port and view all exist
  // before engine is built from them.
  ProgramState state = MakeCliProgramState();
  CliDialogs dialogs;
  QtSerialLink port;
  CliLinkView view;
  // The port is passed twice, once for each of the engine's two link roles.
  LinkEngine engine{state, dialogs, port, port, view};
  // Declared after engine, so engine exists when this is built. A stop signal stops only a busy
  // link; any other signal is noticed later through StopSignals::Received.
  StopSignals stopSignals{[this] {
    if (engine.Busy()) engine.StopLink();
  }};

  RadioSession(const std::string& device, const CliArgs& args) {
    // The port reports its events to the engine and the view reaches the engine; both links must
    // be in place before any command starts.
    port.SetEventSink(&engine);
    view.engine = &engine;
    state.settings.portName = device;
    // The password is replaced only when --password is given; otherwise the state keeps the value
    // MakeCliProgramState set.
    if (args.Value("--password")) state.EnteredPassword = PasswordOption(args);
    dialogs.yes = args.Has("--yes");
    dialogs.retries = RetriesOption(args);
    // This runs after the port and password are set. RunRead, RunWrite and RunTuning then read
    // FactoryMode from the state.
    DetectFactoryMode(state);
  }

  // A read or write stopped by a signal: what it left, and 130 / 143 / 129.
  int Stopped(const char* verb) {
    const int signal = StopSignals::Received();
    std::cerr << "krv620-cli " << verb << ": stopped by " << StopSignals::Name(signal) << "; ";
    // For a write, the message depends on whether any image frame left. For example, a stop during
    // the first frames reports that nothing was written only if none was sent.
    if (std::string(verb) == "write")
      std::cerr << (engine.ImageFramesSent() ? "the radio may hold a partly written configuration"
                                             : "nothing was written to the radio");
    else
      std::cerr << "nothing was saved";
    std::cerr << "\n";
    // The exit status comes from the signal received, not from kExitFailed.
    return StopSignals::ExitStatus(signal);
  }

  // The failure line after the operation's own message.
  int Failed(const char* verb) {
    // A stop signal outranks the engine's reason, so an interrupted link always reports how it was
    // stopped.
    if (StopSignals::Received()) return Stopped(verb);
    std::string reason = engine.FailureReason();
    // When a password was asked for, the reason becomes a password failure; its argument tells
    // whether a password was given at all.
    if (view.passwordAsked) reason = PasswordFailure(!state.EnteredPassword.empty());
    // With an empty reason, only the operation's own message stands, but the exit status is still
    // kExitFailed.
    if (!reason.empty()) std::cerr << "krv620-cli " << verb << ": " << reason << "\n";
    return kExitFailed;
  }
};

// These live for the whole program because QCoreApplication keeps argc and argv, which must
// outlive it.
int QtArgc = 1;
char QtArgv0[] = "krv620-cli";
char* QtArgv[] = {QtArgv0, nullptr};

// Value options shared by every radio command; each command adds its own to a copy.
const std::set<std::string> kRadioValueOptions = {"--port", "--password", "--retries"};

// Checks run in this order: parse error, missing --port, wrong positional count, bad --retries.
// The first one that fails is returned.
std::optional<std::string> UsageError(const CliArgs& args, std::size_t positionals) {
  if (!args.error.empty()) return args.error;
  if (!args.Value("--port")) return "--port DEV is required";
  if (args.positionals.size() != positionals) return "wrong number of arguments";
  if (auto problem = RetriesProblem(args)) return problem;
  return std::nullopt;
}

// The embedded information under the captions of its window.
std::vector<std::pair<std::string, std::string>> EmbeddedInfoFields(const ProgramState& state) {
  const EmbeddedInfo& info = state.embeddedInfo;
  const auto& bands = BandList();
  // A band code with no list entry gives a negative index, which falls back to the first entry; an
  // empty list gives an empty band text.
  const int index = BandListIndexForCode(info.radioBandCode);
  const std::string band =
      bands.empty() ? "" : bands[static_cast<std::size_t>(index < 0 ? 0 : index)].text;
  // The order here is both the printed order and the JSON key order. The captions are kept as the
  // window shows them, and Version is a fixed text rather than a field of info.
  return {
      {"Area Code", StripFixedText(info.areaCode)},
      {"Manufacture Code", info.batchCode.Stripped()},
      {"User Code", info.customerCode.Stripped()},
      {"Radio Type", state.ModelDisplayName},
      {"Frequency", band},
      {"Serial Number", info.serialNumber.Stripped()},
      {"Producted Date", info.productionDate.Stripped()},
      {"Maintained Date", info.serviceDate.Stripped()},
      {"Version", kEmbeddedInfoVersionText},
      {"Maintained", info.serviceNote.Stripped()},
      {"Dealer Code", info.dealerCode.Stripped()},
      {"Stock Date", info.stockDate.Stripped()},
      {"Sell Date", info.sellDate.Stripped()},
      {"Seller", info.seller.Stripped()},
  };
}

}  // namespace

// Checks every output path, reads the radio into a new configuration, keeps a backup, then saves
// the data set and, last of all, the optional raw image.
int RunRead(const std::vector<std::string>& argv) {
  auto valueOptions = kRadioValueOptions;
  valueOptions.insert({"-o", "--output", "--image"});
  const auto args = ParseCliArgs(argv, valueOptions, {"--yes", "--no-backup", "--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout << "Usage: krv620-cli read --port DEV -o FILE [--image IMG] [--password P] [--yes]\n"
                 "                       [--retries N] [--no-backup]\n"
                 "Reads the radio's configuration and saves it to FILE and its channel file as\n"
                 "File Save does; --image also saves the 16384-byte image as the radio sent it\n"
                 "(after the data file and its channel file).\n"
                 "The image and the configuration are also kept as a backup (see --no-backup).\n"
              << kRadioOptionsHelp << kBackupHelp;
    return kExitOk;
  }
  const auto output = OutputOption(args);
  // Zero positionals are allowed; a usage error is reported in preference to a missing -o.
  if (auto error = UsageError(args, 0); error || !output) {
    std::cerr << "krv620-cli read: " << (error ? *error : "-o FILE is required") << "\n";
    return kExitUsage;
  }
  // The application object is made before the session, because the session's event loop and serial
  // port need one.
  QCoreApplication app(QtArgc, QtArgv);
  RadioSession session(*args.Value("--port"), args);
  ProgramState& state = session.state;
  // Every file the read will write, checked before the transfer starts.
  std::vector<std::filesystem::path> outputs =
      DataFilePaths(PathFromText(*output), state.FactoryMode);
  const auto image = args.Value("--image");
  if (image) outputs.push_back(PathFromText(*image));
  if (auto problem = DataSetProblem(PathFromText(*output), state.FactoryMode)) {
    std::cerr << "krv620-cli read: " << *problem << "\n";
    return kExitFailed;
  }
  // Each path is checked alone and then against every earlier path, so each pair is compared once.
  // For example, with --image equal to FILE, the image (the last entry) is reported as also being
  // FILE.
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    std::optional<std::string> problem = SaveTargetProblem(outputs[i]);
    for (std::size_t j = 0; j < i && !problem; ++j)
      if (SaveTarget(outputs[j]) == SaveTarget(outputs[i]))
        problem = PathText(outputs[i]) + " is also " + PathText(outputs[j]) + "; give another file";
    if (problem) {
      std::cerr << "krv620-cli read: " << *problem << "\n";
      return kExitFailed;
    }
  }
  // The read needs a configuration to fill, and the snapshot leaves it with nothing unsaved.
  NewConfiguration(state, session.dialogs);
  TakeSnapshot(state);  // nothing unsaved: no save question
  // A stop before the transfer leaves nothing read and nothing saved.
  if (StopSignals::Received()) return session.Stopped("read");
  if (!ReadRadioCommand(session.engine, {})) {
    // A false result with no reason means the read was declined rather than failed.
    if (!session.engine.FailureReason().empty()) return session.Failed("read");
    std::cerr << "krv620-cli read: nothing was read (confirm with --yes)\n";
    return kExitFailed;
  }
  // A signal during the transfer goes through Failed, which turns it into the Stopped report.
  if (!session.view.success || StopSignals::Received()) return session.Failed("read");
  // The backup holds the image exactly as received and is made before the data files are written.
  if (!args.Has("--no-backup")) WarnBackup("read", BackupAfterRead(state, session.view.received));
  std::string reason;
  if (!SaveConfiguration(state, session.dialogs, PathFromText(*output), &reason)) {
    std::cerr << "krv620-cli read: " << reason << "\n";
    return kExitFailed;
  }
  // The image as the radio sent it is a file of its own, saved after the set:
  // a journal of the set names only the set's files, so that a save of it cut
  // short can be settled by its data file's name alone.
  if (image) {
    // The saved bytes are the radio's own image, not an encode of the saved configuration.
    if (const SaveResult saved = SaveFile(PathFromText(*image), session.view.received);
        !saved.ok()) {
      std::cerr << "krv620-cli read: " << *output
                << " was saved, the image was not: " << saved.Describe() << "\n";
      return kExitFailed;
    }
  }
  std::cout << "read " << state.ModelName << " " << state.VersionText << " band " << state.BandCode
            << " (" << state.BandText << ") from " << *args.Value("--port") << " into " << *output
            << "\n";
  // The signal is checked again after both saves: the files are whole, but the exit status still
  // reflects the stop.
  if (const int signal = StopSignals::Received()) {
    std::cerr << "krv620-cli read: stopped by " << StopSignals::Name(signal) << " after " << *output
              << " was saved whole\n";
    return StopSignals::ExitStatus(signal);
  }
  return kExitOk;
}

// Writes either a data file or, with --image, a raw image, after its checks, the optional tuning
// checks and a backup; the write then reports the read-back result.
int RunWrite(const std::vector<std::string>& argv) {
  auto valueOptions = kRadioValueOptions;
  valueOptions.insert({"--image", "--band"});
  const auto args =
      ParseCliArgs(argv, valueOptions,
                   {"--yes", "--tuning", "--no-backup", "--verify", "--no-verify", "--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout
        << "Usage: krv620-cli write --port DEV FILE [--password P] [--yes] [--retries N]\n"
           "                        [--tuning] [--no-backup] [--no-verify]\n"
           "       krv620-cli write --port DEV --image IMG [--band CODE] [...]\n"
           "Writes the configuration in FILE (and its channel file) to the radio. A value\n"
           "the radio cannot hold stops the write before anything is sent; a radio of\n"
           "another model, version or band, or a killed or stunned radio, is refused.\n"
           "The configuration is kept as a backup before it is written.\n"
           "  --image IMG      write the 16384-byte radio image IMG as it is; the radio must\n"
           "                   be of the model and band of the image (its band byte at\n"
           "                   0x0017, or --band CODE for an image that names none)\n"
           "Every write reads the written range back and compares it byte by byte (one\n"
           "read's wire time, about 15 s): blocks the radio does not hold are written again\n"
           "and read back once more; if they still differ the write fails naming the first\n"
           "address. Only the read-back tells a radio that stored a block from one that\n"
           "never heard it while noise on the line answered for it.\n"
           "  --no-verify      skip the read-back of a clean write (a write that had a\n"
           "                   time-out, resend, refusal or noise is read back even then);\n"
           "                   a block lost that way is then reported written\n"
           "  --verify         read the written range back (the default)\n"
           "  --tuning         factory mode: also write the tuning values of FILE's .ted\n"
           "                   file (without it the radio keeps its own)\n"
        << kRadioOptionsHelp << kBackupHelp;
    return kExitOk;
  }
  const auto imageFile = args.Value("--image");
  // With --image, no FILE positional is allowed; otherwise exactly one is required.
  std::optional<std::string> error = UsageError(args, imageFile ? 0 : 1);
  if (!error && args.Has("--verify") && args.Has("--no-verify"))
    error = "--verify and --no-verify exclude each other";
  if (error) {
    std::cerr << "krv620-cli write: " << *error << "\n";
    return kExitUsage;
  }
  // A raw image: its size, and the band it is for.
  RadioImage image{};
  std::optional<int> imageBand;
  if (imageFile) {
    // Reading up to one byte more than an image lets a longer file show a different length. For
    // example, a 16385-byte file yields 16385 bytes and is refused.
    const auto bytes = ReadWholeFile(PathFromText(*imageFile), kRadioImageSize + 1);
    if (!bytes || bytes->size() != kRadioImageSize) {
      std::cerr << "krv620-cli write: " << *imageFile << " is not a radio image of exactly "
                << kRadioImageSize << " bytes\n";
      return kExitFailed;
    }
    std::copy(bytes->begin(), bytes->end(), image.begin());
    const ImageBand named = ImageBandOption(args, image[kImageBandByte]);
    if (!named.band) {
      std::cerr << "krv620-cli write: " << *imageFile << ": " << named.error << "\n";
      return named.usage ? kExitUsage : kExitFailed;
    }
    imageBand = named.band;
  }
  QCoreApplication app(QtArgc, QtArgv);
  RadioSession session(*args.Value("--port"), args);
  std::string reason;
  // The name used in the final success line: the image path or the data file.
  const std::string source = imageFile ? *imageFile : args.positionals[0];
  if (imageFile) {
    // The identity check compares the radio with the image's band.
    SetBand(session.state, NormalizeBandCode(*imageBand));
  } else if (!OpenDataFile(session.state, "write", args.positionals[0], reason, true)) {
    std::cerr << "krv620-cli write: " << reason << "\n";
    return kExitFailed;
  }
  const bool tuning = args.Has("--tuning");
  if (tuning && imageFile) {
    std::cerr << "krv620-cli write: --tuning sends a data file's tuning values, not with --image; "
                 "nothing was sent\n";
    return kExitUsage;
  }
  // Tuning needs both factory mode and a valid test block, loaded by OpenDataFile from the .ted
  // file beside FILE. The message says which of the two is missing.
  if (tuning && (!session.state.FactoryMode || !session.state.testBlockValid)) {
    std::cerr << "krv620-cli write: "
              << (session.state.FactoryMode
                      ? "--tuning: " + args.positionals[0] +
                            " has no tuning values (no whole .ted file beside it)"
                      : std::string("--tuning works in factory mode only"))
              << "; nothing was sent\n";
    return kExitFailed;
  }
  // A stop before sending leaves nothing written, which Stopped reports because no image frames
  // were sent.
  if (StopSignals::Received()) return session.Stopped("write");
  // Channels the write will not send, named before it starts.
  if (!imageFile)
    for (const int number : ChannelsBeyondRadioRange(session.state.live))
      std::cerr << "krv620-cli write: warning: " << BeyondRadioRangeText(number) << "\n";
  // --no-verify does not turn the read-back off; it limits it to writes that had a time-out,
  // resend, refusal or noise.
  session.engine.SetReadBack(args.Has("--no-verify") ? ReadBack::WhenIrregular : ReadBack::Always);
  if (!args.Has("--no-backup"))
    WarnBackup("write",
               imageFile ? BackupImageBeforeWrite(image) : BackupBeforeWrite(session.state));
  if (!(imageFile
            ? WriteImageCommand(session.engine, image)
            : WriteRadioCommand(session.engine, tuning ? TuningWrite::Send : TuningWrite::Skip))) {
    // With no reason, the write was either declined or never encoded; EncodeOk chooses between
    // those two messages.
    if (!session.engine.FailureReason().empty()) return session.Failed("write");
    std::cerr << "krv620-cli write: nothing was sent"
              << (session.state.EncodeOk ? " (confirm with --yes)"
                                         : " (" + session.state.EncodeFailure + ")")
              << "\n";
    return kExitFailed;
  }
  if (!session.view.success) return session.Failed("write");
  // For example, 1 gives "1 block" and 3 gives "3 blocks".
  if (const int repaired = session.engine.RepairedBlocks())
    std::cerr << "the read-back found " << repaired << " block" << (repaired == 1 ? "" : "s")
              << " the radio did not hold; written again and read back\n";
  if (session.engine.ReadBackMatched()) std::cerr << "verified: the radio holds what was written\n";
  // A write that went through holds the whole configuration, whatever came after.
  std::cout << "wrote " << source
            << (session.engine.TuningWritten() ? " and its tuning values" : "") << " to "
            << *args.Value("--port") << "\n";
  // A requested tuning write that did not happen is reported, but the exit status stays kExitOk
  // because the configuration itself went through.
  if (tuning && !session.engine.TuningWritten())
    std::cerr << "krv620-cli write: the radio did not take the factory handshake; its tuning "
                 "values were not written\n";
  return kExitOk;
}

// Runs tuning read or tuning write in factory mode only. A read prints the values and can save
// them; a write loads a .ted file and sends it.
int RunTuning(const std::vector<std::string>& argv) {
  auto valueOptions = kRadioValueOptions;
  valueOptions.insert("--ted");
  const auto args = ParseCliArgs(argv, valueOptions, {"--yes", "--help", "-h"});
  // With no verb and no help option, the usage text goes to stderr with a usage exit status; an
  // explicit help request goes to stdout and succeeds.
  if (args.Has("--help") || args.Has("-h") || args.positionals.empty()) {
    (args.positionals.empty() && !args.Has("--help") && !args.Has("-h") ? std::cerr : std::cout)
        << "Usage: krv620-cli tuning read --port DEV [--ted FILE] [--password P]\n"
           "       krv620-cli tuning write --port DEV --ted FILE [--yes] [--password P]\n"
           "Factory mode only. read prints the radio's tuning values (and saves the 16\n"
           "bytes as a .ted file with --ted); write sends the values of a .ted file of at\n"
           "least 16 bytes (bytes 0, 1, 14 and 15 stay the radio's; --yes confirms).\n"
        << kRadioOptionsHelp;
    return args.positionals.empty() && !args.Has("--help") && !args.Has("-h") ? kExitUsage
                                                                              : kExitOk;
  }
  const std::string verb = args.positionals[0];
  // The verb counts as the one required positional.
  std::optional<std::string> error = UsageError(args, 1);
  if (!error && verb != "read" && verb != "write") error = "tuning read or tuning write";
  if (!error && verb == "write" && !args.Value("--ted")) error = "tuning write needs --ted FILE";
  if (error) {
    std::cerr << "krv620-cli tuning: " << *error << "\n";
    return kExitUsage;
  }
  QCoreApplication app(QtArgc, QtArgv);
  RadioSession session(*args.Value("--port"), args);
  ProgramState& state = session.state;
  const std::string what = "tuning " + verb;
  // FactoryMode is known only once the session exists, so this check comes after the usage checks.
  if (!state.FactoryMode) {
    std::cerr << "krv620-cli " << what << ": works in factory mode only\n";
    return kExitFailed;
  }
  const auto ted = args.Value("--ted");
  if (verb == "write") {
    // The file is loaded into state.testBlock; only a full load marks the block valid for the
    // write below.
    switch (LoadTestDataFile(state, PathFromText(*ted), state.testBlock)) {
      case TestDataLoad::Loaded:
        state.testBlockValid = true;
        break;
      case TestDataLoad::TooShort:
        std::cerr << "krv620-cli tuning write: " << *ted
                  << " holds fewer than 16 bytes; nothing was sent\n";
        return kExitFailed;
      case TestDataLoad::Missing:
      case TestDataLoad::Failed:
        std::cerr << "file error.\ncannot read " << *ted << "; nothing was sent\n";
        return kExitFailed;
    }
    // As with write, a false result with no reason means the user did not confirm.
    if (!WriteTuningCommand(session.engine)) {
      if (!session.engine.FailureReason().empty()) return session.Failed(what.c_str());
      std::cerr << "krv620-cli tuning write: nothing was sent (confirm with --yes)\n";
      return kExitFailed;
    }
    if (!session.view.success) return session.Failed(what.c_str());
    std::cout << "wrote the tuning values of " << *ted << " to " << *args.Value("--port") << "\n";
    return kExitOk;
  }
  if (ted) {
    // The --ted target is checked before the radio is read, so a bad path does not waste a read.
    if (auto problem = SaveTargetProblem(PathFromText(*ted))) {
      std::cerr << "krv620-cli tuning read: " << *problem << "\n";
      return kExitFailed;
    }
  }
  // A failed start and a failed transfer are reported the same way.
  if (!ReadTuningCommand(session.engine) || !session.view.success)
    return session.Failed(what.c_str());
  for (const PrintedRow& row : TestDataRows(state.testBlock, state.LanguageIndex))
    std::cout << row.label << ": " << row.value << "\n";
  // The values are printed before the file is saved, so they still appear when the save fails.
  if (ted && !SaveTestDataFile(state, PathFromText(*ted), state.testBlock)) {
    std::cerr << "file error.\ncannot write " << *ted << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

// Reads the radio's embedded information and prints it as caption-value lines or, with --json, as
// one JSON object.
int RunInfo(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, kRadioValueOptions, {"--json", "--yes", "--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout << "Usage: krv620-cli info --port DEV [--json] [--password P]\n"
                 "Reads the radio's embedded information (serial number, dates, dealer data)\n"
                 "and prints it under the captions of the embedded-information window.\n"
                 "  --json           print the fields as one JSON object, the captions as keys\n"
              << kRadioOptionsHelp;
    return kExitOk;
  }
  if (auto error = UsageError(args, 0)) {
    std::cerr << "krv620-cli info: " << *error << "\n";
    return kExitUsage;
  }
  QCoreApplication app(QtArgc, QtArgv);
  RadioSession session(*args.Value("--port"), args);
  if (!ReadRMGDataFromRadio(session.engine)) return session.Failed("info");
  // Unlike read and write, this wait is explicit; if the link has already finished, it returns at
  // once.
  session.view.WaitForLink();
  if (!session.view.success) return session.Failed("info");
  const auto fields = EmbeddedInfoFields(session.state);
  if (args.Has("--json")) {
    std::cout << "{";
    // A comma comes before every field but the first. For example, two fields give {"A": "x", "B":
    // "y"}.
    for (std::size_t i = 0; i < fields.size(); ++i)
      std::cout << (i ? ", " : "") << JsonString(fields[i].first) << ": "
                << JsonString(fields[i].second);
    std::cout << "}\n";
  } else {
    // Plain output passes each value through PrintableBytes, while JSON output passes it through
    // JsonString instead.
    for (const auto& [caption, value] : fields)
      std::cout << caption << ": " << PrintableBytes(value) << "\n";
  }
  return kExitOk;
}

int RunPorts(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, {}, {"--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout << "Usage: krv620-cli ports\n"
                 "Lists the serial ports the system reports, one a line, the fields separated\n"
                 "by tabs: name, device, description, manufacturer, USB vendor:product, serial\n"
                 "number, /dev/serial/by-id/ name (empty fields stay empty).\n";
    return kExitOk;
  }
  // ports takes no positionals; a parse error is reported in preference to that.
  if (!args.error.empty() || !args.positionals.empty()) {
    std::cerr << "krv620-cli ports: " << (args.error.empty() ? "no arguments expected" : args.error)
              << "\n";
    return kExitUsage;
  }
  // One line is written per port the system lists; an empty list prints nothing and still
  // succeeds.
  for (const auto& port : ListSystemSerialPorts()) std::cout << SerialPortListLine(port) << "\n";
  return kExitOk;
}

}  // namespace krv
