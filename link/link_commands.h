#pragma once
// The three radio commands of the main window without the window: what each
// asks and prepares before the link runs. Read and write then run inside the
// progress window (LinkView::RunProgressWindow) until the link has finished;
// reading the embedded information returns at once and the link goes on on
// the event loop. Each first asks for the port (LinkView::ChoosePort) when no
// port was chosen yet; Cancel there ends the command.

#include <functional>
#include <string>

#include "link/link_engine.h"

namespace krv {

// Read: the save question for unsaved changes (Yes runs runFileSave, No goes
// on, Cancel ends the command), the port, the confirmation, the blank image,
// the progress window. False when nothing was sent.
bool ReadRadioCommand(LinkEngine& link, const std::function<void()>& runFileSave);
// Whether a factory-mode write sends the tuning values in hand first.
enum class TuningWrite {
  Ask,   // ask the user (the window) when there are valid tuning values
  Send,  // send them when they are valid (the command line's --tuning)
  Skip,  // never send them
};

// The question TuningWrite::Ask shows.
std::string WriteTuningQuestion(int languageIndex);

// Write: the port, the confirmation, the tuning question (factory mode with
// valid tuning values), the encoded image (an encoder failure stops it before
// anything is sent), the progress window.
bool WriteRadioCommand(LinkEngine& link, TuningWrite tuning = TuningWrite::Ask);
// Factory mode: the radio's tuning values alone. A read brings them into
// TestBlock (valid from then on); a write sends TestBlock, which must be valid,
// after the tuning question (Yes/No) - bytes 0, 1, 14 and 15 stay the radio's.
// False when nothing was sent.
bool ReadTuningCommand(LinkEngine& link);
bool WriteTuningCommand(LinkEngine& link);
// Write of a radio image as it is, not encoded from the configuration: the
// port, the confirmation, the progress window. The identity check compares the
// radio with the state's model and BandCode, which the caller sets from the image.
bool WriteImageCommand(LinkEngine& link, const RadioImage& image);
// Embedded information: no question, no progress window; the handshake goes
// out at once. False when the port could not be opened.
bool ReadRMGDataFromRadio(LinkEngine& link);

}  // namespace krv
