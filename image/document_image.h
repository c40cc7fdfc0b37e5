#pragma once
// The document and a link's image: the document's configuration encoded into
// the image a transfer sends, and an image a radio sent read into a document.

#include <string>

#include "state/program_state.h"

namespace krv {

// The blank pattern in transfer's image, then every encoder on document's
// configuration; EncodeOk and EncodeFailure say how it went, and message
// (when given) what the window says of a failure (ImageEncoding::Message).
// Returns EncodeOk.
bool EncodeDocument(Document& document, TransferState& transfer, std::string* message = nullptr);

// A radio's whole image read into document: the configuration and the radio's
// embedded information.
void DecodeIntoDocument(const RadioImage& image, Document& document);
// Only the radio's embedded information.
void DecodeEmbeddedInfoInto(const RadioImage& image, Document& document);

}  // namespace krv
