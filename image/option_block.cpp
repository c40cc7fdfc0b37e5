// Option block: OptionSettings, the four optionExtra bytes and two DTMF fields
// (aniMode, sendDurationIndex) in three ranges of the image: the power-on
// password at 0x0210, the options at 0x0220-0x0239, the power-on message at 0x03E0.

#include <string>

#include "image/block_report.h"
#include "image/encoder_guard.h"
#include "image/image_bytes.h"
#include "image/image_codecs.h"

namespace krv {
namespace {

// Option block: offsets in the image; "value k" is optionValues[k], one byte.
namespace option_block {
constexpr int powerOnPassword = 0x0210;  // 6 bytes, one a character, 0x00-filled
constexpr int powerOnPasswordLength = 6;
// 0x0216-0x021F not written
constexpr int value0 = 0x0220;
constexpr int value1 = 0x0221;
constexpr int value2 = 0x0222;
constexpr int value3 = 0x0223;
constexpr int optionExtra2 = 0x0224;
constexpr int value4 = 0x0225;
constexpr int value5 = 0x0226;  // 0 or 1; a byte above 1 reads as 0
constexpr int value6 = 0x0227;
constexpr int value7 = 0x0228;
constexpr int zero29 = 0x0229;  // always 0x00
constexpr int optionExtra3 = 0x022A;
constexpr int value8 = 0x022B;
constexpr int value9 = 0x022C;
constexpr int zero2D = 0x022D;  // always 0x00
constexpr int value10 = 0x022E;
constexpr int value11 = 0x022F;
constexpr int packed30 =
    0x0230;  // bit 0 value 12, 1 value 13, 2 aniMode, 6 optionExtra 0, 7 optionExtra 1
constexpr int value14 = 0x0231;
constexpr int sendDurationIndex = 0x0232;
constexpr int packed33 = 0x0233;  // bit 0 value 15, 1 value 16, 3 value 17
constexpr int value18 = 0x0234;
constexpr int value19 = 0x0235;
// 0x0236-0x0237 not written
constexpr int powerOnPasswordEnabled = 0x0238;
// 0x0239 not written
constexpr int powerOnMessage = 0x03E0;  // 7 bytes, one a character, 0x00-filled
constexpr int powerOnMessageLength = 7;

// Ranges reported to the production log.
constexpr int reportStart = 0x0210;
constexpr int reportLength = 48;
constexpr int reportMessageStart = 0x03E0;
constexpr int reportMessageLength = 16;
}  // namespace option_block

// One byte a character of the stripped text, 0x00 after its end.
void WriteZeroFilledText(ImageBytes& image, int start, int length, const std::string& text) {
  for (int i = 0; i < length; ++i)
    image.Set(start + i, i < static_cast<int>(text.size())
                             ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)])
                             : std::uint8_t{0});
}

// Characters up to the first 0x00 or 0xFF, which ends the text with a NUL.
std::string ReadZeroEndedText(const ImageReader& image, int start, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    const std::uint8_t b = image.Get(start + i);
    if (b == 0x00 || b == 0xFF) {
      text += '\0';
      break;
    }
    text += static_cast<char>(b);
  }
  return text;
}

}  // namespace

