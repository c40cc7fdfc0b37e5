/*
 * Builds a production file from a program state: one row of nine labelled cells per channel, a
 * mark for each 16-byte image block, and the encoded image itself. ProductionCollection points the
 * state's blockReport at a ProductionLog while EncodeDocument runs, so the encode reports into
 * that log, and puts the previous pointer back afterwards. ProductionFileBytes writes a header of
 * row and column counts, then each cell quoted in code page 936, then one block mark per line,
 * then one image byte per line, every line ending in CR LF. ExportProductionFile runs these steps
 * in order and saves the bytes.
 */
#include "factory/production_log.h"

#include <algorithm>
#include <utility>

#include "base/atomic_file.h"
#include "base/user_dialogs.h"
#include "formats/frequency.h"
#include "formats/tone_tables.h"
#include "image/document_image.h"

namespace krv {

const std::array<ProductionSectionInfo, kProductionSectionCount> kProductionSections = {{
    {"信道", true},
    {"收音机", false},
    {"AM", false},
    {"MSK", false},
    {"整机功能", true},
    {"组信道", false},
    {"DTMF", true},
    {"2Tone", true},
    {"5Tone", true},
    {"紧急报警", true},
    {"通讯簿", true},
    {"信道扫描信息", false},
}};

namespace {

// Cell prefixes each value with one of these as "name|value"; ProductionRowCells uses the indices
// 0 to 8 in this order.
constexpr const char* kColumnNames[kProductionColumnCount] = {
    "显示信道ID", "通信信道ID", "接收频率", "发射频率", "解码",
    "编码",       "功率",       "宽窄带",   "可选信令",
};

// The Chinese characters of the channel table in code page 936.
struct GbkCode {
  char32_t character;
  std::uint8_t high, low;
};
// Only these characters convert: any other non-ASCII character becomes '?' and makes
// ProductionTextToGbk return false.
constexpr GbkCode kGbkCodes[] = {
    {U'显', 0xCF, 0xD4}, {U'示', 0xCA, 0xBE}, {U'信', 0xD0, 0xC5}, {U'道', 0xB5, 0xC0},
    {U'通', 0xCD, 0xA8}, {U'接', 0xBD, 0xD3}, {U'收', 0xCA, 0xD5}, {U'频', 0xC6, 0xB5},
    {U'率', 0xC2, 0xCA}, {U'发', 0xB7, 0xA2}, {U'射', 0xC9, 0xE4}, {U'解', 0xBD, 0xE2},
    {U'码', 0xC2, 0xEB}, {U'编', 0xB1, 0xE0}, {U'功', 0xB9, 0xA6}, {U'高', 0xB8, 0xDF},
    {U'中', 0xD6, 0xD0}, {U'低', 0xB5, 0xCD}, {U'宽', 0xBF, 0xED}, {U'窄', 0xD5, 0xAD},
    {U'带', 0xB4, 0xF8}, {U'可', 0xBF, 0xC9}, {U'选', 0xD1, 0xA1}, {U'令', 0xC1, 0xEE},
};

// One character of UTF-8 at text[at]; advances at. U+FFFD for a bad sequence.
char32_t NextCharacter(const std::string& text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at++);
  if (first < 0x80) return first;
  // more is the count of continuation bytes the lead byte announces; a stray continuation byte as
  // lead gives -1. The mask keeps the lead's payload bits: 0xE4 gives more 2 and mask 0x0F.
  int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
  if (more < 0 || at + static_cast<std::size_t>(more) > text.size()) return U'\uFFFD';
  char32_t c = first & (0x3F >> more);
  for (; more > 0; --more) {
    // On a bad continuation byte, at stays on it, so the next call reads that byte as a new lead.
    if ((byte(at) & 0xC0) != 0x80) return U'\uFFFD';
    c = (c << 6) | (byte(at++) & 0x3F);
  }
  return c;
}

std::int64_t TenHertzUnits(const std::string& mhzText) {
  // Example: "145.6" gives 14560000, so sums of such values stay exact integers.
  return RoundHalfEven(ParseDecimal(mhzText) * 100000.0);
}

std::string Cell(int column, const std::string& value) {
  return std::string(kColumnNames[column]) + "|" + value;
}

void AppendLine(std::vector<std::uint8_t>& bytes, const std::string& line) {
  bytes.insert(bytes.end(), line.begin(), line.end());
  bytes.push_back('\r');
  bytes.push_back('\n');
}

}  // namespace

