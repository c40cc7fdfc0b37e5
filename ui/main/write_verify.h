#pragma once
// Verify after writing: once a write has gone through, the written range is
// read back in a second progress window ("Verify") and compared byte by byte
// with what was sent. Kept in the settings store (section "Settings", key
// VerifyAfterWrite), on unless switched off.

#include "base/user_dialogs.h"
#include "state/program_state.h"

class QWidget;

namespace krv {

bool LoadVerifyAfterWrite();
void SaveVerifyAfterWrite(bool on);

// Reads the radio back over the state's port and compares the written range
// with sent. A difference or a failed read shows a message; true when the
// radio holds what was written.
bool VerifyWrittenImage(const ProgramState& state, UserDialogs& dialogs, QWidget* parent,
                        const RadioImage& sent);

}  // namespace krv
