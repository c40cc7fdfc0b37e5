// The progress of a read or write: its phase from the part of the range done,
// and the time left from the bytes still to move at the link's speed.

#include <gtest/gtest.h>

#include "exchange/transfer_progress.h"
#include "state/program_state.h"

namespace krv {
namespace {

TEST(TransferProgress, PhaseAndTimeLeftFromThePercentage) {
  struct Row {
    const char* trace;
    LinkOperation operation;
    bool started;
    int percent;
    TransferPhase phase;
    int seconds;
  };
  // A read: 574 blocks of 26 bytes on the wire, a write 559 of 23, then END (4).
  const Row rows[] = {
      {"read, connecting", LinkOperation::ReadImage, false, 0, TransferPhase::Connecting, 16},
      {"read, first block", LinkOperation::ReadImage, true, 0, TransferPhase::RadioInfo, 16},
      {"read, nearly done", LinkOperation::ReadImage, true, 95, TransferPhase::Channels, 1},
      {"read, done", LinkOperation::ReadImage, true, 100, TransferPhase::Channels, 0},
      {"write, half", LinkOperation::WriteImage, true, 50, TransferPhase::Signalling, 7},
      {"write, first block", LinkOperation::WriteImage, true, 0, TransferPhase::Channels, 14},
      {"embedded information", LinkOperation::ReadInfo, true, 0, TransferPhase::RadioInfo, 1},
      {"tuning values", LinkOperation::WriteTuning, true, 0, TransferPhase::Tuning, 0},
  };
  for (const Row& row : rows) {
    const TransferEstimate e = EstimateTransfer(row.operation, row.started, row.percent);
    EXPECT_EQ(e.phase, row.phase) << row.trace;
    EXPECT_EQ(e.secondsLeft, row.seconds) << row.trace;
  }
}

TEST(TransferProgress, TextsInBothLanguages) {
  EXPECT_EQ(TransferPhaseText(LinkOperation::ReadImage, TransferPhase::Channels, kEnglish),
            "Reading channels");
  EXPECT_EQ(TransferPhaseText(LinkOperation::WriteImage, TransferPhase::Channels, kChinese),
            "正在写入信道");
  EXPECT_EQ(TransferPhaseText(LinkOperation::WriteImage, TransferPhase::Connecting, kEnglish),
            "Connecting to the radio");
  // The communication book has one name in Chinese: the menu's and the window's.
  for (const LinkOperation operation : {LinkOperation::ReadImage, LinkOperation::WriteImage}) {
    const std::string text = TransferPhaseText(operation, TransferPhase::CommBook, kChinese);
    EXPECT_NE(text.find("通讯簿"), std::string::npos) << text;
  }
  EXPECT_EQ(TimeLeftText(65, kEnglish), "About 1 min 5 s left");
  EXPECT_EQ(TimeLeftText(12, kChinese), "剩余约 12 秒");
  EXPECT_EQ(TimeLeftText(0, kEnglish), "");
}

}  // namespace
}  // namespace krv
