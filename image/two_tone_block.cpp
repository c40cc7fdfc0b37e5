// 2-Tone block: main settings, the in-use bitmap of the 32 entries and their
// slots. The encoder and decoder only move bytes; the 2-Tone editor computes
// the values.

#include <string>

#include "image/block_report.h"
#include "image/encoder_guard.h"
#include "image/image_bytes.h"
#include "image/image_codecs.h"
#include "image/slot_text.h"

namespace krv {
namespace {

// Main settings, 0x0300-0x0317; frequencies in 0.1 Hz. Note the two byte
// orders: the sequence values low byte first, the tones A-D high byte first.
namespace two_tone_main {
constexpr int firstTone = 0x0300;      // 2 bytes, low byte first
constexpr int secondTone = 0x0302;     // 2 bytes, low byte first; 0 = long tone
constexpr int firstDivider = 0x0304;   // 2 bytes, low byte first
constexpr int secondDivider = 0x0306;  // 2 bytes, low byte first
constexpr int decodeAnswer = 0x0308;   // 0..2
constexpr int setting60045 = 0x0309;   // tenths
constexpr int setting60046 = 0x030A;   // tenths
constexpr int setting60047 = 0x030B;   // tenths
constexpr int setting60048 = 0x030C;   // 100 ms
constexpr int setting60307 = 0x030D;   // tenths
constexpr int sideTone = 0x030E;       // 0/1
constexpr int sequence = 0x030F;       // TwoToneSequence 0..14
constexpr int toneA = 0x0310;          // 2 bytes, high byte first
constexpr int toneB = 0x0312;          // 2 bytes, high byte first
constexpr int toneC = 0x0314;          // 2 bytes, high byte first
constexpr int toneD = 0x0316;          // 2 bytes, high byte first
//                       0x0318-0x031F  not written
constexpr int reportLength = 32;
constexpr int maxSequence = 14;
}  // namespace two_tone_main

// Entries 1..32: entry n owns bit (n-1) mod 8 of bitmap byte (n-1) div 8
// (set = empty, clear = in use) and the 16-byte slot n-1.
namespace two_tone_entry {
constexpr int inUseBitmap = 0x0380;  // 4 bytes
constexpr int slots = 0x0B00;
constexpr int slotSize = 16;
constexpr int tone1Divider = 0;  // 2 bytes, low byte first
constexpr int tone2Divider = 2;  // 2 bytes, low byte first; 0 = no second tone
constexpr int tone1 = 4;         // 2 bytes, low byte first, 0.1 Hz
constexpr int tone2 = 6;         // 2 bytes, low byte first, 0.1 Hz; 0 = none
constexpr int name = 8;          // 7 bytes
//                 +15        not written
}  // namespace two_tone_entry

int BitmapByte(int entry) {
  return two_tone_entry::inUseBitmap + (entry - 1) / 8;
}
int BitmapBit(int entry) {
  return (entry - 1) % 8;
}
int EntrySlot(int entry) {
  return two_tone_entry::slots + two_tone_entry::slotSize * (entry - 1);
}

// One entry: its bit of the in-use bitmap and its slot (written in use or not).
void EncodeEntry(ImageEncoding& encoding, ImageBytes& image, const TwoToneSettings& t, int n) {
  namespace e = two_tone_entry;
  const TwoToneCode& entry = t.codes[static_cast<std::size_t>(n - 1)];
  // Only 0 and 1 are flags; any other value would carry into a
  // neighbour's bit.
  if (entry.empty != 0 && entry.empty != 1)
    throw EncodeError("flag " + std::to_string(entry.empty));
  const bool inUse = entry.empty == 0;
  if (inUse) {
    ReportBlock(encoding, ProductionSection::TwoTone, BitmapByte(n), 1);
    ReportBlock(encoding, ProductionSection::TwoTone, EntrySlot(n), e::slotSize);
    // The prepared bitmap has every bit set (empty).
    image.SetBit(BitmapByte(n), BitmapBit(n), false);
  }
  // Every slot is written, in use or not.
  const int slot = EntrySlot(n);
  image.SetLowFirst(slot + e::tone1Divider, entry.tone1Divider);
  image.SetLowFirst(slot + e::tone2Divider, entry.tone2Divider);
  image.SetLowFirst(slot + e::tone1, entry.tone1);
  image.SetLowFirst(slot + e::tone2, entry.tone2);
  WriteSlotName(image, slot + e::name, entry.name.Stripped());
}

}  // namespace

bool SetCommDataBy2Tone(ImageEncoding& encoding) {
  return RunEncoder(encoding, "SetCommDataBy2Tone", [&encoding] {
    namespace m = two_tone_main;
    const TwoToneSettings t = encoding.Config().twoTone;
    ImageBytes image(encoding.image);

    image.SetLowFirst(m::firstTone, t.firstTone);
    image.SetLowFirst(m::secondTone, t.secondTone);
    image.SetLowFirst(m::firstDivider, t.firstDivider);
    image.SetLowFirst(m::secondDivider, t.secondDivider);
    image.Set(m::decodeAnswer, t.decodeAnswer);
    image.Set(m::setting60045, t.setting60045);
    image.Set(m::setting60046, t.setting60046);
    image.Set(m::setting60047, t.setting60047);
    image.Set(m::setting60048, t.setting60048);
    image.Set(m::setting60307, t.setting60307);
    image.Set(m::sideTone, t.sideTone);
    image.Set(m::sequence, t.sequence);
    image.SetHighFirst(m::toneA, t.toneA);
    image.SetHighFirst(m::toneB, t.toneB);
    image.SetHighFirst(m::toneC, t.toneC);
    image.SetHighFirst(m::toneD, t.toneD);
    ReportBlock(encoding, ProductionSection::TwoTone, m::firstTone, m::reportLength);

    EntryFailures failures(encoding.image);
    for (int n = 1; n <= static_cast<int>(t.codes.size()); ++n)
      failures.Run("2-Tone entry " + std::to_string(n),
                   [&](ImageBytes& bytes) { EncodeEntry(encoding, bytes, t, n); });
    failures.ThrowAny();
  });
}

void DecodeTwoToneBlock(const RadioImage& radioImage, Configuration& config) {
  namespace m = two_tone_main;
  namespace e = two_tone_entry;
  ImageReader image(radioImage);
  TwoToneSettings t{};

  t.firstTone = image.LowFirst(m::firstTone);
  t.secondTone = image.LowFirst(m::secondTone);
  t.firstDivider = image.LowFirst(m::firstDivider);
  t.secondDivider = image.LowFirst(m::secondDivider);
  t.decodeAnswer = image.Get(m::decodeAnswer);
  t.setting60045 = image.Get(m::setting60045);
  t.setting60046 = image.Get(m::setting60046);
  t.setting60047 = image.Get(m::setting60047);
  t.setting60048 = image.Get(m::setting60048);
  t.setting60307 = image.Get(m::setting60307);
  t.sideTone = image.Get(m::sideTone);
  t.sequence = image.Get(m::sequence);
  if (t.sequence > m::maxSequence) t.sequence = 0;
  t.toneA = image.HighFirst(m::toneA);
  t.toneB = image.HighFirst(m::toneB);
  t.toneC = image.HighFirst(m::toneC);
  t.toneD = image.HighFirst(m::toneD);

  for (int n = 1; n <= static_cast<int>(t.codes.size()); ++n) {
    TwoToneCode& entry = t.codes[static_cast<std::size_t>(n - 1)];
    const int slot = EntrySlot(n);
    entry.empty = image.Bit(BitmapByte(n), BitmapBit(n)) ? 1 : 0;
    entry.tone1Divider = image.LowFirst(slot + e::tone1Divider);
    entry.tone2Divider = image.LowFirst(slot + e::tone2Divider);
    entry.tone1 = image.LowFirst(slot + e::tone1);
    entry.tone2 = image.LowFirst(slot + e::tone2);
    entry.name = ReadSlotName(image, slot + e::name, SlotNameEnd::NulMark);
  }

  config.record.twoTone = t;
}

}  // namespace krv
