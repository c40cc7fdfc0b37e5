/*
 * Converts between hex digit characters and their values 0..15.
 */
#include "image/image_bytes.h"

namespace krv {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  throw EncodeError(std::string("not a hex digit: ") + c);
}

char HexDigitChar(int value) {
  // Only the low four bits count, so 18 gives '2'.
  return "0123456789ABCDEF"[value & 0x0F];
}

}  // namespace krv
