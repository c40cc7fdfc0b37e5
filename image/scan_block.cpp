// Scan block: ScanSettings at 0x03B0-0x03BF. Cannot fail: every field is a byte.

#include "image/block_report.h"
#include "image/image_bytes.h"
#include "image/image_codecs.h"
#include "image/minus_one_form.h"

namespace krv {
namespace {

// Scan block: 16 bytes at 0x03B0, one byte a field.
namespace scan_block {
constexpr int start = 0x03B0;
constexpr int length = 16;
constexpr int scanEnable = 0x03B0;
constexpr int priorityMode = 0x03B1;
constexpr int revertChannel = 0x03B2;
constexpr int lookBackTimeA = 0x03B3;  // (value + 5) x 0.1 s
constexpr int lookBackTimeB = 0x03B4;
constexpr int rxResumeDelay = 0x03B5;  // (value + 1) x 0.1 s
constexpr int txResumeDelay = 0x03B6;
constexpr int scanType = 0x03B7;
constexpr int scanEntryTone = 0x03B8;
constexpr int waitTime = 0x03B9;          // 25 ms units
constexpr int priority1Group = 0x03BA;    // minus-one form, FF = none
constexpr int priority1Channel = 0x03BB;  // minus-one form
constexpr int priority2Group = 0x03BC;    // minus-one form
constexpr int priority2Channel = 0x03BD;  // minus-one form
// 0x03BE-0x03BF not written
}  // namespace scan_block

}  // namespace

void EncodeScanBlock(ProgramState& state) {
  namespace at = scan_block;
  const ScanSettings scan = state.Config().scan;
  ImageBytes image(state.radioImage);
  image.Set(at::scanEnable, scan.scanEnable);
  image.Set(at::priorityMode, scan.priorityMode);
  image.Set(at::revertChannel, scan.revertChannel);
  image.Set(at::lookBackTimeA, scan.lookBackTimeA);
  image.Set(at::lookBackTimeB, scan.lookBackTimeB);
  image.Set(at::rxResumeDelay, scan.rxResumeDelay);
  image.Set(at::txResumeDelay, scan.txResumeDelay);
  image.Set(at::scanType, scan.scanType);
  image.Set(at::scanEntryTone, scan.scanEntryTone);
  image.Set(at::waitTime, scan.waitTime);
  image.Set(at::priority1Group, ToMinusOneForm(scan.priority1Group));
  image.Set(at::priority1Channel, ToMinusOneForm(scan.priority1Channel));
  image.Set(at::priority2Group, ToMinusOneForm(scan.priority2Group));
  image.Set(at::priority2Channel, ToMinusOneForm(scan.priority2Channel));
  ReportBlock(state, ProductionSection::Scan, at::start, at::length);
}

void DecodeScanBlock(ProgramState& state) {
  namespace at = scan_block;
  ScanSettings& scan = state.Config().scan;
  const ImageBytes image(state.radioImage);
  scan.scanEnable = image.Get(at::scanEnable);
  scan.priorityMode = image.Get(at::priorityMode);
  scan.revertChannel = image.Get(at::revertChannel);
  scan.lookBackTimeA = image.Get(at::lookBackTimeA);
  scan.lookBackTimeB = image.Get(at::lookBackTimeB);
  scan.rxResumeDelay = image.Get(at::rxResumeDelay);
  scan.txResumeDelay = image.Get(at::txResumeDelay);
  scan.scanType = image.Get(at::scanType);
  scan.scanEntryTone = image.Get(at::scanEntryTone);
  scan.waitTime = image.Get(at::waitTime);
  scan.priority1Group = FromMinusOneForm(image.Get(at::priority1Group));
  scan.priority1Channel = FromMinusOneForm(image.Get(at::priority1Channel));
  scan.priority2Group = FromMinusOneForm(image.Get(at::priority2Group));
  scan.priority2Channel = FromMinusOneForm(image.Get(at::priority2Channel));
}

}  // namespace krv
