#pragma once
// Record texts are bytes, one character each; the command line prints them so
// that every byte stays visible and unambiguous.

#include <string>

namespace krv {

// Printable ASCII as it is; other bytes, '"' and '\' as \xNN.
std::string PrintableBytes(const std::string& bytes);
// A JSON string: each byte one character U+0000..U+00FF.
std::string JsonString(const std::string& bytes);

}  // namespace krv
