// Placeholder until this codec is written.
#include "image/image_codecs.h"
namespace krv {
bool SetCommDataByFrequency(ProgramState&, UserDialogs&) { return true; }
void DecodeChannelBlocks(ProgramState&) {}
}  // namespace krv
