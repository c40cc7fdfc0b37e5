// DTMF block: timing, own ID, kill and stun codes at 0x02E0, the PTT ID begin
// and end codes at 0x0340 and the memory codes M1..M16 at 0x0400. (ANI mode
// and the send duration travel in the option block.)

#include <string>

#include "formats/frequency.h"
#include "image/block_report.h"
#include "image/encoder_guard.h"
#include "image/image_bytes.h"
#include "image/image_codecs.h"
#include "image/slot_text.h"

namespace krv {
namespace {

// Settings, 0x02E0-0x02FF, one byte each.
namespace dtmf_settings {
constexpr int separatorCode = 0x02E0;    // 10..15 = A, B, C, D, *, #
constexpr int groupCode = 0x02E1;        // 10..15; 0xFF = off
constexpr int decodeResponse = 0x02E2;   // 0..2
constexpr int preSendDelay = 0x02E3;     // 10 ms
constexpr int firstDigitDelay = 0x02E4;  // 10 ms, 0..250
constexpr int resetTime = 0x02E5;        // 0.1 s
//                        0x02E6           not written
constexpr int selfId = 0x02E7;  // 3 bytes, one digit value 0..9 each, first digit first
constexpr int selfIdDigits = 3;
//                        0x02EA-0x02EC    not written
constexpr int sideTone = 0x02ED;       // 0/1
constexpr int postSendDelay = 0x02EE;  // 10 ms
constexpr int pauseTime = 0x02EF;      // 0 = off, else 5..75
constexpr int killCode = 0x02F0;       // 14-digit code slot
constexpr int stunCode = 0x02F8;       // 14-digit code slot
constexpr int reportLength = 32;
}  // namespace dtmf_settings

// PTT ID codes, 0x0340-0x035F: two 24-digit code slots, 3 bytes unwritten after each.
namespace dtmf_ptt_id {
constexpr int beginCode = 0x0340;
constexpr int endCode = 0x0350;
constexpr int reportLength = 32;
}  // namespace dtmf_ptt_id

// Memory codes M1..M16, 0x0400-0x04FF: a 24-digit code slot every 16 bytes.
namespace dtmf_memory {
constexpr int first = 0x0400;
constexpr int slotSize = 16;
constexpr int reportLength = 256;
}  // namespace dtmf_memory

// A code slot of an N-digit code: N / 2 bytes of two keys each (first key in
// the high nibble, * = E, # = F), then the length byte (0..N). Bytes past the
// code's digits keep their prepared value.
template <std::size_t N>
constexpr int LengthByte(int slot) {
  return slot + static_cast<int>(N / 2);
}

template <std::size_t N>
void PackCode(ImageBytes& image, int slot, const DtmfCodeOf<N>& code) {
  const int length = code.length > static_cast<int>(N) ? 0 : code.length;
  // The slot holds the first `length` digits; an odd count ends in a 0 nibble.
  std::string digits = code.digits.Stripped();
  if (length >= 0 && static_cast<int>(digits.size()) > length)
    digits.resize(static_cast<std::size_t>(length));
  while (static_cast<int>(digits.size()) < length) digits += '0';
  if (digits.size() % 2 != 0) digits += '0';
  image.SetByte(LengthByte<N>(slot), length);
  for (int j = 0; j < (length + 1) / 2; ++j) {
    const auto at = static_cast<std::size_t>(2 * j);
    image.SetByte(slot + j, HexDigitValue(digits[at]) * 16 + HexDigitValue(digits[at + 1]));
  }
}

template <std::size_t N>
void UnpackCode(const ImageReader& image, int slot, DtmfCodeOf<N>& code) {
  int length = image.Get(LengthByte<N>(slot));
  if (length > static_cast<int>(N)) length = 0;
  std::string digits;
  for (int j = 0; j < (length + 1) / 2; ++j) {
    const std::uint8_t byte = image.Get(slot + j);
    digits += HexDigitChar(byte >> 4);
    digits += HexDigitChar(byte & 0x0F);
  }
  digits.resize(static_cast<std::size_t>(length));
  if (digits.size() < N) digits += '\0';
  code.length = static_cast<std::int16_t>(length);
  code.digits = digits;
}

bool IsDtmfKeyCode(int value) {
  return value >= 10 && value <= 15;
}
int MemoryCodeSlot(std::size_t k) {
  return dtmf_memory::first + dtmf_memory::slotSize * static_cast<int>(k);
}

}  // namespace

bool SetCommDataByDTMF(ImageEncoding& encoding) {
  return RunEncoder(encoding, "SetCommDataByDTMF", [&encoding] {
    namespace m = dtmf_settings;
    const DtmfSettings d = encoding.Config().dtmf;
    ImageBytes image(encoding.image);

    image.SetByte(m::separatorCode, IsDtmfKeyCode(d.separatorCode) ? d.separatorCode : 14);
    image.SetByte(m::groupCode, IsDtmfKeyCode(d.groupCode) ? d.groupCode : 0xFF);
    image.SetByte(m::decodeResponse, d.decodeResponse > 2 ? 0 : d.decodeResponse);
    image.SetByte(m::preSendDelay, d.preSendDelay);
    image.SetByte(m::firstDigitDelay, d.firstDigitDelay > 250 ? 0 : d.firstDigitDelay);
    image.SetByte(m::resetTime, d.resetTime);

    // The own ID is completed on the right ("7" is 700) and kept so.
    std::string selfId = d.selfId.Stripped();
    if (IsNumericText(selfId)) {
      while (static_cast<int>(selfId.size()) < m::selfIdDigits) selfId += '0';
    } else {
      selfId = "000";
    }
    encoding.Config().dtmf.selfId = selfId;
    for (int k = 0; k < m::selfIdDigits; ++k) {
      const char c = selfId[static_cast<std::size_t>(k)];
      if (c < '0' || c > '9') throw EncodeError("own ID character is not a digit");
      image.SetByte(m::selfId + k, c - '0');
    }

    image.SetByte(m::sideTone, d.sideTone);
    image.SetByte(m::postSendDelay, d.postSendDelay);
    image.SetByte(m::pauseTime, d.pauseTime);

    EntryFailures failures(encoding.image);
    failures.Run("PTT ID begin code", [&](ImageBytes& bytes) {
      PackCode(bytes, dtmf_ptt_id::beginCode, d.pttIdBeginCode);
    });
    failures.Run("PTT ID end code",
                 [&](ImageBytes& bytes) { PackCode(bytes, dtmf_ptt_id::endCode, d.pttIdEndCode); });
    failures.Run("kill code", [&](ImageBytes& bytes) { PackCode(bytes, m::killCode, d.killCode); });
    failures.Run("stun code", [&](ImageBytes& bytes) { PackCode(bytes, m::stunCode, d.stunCode); });
    for (std::size_t k = 0; k < d.memoryCode.size(); ++k)
      failures.Run("memory code M" + std::to_string(k + 1),
                   [&](ImageBytes& bytes) { PackCode(bytes, MemoryCodeSlot(k), d.memoryCode[k]); });

    ReportBlock(encoding, ProductionSection::Dtmf, m::separatorCode, m::reportLength);
    ReportBlock(encoding, ProductionSection::Dtmf, dtmf_ptt_id::beginCode,
                dtmf_ptt_id::reportLength);
    ReportBlock(encoding, ProductionSection::Dtmf, dtmf_memory::first, dtmf_memory::reportLength);
    failures.ThrowAny();
  });
}

void DecodeDtmfBlock(const RadioImage& radioImage, Configuration& config) {
  namespace m = dtmf_settings;
  DtmfSettings& d = config.record.dtmf;
  ImageReader image(radioImage);

  const int separator = image.Get(m::separatorCode);
  d.separatorCode = static_cast<std::int16_t>(IsDtmfKeyCode(separator) ? separator : 14);
  const int group = image.Get(m::groupCode);
  d.groupCode = static_cast<std::int16_t>(IsDtmfKeyCode(group) ? group : 255);
  // Out of range, these two read as 0 (and are written back so).
  const int decodeResponse = image.Get(m::decodeResponse);
  d.decodeResponse = static_cast<std::int16_t>(decodeResponse > 2 ? 0 : decodeResponse);
  d.preSendDelay = image.Get(m::preSendDelay);
  const int firstDigitDelay = image.Get(m::firstDigitDelay);
  d.firstDigitDelay = static_cast<std::int16_t>(firstDigitDelay > 250 ? 0 : firstDigitDelay);
  d.resetTime = image.Get(m::resetTime);

  std::string selfId;
  for (int k = 0; k < m::selfIdDigits; ++k) {
    const int digit = image.Get(m::selfId + k);
    if (digit > 9) {
      selfId = "000";
      break;
    }
    selfId += static_cast<char>('0' + digit);
  }
  d.selfId = selfId;

  d.sideTone = image.Get(m::sideTone);
  d.postSendDelay = image.Get(m::postSendDelay);
  d.pauseTime = image.Get(m::pauseTime);

  UnpackCode(image, dtmf_ptt_id::beginCode, d.pttIdBeginCode);
  UnpackCode(image, dtmf_ptt_id::endCode, d.pttIdEndCode);
  UnpackCode(image, m::killCode, d.killCode);
  UnpackCode(image, m::stunCode, d.stunCode);
  for (std::size_t k = 0; k < d.memoryCode.size(); ++k)
    UnpackCode(image, MemoryCodeSlot(k), d.memoryCode[k]);
  // aniMode and sendDurationIndex come from the option block; pttIdMode lives
  // only in the configuration.
}

}  // namespace krv
