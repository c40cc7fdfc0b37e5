#pragma once
// krv620-radio-sim as a child process: started with its stdout on a pipe (the
// first line it prints is the device path) and stopped with SIGTERM, after
// which its state file holds everything the radio stored. Header-only, so that
// the link benchmark starts the simulator the same way the tests do.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace krv::test {

class SimProcess {
 public:
  SimProcess(const std::filesystem::path& program, const std::vector<std::string>& args) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    const std::string path = program.string();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid = -1;
    if (::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    stdout_ = out[0];
  }
  ~SimProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdout_ >= 0) ::close(stdout_);
  }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // One line of stdout, the first being the device path; "" when none came in 5 s.
  std::string ReadLine() {
    using namespace std::chrono_literals;
    std::string line;
    char c;
    while (stdout_ >= 0 && WaitReadable(stdout_, 5000ms) && ::read(stdout_, &c, 1) == 1 &&
           c != '\n')
      line += c;
    return line;
  }

  // The exit status, or -1 when the program did not end within the time (or
  // was ended by a signal).
  int WaitExit(std::chrono::milliseconds limit) {
    using namespace std::chrono_literals;
    if (pid_ <= 0 || exited_) return -1;
    for (auto waited = 0ms; waited <= limit; waited += 10ms) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      ::usleep(10000);
    }
    return -1;
  }
  void Terminate() {
    if (pid_ > 0 && !exited_) ::kill(pid_, SIGTERM);
  }
  // SIGTERM and the exit status: once it is back the state file is saved.
  int Stop(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    Terminate();
    return WaitExit(limit);
  }

  static bool WaitReadable(int fd, std::chrono::milliseconds limit) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(limit.count())) > 0;
  }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  bool exited_ = false;
};

}  // namespace krv::test
