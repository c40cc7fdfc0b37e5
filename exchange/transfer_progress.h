#pragma once
// What a read or write from the radio is busy with and how long it still
// takes, from the part of its range done (the percentage the link reports).
// The time left is the wire time of the bytes still to move: every byte takes
// 10 bit times at 9600 baud, and each block's exchange puts its frame (whose
// echo returns while it is sent) and the radio's reply on the line.

#include <string>

#include "link/link_types.h"

namespace krv {

enum class TransferPhase {
  Connecting,
  RadioInfo,
  Channels,
  Settings,
  Signalling,
  CommBook,
  Tuning
};

struct TransferEstimate {
  TransferPhase phase = TransferPhase::Connecting;
  int secondsLeft = 0;  // rounded up; 0 when nothing is left or the operation has no range
};

inline constexpr double kLinkBytesPerSecond = 9600.0 / 10.0;

// started: the transfer of blocks has begun (before it, the link is still
// connecting: handshake, identity, password).
TransferEstimate EstimateTransfer(LinkOperation operation, bool started, int percent);

// "Reading channels", "正在写入信道", "Connecting to the radio"...
std::string TransferPhaseText(LinkOperation operation, TransferPhase phase, int languageIndex);
// "About 12 s left", "约 1 min 5 s"; "" for no time left.
std::string TimeLeftText(int seconds, int languageIndex);

}  // namespace krv
