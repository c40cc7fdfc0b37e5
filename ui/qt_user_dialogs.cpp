/*
 * Implements UserDialogs with modal QMessageBox dialogs: the core's icon and button sets are
 * mapped to Qt's, the UTF-8 title and CR LF text are converted, and exec runs the box until it is
 * dismissed. Each box is owned by the active modal window, if there is one, so it stacks above an
 * open dialog rather than behind it.
 */
#include "ui/qt_user_dialogs.h"

#include <QApplication>
#include <QMessageBox>

#include "ui/ui_text.h"

namespace krv {
namespace {

// Exclamation and Warning both map to QMessageBox::Warning; None, and any value outside the cases,
// gives no icon.
QMessageBox::Icon ToQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Warning:
      return QMessageBox::Warning;  // the warning triangle, as the exclamation
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QWidget* QtUserDialogs::Owner() const {
  // An open modal dialog takes precedence; otherwise parent_ is used, which QPointer turns to null
  // once that widget is deleted, so the box may have no owner.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return parent_.data();
}

void QtUserDialogs::ShowMessage(const std::string& text, MessageIcon icon,
                                const std::string& title) {
  QMessageBox box(ToQt(icon), FromUtf8(title), MessageBoxText(text), QMessageBox::Ok, Owner());
  box.setObjectName(QStringLiteral("MessageBox"));
  box.exec();
}

MessageAnswer QtUserDialogs::Ask(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                 const std::string& title) {
  // Ok stays as the fallback if buttons holds none of the listed values.
  QMessageBox::StandardButtons qtButtons = QMessageBox::Ok;
  switch (buttons) {
    case MessageButtons::Ok:
      qtButtons = QMessageBox::Ok;
      break;
    case MessageButtons::OkCancel:
      qtButtons = QMessageBox::Ok | QMessageBox::Cancel;
      break;
    case MessageButtons::YesNo:
      qtButtons = QMessageBox::Yes | QMessageBox::No;
      break;
    case MessageButtons::YesNoCancel:
      qtButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      break;
    case MessageButtons::RetryCancel:
      qtButtons = QMessageBox::Retry | QMessageBox::Cancel;
      break;
  }
  QMessageBox box(ToQt(icon), FromUtf8(title), MessageBoxText(text), qtButtons, Owner());
  box.setObjectName(QStringLiteral("QuestionBox"));
  switch (box.exec()) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    case QMessageBox::Retry:
      return MessageAnswer::Retry;
    // Any other result, Cancel included, is reported as Cancel.
    default:
      return MessageAnswer::Cancel;
  }
}

}  // namespace krv