bool SetCommDataByOption(ImageEncoding& encoding) {
  return RunEncoder(encoding, "SetCommDataByOption", [&] {
    namespace at = option_block;
    const OptionSettings option = encoding.Config().option;
    const auto extra = encoding.Config().optionExtra;
    const int aniMode = encoding.Config().dtmf.aniMode;
    const int sendDurationIndex = encoding.Config().dtmf.sendDurationIndex;
    const auto& v = option.optionValues;
    ImageBytes image(encoding.image);

    image.SetByte(at::value0, v[0]);
    image.SetByte(at::value1, v[1]);
    image.SetByte(at::value2, v[2]);
    image.SetByte(at::value3, v[3]);
    image.SetByte(at::optionExtra2, extra[2]);
    image.SetByte(at::value4, v[4]);
    image.SetByte(at::value5, v[5]);
    image.SetByte(at::value6, v[6]);
    image.SetByte(at::value7, v[7]);
    image.SetByte(at::zero29, 0);
    image.SetByte(at::optionExtra3, extra[3]);
    image.SetByte(at::value8, v[8]);
    image.SetByte(at::value9, v[9]);
    image.SetByte(at::zero2D, 0);
    image.SetByte(at::value10, v[10]);
    image.SetByte(at::value11, v[11]);
    // Sums as the radio's packing: a value above 1 spills into the next bit.
    image.SetByte(at::packed30, v[12] + 2 * v[13] + 4 * aniMode + 64 * extra[0] + 128 * extra[1]);
    image.SetByte(at::value14, v[14]);
    image.SetByte(at::sendDurationIndex, sendDurationIndex);
    image.SetByte(at::packed33, v[15] + 2 * v[16] + 8 * v[17]);
    image.SetByte(at::value18, v[18]);
    image.SetByte(at::value19, v[19]);
    image.SetByte(at::powerOnPasswordEnabled, option.powerOnPasswordEnabled);
    // Values 20-22 live only in the configuration and its data file.

    WriteZeroFilledText(image, at::powerOnMessage, at::powerOnMessageLength,
                        option.powerOnMessage.Stripped());
    WriteZeroFilledText(image, at::powerOnPassword, at::powerOnPasswordLength,
                        option.powerOnPassword.Stripped());

    ReportBlock(encoding, ProductionSection::Options, at::reportStart, at::reportLength);
    ReportBlock(encoding, ProductionSection::Options, at::reportMessageStart,
                at::reportMessageLength);
  });
}

void DecodeOptionBlock(const RadioImage& radioImage, Configuration& config) {
  namespace at = option_block;
  OptionSettings& option = config.record.option;
  auto& extra = config.record.optionExtra;
  auto& v = option.optionValues;
  const ImageReader image(radioImage);
  auto value = [&](int offset) { return static_cast<std::int16_t>(image.Get(offset)); };
  auto bit = [&](int offset, int b) { return static_cast<std::int16_t>(image.Bit(offset, b)); };

  v[0] = value(at::value0);
  v[1] = value(at::value1);
  v[2] = value(at::value2);
  v[3] = value(at::value3);
  extra[2] = image.Get(at::optionExtra2);
  v[4] = value(at::value4);
  v[5] = image.Get(at::value5) > 1 ? std::int16_t{0} : value(at::value5);
  v[6] = value(at::value6);
  v[7] = value(at::value7);
  extra[3] = image.Get(at::optionExtra3);
  v[8] = value(at::value8);
  v[9] = value(at::value9);
  v[10] = value(at::value10);
  v[11] = value(at::value11);
  v[12] = bit(at::packed30, 0);
  v[13] = bit(at::packed30, 1);
  config.record.dtmf.aniMode = bit(at::packed30, 2);
  extra[0] = static_cast<std::uint8_t>(image.Bit(at::packed30, 6));
  extra[1] = static_cast<std::uint8_t>(image.Bit(at::packed30, 7));
  v[14] = value(at::value14);
  config.record.dtmf.sendDurationIndex = value(at::sendDurationIndex);
  v[15] = bit(at::packed33, 0);
  v[16] = bit(at::packed33, 1);
  v[17] = bit(at::packed33, 3);
  v[18] = value(at::value18);
  v[19] = value(at::value19);
  option.powerOnPasswordEnabled = value(at::powerOnPasswordEnabled);

  option.powerOnPassword = ReadZeroEndedText(image, at::powerOnPassword, at::powerOnPasswordLength);
  option.powerOnMessage = ReadZeroEndedText(image, at::powerOnMessage, at::powerOnMessageLength);
}

}  // namespace krv
