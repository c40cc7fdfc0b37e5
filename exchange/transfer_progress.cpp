#include "exchange/transfer_progress.h"

#include <algorithm>
#include <cmath>

#include "app/bilingual_text.h"
#include "state/program_state.h"

namespace krv {
namespace {

constexpr int kBlockSize = 16;
// Bytes on the wire for one block: a read request (4) and its reply with the
// request's echo (22); a written block (22) and its acknowledgement (1).
constexpr int kReadExchangeBytes = 4 + 22;
constexpr int kWriteExchangeBytes = 22 + 1;
constexpr int kEndExchangeBytes = 3 + 1;  // END and its answer

// What lies where in the transferred range of the image, first address of each part.
struct Region {
  int start;
  TransferPhase phase;
};
// clang-format off
constexpr Region kRegions[] = {
    {0x0000, TransferPhase::RadioInfo},   // embedded information
    {0x0100, TransferPhase::Channels},    // channel bitmaps
    {0x0200, TransferPhase::Settings},    // password, options
    {0x0260, TransferPhase::Channels},    // PB, PA, VFO
    {0x02E0, TransferPhase::Signalling},  // DTMF, 2-Tone, 5-Tone settings
    {0x03A0, TransferPhase::Settings},    // alert, scan, power-on message
    {0x0400, TransferPhase::Signalling},  // DTMF codes, 5-Tone information codes
    {0x0600, TransferPhase::Channels},    // PTT-ID codes of the channels
    {0x0A00, TransferPhase::Signalling},  // 2-Tone entries, 5-Tone special calls
    {0x1980, TransferPhase::CommBook},
    {0x2000, TransferPhase::Channels},    // memory channels
};
// clang-format on

TransferPhase PhaseAt(int address) {
  TransferPhase phase = kRegions[0].phase;
  for (const Region& r : kRegions)
    if (address >= r.start) phase = r.phase;
  return phase;
}

struct Range {
  int start = 0, end = 0;  // first and last block
  bool writes = false;
};

Range RangeOf(LinkOperation operation) {
  switch (operation) {
    case LinkOperation::ReadImage:
      return {link_range::kReadStart, link_range::kImageEnd, false};
    case LinkOperation::WriteImage:
      return {link_range::kWriteStart, link_range::kImageEnd, true};
    case LinkOperation::ReadInfo:
      return {link_range::kReadStart, link_range::kInfoEnd - kBlockSize + 1, false};
    default:
      return {};
  }
}

}  // namespace

TransferEstimate EstimateTransfer(LinkOperation operation, bool started, int percent) {
  const Range range = RangeOf(operation);
  TransferEstimate estimate;
  if (range.end <= range.start) {
    // The tuning values: one block, no time worth showing.
    if (started &&
        (operation == LinkOperation::ReadTuning || operation == LinkOperation::WriteTuning))
      estimate.phase = TransferPhase::Tuning;
    return estimate;
  }
  percent = std::clamp(percent, 0, 100);
  const int blocks = (range.end - range.start) / kBlockSize + 1;
  const int done = blocks * percent / 100;
  const int blocksLeft = blocks - done;
  const int address = range.start + std::min(done, blocks - 1) * kBlockSize;
  estimate.phase = started ? PhaseAt(address) : TransferPhase::Connecting;
  const int bytes = blocksLeft * (range.writes ? kWriteExchangeBytes : kReadExchangeBytes) +
                    (percent < 100 ? kEndExchangeBytes : 0);
  estimate.secondsLeft = static_cast<int>(std::ceil(bytes / kLinkBytesPerSecond));
  return estimate;
}

std::string TransferPhaseText(LinkOperation operation, TransferPhase phase, int languageIndex) {
  const bool writes =
      operation == LinkOperation::WriteImage || operation == LinkOperation::WriteTuning;
  auto pick = [&](const BilingualText& read, const BilingualText& write) {
    return Pick(writes ? write : read, languageIndex);
  };
  switch (phase) {
    case TransferPhase::Connecting:
      return Pick({"Connecting to the radio", "正在连接对讲机"}, languageIndex);
    case TransferPhase::RadioInfo:
      return pick({"Reading the radio's information", "正在读取对讲机信息"},
                  {"Writing the radio's information", "正在写入对讲机信息"});
    case TransferPhase::Channels:
      return pick({"Reading channels", "正在读取信道"}, {"Writing channels", "正在写入信道"});
    case TransferPhase::Settings:
      return pick({"Reading settings", "正在读取设置"}, {"Writing settings", "正在写入设置"});
    case TransferPhase::Signalling:
      return pick({"Reading signalling", "正在读取信令"}, {"Writing signalling", "正在写入信令"});
    case TransferPhase::Tuning:
      return pick({"Reading tuning values", "正在读取调试数据"},
                  {"Writing tuning values", "正在写入调试数据"});
    case TransferPhase::CommBook:
      return pick({"Reading the communication book", "正在读取通讯簿"},
                  {"Writing the communication book", "正在写入通讯簿"});
  }
  return {};
}

std::string TimeLeftText(int seconds, int languageIndex) {
  if (seconds <= 0) return {};
  const int minutes = seconds / 60, rest = seconds % 60;
  std::string time;
  if (languageIndex == kChinese)
    time = minutes ? std::to_string(minutes) + " 分 " + std::to_string(rest) + " 秒"
                   : std::to_string(seconds) + " 秒";
  else
    time = minutes ? std::to_string(minutes) + " min " + std::to_string(rest) + " s"
                   : std::to_string(seconds) + " s";
  return languageIndex == kChinese ? "剩余约 " + time : "About " + time + " left";
}

}  // namespace krv
