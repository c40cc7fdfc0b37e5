// Placeholder until this codec is written.
#include "image/image_codecs.h"
namespace krv {
void SortCommBook(CommBook&) {}
bool SetCommDataByDTMFCommuBook(ProgramState&, UserDialogs&) { return true; }
void DecodeCommBookBlock(ProgramState&) {}
}  // namespace krv
