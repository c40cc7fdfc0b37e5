// What the command-line programs write: standard output checked to the end,
// outputs checked before anything is done, inputs never destroyed, special
// files written into, the options of every command.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <thread>

#include "test_support.h"

// The environment is handed to posix_spawn so each child sees the test's current variables,
// including the unsetenv made in the runtime-folder test.
extern char** environ;

namespace krv {
namespace {
namespace fs = std::filesystem;
using test::ProgramRun;

// Takes all arguments as one string; the version test chains `&&` and `cd` in it, so it relies on
// that string reaching a shell.
ProgramRun Cli(const std::string& args) {
  return test::RunProgram("krv620-cli", args);
}

// Runs a program of the build tree with stdout on `out` (closed when -1);
// returns the exit status and what it wrote to stderr.
ProgramRun RunWithStdout(const std::string& program, const std::vector<std::string>& args,
                         int out) {
  // The child's stderr goes into this pipe. If the pipe cannot be made, an empty ProgramRun comes
  // back without spawning.
  int err[2];
  if (::pipe(err) != 0) return {};
  const std::string path = (test::RuntimeDir() / program).string();
  // posix_spawn wants non-const char pointers; the strings stay alive in `path` and `args` until
  // the spawn returns.
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // File actions run in the child only: stderr becomes the pipe, and stdout becomes `out` or is
  // closed, so the program starts with descriptor 1 free.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  if (out >= 0)
    ::posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  else
    ::posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  pid_t pid = -1;
  ProgramRun run;
  // posix_spawn returns an error number rather than setting errno; 0 means the child started.
  const int spawned = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(err[1]);
  char buffer[4096];
  ssize_t n;
  // Reads until every holder of the write end has closed it, which normally means the child
  // exited.
  while ((n = ::read(err[0], buffer, sizeof buffer)) > 0)
    run.out.append(buffer, static_cast<std::size_t>(n));
  ::close(err[0]);
  int status = 0;
  // A child ended by a signal gives -1. A failed spawn leaves the status as ProgramRun sets it by
  // default.
  if (spawned == 0 && ::waitpid(pid, &status, 0) == pid)
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Each row pairs a program with a stdout descriptor that makes writing fail in its own way, and
// the stderr it must leave.
TEST(CliOutput, AFailedWriteToStdoutEndsWithWriteErrorAndStatusOne) {
  test::TempDir dir;
  const std::string file = (dir / "a.dat").string();
  ASSERT_EQ(Cli("new -o " + file).status, 0);
  // Every write to /dev/full fails with ENOSPC.
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  // With the read end closed, writing to `broken[1]` raises SIGPIPE or fails with EPIPE.
  int broken[2];
  ASSERT_EQ(::pipe(broken), 0);
  ::close(broken[0]);  // nobody reads

  struct Row {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    int out;
    const char* says;  // "": nothing at all
    // 141 is 128 plus SIGPIPE's number. RunWithStdout turns a death by signal into -1, so that row
    // expects the program to exit with 141 itself.
    int status = 1;
  } rows[] = {
      {"show --json to /dev/full",
       "krv620-cli",
       {"show", "--json", file},
       full,
       "krv620-cli: write error: No space left on device"},
      // show FILE | head -c 0: quietly, as SIGPIPE ends the coreutils.
      {"show to a closed pipe", "krv620-cli", {"show", file}, broken[1], "", 141},
      {"show to a closed stdout",
       "krv620-cli",
       {"show", file},
       -1,
       "krv620-cli: write error: Bad file descriptor"},
      {"help to /dev/full", "krv620-cli", {"--help"}, full, "write error"},
      {"version to /dev/full", "krv620-cli", {"--version"}, full, "write error"},
      {"simulator help to /dev/full",
       "krv620-radio-sim",
       {"--help"},
       full,
       "krv620-radio-sim: write error: No space left on device"},
  };
  // The same open descriptors serve every row; the parent keeps them until the end of the test.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const ProgramRun run = RunWithStdout(row.program, row.args, row.out);
    EXPECT_EQ(run.status, row.status) << run.out;
    // An empty `says` requires stderr to be empty, not merely to contain "".
    if (*row.says)
      EXPECT_NE(run.out.find(row.says), std::string::npos) << run.out;
    else
      EXPECT_EQ(run.out, "");
  }

  // With stdout closed, no file the command opens takes its place: the data
  // file holds its record and nothing else.
  const ProgramRun closed = RunWithStdout("krv620-cli", {"new", "-o", file}, -1);
  // The expected size is that of the file written by the first `new` with a normal stdout. Bytes
  // meant for stdout that landed in the file would change it.
  EXPECT_EQ(closed.status, 1) << closed.out;
  EXPECT_EQ(fs::file_size(file), 8597u);
  ::close(full);
  ::close(broken[1]);
}

TEST(CliOutput, VersionAndTheEndOfOptions) {
  test::TempDir dir;
  const ProgramRun version = Cli("--version");
  EXPECT_EQ(version.status, 0);
  // The output must match exactly, trailing newline included; KRV620_VERSION comes from the build.
  EXPECT_EQ(version.out, std::string("krv620-cli ") + KRV620_VERSION + "\n");
  const ProgramRun sim = test::RunProgram("krv620-radio-sim", "--version");
  EXPECT_EQ(sim.status, 0);
  EXPECT_EQ(sim.out, std::string("krv620-radio-sim ") + KRV620_VERSION + "\n");

  // After "--" a name that starts with "-" is a file (run in its folder).
  ASSERT_EQ(Cli("new -o " + (dir / "-a.dat").string()).status, 0);
  // The first command only lets the chain start. The `cd` lets the file be named relatively, where
  // `--` is the only thing that stops "-a.dat" being read as an option.
  const ProgramRun show = Cli("--version > /dev/null && cd " + dir.path().string() + " && " +
                              (test::RuntimeDir() / "krv620-cli").string() + " show -- -a.dat");
  EXPECT_EQ(show.status, 0) << show.out;
  EXPECT_NE(show.out.find("modelName = \"KRV620\""), std::string::npos) << show.out;
  // Without `--`, "-a.dat" is an unknown option, which gives the usage status 2.
  EXPECT_EQ(Cli("show -a.dat").status, 2);
  // Options after the file, an option given twice (the last counts), --opt=value.
  ASSERT_EQ(Cli("new -o " + (dir / "x.dat").string() + " --band 3 --band=51").status, 0);
  EXPECT_NE(Cli("show " + (dir / "x.dat").string()).out.find("band.BandCode = 51\n"),
            std::string::npos);
  // An option at the end with no value is a usage error, status 2.
  const ProgramRun missing = Cli("new -o " + (dir / "y.dat").string() + " --band");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("--band needs a value"), std::string::npos) << missing.out;
}

TEST(CliOutput, AnOutputThatIsAnInputIsRefused) {
  test::TempDir dir;
  // `new` makes the .fre channel file beside the .dat, so all three paths exist when they are read
  // below.
  const std::string dat = (dir / "a.dat").string(), fre = (dir / "a.fre").string(),
                    img = (dir / "a.img").string();
  ASSERT_EQ(Cli("new -o " + dat).status, 0);
  ASSERT_EQ(Cli("encode " + dat + " -o " + img).status, 0);
  fs::create_symlink("a.img", dir / "link.img");
  test::WriteBytes(dir / "x.fre", test::ReadBytes(img));  // an image named like a channel file
  const auto before = [&] {
    std::vector<std::vector<std::uint8_t>> all;
    for (const auto& p : {dat, fre, img}) all.push_back(test::ReadBytes(p));
    return all;
  }();
  struct Row {
    std::string args;
    std::string says;
  } rows[] = {
      {"encode " + dat + " -o " + dat, dat + " is the input " + dat},
      {"encode " + dat + " -o " + fre, fre + " is the input " + fre},
      {"decode " + img + " -o " + img, img + " is the input " + img},
      {"decode " + img + " -o " + (dir / "link.img").string(), "link.img is the input"},
      {"decode " + (dir / "x.fre").string() + " -o " + (dir / "x.dat").string(),
       (dir / "x.fre").string() + " is the input"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args);
    const ProgramRun run = Cli(row.args);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find(row.says), std::string::npos) << run.out;
  }
  // ReadBytes can only fail to match if one of the inputs was rewritten, truncated or replaced.
  EXPECT_EQ(before, (std::vector<std::vector<std::uint8_t>>{
                        test::ReadBytes(dat), test::ReadBytes(fre), test::ReadBytes(img)}));
  // A refused output through a symlink must also leave the link itself in place, not a regular
  // file.
  EXPECT_TRUE(fs::is_symlink(dir / "link.img"));
}

