// Placeholder until this codec is written.
#include "image/image_codecs.h"
namespace krv {
void EncodeScanBlock(ProgramState&) {}
void DecodeScanBlock(ProgramState&) {}
}  // namespace krv
