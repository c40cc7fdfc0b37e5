/*
 * The POSIX side of the console functions. Arguments are taken as they stand. A closed standard
 * descriptor is refilled with /dev/null, and SIGPIPE is ignored so that a write to a closed pipe
 * fails with EPIPE. Writes are retried when a signal interrupts them.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "cli/console.h"

namespace krv {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

bool OpenMissingStandardStreams() {
  bool stdoutClosed = false;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // F_GETFD fails with EBADF only on a closed descriptor; an open descriptor, or any other
    // error, is left alone.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) stdoutClosed = true;
    const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    // open returns the lowest free descriptor, which is usually the closed one itself; only when
    // it lands elsewhere does it need moving.
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  return stdoutClosed;
}

long WriteStandardOutput(const char* data, std::size_t size, int& error) {
  for (;;) {
    const ssize_t n = ::write(STDOUT_FILENO, data, size);
    // A write interrupted by a signal before it moved any byte is tried again; a short write
    // returns its count to the caller.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    return static_cast<long>(n);
  }
}

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) != 0;
}

}  // namespace krv
