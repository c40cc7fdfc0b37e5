// krv620-cli stopped part way: killed between the renames of a save, and a
// read or write stopped by SIGINT or SIGTERM.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "files/data_file.h"
#include "sim_process.h"
#include "test_support.h"

// The parent's environment, copied into the child after the extra variables.
extern char** environ;

namespace krv {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program with the test hooks the installed krv620-cli has not.
constexpr const char* kCliWithHooks = "krv620-cli-test-hooks";

// krv620-cli as a child process, stdout and stderr on one pipe, with extra
// environment variables.
class CliProcess {
 public:
  // argv[0] is the full path under test::RuntimeDir(); if pipe2 fails the object keeps pid_ and
  // out_ at -1.
  CliProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
             const char* program = "krv620-cli") {
    int out[2];
    // O_CLOEXEC keeps the read end out of the child; dup2 onto stdout and stderr does not copy the
    // flag, so the child keeps its duplicates of the write end.
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    const std::string path = (test::RuntimeDir() / program).string();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The extra variables are placed first, ahead of any inherited entry with the same name.
    std::vector<char*> envp(env.size());
    for (std::size_t i = 0; i < env.size(); ++i) envp[i] = const_cast<char*>(env[i].c_str());
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    pid_t pid = -1;
    if (::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
      pid_ = pid;
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
  }
  // A test that returns early on a failed ASSERT still kills and reaps its child here.
  ~CliProcess() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  void Signal(int signal) { ::kill(pid_, signal); }
  // True once the program has stopped itself (SIGSTOP) within the time.
  bool WaitStopped(std::chrono::milliseconds limit) {
    // The child is polled every 10 ms; WUNTRACED makes waitpid report a stop as well as an exit.
    for (auto waited = 0ms; waited < limit; waited += 10ms) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_) {
        if (WIFSTOPPED(status)) return true;
        // An exit instead of a stop is recorded, so a later WaitEnd returns that status without
        // waiting again.
        ended_ = true;
        status_ = status;
        return false;
      }
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  // The raw wait status once it has ended (-1 when it did not within the time);
  // reads its output to the end.
  int WaitEnd(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!ended_ && std::chrono::steady_clock::now() < until) {
      ReadOutput(10);
      int status = 0;
      // Stop reports are skipped; only a real end sets ended_.
      if (::waitpid(pid_, &status, WNOHANG) == pid_ && !WIFSTOPPED(status)) {
        ended_ = true;
        status_ = status;
      }
    }
    // Drains what is left after exit; ReadOutput(0) returns false on no data or end of file.
    while (ReadOutput(0)) {
    }
    return ended_ ? status_ : -1;
  }
  const std::string& Output() const { return output_; }

