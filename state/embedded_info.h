#pragma once
// Radio and dealer information from the radio's embedded-information area
// (image 0x0010-0x00FF). Shown, never edited, never saved in data files.

#include <cstdint>
#include <string>

#include "base/fixed_text.h"

namespace krv {

struct EmbeddedInfo {
  std::int16_t radioBandCode = 0;  // 0x0017, one byte
  std::string areaCode;            // 0x0020-0x0023, up to 4 characters then a NUL
  FixedText<12> serialNumber;      // 0x0024
  FixedText<16> productionDate;    // 0x0030
  FixedText<8> batchCode;          // 0x0040
  FixedText<4> customerCode;       // 0x0048
  FixedText<16> serviceDate;       // 0x0050
  FixedText<16> dealerCode;        // 0x0060
  FixedText<16> stockDate;         // 0x0070
  FixedText<16> sellDate;          // 0x0080
  FixedText<16> seller;            // 0x0090
  FixedText<96> serviceNote;       // 0x00A0
  bool operator==(const EmbeddedInfo&) const = default;
};

// The version text the embedded-information window shows; no radio data changes it.
inline constexpr const char* kEmbeddedInfoVersionText = "V1.01";

}  // namespace krv
