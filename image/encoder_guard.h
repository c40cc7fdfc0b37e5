#pragma once
// Every encoder traps its own failures: a value that does not fit, a character
// that is no hex digit, an offset outside the image or anything else thrown
// while it fills its block. The user sees the routine's name followed by
// "Error", EncodeOk is cleared so nothing is sent, and the encoder returns false.

#include <exception>
#include <string>
#include <utility>

#include "state/program_state.h"
#include "base/user_dialogs.h"

namespace krv {

template <class Body>
bool RunEncoder(ProgramState& state, UserDialogs& dialogs, const char* routineName, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const std::exception&) {
  } catch (...) {
  }
  state.EncodeOk = false;
  dialogs.ShowMessage(std::string(routineName) + "Error", MessageIcon::None);
  return false;
}

}  // namespace krv