TEST(CliOutput, DevicesAsOutputsAreWrittenIntoNotReplaced) {
  test::TempDir dir;
  const fs::path null = dir / "null", full = dir / "full";
  // Making device nodes needs privilege; where mknod fails, the test is skipped rather than
  // failed.
  if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "device nodes cannot be made here";
  const std::string dat = (dir / "a.dat").string();
  ASSERT_EQ(Cli("new -o " + dat).status, 0);
  EXPECT_EQ(Cli("encode " + dat + " -o " + null.string()).status, 0);
  const ProgramRun onFull = Cli("encode " + dat + " -o " + full.string());
  EXPECT_EQ(onFull.status, 1);
  EXPECT_NE(onFull.out.find("No space left on device"), std::string::npos) << onFull.out;
  // A configuration is a pair of files: a device as its data file is refused
  // before its channel file lands beside it under a made-up name.
  const ProgramRun pair = Cli("new -o " + null.string());
  // Refused with status 1 because the data file of a pair must be a regular file.
  EXPECT_EQ(pair.status, 1);
  EXPECT_NE(pair.out.find("is not a regular file"), std::string::npos) << pair.out;
  EXPECT_FALSE(fs::exists(dir / "nfre"));
  EXPECT_TRUE(fs::is_character_file(null));
  EXPECT_TRUE(fs::is_character_file(full));
}

