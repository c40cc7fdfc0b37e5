/*
 * These are the commands that start a link. Each one gets a port, opens the engine's link, asks
 * for confirmation and prepares the transfer state (a blank image, an encoded or given image, the
 * tuning flag). It then hands control to the progress window, which runs the link to its end; the
 * embedded-information read sends its handshake at once instead. A false return means no frame
 * went out. OpenLink clears the engine's encoded and tuning flags, so they are set only after it.
 */
#include "link/link_commands.h"

#include "app/bilingual_text.h"
#include "app/language_text.h"
#include "app/message_table.h"
#include "base/user_dialogs.h"
#include "image/document_image.h"
#include "image/image_codecs.h"
#include "model/configuration_ops.h"

namespace krv {
namespace {

// No port chosen yet (first start, the saved port gone): the port window
// before the port is opened, instead of whatever port came first.
bool PortReady(LinkEngine& link) {
  if (link.Setup().settings.portChosen) return true;
  // The port window can close without a choice, so the setting is checked again before the command
  // may go on.
  return link.View().ChoosePort() && link.Setup().settings.portChosen;
}

}  // namespace

bool ReadRadioCommand(LinkEngine& link, const std::function<void()>& runFileSave) {
  const ProgramSetup& setup = link.Setup();
  UserDialogs& dialogs = link.Dialogs();
  if (IsConfigurationModified(setup, link.Doc(), link.Transfer())) {
    // Yes saves, No reads without saving, Cancel keeps the configuration and
    // reads nothing.
    const MessageAnswer answer = dialogs.Ask(SectionText(setup, "MSG", "9001"),
                                             MessageButtons::YesNoCancel, MessageIcon::Warning);
    if (answer == MessageAnswer::Cancel) return false;
    // With no runFileSave given, Yes reads without saving, as No does.
    if (answer == MessageAnswer::Yes && runFileSave) runFileSave();
  }
  // OpenLink opens the port named in the settings, so the port must be chosen first.
  if (!PortReady(link) || !link.OpenLink(LinkOperation::ReadImage)) return false;
  if (dialogs.Ask(MessageText(Msg::ReadQuestion, setup.LanguageIndex), MessageButtons::OkCancel,
                  MessageIcon::Question) != MessageAnswer::Ok) {
    // OpenLink has already opened the port; CancelLink closes it and leaves the engine idle with
    // no operation.
    link.CancelLink();
    return false;
  }
  // Read blocks overwrite radioImage only at their own addresses, so the image is prepared before
  // the link starts.
  PrepareImage(link.Transfer().radioImage);
  link.View().RunProgressWindow(LinkOperation::ReadImage);
  return true;
}

std::string WriteTuningQuestion(int languageIndex) {
  static constexpr BilingualText kQuestion = {"Write tuning values to the radio?",
                                              "是否将调试数据写入对讲机？"};
  return Pick(kQuestion, languageIndex);
}

bool WriteRadioCommand(LinkEngine& link, TuningWrite tuning) {
  const ProgramSetup& setup = link.Setup();
  TransferState& transfer = link.Transfer();
  UserDialogs& dialogs = link.Dialogs();
  if (!PortReady(link) || !link.OpenLink(LinkOperation::WriteImage)) return false;
  if (dialogs.Ask(MessageText(Msg::WriteQuestion, setup.LanguageIndex), MessageButtons::OkCancel,
                  MessageIcon::Question) != MessageAnswer::Ok) {
    link.CancelLink();
    return false;
  }
  // Tuning values overwrite what the radio was aligned with: they go out only
  // when they are a radio's real ones and the user wants them there.
  bool sendTuning = false;
  // With TuningWrite::Skip, or outside factory mode, sendTuning stays false and the write uses the
  // ordinary handshake.
  if (setup.FactoryMode && transfer.testBlockValid) {
    if (tuning == TuningWrite::Ask)
      sendTuning = dialogs.Ask(WriteTuningQuestion(setup.LanguageIndex), MessageButtons::YesNo,
                               MessageIcon::Question) == MessageAnswer::Yes;
    else
      sendTuning = tuning == TuningWrite::Send;
  }
  std::string failure;
  // OpenPortForHandshake refuses a write unless the image is marked encoded and EncodeOk holds.
  if (!EncodeDocument(link.Doc(), transfer, &failure)) {
    dialogs.ShowMessage(failure, MessageIcon::None);
    link.CancelLink();  // nothing is sent
    return false;
  }
  link.SetImageEncoded(true);
  link.SetSendTuning(sendTuning);
  link.View().RunProgressWindow(LinkOperation::WriteImage);
  return true;
}

bool ReadTuningCommand(LinkEngine& link) {
  // OpenLink also refuses tuning operations outside factory mode.
  if (!link.Setup().FactoryMode || !link.OpenLink(LinkOperation::ReadTuning)) return false;
  link.View().RunProgressWindow(LinkOperation::ReadTuning);
  return true;
}

bool WriteTuningCommand(LinkEngine& link) {
  const int language = link.Setup().LanguageIndex;
  // SendOpeningHandshake fails a tuning write unless factory mode, valid tuning values and the
  // send flag set below all hold.
  if (!link.Setup().FactoryMode || !link.Transfer().testBlockValid) return false;
  if (!link.OpenLink(LinkOperation::WriteTuning)) return false;
  if (link.Dialogs().Ask(WriteTuningQuestion(language), MessageButtons::YesNo,
                         MessageIcon::Question) != MessageAnswer::Yes) {
    link.CancelLink();
    return false;
  }
  link.SetSendTuning(true);
  link.View().RunProgressWindow(LinkOperation::WriteTuning);
  return true;
}

bool WriteImageCommand(LinkEngine& link, const RadioImage& image) {
  if (!link.OpenLink(LinkOperation::WriteImage)) return false;
  if (link.Dialogs().Ask(MessageText(Msg::WriteQuestion, link.Setup().LanguageIndex),
                         MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok) {
    link.CancelLink();
    return false;
  }
  // The image is copied only after the confirmation, so a cancel leaves the transfer's image as it
  // was.
  link.Transfer().radioImage = image;
  link.SetImageEncoded(true);
  link.View().RunProgressWindow(LinkOperation::WriteImage);
  return true;
}

bool ReadRMGDataFromRadio(LinkEngine& link) {
  if (!PortReady(link) || !link.OpenLink(LinkOperation::ReadInfo)) return false;
  PrepareImage(link.Transfer().radioImage);
  // OpenLink set the ReadInfo operation, which keeps the engine busy; the handshake therefore goes
  // out without the progress window.
  link.SendHandshake();
  return true;
}

}  // namespace krv
