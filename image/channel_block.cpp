// Channel blocks: the channel table in the image. Memory channels 1..200 have
// a 32-byte block and a 5-byte PTT ID code; PA, PB and the VFO a block of their
// own. Only memory channels 1..31, PA and PB have present and skip bits, so a
// read returns those and the VFO.

#include <string>

#include "formats/digit_strings.h"
#include "image/block_report.h"
#include "image/encoder_guard.h"
#include "image/image_bytes.h"
#include "image/image_codecs.h"
#include "model/channel_table.h"

namespace krv {
namespace {

// Channel areas: offsets in the image.
namespace channel_area {
constexpr int presentBitmap = 0x0100;  // bit (n - 1) of byte (n - 1) div 8; 0 = present
constexpr int skipBitmap = 0x0120;     // same bit; 1 = skipped by scan
constexpr int bitmapsLength = 64;
constexpr int memoryBlocks = 0x2000;  // memory channel n at + 32 x (n - 1)
constexpr int blockPB = 0x0260;
constexpr int blockPA = 0x0280;
constexpr int blockVFO = 0x02C0;
constexpr int blockLength = 32;
constexpr int pttIdCodes = 0x0600;  // memory channel n at + 5 x (n - 1), one hex digit a byte
constexpr int pttIdCodeLength = 5;
constexpr int lastBitmapChannel = 31;  // memory channels above have no bits
}  // namespace channel_area

// Channel block: 32 bytes a channel, offsets from its start.
namespace channel_block {
constexpr int rxFrequency = 0;  // 4 bytes packed decimal, 100 Hz steps, FF FF FF FF = none
constexpr int offset = 4;       // 4 bytes packed decimal, 100 Hz steps
constexpr int step = 8;
constexpr int flags9 = 9;    // bit 0 txInhibit, 1 reverse, 2-3 bandwidth, 4 txToneInvert,
                             // 5 txDcsIndex bit 8, 6 pttIdDecode
constexpr int flags10 = 10;  // bits 0-1 direction (0 none, 2 minus, 3 plus), 2-3 txPower,
                             // 4 rxToneInvert, 5 rxDcsIndex bit 8, 6 compander, 7 talkAround
constexpr int tones11 = 11;  // bits 0-1 txToneType, 2-3 rxToneType, 4-7 dtmfCodeIndex
constexpr int txCtcssIndex = 12;
constexpr int rxCtcssIndex = 13;
constexpr int txDcsLow = 14;  // low 8 bits of txDcsIndex
constexpr int rxDcsLow = 15;  // low 8 bits of rxDcsIndex
constexpr int signalling = 16;
constexpr int twoToneCode = 17;
constexpr int fiveToneCode = 18;
constexpr int name = 19;  // 7 bytes blank-padded; seven 0x00 = no name
constexpr int nameLength = 7;
constexpr int busyLock = 26;
constexpr int spare99 = 27;
constexpr int pttIdModes = 28;  // bits 0-3 dtmfPttId, 4-7 fiveTonePttId
constexpr int squelchMode = 29;
constexpr int scrambler = 30;
// 31 not written
}  // namespace channel_block

constexpr int kPackedDigits = 8;  // the 10 Hz digit does not travel

bool HasBitmapBits(int number) {
  return (number >= 1 && number <= channel_area::lastBitmapChannel) || number == kChannelPA ||
         number == kChannelPB;
}

int BitmapByte(int number) {
  return (number - 1) / 8;
}
int BitmapBit(int number) {
  return (number - 1) % 8;
}

// Where a channel's block lies; a number outside 1..203 cannot be encoded.
int ChannelBlockStart(int number) {
  if (IsMemoryChannel(number))
    return channel_area::memoryBlocks + channel_area::blockLength * (number - 1);
  if (number == kChannelPA) return channel_area::blockPA;
  if (number == kChannelPB) return channel_area::blockPB;
  if (number == kChannelVFO) return channel_area::blockVFO;
  throw EncodeError("channel number " + std::to_string(number) + " has no place in the image");
}

int PttIdCodeStart(int number) {
  return channel_area::pttIdCodes + channel_area::pttIdCodeLength * (number - 1);
}

// The first 8 digits (padded with "0"), two hex digits a byte, first byte first.
void SetPackedDigits(ImageBytes& image, int start, std::string digits) {
  if (digits.size() < kPackedDigits) digits.append(kPackedDigits - digits.size(), '0');
  for (int i = 0; i < kPackedDigits / 2; ++i) {
    const auto pos = static_cast<std::size_t>(2 * i);
    image.SetByte(start + i, 16 * HexDigitValue(digits[pos]) + HexDigitValue(digits[pos + 1]));
  }
}

std::string PackedDigits(const ImageReader& image, int start) {
  std::string digits;
  for (int i = 0; i < kPackedDigits / 2; ++i) digits += HexByte(image.Get(start + i));
  return digits;
}

// The radio keeps 100 Hz; the 10 Hz digit follows from the 100 Hz digit on the
// 6.25 kHz and 8.33 kHz rasters (..62 -> ..625, ..83 -> ..833, ..66 -> ..666).
std::string RestoreTenHzDigit(const std::string& eightDigits) {
  switch (eightDigits.back()) {
    case '2':
    case '7':
      return eightDigits + '5';
    case '3':
      return eightDigits + '3';
    case '6':
      return eightDigits + '6';
    default:
      return eightDigits + '0';
  }
}

void EncodeChannel(ImageEncoding& encoding, ImageBytes& image, const ChannelRecord& ch) {
  namespace at = channel_block;
  const int n = ch.number;
  const int block = ChannelBlockStart(n);

  if (HasBitmapBits(n)) {
    image.SetBit(channel_area::presentBitmap + BitmapByte(n), BitmapBit(n), false);
    if (ch.scanSkip == 0)
      image.SetBit(channel_area::skipBitmap + BitmapByte(n), BitmapBit(n), false);
  }

  std::string rx = ch.rxFrequency.Stripped();
  if (rx.empty()) rx = "FFFFFFFF";
  SetPackedDigits(image, block + at::rxFrequency, rx);
  SetPackedDigits(image, block + at::offset, ch.offset.Str());
  image.SetByte(block + at::step, ch.step);
  image.SetByte(block + at::flags9, ch.txInhibit + 2 * ch.reverse + 4 * ch.bandwidth +
                                        16 * ch.txToneInvert + 32 * (ch.txDcsIndex / 256) +
                                        64 * ch.pttIdDecode);
  const int directionCode = ch.offsetDirection == 0 ? 0 : ch.offsetDirection + 1;
  image.SetByte(block + at::flags10, directionCode + 4 * ch.txPower + 16 * ch.rxToneInvert +
                                         32 * (ch.rxDcsIndex / 256) + 64 * ch.compander +
                                         128 * ch.talkAround);
  image.SetByte(block + at::tones11, ch.txToneType + 4 * ch.rxToneType + 16 * ch.dtmfCodeIndex);
  image.SetByte(block + at::txCtcssIndex, ch.txCtcssIndex);
  image.SetByte(block + at::rxCtcssIndex, ch.rxCtcssIndex);
  image.SetByte(block + at::txDcsLow, ch.txDcsIndex % 256);
  image.SetByte(block + at::rxDcsLow, ch.rxDcsIndex % 256);
  image.SetByte(block + at::signalling, ch.signalling);
  image.SetByte(block + at::twoToneCode, ch.twoToneCode);
  image.SetByte(block + at::fiveToneCode, ch.fiveToneCode);

  // No name: seven 0x00; otherwise one byte a character, blank-padded.
  const std::string name = ch.name.Stripped();
  for (int i = 0; i < at::nameLength; ++i) {
    std::uint8_t b = name.empty() ? 0x00 : 0x20;
    if (i < static_cast<int>(name.size()))
      b = static_cast<std::uint8_t>(name[static_cast<std::size_t>(i)]);
    image.Set(block + at::name + i, b);
  }

  image.SetByte(block + at::busyLock, ch.busyLock);
  image.SetByte(block + at::spare99, ch.spare99);
  image.SetByte(block + at::pttIdModes, ch.dtmfPttId + 16 * ch.fiveTonePttId);
  image.SetByte(block + at::squelchMode, ch.squelchMode);
  image.SetByte(block + at::scrambler, ch.scrambler);

  if (IsMemoryChannel(n)) {
    std::string code = ch.pttIdCode.Stripped();
    if (code.size() < channel_area::pttIdCodeLength)
      code.append(channel_area::pttIdCodeLength - code.size(), '0');
    for (int i = 0; i < channel_area::pttIdCodeLength; ++i)
      image.SetByte(PttIdCodeStart(n) + i, HexDigitValue(code[static_cast<std::size_t>(i)]));

    ReportBlock(encoding, ProductionSection::Channels, block, channel_area::blockLength);
    if (encoding.blockReport && encoding.blockReport->Collecting(ProductionSection::Channels))
      encoding.blockReport->AddProductionRow(ch);
  }
}

bool IsPresentInImage(const ImageReader& image, int number) {
  if (number == kChannelVFO) return true;  // its block is always looked at
  if (!HasBitmapBits(number)) return false;
  return !image.Bit(channel_area::presentBitmap + BitmapByte(number), BitmapBit(number));
}

// Fills ch from its block; false when the block holds no receive frequency.
bool DecodeChannel(const ImageReader& image, int number, ChannelRecord& ch) {
  namespace at = channel_block;
  const int block = ChannelBlockStart(number);
  ch.number = static_cast<std::int16_t>(number);
  ch.inUse = 1;
  if (number != kChannelVFO)
    ch.scanSkip = static_cast<std::int16_t>(
        image.Bit(channel_area::skipBitmap + BitmapByte(number), BitmapBit(number)));

  std::string rx = PackedDigits(image, block + at::rxFrequency);
  if (!IsDecimalDigits(rx)) rx = "FFFFFFFF";
  if (rx == "FFFFFFFF") return false;
  std::string offset = PackedDigits(image, block + at::offset);
  if (!IsDecimalDigits(offset)) offset = "00000000";
  ch.rxFrequency = RestoreTenHzDigit(rx);
  ch.offset = RestoreTenHzDigit(offset);

  auto byte = [&](int at) { return static_cast<int>(image.Get(block + at)); };
  auto bits = [](int value, int shift, int mask) {
    return static_cast<std::int16_t>((value >> shift) & mask);
  };
  ch.step = static_cast<std::int16_t>(byte(at::step));
  const int b9 = byte(at::flags9);
  ch.txInhibit = bits(b9, 0, 1);
  ch.reverse = bits(b9, 1, 1);
  ch.bandwidth = bits(b9, 2, 3);
  ch.txToneInvert = bits(b9, 4, 1);
  ch.txDcsIndexHigh = bits(b9, 5, 1);
  ch.pttIdDecode = bits(b9, 6, 1);
  const int b10 = byte(at::flags10);
  const int directionCode = bits(b10, 0, 3);
  ch.offsetDirection = static_cast<std::int16_t>(directionCode > 0 ? directionCode - 1 : 0);
  ch.txPower = bits(b10, 2, 3);
  if (ch.txPower == 3) ch.txPower = 2;
  ch.rxToneInvert = bits(b10, 4, 1);
  ch.rxDcsIndexHigh = bits(b10, 5, 1);
  ch.compander = bits(b10, 6, 1);
  ch.talkAround = bits(b10, 7, 1);
  const int b11 = byte(at::tones11);
  ch.txToneType = bits(b11, 0, 3);
  ch.rxToneType = bits(b11, 2, 3);
  ch.dtmfCodeIndex = bits(b11, 4, 15);
  ch.txCtcssIndex = static_cast<std::int16_t>(byte(at::txCtcssIndex));
  ch.rxCtcssIndex = static_cast<std::int16_t>(byte(at::rxCtcssIndex));
  ch.txDcsIndex = static_cast<std::int16_t>(256 * ch.txDcsIndexHigh + byte(at::txDcsLow));
  ch.rxDcsIndex = static_cast<std::int16_t>(256 * ch.rxDcsIndexHigh + byte(at::rxDcsLow));
  ch.signalling = static_cast<std::int16_t>(byte(at::signalling));
  ch.twoToneCode = static_cast<std::int16_t>(byte(at::twoToneCode));
  ch.fiveToneCode = static_cast<std::int16_t>(byte(at::fiveToneCode));

  std::string name;
  for (int i = 0; i < at::nameLength; ++i) name += static_cast<char>(byte(at::name + i));
  name = StripFixedText(name);
  if (name.size() < static_cast<std::size_t>(at::nameLength)) name += '\0';
  ch.name = name;

  ch.busyLock = static_cast<std::int16_t>(byte(at::busyLock));
  ch.spare99 = static_cast<std::int16_t>(byte(at::spare99));
  ch.dtmfPttId = bits(byte(at::pttIdModes), 0, 15);
  ch.fiveTonePttId = bits(byte(at::pttIdModes), 4, 15);
  ch.squelchMode = static_cast<std::int16_t>(byte(at::squelchMode));
  ch.scrambler = static_cast<std::int16_t>(byte(at::scrambler));

  if (IsMemoryChannel(number)) {
    std::string code;
    for (int i = 0; i < channel_area::pttIdCodeLength; ++i) {
      const int at = PttIdCodeStart(number) + i;
      const int digit = image.Get(at);
      code += HexDigitChar(digit > 15 ? 0 : digit);  // one hex digit a byte; else 0
    }
    ch.pttIdCode = code;
  }
  return true;
}

}  // namespace

bool SetCommDataByFrequency(ImageEncoding& encoding) {
  return RunEncoder(encoding, "SetCommDataByFrequency", [&] {
    ImageBytes image(encoding.image);
    ReportBlock(encoding, ProductionSection::Channels, channel_area::presentBitmap,
                channel_area::bitmapsLength);
    const int count = encoding.Config().channelCount;
    if (count > kChannelCapacity) throw EncodeError("a channel count of " + std::to_string(count));
    EntryFailures failures(encoding.image);
    for (int slot = 0; slot < count; ++slot) {
      const ChannelRecord channel = encoding.Channels()[static_cast<std::size_t>(slot)];
      // The grid's number, as every message names a channel.
      const bool named = channel.number >= 1 && channel.number <= kChannelCapacity;
      failures.Run(
          "channel " + (named ? ChannelRowName(channel.number) : std::to_string(channel.number)),
          [&](ImageBytes& bytes) { EncodeChannel(encoding, bytes, channel); });
    }
    failures.ThrowAny();
  });
}

void DecodeChannelBlocks(const RadioImage& radioImage, Configuration& config) {
  ImageReader image(radioImage);
  int count = 0;
  for (int n = 1; n <= kChannelCapacity; ++n) {
    if (!IsPresentInImage(image, n)) continue;
    // Fields without a place in the image keep the values of the record now in this slot.
    ChannelRecord ch = config.channels[static_cast<std::size_t>(count)];
    if (!DecodeChannel(image, n, ch)) continue;
    config.channels[static_cast<std::size_t>(count)] = ch;
    ++count;
  }
  config.record.channelCount = static_cast<std::int16_t>(count);
}

}  // namespace krv
