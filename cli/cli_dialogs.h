#pragma once
// Messages and questions of the command line: messages go to stderr (CR LF
// turned into a blank line break), questions are answered from the options.

#include <iostream>

#include "base/user_dialogs.h"

namespace krv {

class CliDialogs : public UserDialogs {
 public:
  bool yes = false;    // --yes: confirm every OK/Cancel and Yes/No question
  int retries = 0;     // --retries N: answer Retry this many times, then Cancel
  bool quiet = false;  // no messages (the command prints its own); questions still show

  void ShowMessage(const std::string& text, MessageIcon, const std::string&) override {
    lastMessage = text;
    if (!quiet) std::cerr << OneLine(text) << "\n";
  }
  MessageAnswer Ask(const std::string& text, MessageButtons buttons, MessageIcon,
                    const std::string&) override {
    MessageAnswer answer = MessageAnswer::Cancel;
    switch (buttons) {
      case MessageButtons::Ok:
        answer = MessageAnswer::Ok;
        break;
      case MessageButtons::OkCancel:
        answer = yes ? MessageAnswer::Ok : MessageAnswer::Cancel;
        break;
      case MessageButtons::YesNo:
        answer = yes ? MessageAnswer::Yes : MessageAnswer::No;
        break;
      case MessageButtons::YesNoCancel:
        answer = yes ? MessageAnswer::Yes : MessageAnswer::No;
        break;
      case MessageButtons::RetryCancel:
        answer = retriesUsed < retries ? MessageAnswer::Retry : MessageAnswer::Cancel;
        if (answer == MessageAnswer::Retry) ++retriesUsed;
        break;
    }
    std::cerr << OneLine(text) << " -> " << AnswerName(answer) << "\n";
    return answer;
  }

  std::string lastMessage;
  int retriesUsed = 0;

 private:
  static std::string OneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        line += ' ';
        ++i;
      } else {
        line += text[i];
      }
    }
    return line;
  }
  static const char* AnswerName(MessageAnswer a) {
    switch (a) {
      case MessageAnswer::Ok:
        return "OK";
      case MessageAnswer::Cancel:
        return "Cancel";
      case MessageAnswer::Yes:
        return "Yes";
      case MessageAnswer::No:
        return "No";
      case MessageAnswer::Retry:
        return "Retry";
    }
    return "";
  }
};

}  // namespace krv
