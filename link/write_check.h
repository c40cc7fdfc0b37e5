#pragma once
// The read-back of a write: the range it sent, read back, compared byte by byte.

#include <optional>
#include <string>

#include "state/radio_image.h"

namespace krv {

struct WriteMismatch {
  int firstAddress = 0;  // image address of the first byte that differs
  int count = 0;         // bytes that differ in the whole range
};

// Compares sent and readBack over [start, end) of the image.
std::optional<WriteMismatch> CompareWrittenRange(const RadioImage& sent, const RadioImage& readBack,
                                                 int start, int end);

// "the radio holds 3 bytes other than written, the first at 0x0123".
std::string DescribeMismatch(const WriteMismatch& mismatch);

}  // namespace krv
