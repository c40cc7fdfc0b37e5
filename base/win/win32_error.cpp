/*
 * Turns Win32 error numbers into std::error_code values. Numbers with a POSIX counterpart map to
 * std::errc in the generic category. The rest keep their number in a private category whose
 * message is the system's own text. LastWin32Error reads GetLastError, so it must run before any
 * other call that could change the thread's last error.
 */
#include "base/win/win32_error.h"

#include <windows.h>

#include <string>

namespace krv::win {
namespace {

// Category for the numbers that have no std::errc counterpart; name and message are all it
// supplies.
class Win32Category : public std::error_category {
 public:
  const char* name() const noexcept override { return "win32"; }
  std::string message(int code) const override {
    wchar_t* text = nullptr;
    // The system allocates the text buffer, which is freed with LocalFree below; the neutral
    // language with the default sublanguage lets the system pick the user's language.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string result;
    if (length > 0) {
      // The first call only measures the UTF-8 size and the second converts; the length given
      // excludes a terminator, so none lands in result.
      const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                           nullptr, nullptr);
      result.resize(static_cast<std::size_t>(size));
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), result.data(), size, nullptr,
                          nullptr);
    }
    if (text) LocalFree(text);
    // As strerror writes it: no full stop, no line end.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                               result.back() == ' ' || result.back() == '.'))
      result.pop_back();
    // A number the system has no text for, say 12345, still reads as "Windows error 12345".
    if (result.empty()) result = "Windows error " + std::to_string(code);
    return result;
  }
};

}  // namespace

// ERROR_SUCCESS yields an empty code, which tests false, so callers can write if (error).
std::error_code Win32Error(unsigned long code) {
  switch (code) {
    case ERROR_SUCCESS:
      return {};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::make_error_code(std::errc::file_exists);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_NOT_SAME_DEVICE:
      return std::make_error_code(std::errc::cross_device_link);
    case ERROR_DIR_NOT_EMPTY:
      return std::make_error_code(std::errc::directory_not_empty);
    case ERROR_FILENAME_EXCED_RANGE:
      return std::make_error_code(std::errc::filename_too_long);
    case ERROR_TOO_MANY_LINKS:
      return std::make_error_code(std::errc::too_many_links);
    case ERROR_CANT_RESOLVE_FILENAME:
      return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return std::make_error_code(std::errc::invalid_argument);
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return std::make_error_code(std::errc::operation_not_supported);
    default: {
      // A local static is built once, safely across threads, so every unmapped code shares one
      // category object and codes compare equal by number.
      static const Win32Category category;
      return std::error_code(static_cast<int>(code), category);
    }
  }
}

std::error_code LastWin32Error() {
  return Win32Error(GetLastError());
}

}  // namespace krv::win
