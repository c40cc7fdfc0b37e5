// 5-Tone block: main settings, the PTT-ID codes, the information (decode)
// codes and the 100 special calls with their in-use flags.

#include <algorithm>
#include <string>

#include "image/block_report.h"
#include "image/encoder_guard.h"
#include "image/five_tone_standards.h"
#include "image/image_bytes.h"
#include "image/image_codecs.h"
#include "image/slot_text.h"

namespace krv {
namespace {

// Main settings, 0x0320-0x0334, one byte each; the 16-bit fields of the
// record travel as their low byte and must be 0..255.
namespace five_tone_main {
constexpr int reservedByte = 0x0320;
constexpr int decodeAnswer = 0x0321;  // 0..2
constexpr int standard = 0x0322;      // FiveToneStandard 0..13
constexpr int ownIdLength = 0x0323;   // digits of the own ID
constexpr int toneLength = 0x0324;    // ms / 10
constexpr int ownId = 0x0325;         // 5 bytes, one digit value 0..9 each, first digit first
constexpr int ownIdDigits = 5;
//                      0x032A           not written
constexpr int setting60081 = 0x032B;     // 10 ms
constexpr int setting60308 = 0x032C;     // 10 ms
constexpr int setting60309 = 0x032D;     // 0 = off, else 5..75
constexpr int setting60307 = 0x032E;     // tenths
constexpr int firstDigitDelay = 0x032F;  // 10 ms
constexpr int sideTone = 0x0330;         // 0/1
constexpr int separatorDigit = 0x0331;   // hex digit value 10..15
constexpr int pauseCode = 0x0332;        // 0 = off, else 11, 12, 13, 15
constexpr int pauseTime = 0x0333;        // 10 ms
constexpr int decodeTime = 0x0334;       // fiveToneDecodeTime
constexpr int reportLength = 32;
}  // namespace five_tone_main

// The PTT-ID codes: two code slots of 16 bytes, so at most 24 digits each.
namespace five_tone_ptt_id {
constexpr int begin = 0x0360;
constexpr int end = 0x0370;
constexpr int maxDigits = 24;
constexpr int reportLength = 32;
}  // namespace five_tone_ptt_id

// A code slot (PTT-ID codes and special calls), from its start.
namespace code_slot {
//                  +0       not written
constexpr int standard = 1;    // FiveToneStandard
constexpr int codeLength = 2;  // digits in use
constexpr int toneLength = 3;  // ms / 10, 3..10
constexpr int code = 4;        // two hex digits a byte, first digit in the high nibble
constexpr int name = 24;       // 7 bytes, special calls only
}  // namespace code_slot

// Special calls 1..100: call n owns bit (n-1) mod 8 of flag byte (n-1) div 8
// (set = empty, clear = in use) and the 32-byte code slot n-1.
namespace special_calls {
constexpr int flags = 0x0390;  // 13 bytes; bits 4-7 of the last belong to no call
constexpr int slots = 0x0D00;
constexpr int slotSize = 32;
constexpr int maxDigits = 40;  // +4..+23
}  // namespace special_calls

// Information codes 1..8: 32-byte slots.
namespace info_code_slot {
constexpr int first = 0x0500;
constexpr int slotSize = 32;
constexpr int function = 0;    // 0..6
constexpr int answer = 1;      // 0..2
constexpr int codeLength = 2;  // digits in use
constexpr int code = 3;        // one hex digit value 0..15 a byte, up to 12
constexpr int maxDigits = 12;
//                  +15      not written
constexpr int name = 16;  // 7 bytes
constexpr int reportLength = 256;
}  // namespace info_code_slot

constexpr std::size_t kCodeTextLength = FixedText<40>::kLength;
constexpr std::size_t kInfoCodeTextLength = FixedText<12>::kLength;

// The code's digits as the radio gets them: completed with the repeat digit E
// up to `length`, cut to it.
std::string CodeDigits(const std::string& stripped, int length) {
  std::string digits = stripped;
  digits.resize(static_cast<std::size_t>(length), 'E');
  return digits;
}

// A code longer than its slot holds would run into the next slot (past the
// PTT-ID end code: the 2-Tone in-use bitmap; past information code 8: the
// channels' PTT ID codes), so the slot gets at most what fits.
int DigitsThatFit(int codeLength, int maxDigits) {
  return std::min(codeLength, maxDigits);
}

void EncodeCodeSlot(ImageBytes& image, int slot, const FiveToneCode& entry, int maxDigits,
                    bool withName) {
  const int toneLength =
      IsToneLengthCode(entry.toneLength) ? entry.toneLength : kDefaultToneLengthCode;
  const int length = DigitsThatFit(entry.codeLength, maxDigits);
  image.Set(slot + code_slot::standard, entry.standard);
  image.SetByte(slot + code_slot::codeLength, length);
  image.SetByte(slot + code_slot::toneLength, toneLength);
  std::string digits = CodeDigits(entry.code.Stripped(), length);
  if (digits.size() % 2 != 0) digits += 'E';
  for (std::size_t j = 0; j < digits.size(); j += 2)
    image.SetByte(slot + code_slot::code + static_cast<int>(j / 2),
                  HexDigitValue(digits[j]) * 16 + HexDigitValue(digits[j + 1]));
  if (withName) WriteSlotName(image, slot + code_slot::name, entry.name.Stripped());
}

void DecodeCodeSlot(const ImageReader& image, int slot, FiveToneCode& entry, bool withName) {
  entry.standard = image.Get(slot + code_slot::standard);
  entry.codeLength = image.Get(slot + code_slot::codeLength);
  const int toneLength = image.Get(slot + code_slot::toneLength);
  entry.toneLength =
      static_cast<std::uint8_t>(IsToneLengthCode(toneLength) ? toneLength : kDefaultToneLengthCode);
  // A length beyond the slot reads on into the bytes that follow; the text
  // keeps at most 40 digits.
  const std::size_t digits = std::min<std::size_t>(entry.codeLength, kCodeTextLength);
  std::string text;
  for (int j = 0; text.size() < digits; ++j) {
    const std::uint8_t byte = image.Get(slot + code_slot::code + j);
    text += HexDigitChar(byte >> 4);
    text += HexDigitChar(byte & 0x0F);
  }
  text.resize(digits);
  entry.code = text;
  if (withName) entry.name = ReadSlotName(image, slot + code_slot::name, SlotNameEnd::NulMark);
}

void EncodeInfoCode(ImageBytes& image, int slot, const FiveToneInfoCode& info) {
  const int length = DigitsThatFit(info.codeLength, info_code_slot::maxDigits);
  image.Set(slot + info_code_slot::function, info.function);
  image.Set(slot + info_code_slot::answer, info.answer);
  image.SetByte(slot + info_code_slot::codeLength, length);
  const std::string digits = CodeDigits(info.code.Stripped(), length);
  for (std::size_t j = 0; j < digits.size(); ++j)
    image.SetByte(slot + info_code_slot::code + static_cast<int>(j), HexDigitValue(digits[j]));
  WriteSlotName(image, slot + info_code_slot::name, info.name.Stripped());
}

// Hex text of a byte without a leading zero: "A" for 10, "1F" for 31.
std::string ShortHex(std::uint8_t byte) {
  std::string text;
  if (byte >= 0x10) text += HexDigitChar(byte >> 4);
  text += HexDigitChar(byte & 0x0F);
  return text;
}

void DecodeInfoCode(const ImageReader& image, int slot, FiveToneInfoCode& info) {
  // An erased slot (0xFF) reads as zero.
  auto zeroIfErased = [&image](int offset) {
    const std::uint8_t byte = image.Get(offset);
    return byte == 0xFF ? std::uint8_t{0} : byte;
  };
  info.function = zeroIfErased(slot + info_code_slot::function);
  info.answer = zeroIfErased(slot + info_code_slot::answer);
  info.codeLength = zeroIfErased(slot + info_code_slot::codeLength);
  const std::size_t digits = std::min<std::size_t>(info.codeLength, kInfoCodeTextLength);
  std::string text;
  for (int j = 0; text.size() < digits; ++j)
    text += ShortHex(image.Get(slot + info_code_slot::code + j));
  text.resize(digits);
  info.code = text;
  info.name = ReadSlotName(image, slot + info_code_slot::name, SlotNameEnd::BlankPad);
}

int FlagByte(int call) {
  return special_calls::flags + (call - 1) / 8;
}
int FlagBit(int call) {
  return (call - 1) % 8;
}
int SpecialCallSlot(int call) {
  return special_calls::slots + special_calls::slotSize * (call - 1);
}
int InfoCodeSlot(int index) {
  return info_code_slot::first + info_code_slot::slotSize * index;
}

}  // namespace

bool SetCommDataBy5Tone(ImageEncoding& encoding) {
  return RunEncoder(encoding, "SetCommDataBy5Tone", [&encoding] {
    namespace m = five_tone_main;
    // The live record stays as it is; repairs affect only what is written.
    const FiveToneSettings s = encoding.Config().fiveTone;
    ImageBytes image(encoding.image);

    image.Set(m::reservedByte, s.reservedByte);
    image.Set(m::decodeAnswer, s.decodeAnswer);
    image.Set(m::standard, s.standard);
    image.Set(m::ownIdLength, s.ownIdLength);
    image.Set(m::toneLength, s.toneLength);
    for (int k = 0; k < m::ownIdDigits; ++k) {
      int digit = 0;
      if (k < s.ownIdLength) {
        const char c = s.ownId[static_cast<std::size_t>(k)];
        if (c < '0' || c > '9') throw EncodeError("own ID character is not a digit");
        digit = c - '0';
      }
      image.SetByte(m::ownId + k, digit);
    }
    image.Set(m::setting60081, s.setting60081);
    image.Set(m::setting60308, s.setting60308);
    image.Set(m::setting60309, s.setting60309);
    image.Set(m::setting60307, s.setting60307);
    image.SetByte(m::firstDigitDelay, s.firstDigitDelay);
    image.SetByte(m::sideTone, s.sideTone);
    image.SetByte(m::separatorDigit, s.separatorDigit);
    image.SetByte(m::pauseCode, s.pauseCode);
    image.SetByte(m::pauseTime, s.pauseTime);
    image.Set(m::decodeTime, encoding.Config().fiveToneDecodeTime);

    EntryFailures failures(encoding.image);
    failures.Run("PTT ID begin code", [&](ImageBytes& bytes) {
      EncodeCodeSlot(bytes, five_tone_ptt_id::begin, s.pttIdBegin, five_tone_ptt_id::maxDigits,
                     false);
    });
    failures.Run("PTT ID end code", [&](ImageBytes& bytes) {
      EncodeCodeSlot(bytes, five_tone_ptt_id::end, s.pttIdEnd, five_tone_ptt_id::maxDigits, false);
    });
    for (std::size_t i = 0; i < s.infoCodes.size(); ++i)
      failures.Run("information code " + std::to_string(i + 1), [&](ImageBytes& bytes) {
        EncodeInfoCode(bytes, InfoCodeSlot(static_cast<int>(i)), s.infoCodes[i]);
      });

    ReportBlock(encoding, ProductionSection::FiveTone, m::reservedByte, m::reportLength);
    ReportBlock(encoding, ProductionSection::FiveTone, five_tone_ptt_id::begin,
                five_tone_ptt_id::reportLength);
    ReportBlock(encoding, ProductionSection::FiveTone, info_code_slot::first,
                info_code_slot::reportLength);

    for (int call = 1; call <= static_cast<int>(s.specialCalls.size()); ++call) {
      const FiveToneCode& entry = s.specialCalls[static_cast<std::size_t>(call - 1)];
      const bool inUse = entry.empty == 0;
      // The prepared image has every flag set (empty); only calls in use clear theirs.
      if (inUse) image.SetBit(FlagByte(call), FlagBit(call), false);
      failures.Run("special call " + std::to_string(call), [&](ImageBytes& bytes) {
        EncodeCodeSlot(bytes, SpecialCallSlot(call), entry, special_calls::maxDigits, true);
      });
      if (inUse) {
        ReportBlock(encoding, ProductionSection::FiveTone, FlagByte(call), 1);
        ReportBlock(encoding, ProductionSection::FiveTone, SpecialCallSlot(call),
                    special_calls::slotSize);
      }
    }
    failures.ThrowAny();
  });
}

void DecodeFiveToneBlock(const RadioImage& radioImage, Configuration& config) {
  namespace m = five_tone_main;
  // Fields no slot carries (the PTT-ID codes' flag and name, `spare`) keep
  // their values.
  FiveToneSettings s = config.record.fiveTone;
  ImageReader image(radioImage);

  s.reservedByte = image.Get(m::reservedByte);
  s.decodeAnswer = image.Get(m::decodeAnswer);
  s.standard = image.Get(m::standard);
  s.ownIdLength = image.Get(m::ownIdLength);
  s.toneLength = image.Get(m::toneLength);
  // Each byte gives its decimal text (a foreign byte of 10 or more gives two
  // or three characters); the text ends with a NUL and keeps 6 characters.
  std::string ownId;
  for (int k = 0; k < s.ownIdLength && ownId.size() < FixedText<6>::kLength; ++k)
    ownId += std::to_string(image.Get(m::ownId + k));
  s.ownId = ownId + '\0';
  s.setting60081 = image.Get(m::setting60081);
  s.setting60308 = image.Get(m::setting60308);
  s.setting60309 = image.Get(m::setting60309);
  s.setting60307 = image.Get(m::setting60307);
  s.firstDigitDelay = image.Get(m::firstDigitDelay);
  s.sideTone = image.Get(m::sideTone);
  s.separatorDigit = image.Get(m::separatorDigit);
  s.pauseCode = image.Get(m::pauseCode);
  s.pauseTime = image.Get(m::pauseTime);
  config.record.fiveToneDecodeTime = image.Get(m::decodeTime);

  DecodeCodeSlot(image, five_tone_ptt_id::begin, s.pttIdBegin, false);
  DecodeCodeSlot(image, five_tone_ptt_id::end, s.pttIdEnd, false);
  for (std::size_t i = 0; i < s.infoCodes.size(); ++i)
    DecodeInfoCode(image, InfoCodeSlot(static_cast<int>(i)), s.infoCodes[i]);
  for (int call = 1; call <= static_cast<int>(s.specialCalls.size()); ++call) {
    FiveToneCode& entry = s.specialCalls[static_cast<std::size_t>(call - 1)];
    entry.empty = image.Bit(FlagByte(call), FlagBit(call)) ? 1 : 0;
    DecodeCodeSlot(image, SpecialCallSlot(call), entry, true);
  }

  config.record.fiveTone = s;
}

}  // namespace krv
