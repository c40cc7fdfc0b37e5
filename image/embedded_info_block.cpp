// Embedded information: the radio and dealer data at 0x0010-0x00FF, read only.

#include <string>

#include "image/image_bytes.h"
#include "image/image_codecs.h"

namespace krv {
namespace {

// Embedded-information area: offsets in the image.
namespace embedded_info_area {
constexpr int radioBandCode = 0x0017;  // one byte
constexpr int areaCode = 0x0020;       // up to 4 characters, ended by 0x00 or 0xFF
constexpr int areaCodeLength = 4;
constexpr int serialNumber = 0x0024;    // text 12, ended by 0x00
constexpr int productionDate = 0x0030;  // text 16
constexpr int batchCode = 0x0040;       // text 8
constexpr int customerCode = 0x0048;    // text 4
constexpr int serviceDate = 0x0050;     // text 16
constexpr int dealerCode = 0x0060;      // text 16
constexpr int stockDate = 0x0070;       // text 16
constexpr int sellDate = 0x0080;        // text 16
constexpr int seller = 0x0090;          // text 16
constexpr int serviceNote = 0x00A0;     // text 96
}  // namespace embedded_info_area

// The bytes up to the first 0x00, one character each, then NUL characters to
// the field's length (not blanks: the window shows what the radio holds).
template <std::size_t N>
FixedText<N> ReadNulFilledText(const ImageReader& image, int start) {
  FixedText<N> text;
  bool ended = false;
  for (std::size_t i = 0; i < N; ++i) {
    const std::uint8_t b = ended ? 0 : image.Get(start + static_cast<int>(i));
    ended = ended || b == 0x00;
    text.SetByte(i, b);
  }
  return text;
}

}  // namespace

void DecodeEmbeddedInfo(const RadioImage& radioImage, EmbeddedInfo& info) {
  namespace at = embedded_info_area;
  const ImageReader image(radioImage);

  info.radioBandCode = image.Get(at::radioBandCode);

  info.areaCode.clear();
  for (int i = 0; i < at::areaCodeLength; ++i) {
    const std::uint8_t b = image.Get(at::areaCode + i);
    if (b == 0x00 || b == 0xFF) break;
    info.areaCode += static_cast<char>(b);
  }
  info.areaCode += '\0';

  info.serialNumber = ReadNulFilledText<12>(image, at::serialNumber);
  info.productionDate = ReadNulFilledText<16>(image, at::productionDate);
  info.batchCode = ReadNulFilledText<8>(image, at::batchCode);
  info.customerCode = ReadNulFilledText<4>(image, at::customerCode);
  info.serviceDate = ReadNulFilledText<16>(image, at::serviceDate);
  info.dealerCode = ReadNulFilledText<16>(image, at::dealerCode);
  info.stockDate = ReadNulFilledText<16>(image, at::stockDate);
  info.sellDate = ReadNulFilledText<16>(image, at::sellDate);
  info.seller = ReadNulFilledText<16>(image, at::seller);
  info.serviceNote = ReadNulFilledText<96>(image, at::serviceNote);
}

}  // namespace krv
