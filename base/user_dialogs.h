#pragma once
// Every message box and question of the program goes through this interface:
// the desktop program shows a window, the command-line tool answers from its
// options, tests answer from a script. Texts are UTF-8.

#include <string>

namespace krv {

enum class MessageIcon { None, Information, Exclamation, Question, Warning };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // A message with an OK button.
  virtual void ShowMessage(const std::string& text, MessageIcon icon = MessageIcon::None,
                           const std::string& title = {}) = 0;
  // A question; the answer is one of the buttons offered.
  virtual MessageAnswer Ask(const std::string& text, MessageButtons buttons, MessageIcon icon,
                            const std::string& title = {}) = 0;
};

// Shows nothing and answers every question with its first "go on" button;
// for callers that have no one to ask.
class SilentDialogs : public UserDialogs {
 public:
  void ShowMessage(const std::string&, MessageIcon, const std::string&) override {}
  MessageAnswer Ask(const std::string&, MessageButtons buttons, MessageIcon,
                    const std::string&) override {
    switch (buttons) {
      case MessageButtons::Ok:
      case MessageButtons::OkCancel:
        return MessageAnswer::Ok;
      case MessageButtons::YesNo:
      case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
      case MessageButtons::RetryCancel:
        return MessageAnswer::Cancel;
    }
    return MessageAnswer::Cancel;
  }
};

}  // namespace krv
