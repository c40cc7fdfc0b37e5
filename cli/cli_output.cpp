#include "cli/cli_output.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <streambuf>

namespace krv {
namespace {

class CheckedStdout : public std::streambuf {
 public:
  bool closed = false;  // descriptor 1 was closed when the program started
  int firstError = 0;

  CheckedStdout() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    const char* data = pbase();
    std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (firstError) return false;
    if (closed && size > 0) {
      firstError = EBADF;
      return false;
    }
    while (size > 0) {
      const ssize_t n = ::write(STDOUT_FILENO, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        firstError = n < 0 ? errno : EIO;
        return false;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  std::array<char, 65536> buffer_{};
};

// Never destroyed: std::cout still flushes into it while the program ends.
CheckedStdout& Output() {
  static CheckedStdout* output = new CheckedStdout;
  return *output;
}

}  // namespace

void InstallCheckedOutput() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) Output().closed = true;
    const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  std::cout.rdbuf(&Output());
}

std::string FinishCheckedOutput() {
  std::cout.flush();
  const int error = Output().firstError;
  return error ? std::strerror(error) : "";
}

int ExitStatusAfterOutput(const char* program, int status) {
  std::cout.flush();
  // A reader that stopped early (show FILE | head -1): quietly, as the
  // coreutils end on SIGPIPE.
  if (Output().firstError == EPIPE) return kExitBrokenPipe;
  const std::string error = FinishCheckedOutput();
  if (error.empty()) return status;
  std::cerr << program << ": write error: " << error << "\n";
  return status == 0 ? 1 : status;
}

}  // namespace krv
