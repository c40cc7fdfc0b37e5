// Alert block: AlertSettings at 0x03A0-0x03AF. Cannot fail: every field is a byte.

#include "image/block_report.h"
#include "image/image_bytes.h"
#include "image/image_codecs.h"
#include "image/minus_one_form.h"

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

}  // namespace

void EncodeAlertBlock(ProgramState& state) {
  namespace at = alert_block;
  const AlertSettings alert = state.Config().alert;
  ImageBytes image(state.radioImage);
  image.Set(at::alarmMode, alert.alarmMode);
  image.Set(at::idCodeType, alert.idCodeType);
  image.Set(at::idCodeNumber, alert.idCodeNumber);
  image.Set(at::alarmTime, alert.alarmTime);
  image.Set(at::alarmTxTime, alert.alarmTxTime);
  image.Set(at::alarmRxTime, alert.alarmRxTime);
  image.Set(at::channelSelect, alert.channelSelect);
  image.Set(at::emergencyChannel, ToMinusOneForm(alert.emergencyChannel));
  image.Set(at::alarmCycle, alert.alarmCycle);
  image.Set(at::autoDetect, alert.autoDetect);
  image.Set(at::preAlertTime, alert.preAlertTime);
  image.Set(at::loneWorkerTime, alert.loneWorkerTime);
  ReportBlock(state, ProductionSection::Alert, at::start, at::length);
}

void DecodeAlertBlock(ProgramState& state) {
  namespace at = alert_block;
  AlertSettings& alert = state.Config().alert;
  const ImageBytes image(state.radioImage);
  alert.alarmMode = image.Get(at::alarmMode);
  alert.idCodeType = image.Get(at::idCodeType);
  alert.idCodeNumber = image.Get(at::idCodeNumber);
  alert.alarmTime = image.Get(at::alarmTime);
  alert.alarmTxTime = image.Get(at::alarmTxTime);
  alert.alarmRxTime = image.Get(at::alarmRxTime);
  alert.channelSelect = image.Get(at::channelSelect);
  alert.emergencyChannel = FromMinusOneForm(image.Get(at::emergencyChannel));
  alert.alarmCycle = image.Get(at::alarmCycle);
  alert.autoDetect = image.Get(at::autoDetect);
  alert.preAlertTime = image.Get(at::preAlertTime);
  alert.loneWorkerTime = image.Get(at::loneWorkerTime);
}

}  // namespace krv
