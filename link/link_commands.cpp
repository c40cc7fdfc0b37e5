#include "link/link_commands.h"

#include "app/language_text.h"
#include "app/message_table.h"
#include "base/user_dialogs.h"
#include "image/image_codecs.h"
#include "model/configuration_ops.h"

namespace krv {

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
  if (!link.OpenLink(LinkOperation::ReadImage)) return false;
  if (dialogs.Ask(MessageText(Msg::ReadQuestion, state.LanguageIndex), MessageButtons::OkCancel,
                  MessageIcon::Question) != MessageAnswer::Ok) {
    link.CancelLink();
    return false;
  }
  PrepareImage(state);
  link.View().RunProgressWindow(LinkOperation::ReadImage);
  return true;
}

bool WriteRadioCommand(LinkEngine& link) {
  ProgramState& state = link.State();
  UserDialogs& dialogs = link.Dialogs();
  if (!link.OpenLink(LinkOperation::WriteImage)) return false;
  if (dialogs.Ask(MessageText(Msg::WriteQuestion, state.LanguageIndex), MessageButtons::OkCancel,
                  MessageIcon::Question) != MessageAnswer::Ok) {
    link.CancelLink();
    return false;
  }
  PrepareImage(state);
  state.EncodeOk = true;
  const bool encoded = EncodeAll(state, dialogs) && state.EncodeOk;
  if (!encoded) {
    link.CancelLink();  // the encoder has shown its message; nothing is sent
    return false;
  }
  link.SetImageEncoded(true);
  link.View().RunProgressWindow(LinkOperation::WriteImage);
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
  if (!link.OpenLink(LinkOperation::ReadInfo)) return false;
  PrepareImage(link.State());
  link.SendHandshake();
  return true;
}

}  // namespace krv
