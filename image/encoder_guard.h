#pragma once
// Every encoder traps its own failures: a value that does not fit, a character
// that is no hex digit, an offset outside the image or anything else thrown
// while it fills its block. The encoding records the routine's name and why,
// ok is cleared so nothing is sent, and the encoder returns false.

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "image/image_bytes.h"
#include "image/image_codecs.h"

namespace krv {

template <class Body>
bool RunEncoder(ImageEncoding& encoding, const char* routineName, Body&& body) {
  std::string reason;
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    reason = "unexpected failure";
  }
  encoding.ok = false;
  encoding.failedRoutine = routineName;
  encoding.failure.clear();
  for (std::size_t start = 0; start <= reason.size();) {
    const auto end = std::min(reason.find('\n', start), reason.size());
    encoding.failure +=
        (start ? "\n" : "") + std::string(routineName) + ": " + reason.substr(start, end - start);
    start = end + 1;
  }
  return false;
}

// The entries of a block, each encoded on its own: a failure is noted as
// "<what>: <reason>" and the next entry still runs, so that the failure names
// every entry that cannot be encoded, one a line. The image keeps what was
// written up to the first failure; later entries are encoded into a copy.
class EntryFailures {
 public:
  explicit EntryFailures(RadioImage& image) : image_(image) {}

  // body(ImageBytes&) encodes one entry.
  template <class Body>
  void Run(const std::string& what, Body&& body) {
    const bool failedBefore = !text_.empty();
    ImageBytes bytes(failedBefore ? spare_ : image_);
    try {
      std::forward<Body>(body)(bytes);
    } catch (const std::exception& e) {
      text_ += (failedBefore ? "\n" : "") + what + ": " + e.what();
      if (!failedBefore) spare_ = image_;
    }
  }
  // After the last entry: the failures noted, if any.
  void ThrowAny() const {
    if (!text_.empty()) throw EncodeError(text_);
  }

 private:
  RadioImage& image_;
  RadioImage spare_{};
  std::string text_;
};

}  // namespace krv
