#pragma once
// Shared helpers of the core tests: a scripted message interface, temporary
// folders and a program state rooted in one.

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "base/user_dialogs.h"
#include "state/program_state.h"
#include "tests/common/scripted_dialogs.h"

namespace krv::test {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::filesystem::path SourceDir();
std::filesystem::path RuntimeDir();  // the build tree's program folder (bin/)

// A program folder in dir with the real language files (and optionally the
// band templates); the state's paths point at it, band 49.
ProgramState MakeState(const TempDir& dir, bool withTemplates = false);

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
// "04 45 00 62" -> bytes.
std::vector<std::uint8_t> Hex(const std::string& text);
std::string ToHex(const std::vector<std::uint8_t>& bytes);

// Runs one of the programs of the build tree with a shell-quoted argument
// text; stderr joins stdout.
struct ProgramRun {
  int status = -1;
  std::string out;
};
ProgramRun RunProgram(const std::string& program, const std::string& args);

// A configuration that fills every group and all 203 channel slots with
// distinct, valid values (for round trips).
void FillFullConfiguration(ProgramState& state);

}  // namespace krv::test
