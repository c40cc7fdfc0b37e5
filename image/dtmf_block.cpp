// Placeholder until this codec is written.
#include "image/image_codecs.h"
namespace krv {
bool SetCommDataByDTMF(ProgramState&, UserDialogs&) { return true; }
void DecodeDtmfBlock(ProgramState&) {}
}  // namespace krv
