#pragma once
// Verify after writing: every write reads the written range back and compares
// it byte by byte with what was sent (blocks found different are written
// again). Switched off, only a write that had anything irregular on the line
// is read back. Kept in the settings store (section "Settings", key
// VerifyAfterWrite), on unless switched off.

namespace krv {

bool LoadVerifyAfterWrite();
void SaveVerifyAfterWrite(bool on);

}  // namespace krv
