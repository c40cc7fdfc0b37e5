// Placeholder: PrepareImage, EncodeAll, DecodeAll, DecodeEmbeddedInfo, AdoptRadioBand.
#include "image/image_codecs.h"

namespace krv {
void PrepareImage(ProgramState&) {}
bool EncodeAll(ProgramState& state, UserDialogs&) { return state.EncodeOk = true; }
void DecodeAll(ProgramState&) {}
void DecodeEmbeddedInfo(ProgramState&) {}
void AdoptRadioBand(ProgramState&, int) {}
}  // namespace krv
