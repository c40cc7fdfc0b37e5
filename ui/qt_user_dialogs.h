#pragma once
// Message boxes of the desktop program: every message and question of the
// core and the windows goes through UserDialogs and ends up here.

#include <QPointer>
#include <QWidget>

#include "base/user_dialogs.h"

namespace krv {

class QtUserDialogs : public UserDialogs {
 public:
  // Boxes are owned by the active modal window, else by parent.
  explicit QtUserDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void ShowMessage(const std::string& text, MessageIcon icon, const std::string& title) override;
  MessageAnswer Ask(const std::string& text, MessageButtons buttons, MessageIcon icon,
                    const std::string& title) override;

 private:
  QWidget* Owner() const;
  QPointer<QWidget> parent_;
};

}  // namespace krv
