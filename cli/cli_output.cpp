/*
 * Replaces std::cout's buffer with a 64 KiB buffer that writes to descriptor 1 through
 * WriteStandardOutput and keeps the errno of the first failure in firstError. InstallCheckedOutput
 * must run before any output. At the end, ExitStatusAfterOutput or FinishCheckedOutput flushes and
 * turns the remembered error into a message and an exit status. All of them share the one buffer
 * object returned by Output().
 */
#include "cli/cli_output.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "base/file_system.h"
#include "cli/console.h"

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
    // The put area is reset before any check, so after a failure further output is dropped rather
    // than filling the buffer, and every later drain fails with the first error.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (firstError) return false;
    if (closed && size > 0) {
      firstError = EBADF;
      return false;
    }
    while (size > 0) {
      int error = 0;
      const long n = WriteStandardOutput(data, size, error);
      if (n <= 0) {
        // A write of zero bytes, or a failure without an errno, is recorded as EIO; a partial
        // write loops on the rest.
        firstError = n < 0 && error ? error : EIO;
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
  if (OpenMissingStandardStreams()) Output().closed = true;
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
  // A command that already failed keeps its own status; a success becomes 1.
  return status == 0 ? 1 : status;
}

std::ostream& ResultStream(const std::string& output) {
  return NamesStandardOutput(output) ? std::cerr : std::cout;
}

}  // namespace krv
