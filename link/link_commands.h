#pragma once
// The three radio commands of the main window without the window: what each
// asks and prepares before the link runs. Read and write then run inside the
// progress window (LinkView::RunProgressWindow) until the link has finished;
// reading the embedded information returns at once and the link goes on on
// the event loop.

#include <functional>

#include "link/link_engine.h"

namespace krv {

// Read: the save question for unsaved changes (Yes runs runFileSave, No goes
// on, Cancel ends the command), the port, the confirmation, the blank image,
// the progress window. False when nothing was sent.
bool ReadRadioCommand(LinkEngine& link, const std::function<void()>& runFileSave);
// Write: the port, the confirmation, the encoded image (an encoder failure
// stops it before anything is sent), the progress window.
bool WriteRadioCommand(LinkEngine& link);
// Write of a radio image as it is, not encoded from the configuration: the
// port, the confirmation, the progress window. The identity check compares the
// radio with the state's model and BandCode, which the caller sets from the image.
bool WriteImageCommand(LinkEngine& link, const RadioImage& image);
// Embedded information: no question, no progress window; the handshake goes
// out at once. False when the port could not be opened.
bool ReadRMGDataFromRadio(LinkEngine& link);

}  // namespace krv
