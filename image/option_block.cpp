// Placeholder until this codec is written.
#include "image/image_codecs.h"
namespace krv {
bool SetCommDataByOption(ProgramState&, UserDialogs&) { return true; }
void DecodeOptionBlock(ProgramState&) {}
}  // namespace krv
