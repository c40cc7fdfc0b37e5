#pragma once
// The production log of factory mode: the configuration exported for the
// production line as a ".EPM" file - a text table of the memory channels, a
// map of the 16-byte image blocks the chosen sections fill, and the whole
// encoded image. The export encodes exactly as an image write does while the
// log collects what the encoders report (image/block_report.h).

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "image/block_report.h"
#include "state/program_state.h"

namespace krv {

class UserDialogs;

constexpr int kProductionSectionCount = 12;
constexpr int kProductionColumnCount = 9;
constexpr int kProductionBlockCount = static_cast<int>(kRadioImageSize) / 16;  // 1024

// The caption of each section's check box (fixed texts, no language lookup)
// and whether the window shows it.
struct ProductionSectionInfo {
  const char* caption;  // UTF-8
  bool shown;
};
extern const std::array<ProductionSectionInfo, kProductionSectionCount> kProductionSections;

// One flag a section, above 0 = selected; the channels are always selected.
using ProductionSections = std::array<std::int16_t, kProductionSectionCount>;
// The program's section choice, kept for the run (at start the channels only).
ProductionSections& ProductionSectionChoice();

// Cell texts of one channel (column name, "|", value), UTF-8.
std::array<std::string, kProductionColumnCount> ProductionRowCells(const ChannelRecord& channel,
                                                                   double rxLowMHz,
                                                                   UserDialogs& dialogs);
// The transmit frequency of column 3: the receive text itself, or it minus /
// plus the offset text as "#0.00000"; "" for any other direction.
std::string ProductionTransmitText(const std::string& rxText, const std::string& offsetText,
                                   int direction);
// "67.0", "D023N" or "Off".
std::string ProductionToneText(int toneType, int ctcssIndex, int dcsIndex);

// What the encoders report while the export runs.
class ProductionLog : public BlockReportHook {
 public:
  ProductionLog(const ProgramState& state, UserDialogs& dialogs,
                const ProductionSections& sections);

  bool Collecting(ProductionSection section) const override;
  void MarkProductionBlocks(int offset, int length) override;
  void AddProductionRow(const ChannelRecord& channel) override;
  void Clear() override;

  ProductionSections sectionSelected{};
  int rowCount = 0;
  std::vector<std::string> cells;  // row by row, 9 a row, UTF-8
  std::array<std::uint8_t, kProductionBlockCount> blockMap{};

 private:
  double rxLowMHz_;
  UserDialogs& dialogs_;
};

// Sets the state's block-report hook for as long as it lives, so that no
// encode outside the export (a write to the radio) reports anything, whatever
// way the export ends.
class ProductionCollection {
 public:
  ProductionCollection(ProgramState& state, ProductionLog& log);
  ~ProductionCollection();
  ProductionCollection(const ProductionCollection&) = delete;
  ProductionCollection& operator=(const ProductionCollection&) = delete;

 private:
  ProgramState& state_;
  BlockReportHook* previous_;
};

// UTF-8 to the Chinese code page (GBK) for the texts a production file holds:
// ASCII and the characters of the channel table. False when a character has
// no code here (the text then holds "?" for it).
bool ProductionTextToGbk(const std::string& utf8, std::string& gbk);

// The bytes of the ".EPM" file: lines in CR LF, texts in GBK and double
// quotes. False (and no bytes) when a cell cannot be encoded.
bool ProductionFileBytes(const ProductionLog& log, const RadioImage& image,
                         std::vector<std::uint8_t>& bytes);

struct ProductionExport {
  bool ok = false;
  bool encoderFailed = false;  // the encoder has shown its message; nothing was written
  std::string reason;          // why, in a few words (UTF-8)
  int rowCount = 0;
  int lineCount = 0;
};

// Encodes the configuration as an image write would, collecting the sections
// selected (the channels always), and saves the production file atomically.
// An encoder failure writes nothing: a part-encoded image must never reach a
// production line.
ProductionExport ExportProductionFile(ProgramState& state, UserDialogs& dialogs,
                                      const ProductionSections& sections,
                                      const std::filesystem::path& file);

}  // namespace krv