 private:
  bool ReadOutput(int waitMs) {
    pollfd p{out_, POLLIN, 0};
    // poll returns 0 on timeout and a negative value on error; both end the read.
    if (::poll(&p, 1, waitMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    // A read of 0 bytes is end of file: every write end is closed.
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  bool ended_ = false;
  int status_ = -1;
  std::string output_;
};

std::vector<std::uint8_t> Bytes(const fs::path& file) {
  return test::ReadBytes(file);
}

TEST(CliInterrupted, KilledBetweenTheRenamesOfASaveTheNextOpenOffersThePreviousPair) {
  test::TempDir dir;
  const fs::path file = dir / "pair.dat";
  ASSERT_EQ(test::RunProgram("krv620-cli", "new --band 49 -o " + file.string()).status, 0);
  const auto oldDat = Bytes(file), oldFre = Bytes(CompanionPath(file));

  // The save of a band-3 configuration stops before its third rename (the
  // journal, the data file, then the channel file) and is killed there.
  {
    // The hooked build stops itself with SIGSTOP before the numbered rename, so the kill lands
    // between the renames.
    CliProcess cli({"new", "--band", "3", "-o", file.string()}, {"KRV620_TEST_STOP_AT_RENAME=3"},
                   kCliWithHooks);
    ASSERT_TRUE(cli.WaitStopped(10s)) << cli.Output();
    cli.Signal(SIGKILL);
    const int status = cli.WaitEnd(5s);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  // The data file is already the new one while the channel file is still the old one, so the set
  // is Mixed.
  EXPECT_NE(Bytes(file), oldDat);
  EXPECT_EQ(Bytes(CompanionPath(file)), oldFre);
  ASSERT_EQ(FindInterruptedSave(DataFilePaths(file, true)).state, InterruptedSave::State::Mixed);
  const auto cutDat = Bytes(file);

  // Commands that only read change nothing: they show what the save that was
  // cut short holds and say how to settle it.
  for (const std::string args : {"show ", "export -o /dev/null ", "check "}) {
    SCOPED_TRACE(args);
    const auto run = test::RunProgram("krv620-cli", args + file.string());
    EXPECT_NE(run.out.find("its last save was cut short"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("krv620-cli recover " + file.string() + " --complete"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(Bytes(file), cutDat);
    EXPECT_EQ(Bytes(CompanionPath(file)), oldFre);
  }
  // show reads the data file as it stands, which holds the cut-short band 3 save.
  EXPECT_NE(test::RunProgram("krv620-cli", "show " + file.string()).out.find("BandCode = 3"),
            std::string::npos);
  const auto listed = test::RunProgram("krv620-cli", "recover --list " + dir.path().string());
  EXPECT_EQ(listed.status, 0);
  EXPECT_NE(listed.out.find(SaveTarget(file).string() + ": its last save was cut short"),
            std::string::npos)
      << listed.out;
  // Without an option recover refuses with usage status 2 and touches nothing.
  EXPECT_EQ(test::RunProgram("krv620-cli", "recover " + file.string()).status, 2);
  EXPECT_EQ(Bytes(file), cutDat);
  ASSERT_EQ(FindInterruptedSave(DataFilePaths(file, true)).state, InterruptedSave::State::Mixed);

  // Opening it: the question, and Yes brings the whole previous pair back.
  test::TempDir programDir;
  ProgramState state = test::MakeState(programDir);
  test::ScriptedDialogs dialogs;
  // One scripted answer for the one question OpenConfiguration is expected to ask.
  dialogs.answers = {MessageAnswer::Yes};
  ASSERT_TRUE(OpenConfiguration(state, dialogs, file));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_TRUE(dialogs.shown[0].question);
  // Band 49 and the original bytes show that the previous pair came back, not the cut-short one.
  EXPECT_EQ(state.BandCode, 49);
  EXPECT_EQ(Bytes(file), oldDat);
  EXPECT_EQ(Bytes(CompanionPath(file)), oldFre);
}

TEST(CliInterrupted, SigtermDuringTheRenamesWaitsUntilThePairIsWhole) {
  test::TempDir dir;
  const fs::path file = dir / "pair.dat";
  ASSERT_EQ(test::RunProgram("krv620-cli", "new --band 49 -o " + file.string()).status, 0);
  ASSERT_EQ(test::RunProgram("krv620-cli", "new --band 3 -o " + (dir / "b3.dat").string()).status,
            0);

  CliProcess cli({"new", "--band", "3", "-o", file.string()}, {"KRV620_TEST_STOP_AT_RENAME=3"},
                 kCliWithHooks);
  ASSERT_TRUE(cli.WaitStopped(10s)) << cli.Output();
  // A stopped process does not act on SIGTERM until it is continued, so SIGCONT follows; the
  // program must finish the renames before the signal ends it.
  cli.Signal(SIGTERM);
  cli.Signal(SIGCONT);
  const int status = cli.WaitEnd(5s);
  ASSERT_TRUE(WIFSIGNALED(status)) << cli.Output();
  // It must still die by SIGTERM itself rather than exit normally.
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  // The signal waited for the last rename: the whole new pair, nothing beside it.
  EXPECT_EQ(Bytes(file), Bytes(dir / "b3.dat"));
  EXPECT_EQ(Bytes(CompanionPath(file)), Bytes(dir / "b3.fre"));
  EXPECT_EQ(FindInterruptedSave(DataFilePaths(file, true)).state, InterruptedSave::State::None);
}

TEST(CliInterrupted, RecoverSettlesASaveCutShortOnPurpose) {
  test::TempDir dir;
  const fs::path file = dir / "pair.dat";
  ASSERT_EQ(test::RunProgram("krv620-cli", "new --band 49 -o " + file.string()).status, 0);
  ASSERT_EQ(test::RunProgram("krv620-cli", "new --band 3 -o " + (dir / "b3.dat").string()).status,
            0);
  const auto oldDat = Bytes(file), oldFre = Bytes(CompanionPath(file));
  struct Row {
    const char* option;
    const char* datFrom;  // the pair after recover
  } rows[] = {{"--restore-previous", "pair.dat"}, {"--complete", "b3.dat"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.option);
    {
      CliProcess cli({"new", "--band", "3", "-o", file.string()}, {"KRV620_TEST_STOP_AT_RENAME=3"},
                     kCliWithHooks);
      ASSERT_TRUE(cli.WaitStopped(10s)) << cli.Output();
      cli.Signal(SIGKILL);
      cli.WaitEnd(5s);
    }
    // A write of a set that is not whole sends nothing (refused before the port).
    const auto write =
        test::RunProgram("krv620-cli", "write --yes --port /dev/null " + file.string());
    // Builds without the radio verbs answer "unknown command"; the check runs only when write
    // exists.
    if (write.out.find("unknown command") == std::string::npos) {
      EXPECT_EQ(write.status, 1) << write.out;
      EXPECT_NE(write.out.find("krv620-cli recover"), std::string::npos) << write.out;
    }
    // Nor does a fleet write: it settles nothing by itself.
    const auto fleet =
        test::RunProgram("krv620-cli", "fleet write " + file.string() + " --yes --port /dev/null");
    EXPECT_EQ(fleet.status, 1) << fleet.out;
    EXPECT_NE(fleet.out.find("krv620-cli recover " + file.string()), std::string::npos)
        << fleet.out;
    EXPECT_EQ(FindInterruptedSave(DataFilePaths(file, true)).state, InterruptedSave::State::Mixed);
    const auto run = test::RunProgram("krv620-cli", "recover " + file.string() + " " + row.option);
    EXPECT_EQ(run.status, 0) << run.out;
    const bool restored = std::string(row.datFrom) == "pair.dat";
    EXPECT_EQ(Bytes(file), restored ? oldDat : Bytes(dir / "b3.dat"));
    EXPECT_EQ(Bytes(CompanionPath(file)), restored ? oldFre : Bytes(dir / "b3.fre"));
    // No file whose name starts with a dot may remain in the directory after recover.
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    // A fresh band 49 save restores the starting pair for the next row, whose restore check
    // compares against the bytes captured before the loop.
    ASSERT_EQ(test::RunProgram("krv620-cli", "new --band 49 -o " + file.string()).status, 0);
  }
}

TEST(CliInterrupted, TheInstalledProgramHasNoTestHooks) {
  test::TempDir dir;
  // The default program has no hooks, so the stop variable must be ignored and the save must run
  // to a normal exit.
  CliProcess cli({"new", "-o", (dir / "a.dat").string()}, {"KRV620_TEST_STOP_AT_RENAME=1"});
  const int status = cli.WaitEnd(10s);
  ASSERT_TRUE(WIFEXITED(status)) << cli.Output();
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(CliFiles, ReadRefusesASetThatIsNoRegularFilesBeforeTheTransfer) {
  if (test::RunProgram("krv620-cli", "read --help").status != 0)
    GTEST_SKIP() << "built without the radio verbs";
  test::TempDir dir;
  // A FIFO named like the companion of pipe.dat, so that output's set is not made of regular
  // files; /dev/null is a device.
  ASSERT_EQ(::mkfifo((dir / "pipe.fre").c_str(), 0600), 0);
  for (const std::string& output : {std::string("/dev/null"), (dir / "pipe.dat").string()}) {
    SCOPED_TRACE(output);
    // No radio is needed: the outputs are refused before the port is opened.
    const auto run = test::RunProgram("krv620-cli", "read --yes --port /dev/null -o " + output);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("is not a regular file"), std::string::npos) << run.out;
  }
  // The refusal happens before anything is written, so the data file is never created.
  EXPECT_FALSE(fs::exists(dir / "pipe.dat"));
}

TEST(CliFiles, ADataFileNameTooShortForItsChannelFileIsRefused) {
  test::TempDir dir;
  fs::create_directory(dir / "sub");
  // The name "ab" is too short for its channel file to be derived.
  const auto run = test::RunProgram("krv620-cli", "new -o " + (dir / "sub" / "ab").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("is too short"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::is_empty(dir / "sub"));
  // Nothing named subfre may appear beside sub either.
  EXPECT_FALSE(fs::exists(dir / "subfre"));
}

// A read or write against a paced radio (a full transfer takes 15 s), stopped
// after two seconds.
TEST(CliInterrupted, ReadAndWriteStoppedBySignalsEndAsTheWindowsCancel) {
  if (test::RunProgram("krv620-cli", "read --help").status != 0)
    GTEST_SKIP() << "built without the radio verbs";
  test::TempDir dir;
  const fs::path source = dir / "source.dat";
  ASSERT_EQ(test::RunProgram("krv620-cli", "new -o " + source.string()).status, 0);
  const fs::path output = dir / "read.dat";
  struct Row {
    const char* what;
    std::vector<std::string> args;
    int signal;
    int status;
    const char* says;
  } rows[] = {
      {"read, SIGTERM",
       {"read", "--yes", "-o", output.string()},
       SIGTERM,
       143,
       "krv620-cli read: stopped by SIGTERM; nothing was saved"},
      {"write, SIGINT",
       {"write", "--yes", source.string()},
       SIGINT,
       130,
       "krv620-cli write: stopped by SIGINT; the radio may hold a partly written configuration"},
      {"read, SIGHUP",
       {"read", "--yes", "-o", output.string()},
       SIGHUP,
       129,
       "krv620-cli read: stopped by SIGHUP; nothing was saved"},
      {"write, SIGHUP",
       {"write", "--yes", source.string()},
       SIGHUP,
       129,
       "krv620-cli write: stopped by SIGHUP; the radio may hold a partly written configuration"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh paced simulator for each row; its first output line is the device path to use as the
    // port.
    test::SimProcess sim(test::RuntimeDir() / "krv620-radio-sim", {"--quiet", "--pace"});
    const std::string device = sim.ReadLine();
    ASSERT_FALSE(device.empty());
    std::vector<std::string> args = row.args;
    args.insert(args.end(), {"--port", device});
    CliProcess cli(args);
    // Two seconds into a 15-second transfer, the read or write is under way when the signal
    // arrives.
    std::this_thread::sleep_for(2s);
    cli.Signal(row.signal);
    const int status = cli.WaitEnd(10s);
    // The program must handle the signal and exit with a status, not be killed by it.
    ASSERT_TRUE(WIFEXITED(status)) << cli.Output();
    EXPECT_EQ(WEXITSTATUS(status), row.status) << cli.Output();
    EXPECT_NE(cli.Output().find(row.says), std::string::npos) << cli.Output();
    // A stopped read saves neither file; the write rows never create them either.
    EXPECT_FALSE(fs::exists(output));
    EXPECT_FALSE(fs::exists(CompanionPath(output)));
  }
}

}  // namespace
}  // namespace krv
