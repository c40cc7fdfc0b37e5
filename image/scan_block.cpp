// Scan block: ScanSettings at 0x03B0-0x03BF. Cannot fail: every field is a byte.

#include <iterator>

#include "image/block_report.h"
#include "image/image_bytes.h"
#include "image/image_codecs.h"
#include "image/minus_one_form.h"
#include "state/record_fields.h"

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

// Each field: where it lies and whether it is a channel or group reference
// (minus-one form). Encoding and decoding walk the same list.
struct ByteField {
  std::uint8_t ScanSettings::*member;
  int offset;
  bool minusOneForm;
};
constexpr ByteField kScanFields[] = {
    {&ScanSettings::scanEnable, scan_block::scanEnable, false},
    {&ScanSettings::priorityMode, scan_block::priorityMode, false},
    {&ScanSettings::revertChannel, scan_block::revertChannel, false},
    {&ScanSettings::lookBackTimeA, scan_block::lookBackTimeA, false},
    {&ScanSettings::lookBackTimeB, scan_block::lookBackTimeB, false},
    {&ScanSettings::rxResumeDelay, scan_block::rxResumeDelay, false},
    {&ScanSettings::txResumeDelay, scan_block::txResumeDelay, false},
    {&ScanSettings::scanType, scan_block::scanType, false},
    {&ScanSettings::scanEntryTone, scan_block::scanEntryTone, false},
    {&ScanSettings::waitTime, scan_block::waitTime, false},
    {&ScanSettings::priority1Group, scan_block::priority1Group, true},
    {&ScanSettings::priority1Channel, scan_block::priority1Channel, true},
    {&ScanSettings::priority2Group, scan_block::priority2Group, true},
    {&ScanSettings::priority2Channel, scan_block::priority2Channel, true},
};
static_assert(std::size(kScanFields) ==
              std::tuple_size_v<std::remove_const_t<decltype(fields::List<ScanSettings>::fields)>>);

}  // namespace

void EncodeScanBlock(ImageEncoding& encoding) {
  namespace at = scan_block;
  const ScanSettings scan = encoding.Config().scan;
  ImageBytes image(encoding.image);
  for (const ByteField& f : kScanFields) {
    const std::uint8_t value = scan.*f.member;
    image.Set(f.offset, f.minusOneForm ? ToMinusOneForm(value) : value);
  }
  ReportBlock(encoding, ProductionSection::Scan, scan_block::start, at::length);
}

void DecodeScanBlock(const RadioImage& radioImage, Configuration& config) {
  ScanSettings& scan = config.record.scan;
  const ImageReader image(radioImage);
  for (const ByteField& f : kScanFields) {
    const std::uint8_t value = image.Get(f.offset);
    scan.*f.member = f.minusOneForm ? FromMinusOneForm(value) : value;
  }
}

}  // namespace krv
