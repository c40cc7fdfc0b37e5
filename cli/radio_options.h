#pragma once
// Pieces the radio verbs share: option help texts, --retries, and the warning
// of a backup that could not be written.

#include <iostream>
#include <optional>
#include <string>

#include "cli/cli_options.h"
#include "exchange/backups.h"
#include "link/password_check.h"

namespace krv {

inline constexpr const char* kRadioOptionsHelp =
    "  --port DEV       the serial port: a system name (ttyUSB0, COM3) or a device path\n"
    "  --password P     the radio's programming password\n"
    "  --yes            confirm the read or write question\n"
    "  --retries N      answer Retry N times when the radio stops answering (default 0)\n";

inline constexpr const char* kBackupHelp =
    "  --no-backup      keep no backup in $XDG_STATE_HOME/krv620/backups\n"
    "                   (~/.local/state/krv620/backups)\n";

// --retries N (0..1000); 0 when absent.
inline int RetriesOption(const CliArgs& args) {
  const auto retries = args.Value("--retries");
  return retries ? static_cast<int>(ParseWholeNumber(*retries, 0, 1000).value_or(0)) : 0;
}
// A usage error of --retries or --password, when there is one.
inline std::optional<std::string> RetriesProblem(const CliArgs& args) {
  if (auto retries = args.Value("--retries"); retries && !ParseWholeNumber(*retries, 0, 1000))
    return "--retries takes a number 0..1000";
  if (auto password = args.Value("--password")) {
    // Sent as the password window sends it: one byte a character.
    const auto bytes = PasswordBytes(*password);
    if (!bytes)
      return "--password holds a character a radio's password cannot hold (one of Latin-1's)";
    // Nothing longer can match a radio's password: refuse it before a radio is asked.
    if (bytes->size() > kRadioPasswordLength)
      return "--password takes at most " + std::to_string(kRadioPasswordLength) +
             " characters, the most a radio holds";
  }
  return std::nullopt;
}

// --password in the form it is sent in ("" when absent; checked by RetriesProblem).
inline std::string PasswordOption(const CliArgs& args) {
  const auto password = args.Value("--password");
  return password ? PasswordBytes(*password).value_or("") : std::string();
}

// Why a radio with a programming password was not read or written, in the
// terms of the options.
inline std::string PasswordFailure(bool passwordGiven) {
  return passwordGiven ? "the password given with --password is not the radio's"
                       : "the radio has a programming password: give it with --password";
}

// A backup that could not be written: a warning, never a failure.
inline void WarnBackup(const std::string& verb, const BackupResult& backup) {
  if (!backup.warning.empty())
    std::cerr << "krv620-cli " << verb << ": warning: " << backup.warning << "\n";
}

}  // namespace krv
