#pragma once
// Every encoder traps its own failures: a value that does not fit, a character
// that is no hex digit, an offset outside the image or anything else thrown
// while it fills its block. The user sees the routine's name followed by
// "Error", EncodeOk is cleared so nothing is sent, and the encoder returns false.

#include <exception>
#include <string>
#include <utility>

#include "base/user_dialogs.h"
#include "image/image_bytes.h"
#include "state/program_state.h"

namespace krv {

template <class Body>
bool RunEncoder(ProgramState& state, UserDialogs& dialogs, const char* routineName, Body&& body) {
  std::string reason;
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    reason = "unexpected failure";
  }
  state.EncodeOk = false;
  // The window shows only the routine's name; the command line also the reason.
  state.EncodeFailure = std::string(routineName) + ": " + reason;
  dialogs.ShowMessage(std::string(routineName) + "Error", MessageIcon::None);
  return false;
}

// Runs body; a failure inside it is reported as "<what>: <reason>", so the
// message names the entry that could not be encoded.
template <class Body>
void InContext(const std::string& what, Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const std::exception& e) {
    throw EncodeError(what + ": " + e.what());
  }
}

}  // namespace krv
