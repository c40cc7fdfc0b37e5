#pragma once
// Every setting of one radio configuration except the channels. Members are in
// the order of the 8597-byte stored form (data file); the stored offsets are in
// model/config_record_stored.cpp.

#include <array>
#include <cstdint>

#include "base/fixed_text.h"
#include "state/channel_record.h"

namespace krv {

// ---- DTMF (527 stored bytes) ----------------------------------------------

template <std::size_t N>
struct DtmfCodeOf {
  FixedText<N> digits;      // stored form: 0-9, A-D, E for *, F for #
  std::int16_t length = 0;  // digits in use
  bool operator==(const DtmfCodeOf&) const = default;
};
using DtmfCode = DtmfCodeOf<24>;       // memory, PTT ID begin and end codes
using DtmfShortCode = DtmfCodeOf<14>;  // kill and stun codes

struct DtmfSettings {
  std::array<DtmfCode, 16> memoryCode;  // M1..M16
  DtmfCode pttIdBeginCode;
  DtmfCode pttIdEndCode;
  DtmfShortCode killCode;
  DtmfShortCode stunCode;
  std::int16_t aniMode = 0;
  std::int16_t sendDurationIndex = 0;  // 30, 50, 100, 200, 300, 500 ms a digit
  std::int16_t pttIdMode = 0;
  FixedText<3> selfId;
  std::int16_t separatorCode = 0;  // 10..15 = A, B, C, D, *, #
  std::int16_t groupCode = 0;      // 10..15; 255 = off
  std::int16_t decodeResponse = 0;
  std::int16_t firstDigitDelay = 0;
  std::int16_t preSendDelay = 0;
  std::int16_t resetTime = 0;
  std::int16_t postSendDelay = 0;
  std::int16_t pauseTime = 0;
  std::int16_t sideTone = 0;
  bool operator==(const DtmfSettings&) const = default;
};

// ---- 2-Tone (568 stored bytes) --------------------------------------------
// Frequencies in 0.1 Hz. The stored byte order of each 16-bit value differs:
// the sequence values and the entry values are high byte first, tones A-D low
// byte first (see the stored form).

struct TwoToneCode {
  std::int16_t empty = 0;  // 1 = not in use
  std::uint16_t tone1Divider = 0;
  std::uint16_t tone2Divider = 0;
  std::uint16_t tone1 = 0;
  std::uint16_t tone2 = 0;  // 0 = none
  FixedText<7> name;
  bool operator==(const TwoToneCode&) const = default;
};

struct TwoToneSettings {
  std::uint16_t firstTone = 0;
  std::uint16_t secondTone = 0;
  std::uint8_t sequence = 0;  // 0..14
  std::uint16_t firstDivider = 0;
  std::uint16_t secondDivider = 0;
  std::uint8_t setting60307 = 0;
  std::uint8_t decodeAnswer = 0;
  std::uint8_t sideTone = 0;
  std::uint16_t toneA = 0;
  std::uint16_t toneB = 0;
  std::uint16_t toneC = 0;
  std::uint16_t toneD = 0;
  std::uint8_t setting60045 = 0;
  std::uint8_t setting60046 = 0;
  std::uint8_t setting60047 = 0;
  std::uint8_t setting60048 = 0;
  std::array<TwoToneCode, 32> codes;
  bool operator==(const TwoToneSettings&) const = default;
};

// ---- 5-Tone (5607 stored bytes) -------------------------------------------

struct FiveToneInfoCode {
  std::uint8_t function = 0;
  std::uint8_t answer = 0;
  std::uint8_t codeLength = 0;
  FixedText<12> code;
  FixedText<7> name;
  bool operator==(const FiveToneInfoCode&) const = default;
};

struct FiveToneCode {
  std::int16_t empty = 0;  // special calls: 1 = not in use
  std::uint8_t spare = 0;
  std::uint8_t standard = 0;
  std::uint8_t codeLength = 0;
  std::uint8_t toneLength = 0;  // 3..10 (ms / 10)
  FixedText<40> code;
  FixedText<7> name;
  bool operator==(const FiveToneCode&) const = default;
};

struct FiveToneSettings {
  std::uint8_t reservedByte = 0;
  std::uint8_t decodeAnswer = 0;
  std::uint8_t standard = 0;
  std::uint8_t ownIdLength = 0;
  std::uint8_t toneLength = 0;
  FixedText<6> ownId;
  std::uint8_t setting60307 = 0;
  std::uint8_t setting60081 = 0;
  std::uint8_t setting60308 = 0;
  std::uint8_t setting60309 = 0;
  std::int16_t firstDigitDelay = 0;
  std::int16_t pauseTime = 0;
  std::int16_t pauseCode = 0;
  std::int16_t sideTone = 0;
  std::int16_t separatorDigit = 0;
  std::array<FiveToneInfoCode, 8> infoCodes;
  FiveToneCode pttIdBegin;
  FiveToneCode pttIdEnd;
  std::array<FiveToneCode, 100> specialCalls;
  bool operator==(const FiveToneSettings&) const = default;
};

// ---- Options (61 stored bytes) --------------------------------------------

struct OptionSettings {
  std::array<std::int16_t, 23> optionValues{};
  FixedText<7> powerOnMessage;
  std::int16_t powerOnPasswordEnabled = 0;
  FixedText<6> powerOnPassword;
  bool operator==(const OptionSettings&) const = default;
};

// ---- Scan (14 bytes) and alert (12 bytes) ---------------------------------
// Plain bytes; channel references hold the channel number plus one, 0 = none.

struct ScanSettings {
  std::uint8_t scanEnable = 0;
  std::uint8_t priorityMode = 0;
  std::uint8_t revertChannel = 0;
  std::uint8_t lookBackTimeA = 0;
  std::uint8_t lookBackTimeB = 0;
  std::uint8_t rxResumeDelay = 0;
  std::uint8_t txResumeDelay = 0;
  std::uint8_t scanType = 0;
  std::uint8_t scanEntryTone = 0;
  std::uint8_t waitTime = 0;
  std::uint8_t priority1Group = 0;
  std::uint8_t priority1Channel = 0;
  std::uint8_t priority2Group = 0;
  std::uint8_t priority2Channel = 0;
  bool operator==(const ScanSettings&) const = default;
};

struct AlertSettings {
  std::uint8_t alarmMode = 0;
  std::uint8_t idCodeType = 0;  // 0 none, 1 DTMF, 2 5-Tone
  std::uint8_t idCodeNumber = 0;
  std::uint8_t alarmTime = 0;
  std::uint8_t alarmTxTime = 0;
  std::uint8_t alarmRxTime = 0;
  std::uint8_t channelSelect = 0;
  std::uint8_t emergencyChannel = 0;
  std::uint8_t alarmCycle = 0;
  std::uint8_t autoDetect = 0;
  std::uint8_t preAlertTime = 0;
  std::uint8_t loneWorkerTime = 0;
  bool operator==(const AlertSettings&) const = default;
};

// ---- Communication book (128 x 14 stored bytes) ---------------------------

struct CommBookEntry {
  std::int16_t position = 0;
  FixedText<5> callId;
  FixedText<7> name;
  bool operator==(const CommBookEntry&) const = default;
};
constexpr int kCommBookSize = 128;
using CommBook = std::array<CommBookEntry, kCommBookSize>;

// ---- The record -----------------------------------------------------------

struct ConfigRecord {
  FixedText<7> modelName;
  std::int16_t bandCode = 0;
  DtmfSettings dtmf;
  TwoToneSettings twoTone;
  FiveToneSettings fiveTone;
  OptionSettings option;
  ScanSettings scan;
  AlertSettings alert;
  std::int16_t channelCount = 0;  // ChannelTable entries in use, 0..203
  CommBook commBook;
  std::uint8_t fiveToneDecodeTime = 0;
  std::array<std::uint8_t, 4> optionExtra{};
  bool operator==(const ConfigRecord&) const = default;
};

using ChannelTable = std::array<ChannelRecord, kChannelCapacity>;

// The record and its channel table: the live configuration and SavedConfig
// both have this shape.
struct Configuration {
  ConfigRecord record;
  ChannelTable channels;
};

}  // namespace krv
