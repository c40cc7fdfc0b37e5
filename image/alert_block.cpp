// Alert block: AlertSettings at 0x03A0-0x03AF. Cannot fail: every field is a byte.

#include <iterator>

#include "image/block_report.h"
#include "image/image_bytes.h"
#include "image/image_codecs.h"
#include "image/minus_one_form.h"
#include "state/record_fields.h"

namespace krv {
namespace {

// Alert block: 16 bytes at 0x03A0, one byte a field.
namespace alert_block {
constexpr int start = 0x03A0;
constexpr int length = 16;
constexpr int alarmMode = 0x03A0;
constexpr int idCodeType = 0x03A1;  // 0 none, 1 DTMF, 2 5-Tone
constexpr int idCodeNumber = 0x03A2;
constexpr int alarmTime = 0x03A3;    // s
constexpr int alarmTxTime = 0x03A4;  // s
constexpr int alarmRxTime = 0x03A5;  // s
constexpr int channelSelect = 0x03A6;
// 0x03A7 not written
constexpr int emergencyChannel = 0x03A8;  // minus-one form, FF = none
constexpr int alarmCycle = 0x03A9;
constexpr int autoDetect = 0x03AA;
constexpr int preAlertTime = 0x03AB;    // s
constexpr int loneWorkerTime = 0x03AC;  // s
// 0x03AD-0x03AF not written
}  // namespace alert_block

// Each field: where it lies and whether it is a channel or group reference
// (minus-one form). Encoding and decoding walk the same list.
struct ByteField {
  std::uint8_t AlertSettings::*member;
  int offset;
  bool minusOneForm;
};
constexpr ByteField kAlertFields[] = {
    {&AlertSettings::alarmMode, alert_block::alarmMode, false},
    {&AlertSettings::idCodeType, alert_block::idCodeType, false},
    {&AlertSettings::idCodeNumber, alert_block::idCodeNumber, false},
    {&AlertSettings::alarmTime, alert_block::alarmTime, false},
    {&AlertSettings::alarmTxTime, alert_block::alarmTxTime, false},
    {&AlertSettings::alarmRxTime, alert_block::alarmRxTime, false},
    {&AlertSettings::channelSelect, alert_block::channelSelect, false},
    {&AlertSettings::emergencyChannel, alert_block::emergencyChannel, true},
    {&AlertSettings::alarmCycle, alert_block::alarmCycle, false},
    {&AlertSettings::autoDetect, alert_block::autoDetect, false},
    {&AlertSettings::preAlertTime, alert_block::preAlertTime, false},
    {&AlertSettings::loneWorkerTime, alert_block::loneWorkerTime, false},
};
static_assert(
    std::size(kAlertFields) ==
    std::tuple_size_v<std::remove_const_t<decltype(fields::List<AlertSettings>::fields)>>);

}  // namespace

void EncodeAlertBlock(ImageEncoding& encoding) {
  namespace at = alert_block;
  const AlertSettings alert = encoding.Config().alert;
  ImageBytes image(encoding.image);
  for (const ByteField& f : kAlertFields) {
    const std::uint8_t value = alert.*f.member;
    image.Set(f.offset, f.minusOneForm ? ToMinusOneForm(value) : value);
  }
  ReportBlock(encoding, ProductionSection::Alert, alert_block::start, at::length);
}

void DecodeAlertBlock(const RadioImage& radioImage, Configuration& config) {
  AlertSettings& alert = config.record.alert;
  const ImageReader image(radioImage);
  for (const ByteField& f : kAlertFields) {
    const std::uint8_t value = image.Get(f.offset);
    alert.*f.member = f.minusOneForm ? FromMinusOneForm(value) : value;
  }
}

}  // namespace krv
