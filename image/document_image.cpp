/*
 * Links a document to a transfer's image: encoding prepares the image, runs EncodeAll on the live
 * configuration and copies its outcome into the transfer, while decoding fills the live
 * configuration, then the embedded information, marked as read from a radio.
 */
#include "image/document_image.h"

#include "image/image_codecs.h"

namespace krv {

bool EncodeDocument(Document& document, TransferState& transfer, std::string* message) {
  // Must come first: encoders rely on the prepared bytes, e.g. the 5-Tone encoder only clears the
  // flags of calls in use and leaves the rest as prepared.
  PrepareImage(transfer.radioImage, transfer.blockReport);
  ImageEncoding encoding(document.live, transfer.radioImage, transfer.blockReport);
  EncodeAll(encoding);
  transfer.EncodeOk = encoding.ok;
  transfer.EncodeFailure = encoding.failure;
  if (message && !encoding.ok) *message = encoding.Message();
  return encoding.ok;
}

void DecodeIntoDocument(const RadioImage& image, Document& document) {
  DecodeAll(image, document.live);
  DecodeEmbeddedInfoInto(image, document);
}

void DecodeEmbeddedInfoInto(const RadioImage& image, Document& document) {
  DecodeEmbeddedInfo(image, document.embeddedInfo);
  document.embeddedInfoFromRadio = true;
}

}  // namespace krv