// "-o -" and /dev/stdout write to standard output as the shell set it up:
// after what a log opened to append holds, or into a pipe; the result line
// goes to standard error.
TEST(CliOutput, StandardOutputAsTheOutputIsWrittenWhereTheShellPutIt) {
  test::TempDir dir;
  const std::string dat = (dir / "a.dat").string();
  ASSERT_EQ(Cli("new -o " + dat).status, 0);
  ASSERT_EQ(Cli("encode " + dat + " -o " + (dir / "a.img").string()).status, 0);
  const auto image = test::ReadBytes(dir / "a.img");
  for (const char* name : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> args = {"encode", dat, "-o", name};
    test::WriteBytes(dir / "log", {'l', 'o', 'g', '\n'});
    // With O_APPEND, the child's writes go after the four bytes already in the log rather than
    // over them.
    const int log = ::open((dir / "log").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(log, 0);
    const ProgramRun appended = RunWithStdout("krv620-cli", args, log);
    ::close(log);
    EXPECT_EQ(appended.status, 0) << appended.out;
    // run.out is stderr, so this result line must not be mixed into the image bytes.
    EXPECT_NE(appended.out.find("written to " + std::string(name)), std::string::npos)
        << appended.out;
    std::vector<std::uint8_t> expected = {'l', 'o', 'g', '\n'};
    expected.insert(expected.end(), image.begin(), image.end());
    EXPECT_EQ(test::ReadBytes(dir / "log"), expected);

    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    std::vector<std::uint8_t> piped;
    // The reader drains the pipe while the child writes, so an image larger than the pipe buffer
    // cannot block the child.
    std::thread reader([&] {
      std::uint8_t buffer[4096];
      ssize_t n;
      while ((n = ::read(pipe[0], buffer, sizeof buffer)) > 0)
        piped.insert(piped.end(), buffer, buffer + n);
    });
    const ProgramRun intoPipe = RunWithStdout("krv620-cli", args, pipe[1]);
    ::close(pipe[1]);
    reader.join();
    ::close(pipe[0]);
    EXPECT_EQ(intoPipe.status, 0) << intoPipe.out;
    EXPECT_EQ(piped, image);
  }
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path()))
    names.insert(e.path().filename().string());
  // Only the four files made on purpose may remain in the folder.
  EXPECT_EQ(names, (std::set<std::string>{"a.dat", "a.fre", "a.img", "log"}));
}