std::string ProductionTransmitText(const std::string& rxText, const std::string& offsetText,
                                   int direction) {
  // Direction 0 sends on the receive frequency as written; 1 subtracts the offset, 2 adds it; any
  // other direction gives empty text.
  if (direction == 0) return rxText;
  if (direction != 1 && direction != 2) return {};
  // In 10 Hz units, so that 145.00000 + 0.60000 is exactly 145.60000.
  const std::int64_t rx = TenHertzUnits(rxText), offset = TenHertzUnits(offsetText);
  // Example: rx 145.60000 and offset 0.60000 with direction 1 give 14560000 - 60000 = 14500000,
  // shown as "145.00000".
  const std::int64_t tx = direction == 1 ? rx - offset : rx + offset;
  return FormatFixed(static_cast<double>(tx) / 100000.0, 5);
}

std::string ProductionToneText(int toneType, int ctcssIndex, int dcsIndex) {
  if (toneType == kToneCtcss) return CtcssText(ctcssIndex);
  if (toneType == kToneDcs) return "D" + DcsText(dcsIndex);
  return "Off";
}

std::array<std::string, kProductionColumnCount> ProductionRowCells(const ChannelRecord& ch,
                                                                   double rxLowMHz,
                                                                   UserDialogs& dialogs) {
  // The number shown is one below the stored number, and both ID columns take the same text.
  const std::string shownNumber = std::to_string(ch.number - 1);
  std::string problem;
  const std::string rx = StoredToFreqText(ch.rxFrequency.Str(), rxLowMHz, &problem);
  // The exchange empties problem after showing it, so the offset conversion reports only a problem
  // of its own.
  if (!problem.empty()) dialogs.ShowMessage(std::exchange(problem, {}));
  const std::string offset = StoredToOffsetText(ch.offset.Str(), &problem);
  if (!problem.empty()) dialogs.ShowMessage(problem);
  std::string signalling = "Off";
  // DTMF shows the code index plus one; 2Tone and 5Tone show their code as stored; any other
  // signalling value stays "Off".
  if (ch.signalling == 1) signalling = "DTMF-" + std::to_string(ch.dtmfCodeIndex + 1);
  if (ch.signalling == 2) signalling = "2Tone-" + std::to_string(ch.twoToneCode);
  if (ch.signalling == 3) signalling = "5Tone-" + std::to_string(ch.fiveToneCode);
  return {
      Cell(0, shownNumber),
      Cell(1, shownNumber),
      Cell(2, rx),
      Cell(3, ProductionTransmitText(rx, offset, ch.offsetDirection)),
      Cell(4, ProductionToneText(ch.rxToneType, ch.rxCtcssIndex, ch.rxDcsIndex)),
      Cell(5, ProductionToneText(ch.txToneType, ch.txCtcssIndex, ch.txDcsIndex)),
      Cell(6, ch.txPower == 0   ? "高"
              : ch.txPower == 1 ? "中"
                                : "低"),
      Cell(7, ch.bandwidth == 0   ? "宽带"
              : ch.bandwidth == 1 ? "中带"
                                  : "窄带"),
      Cell(8, signalling),
  };
}

ProductionSections& ProductionSectionChoice() {
  // One selection, shared by every caller for the life of the program; only the first section
  // starts selected, the rest are 0.
  static ProductionSections choice{1};
  return choice;
}

ProductionLog::ProductionLog(const ProgramState& state, UserDialogs& dialogs,
                             const ProductionSections& sections)
    : sectionSelected(sections), rxLowMHz_(state.RxLowMHz), dialogs_(dialogs) {
  sectionSelected[0] = 1;  // the channels are always in the log
}

bool ProductionLog::Collecting(ProductionSection section) const {
  const auto index = static_cast<std::size_t>(section);
  // A section beyond the selection counts as not collected.
  return index < sectionSelected.size() && sectionSelected[index] > 0;
}

