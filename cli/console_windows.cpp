#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <initializer_list>

#include "cli/console.h"

namespace krv {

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
