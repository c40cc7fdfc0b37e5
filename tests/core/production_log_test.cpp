// The production file: the channel table, the block map and the image, as
// lines in CR LF with the texts in GBK; and what an export leaves behind when
// it cannot finish.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>

#include "factory/production_log.h"
#include "image_test_support.h"
#include "model/channel_table.h"

namespace krv {
namespace {
namespace fs = std::filesystem;

class ProductionLogTest : public test::ImageTest {
 protected:
  static ChannelRecord Channel(int number, const char* rx = "044500000") {
    ChannelRecord ch = MakeEmptyChannel(number);
    ch.inUse = 1;
    ch.rxFrequency = rx;
    return ch;
  }
  // The file's lines without their CR LF; a line without it is marked.
  static std::vector<std::string> Lines(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::string text(bytes.begin(), bytes.end());
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find("\r\n", at);
      if (end == std::string::npos) {
        lines.push_back("<no CR LF>" + text.substr(at));
        break;
      }
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  // Which blocks the map marks, from the file's lines.
  static std::vector<int> MarkedBlocks(const std::vector<std::string>& lines, int rows) {
    std::vector<int> marked;
    const std::size_t first = 1 + static_cast<std::size_t>(rows) * 9;
    for (int b = 0; b < kProductionBlockCount; ++b)
      if (lines.at(first + static_cast<std::size_t>(b)) == "1") marked.push_back(b);
    return marked;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> r;
    for (int b = from; b <= to; ++b) r.push_back(b);
    return r;
  }
  std::vector<std::string> Export(ProductionSections sections) {
    const ProductionExport result = ExportProductionFile(state, dialogs, sections, file);
    EXPECT_TRUE(result.ok) << result.reason;
    return Lines(test::ReadBytes(file));
  }

  fs::path file = dir / "line.EPM";
};

TEST_F(ProductionLogTest, ChannelsOneAndFiveGiveTheWholeFile) {
  SetChannels({Channel(1), Channel(5), Channel(kChannelPA), Channel(kChannelVFO)});
  const auto lines = Export({1});
  ASSERT_EQ(lines.size(), 17427u);
  EXPECT_EQ(lines[0], "2,9");
  EXPECT_EQ(lines[1], "\"\xCF\xD4\xCA\xBE\xD0\xC5\xB5\xC0ID|0\"");  // "显示信道ID|0"
  EXPECT_EQ(lines[10], "\"\xCF\xD4\xCA\xBE\xD0\xC5\xB5\xC0ID|4\"");
  // The image follows the map, one byte a line, exactly as encoded.
  for (std::size_t a = 0; a < kRadioImageSize; ++a)
    ASSERT_EQ(lines[1 + 18 + 1024 + a], std::to_string(state.radioImage[a])) << a;
  // The channel section alone: the bitmaps and two blocks a channel.
  std::vector<int> expected = Range(16, 19);
  for (int b : {512, 513, 520, 521}) expected.push_back(b);
  EXPECT_EQ(MarkedBlocks(lines, 2), expected);
  EXPECT_EQ(state.blockReport, nullptr);  // nothing collects after the export
}

TEST_F(ProductionLogTest, SectionsMarkTheirBlocks) {
  SetChannels({Channel(kChannelVFO)});
  struct Row {
    const char* what;
    int section;
    std::vector<int> blocks;  // besides the channel bitmaps
  };
  const Row rows[] = {
      {"book, however many entries are used", 10, Range(0x1980 / 16, 0x1FFF / 16)},
      {"alert", 9, {0x03A0 / 16}},
      {"options", 4, {0x21, 0x22, 0x23, 0x3E}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ProductionSections sections{};  // the channels count even when not ticked
    sections[static_cast<std::size_t>(row.section)] = 1;
    const auto lines = Export(sections);
    std::vector<int> expected = Range(16, 19);
    for (int b : row.blocks) expected.push_back(b);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(MarkedBlocks(lines, 0), expected);
  }
}

TEST_F(ProductionLogTest, CellTexts) {
  struct Row {
    const char* what;
    const char* rx;
    const char* offset;
    int direction;
    const char* tx;
  };
  const Row rows[] = {
      {"plus", "014500000", "000060000", 2, "发射频率|145.60000"},
      {"minus", "014500000", "000060000", 1, "发射频率|144.40000"},
      {"simplex", "014500000", "000060000", 0, "发射频率|145.00000"},
      {"below 100 MHz, plus", "002650000", "000010000", 2, "发射频率|26.60000"},
      {"other direction", "014500000", "000060000", 3, "发射频率|"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ChannelRecord ch = Channel(1, row.rx);
    ch.offset = row.offset;
    ch.offsetDirection = static_cast<std::int16_t>(row.direction);
    EXPECT_EQ(ProductionRowCells(ch, state.RxLowMHz, dialogs)[3], row.tx);
  }
  EXPECT_EQ(ProductionRowCells(Channel(1, "002650000"), 20, dialogs)[2], "接收频率|026.50000");

  ChannelRecord ch = Channel(200);
  ch.rxToneType = 2;
  ch.rxDcsIndex = 0;
  ch.txToneType = 1;
  ch.txCtcssIndex = 0;
  ch.txPower = 1;
  ch.bandwidth = 2;
  ch.signalling = 1;
  ch.dtmfCodeIndex = 3;
  const auto cells = ProductionRowCells(ch, state.RxLowMHz, dialogs);
  EXPECT_EQ(cells[0], "显示信道ID|199");
  EXPECT_EQ(cells[4], "解码|D023N");
  EXPECT_EQ(cells[5], "编码|67.0");
  EXPECT_EQ(cells[6], "功率|中");
  EXPECT_EQ(cells[7], "宽窄带|窄带");
  EXPECT_EQ(cells[8], "可选信令|DTMF-4");
  std::string gbk;
  ASSERT_TRUE(ProductionTextToGbk(cells[4], gbk));
  EXPECT_EQ(test::ToHex({gbk.begin(), gbk.end()}), "BD E2 C2 EB 7C 44 30 32 33 4E");
  EXPECT_FALSE(ProductionTextToGbk("收音机", gbk));  // no code here: refused, never guessed
}

// An export that cannot finish leaves an older production file whole: an
// encoder failure writes nothing, a failed write goes through a temporary.
TEST_F(ProductionLogTest, AFailedExportLeavesTheOlderFileWhole) {
  SetChannels({Channel(1), Channel(kChannelVFO)});
  Export({1});
  const auto older = test::ReadBytes(file);

  ChannelRecord bad = Channel(2);
  bad.rxFrequency = "04X500000";
  SetChannels({Channel(1), bad, Channel(kChannelVFO)});
  ProductionExport result = ExportProductionFile(state, dialogs, {1}, file);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.encoderFailed);
  EXPECT_EQ(result.reason, "SetCommDataByFrequency: channel 1: not a hex digit: X");
  EXPECT_EQ(test::ReadBytes(file), older);
  EXPECT_EQ(state.blockReport, nullptr);

  SetChannels({Channel(1), Channel(3), Channel(kChannelVFO)});
#ifndef _WIN32  // a folder that may not be written, POSIX permissions
  ::chmod(dir.path().c_str(), 0555);
  if (::access(dir.path().c_str(), W_OK) != 0) {  // not when the tests run as root
    result = ExportProductionFile(state, dialogs, {1}, file);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.encoderFailed);
    EXPECT_EQ(test::ReadBytes(file), older);
  }
  ::chmod(dir.path().c_str(), 0755);
#endif
  EXPECT_FALSE(ExportProductionFile(state, dialogs, {1}, "").ok);  // no file chosen
}

}  // namespace
}  // namespace krv