void ProductionLog::MarkProductionBlocks(int offset, int length) {
  if (length <= 0) return;
  // Marks every block the byte range touches: offset 20 and length 30 cover bytes 20 to 49, so
  // blocks 1 to 3. The ends are clamped to the map.
  const int first = std::max(offset / 16, 0);
  const int last = std::min((offset + length - 1) / 16, kProductionBlockCount - 1);
  for (int b = first; b <= last; ++b) blockMap[static_cast<std::size_t>(b)] = 1;
}

void ProductionLog::AddProductionRow(const ChannelRecord& channel) {
  const auto row = ProductionRowCells(channel, rxLowMHz_, dialogs_);
  cells.insert(cells.end(), row.begin(), row.end());
  ++rowCount;
}

void ProductionLog::Clear() {
  rowCount = 0;
  cells.clear();
  blockMap.fill(0);
}

ProductionCollection::ProductionCollection(ProgramState& state, ProductionLog& log)
    : state_(state), previous_(state.blockReport) {
  state_.blockReport = &log;
}

ProductionCollection::~ProductionCollection() {
  state_.blockReport = previous_;
}

bool ProductionTextToGbk(const std::string& utf8, std::string& gbk) {
  gbk.clear();
  bool ok = true;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = NextCharacter(utf8, at);
    if (c < 0x80) {
      gbk += static_cast<char>(c);
      continue;
    }
    const auto* code = std::find_if(std::begin(kGbkCodes), std::end(kGbkCodes),
                                    [c](const GbkCode& g) { return g.character == c; });
    if (code == std::end(kGbkCodes)) {
      gbk += '?';
      ok = false;
      continue;
    }
    gbk += static_cast<char>(code->high);
    gbk += static_cast<char>(code->low);
  }
  return ok;
}

bool ProductionFileBytes(const ProductionLog& log, const RadioImage& image,
                         std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(log.cells.size()) * 24 + 1024 * 3 + image.size() * 5);
  // Header line: rows, then columns per row.
  AppendLine(bytes, std::to_string(log.rowCount) + "," + std::to_string(kProductionColumnCount));
  const std::size_t cellCount = static_cast<std::size_t>(log.rowCount) * kProductionColumnCount;
  for (std::size_t i = 0; i < cellCount; ++i) {
    std::string gbk;
    // rowCount × columns cells are expected; too few cells, or one with an unconvertible
    // character, empties bytes and fails the whole file.
    if (i >= log.cells.size() || !ProductionTextToGbk(log.cells[i], gbk)) {
      bytes.clear();
      return false;
    }
    AppendLine(bytes, "\"" + gbk + "\"");
  }
  for (const std::uint8_t mark : log.blockMap) AppendLine(bytes, std::to_string(mark));
  for (const std::uint8_t b : image) AppendLine(bytes, std::to_string(b));
  return true;
}

ProductionExport ExportProductionFile(ProgramState& state, UserDialogs& dialogs,
                                      const ProductionSections& sections,
                                      const std::filesystem::path& file) {
  ProductionExport result;
  if (file.empty()) {
    result.reason = "no file chosen";
    return result;
  }
  ProductionLog log(state, dialogs, sections);
  {
    ProductionCollection collecting(state, log);
    std::string failure;
    // The failure text is only shown here; whether the export goes on is decided by state.EncodeOk
    // below.
    if (!EncodeDocument(state, state, &failure)) dialogs.ShowMessage(failure, MessageIcon::None);
  }
  if (!state.EncodeOk) {
    result.encoderFailed = true;
    result.reason = state.EncodeFailure;
    return result;
  }
  std::vector<std::uint8_t> bytes;
  if (!ProductionFileBytes(log, state.radioImage, bytes)) {
    result.reason = "a channel text has no code in the Chinese code page";
    return result;
  }
  const SaveResult saved = SaveFile(file, bytes);
  if (!saved.ok()) {
    result.reason = saved.Describe();
    return result;
  }
  result.ok = true;
  result.rowCount = log.rowCount;
  // The header line, the cell lines, one line per block mark, and kRadioImageSize lines for the
  // image bytes.
  result.lineCount = 1 + log.rowCount * kProductionColumnCount + kProductionBlockCount +
                     static_cast<int>(kRadioImageSize);
  return result;
}

}  // namespace krv
