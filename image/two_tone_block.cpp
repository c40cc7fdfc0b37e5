// Placeholder until this codec is written.
#include "image/image_codecs.h"
namespace krv {
bool SetCommDataBy2Tone(ProgramState&, UserDialogs&) { return true; }
void DecodeTwoToneBlock(ProgramState&) {}
}  // namespace krv