TEST(CliOutput, DecodeTakesTheBandAsARadioReportsIt) {
  test::TempDir dir;
  const std::string dat = (dir / "a.dat").string(), img = (dir / "a.img").string();
  ASSERT_EQ(Cli("new -o " + dat).status, 0);
  ASSERT_EQ(Cli("encode " + dat + " -o " + img).status, 0);
  struct Row {
    int given, taken;
  } rows[] = {{49, 49}, {55, 55}, {58, 48}, {56, 48}, {3, 3}, {200, 48}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.given);
    // Each row decodes into its own file, named by the given code. For example, given 58, show
    // must report 48; given 3, it reports 3.
    const std::string out = (dir / ("b" + std::to_string(row.given) + ".dat")).string();
    const ProgramRun run =
        Cli("decode " + img + " --band " + std::to_string(row.given) + " -o " + out);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(Cli("show " + out).out.find("band.BandCode = " + std::to_string(row.taken) + "\n"),
              std::string::npos);
  }
}

TEST(CliOutput, ReadChecksEveryOutputBeforeTheTransfer) {
  // The radio verbs may be absent from the build; `read --help` failing means they are.
  if (Cli("read --help").status != 0) GTEST_SKIP() << "built without the radio verbs";
  test::TempDir dir;
  fs::create_directories(dir / "folder");
  // The port path never exists, so any output check that passes would fail later at the port.
  const std::string port = " --yes --port " + (dir / "no-such-port").string();
  const std::string ok = (dir / "ok.dat").string();
  struct Row {
    std::string args;
    std::string says;
  } rows[] = {
      {"-o " + (dir / "none" / "x.dat").string(),
       "cannot write " + (dir / "none" / "x.dat").string() + ": No such file or directory"},
      {"-o " + ok + " --image " + (dir / "folder").string(),
       (dir / "folder").string() + " is a folder"},
      {"-o " + ok + " --image " + (dir / "ok.fre").string(),
       (dir / "ok.fre").string() + " is also " + (dir / "ok.fre").string()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args);
    const ProgramRun run = Cli("read" + port + " " + row.args);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("krv620-cli read: " + row.says), std::string::npos) << run.out;
    // The port's name never appears because the outputs are refused before the port is opened.
    EXPECT_EQ(run.out.find("no-such-port"), std::string::npos) << run.out;  // the port never opened
  }
  // No refused read may leave the data file behind.
  EXPECT_FALSE(fs::exists(ok));
}

// A report written where no login session set XDG_RUNTIME_DIR (su, ssh,
// cron) writes nothing to stderr.
TEST(CliOutput, ReportWithoutARuntimeFolderIsQuiet) {
  test::TempDir dir;
  const std::string file = (dir / "a.dat").string();
  ASSERT_EQ(Cli("new -o " + file).status, 0);
  // The value is copied before unsetenv, since the pointer from getenv may not survive the change.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = runtime != nullptr ? runtime : "";
  ::unsetenv("XDG_RUNTIME_DIR");
  // Stdout goes to /dev/null, so run.out holds only what the report wrote to stderr.
  const int null = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(null, 0);
  const std::string pdf = (dir / "a.pdf").string();
  const ProgramRun run = RunWithStdout("krv620-cli", {"report", file, "-o", pdf}, null);
  ::close(null);
  // The value is restored only when it was non-empty; the child has already inherited the unset
  // environment.
  if (!saved.empty()) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(fs::exists(pdf));
}

}  // namespace
}  // namespace krv
