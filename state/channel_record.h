#pragma once
// One channel of the configuration, in the order of its 108-byte stored form.

#include <cstdint>

#include "base/fixed_text.h"

namespace krv {

// Channel numbers: 1..200 memory channels (shown as 0..199), then the specials.
constexpr int kChannelCapacity = 203;
constexpr int kMemoryChannelCount = 200;
constexpr int kChannelPA = kChannelCapacity - 2;  // 201
constexpr int kChannelPB = kChannelCapacity - 1;  // 202
constexpr int kChannelVFO = kChannelCapacity;     // 203

inline bool IsMemoryChannel(int number) {
  return number >= 1 && number <= kMemoryChannelCount;
}

struct ChannelRecord {
  std::int16_t number = 0;
  std::int16_t inUse = 0;
  std::int16_t scanSkip = 0;
  FixedText<9> rxFrequency;  // StoredFrequencyText, "FFFFFFFFF" = none
  FixedText<9> offset;       // same 9-digit form
  FixedText<7> name;
  std::int16_t step = 0;
  std::int16_t txInhibit = 0;
  std::int16_t bandwidth = 0;  // 0 25 kHz, 1 20 kHz, 2 12.5 kHz
  std::int16_t txToneInvert = 0;
  std::int16_t txDcsIndexHigh = 0;
  std::int16_t reserved41 = 0;
  std::int16_t reserved43 = 0;
  std::int16_t reserved45 = 0;
  std::int16_t offsetDirection = 0;  // 0 simplex, 1 minus, 2 plus
  std::int16_t txPower = 0;
  std::int16_t talkAround = 0;
  std::int16_t rxToneInvert = 0;
  std::int16_t rxDcsIndexHigh = 0;
  std::int16_t compander = 0;
  std::int16_t reserved59 = 0;
  std::int16_t txToneType = 0;  // 0 none, 1 CTCSS, 2 DCS
  std::int16_t rxToneType = 0;
  std::int16_t txCtcssIndex = 0;
  std::int16_t rxCtcssIndex = 0;
  std::int16_t txDcsIndex = 0;
  std::int16_t rxDcsIndex = 0;
  std::int16_t signalling = 0;  // 0 none, 1 DTMF, 2 2-Tone, 3 5-Tone
  std::int16_t reserved75 = 0;
  std::int16_t twoToneCode = 0;
  std::int16_t fiveToneCode = 0;
  std::int16_t pttId = 0;
  std::int16_t reverse = 0;
  std::int16_t scrambler = 0;
  std::int16_t dtmfPttId = 0;
  std::int16_t fiveTonePttId = 0;
  std::int16_t squelchMode = 0;
  std::int16_t dtmfCodeIndex = 0;
  std::int16_t extraDisplay = 0;
  std::int16_t busyLock = 0;
  std::int16_t spare99 = 0;
  std::int16_t pttIdDecode = 0;
  FixedText<5> pttIdCode;

  bool operator==(const ChannelRecord&) const = default;
};

}  // namespace krv
