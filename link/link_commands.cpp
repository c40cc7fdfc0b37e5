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
  if (link.State().settings.portChosen) return true;
  return link.View().ChoosePort() && link.State().settings.portChosen;
}

}  // namespace

bool ReadRadioCommand(LinkEngine& link, const std::function<void()>& runFileSave) {
  ProgramState& state = link.State();
  UserDialogs& dialogs = link.Dialogs();
  if (IsConfigurationModified(state)) {
    // Yes saves, No reads without saving, Cancel keeps the configuration and
    // reads nothing.
    const MessageAnswer answer = dialogs.Ask(SectionText(state, "MSG", "9001"),
                                             MessageButtons::YesNoCancel, MessageIcon::Warning);
    if (answer == MessageAnswer::Cancel) return false;
    if (answer == MessageAnswer::Yes && runFileSave) runFileSave();
  }
  if (!PortReady(link) || !link.OpenLink(LinkOperation::ReadImage)) return false;
  if (dialogs.Ask(MessageText(Msg::ReadQuestion, state.LanguageIndex), MessageButtons::OkCancel,
                  MessageIcon::Question) != MessageAnswer::Ok) {
    link.CancelLink();
    return false;
  }
  PrepareImage(state.radioImage);
  link.View().RunProgressWindow(LinkOperation::ReadImage);
  return true;
}

std::string WriteTuningQuestion(int languageIndex) {
  static constexpr BilingualText kQuestion = {"Write tuning values to the radio?",
                                              "是否将调试数据写入对讲机？"};
  return Pick(kQuestion, languageIndex);
}

bool WriteRadioCommand(LinkEngine& link, TuningWrite tuning) {
  ProgramState& state = link.State();
  UserDialogs& dialogs = link.Dialogs();
  if (!PortReady(link) || !link.OpenLink(LinkOperation::WriteImage)) return false;
  if (dialogs.Ask(MessageText(Msg::WriteQuestion, state.LanguageIndex), MessageButtons::OkCancel,
                  MessageIcon::Question) != MessageAnswer::Ok) {
    link.CancelLink();
    return false;
  }
  // Tuning values overwrite what the radio was aligned with: they go out only
  // when they are a radio's real ones and the user wants them there.
  bool sendTuning = false;
  if (state.FactoryMode && state.testBlockValid) {
    if (tuning == TuningWrite::Ask)
      sendTuning = dialogs.Ask(WriteTuningQuestion(state.LanguageIndex), MessageButtons::YesNo,
                               MessageIcon::Question) == MessageAnswer::Yes;
    else
      sendTuning = tuning == TuningWrite::Send;
  }
  std::string failedRoutine;
  if (!EncodeDocument(state, state, &failedRoutine)) {
    dialogs.ShowMessage(failedRoutine + "Error", MessageIcon::None);
    link.CancelLink();  // nothing is sent
    return false;
  }
  link.SetImageEncoded(true);
  link.SetSendTuning(sendTuning);
  link.View().RunProgressWindow(LinkOperation::WriteImage);
  return true;
}

bool ReadTuningCommand(LinkEngine& link) {
  if (!link.State().FactoryMode || !link.OpenLink(LinkOperation::ReadTuning)) return false;
  link.View().RunProgressWindow(LinkOperation::ReadTuning);
  return true;
}

bool WriteTuningCommand(LinkEngine& link) {
  ProgramState& state = link.State();
  if (!state.FactoryMode || !state.testBlockValid) return false;
  if (!link.OpenLink(LinkOperation::WriteTuning)) return false;
  if (link.Dialogs().Ask(WriteTuningQuestion(state.LanguageIndex), MessageButtons::YesNo,
                         MessageIcon::Question) != MessageAnswer::Yes) {
    link.CancelLink();
    return false;
  }
  link.SetSendTuning(true);
  link.View().RunProgressWindow(LinkOperation::WriteTuning);
  return true;
}

bool WriteImageCommand(LinkEngine& link, const RadioImage& image) {
  ProgramState& state = link.State();
  if (!link.OpenLink(LinkOperation::WriteImage)) return false;
  if (link.Dialogs().Ask(MessageText(Msg::WriteQuestion, state.LanguageIndex),
                         MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok) {
    link.CancelLink();
    return false;
  }
  state.radioImage = image;
  link.SetImageEncoded(true);
  link.View().RunProgressWindow(LinkOperation::WriteImage);
  return true;
}

bool ReadRMGDataFromRadio(LinkEngine& link) {
  if (!PortReady(link) || !link.OpenLink(LinkOperation::ReadInfo)) return false;
  PrepareImage(link.State().radioImage);
  link.SendHandshake();
  return true;
}

}  // namespace krv
