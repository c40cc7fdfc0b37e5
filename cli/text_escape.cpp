/*
 * Two escapings of raw byte strings: one for text a person reads, one for JSON output.
 */
#include "cli/text_escape.h"

namespace krv {

std::string PrintableBytes(const std::string& bytes) {
  static const char* hex = "0123456789ABCDEF";
  std::string s;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      s += static_cast<char>(c);
    } else {
      s += "\\x";
      // Upper-case hex: byte 0xE9 gives \xE9, and '"' gives \x22.
      s += hex[c >> 4];
      s += hex[c & 15];
    }
  }
  return s;
}

std::string JsonString(const std::string& bytes) {
  static const char* hex = "0123456789abcdef";
  std::string s = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      s += "\\u00";
      s += hex[c >> 4];
      s += hex[c & 15];
    } else {
      s += static_cast<char>(c);
    }
  }
  return s + "\"";
}

}  // namespace krv
