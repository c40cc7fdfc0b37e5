#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include <cerrno>
#include <cstdio>
#include <initializer_list>

#include "cli/console.h"

namespace krv {

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8;
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr)  // the narrow arguments are all there is
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8(wide[i]));
  ::LocalFree(wide);
  return args;
}

bool OpenMissingStandardStreams() {
  // The program's texts are UTF-8: the console shows them so.
  ::SetConsoleOutputCP(CP_UTF8);
  bool stdoutClosed = false;
  for (int fd : {0, 1, 2}) {
    if (::_get_osfhandle(fd) != -1) {
      // Bytes as they are: no CR before every LF, as on the other systems.
      ::_setmode(fd, _O_BINARY);
      continue;
    }
    if (fd == 1) stdoutClosed = true;
    const int null = ::_open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
    if (null >= 0 && null != fd) {
      ::_dup2(null, fd);
      ::_close(null);
    }
  }
  return stdoutClosed;
}

long WriteStandardOutput(const char* data, std::size_t size, int& error) {
  const int n = ::_write(1, data, static_cast<unsigned>(size));
  if (n < 0) {
    // A pipe whose reader has gone reads as EPIPE here too.
    const DWORD last = ::GetLastError();
    error = last == ERROR_NO_DATA || last == ERROR_BROKEN_PIPE || errno == EPIPE ? EPIPE : errno;
  }
  return n;
}

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace krv
