// Placeholder until this codec is written.
#include "image/image_codecs.h"
namespace krv {
bool SetCommDataBy5Tone(ProgramState&, UserDialogs&) { return true; }
void DecodeFiveToneBlock(ProgramState&) {}
}  // namespace krv
