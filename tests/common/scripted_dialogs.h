#pragma once
// The message interface of the tests: records every message and question, and
// answers questions from a queue (then with a default), so no test waits for
// a person.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/user_dialogs.h"

namespace krv::test {

class ScriptedDialogs : public UserDialogs {
 public:
  struct Shown {
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
    bool question;
  };
  std::vector<Shown> shown;
  std::deque<MessageAnswer> answers;
  MessageAnswer defaultAnswer = MessageAnswer::Cancel;
  std::function<void()> onQuestion;  // runs while a question is open
  std::function<void()> onMessage;   // runs while a message is shown

  void ShowMessage(const std::string& text, MessageIcon icon, const std::string&) override {
    shown.push_back({text, icon, MessageButtons::Ok, false});
    if (onMessage) onMessage();
  }
  MessageAnswer Ask(const std::string& text, MessageButtons buttons, MessageIcon icon,
                    const std::string&) override {
    shown.push_back({text, icon, buttons, true});
    if (onQuestion) onQuestion();
    if (answers.empty()) return defaultAnswer;
    const MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& s : shown) t.push_back(s.text);
    return t;
  }
};

}  // namespace krv::test
