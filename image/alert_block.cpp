// Placeholder until this codec is written.
#include "image/image_codecs.h"
namespace krv {
void EncodeAlertBlock(ProgramState&) {}
void DecodeAlertBlock(ProgramState&) {}
}  // namespace krv
