// Communication book: the 128 call IDs at 0x1980 and their names at 0x1C00,
// written in call-ID order.

#include <array>
#include <string>
#include <utility>

#include "formats/frequency.h"
#include "image/block_report.h"
#include "image/encoder_guard.h"
#include "image/image_bytes.h"
#include "image/image_codecs.h"
#include "image/slot_text.h"

namespace krv {
namespace {

// Call IDs, 0x1980-0x1BFF: 5 bytes an entry, the digits as ASCII "0".."9",
// first digit first, filled up with 0x00 (an empty or non-numeric ID is all 0x00).
namespace comm_book_ids {
constexpr int first = 0x1980;
constexpr int slotSize = 5;
}  // namespace comm_book_ids

// Names, 0x1C00-0x1FFF: 8 bytes an entry, 7 characters filled up with 0x00;
// byte 7 is not written.
namespace comm_book_names {
constexpr int first = 0x1C00;
constexpr int slotSize = 8;
constexpr int nameLength = 7;
}  // namespace comm_book_names

constexpr std::size_t kCallIdLength = FixedText<5>::kLength;

int IdSlot(int n) {
  return comm_book_ids::first + comm_book_ids::slotSize * n;
}
int NameSlot(int n) {
  return comm_book_names::first + comm_book_names::slotSize * n;
}

// The call ID as stored, blanks read as A, cut at a NUL and completed with B,
// taken as a hexadecimal number: digit IDs of equal length sort numerically,
// 120 (120BB) before 12 (12BBB), and empty IDs (BBBBB) and five blanks
// (AAAAA) after every real ID. A character that is no hex digit ends the number.
int SortKey(const FixedText<5>& callId) {
  std::string key(callId.View());
  for (char& c : key)
    if (c == ' ') c = 'A';
  key = key.substr(0, key.find('\0'));
  key.resize(kCallIdLength, 'B');
  int value = 0;
  for (char c : key) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!hex) break;
    value = value * 16 + HexDigitValue(c);
  }
  return value;
}

}  // namespace

void SortCommBook(CommBook& book) {
  std::array<int, kCommBookSize> keys{};
  for (std::size_t i = 0; i < book.size(); ++i) keys[i] = SortKey(book[i].callId);
  // An exchange sort: the order it leaves equal keys in is the radio's order.
  for (std::size_t i = 0; i + 1 < book.size(); ++i)
    for (std::size_t j = i + 1; j < book.size(); ++j)
      if (keys[j] < keys[i]) {
        std::swap(keys[i], keys[j]);
        std::swap(book[i], book[j]);
      }
  for (std::size_t i = 0; i < book.size(); ++i) book[i].position = static_cast<std::int16_t>(i);
}

bool SetCommDataByDTMFCommuBook(ImageEncoding& encoding) {
  return RunEncoder(encoding, "SetCommDataByDTMFCommuBook", [&encoding] {
    SortCommBook(encoding.Config().commBook);
    const CommBook& book = encoding.Config().commBook;
    ImageBytes image(encoding.image);

    for (int n = 0; n < kCommBookSize; ++n) {
      const CommBookEntry& entry = book[static_cast<std::size_t>(n)];
      std::string callId = entry.callId.Stripped();
      if (!IsNumericText(callId)) callId.clear();
      callId.resize(kCallIdLength, '\0');
      for (int i = 0; i < comm_book_ids::slotSize; ++i)
        image.Set(IdSlot(n) + i, static_cast<std::uint8_t>(callId[static_cast<std::size_t>(i)]));
      ReportBlock(encoding, ProductionSection::CommBook, IdSlot(n), comm_book_ids::slotSize);

      std::string name = entry.name.Stripped();
      name.resize(comm_book_names::nameLength, '\0');
      for (int d = 0; d < comm_book_names::nameLength; ++d)
        image.Set(NameSlot(n) + d, static_cast<std::uint8_t>(name[static_cast<std::size_t>(d)]));
      ReportBlock(encoding, ProductionSection::CommBook, NameSlot(n), comm_book_names::slotSize);
    }
  });
}

void DecodeCommBookBlock(const RadioImage& radioImage, Configuration& config) {
  ImageReader image(radioImage);
  for (int n = 0; n < kCommBookSize; ++n) {
    CommBookEntry& entry = config.record.commBook[static_cast<std::size_t>(n)];

    std::string callId;
    for (int i = 0; i < comm_book_ids::slotSize; ++i) {
      const std::uint8_t byte = image.Get(IdSlot(n) + i);
      if (byte < '0' || byte > '9') break;
      callId += static_cast<char>(byte);
    }
    if (callId.size() < kCallIdLength) callId += '\0';
    entry.callId = callId;

    // All 8 bytes up to an erased (0xFF) byte; the name ends at the first 0x00.
    std::string raw;
    for (int i = 0; i < comm_book_names::slotSize; ++i) {
      const std::uint8_t byte = image.Get(NameSlot(n) + i);
      if (byte == 0xFF) break;
      raw += static_cast<char>(byte);
    }
    std::string name = StripFixedText(raw).substr(0, comm_book_names::nameLength);
    if (name.size() < static_cast<std::size_t>(comm_book_names::nameLength)) name += '\0';
    entry.name = name;
    // position keeps its value: the book is sorted when it is next written.
  }
}

}  // namespace krv
