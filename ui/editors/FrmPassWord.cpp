/*
 * Modal box that edits this run's EnteredPassword. The current value is shown masked, limited to
 * four characters and pre-selected. OK converts the text to bytes and passes it through
 * StripFixedText before storing it; Cancel leaves the password as it was.
 */
#include "ui/editors/FrmPassWord.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "app/language_text.h"
#include "base/fixed_text.h"
#include "ui/editors/small_window.h"
#include "ui/language_texts_qt.h"
#include "ui/manual_help.h"
#include "ui/ui_text.h"

namespace krv {
// Every window takes the question interface; this one asks nothing.
FrmPassWord::FrmPassWord(ProgramState& state, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state) {
  setObjectName(QStringLiteral("FrmPassWord"));
  InstallManualHelp(this, state, dialogs, objectName());
  setModal(true);

  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("Text1"));
  // The four-character limit also caps what OK can store.
  text_->setMaxLength(4);
  text_->setEchoMode(QLineEdit::Password);
  text_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
  text_->setMinimumWidth(TwipsToPixels(1800, this));
  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  ok->setDefault(true);

  auto* grid = MakeFieldGrid(this);
  auto* label = AddFieldRow(grid, 0, QStringLiteral("Label1"), text_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow({ok, cancel}));

  setWindowTitle(TextOr(state_, 3100, "编程密码"));
  label->setText(TextOr(state_, 3101, "密码"));
  SetOkCancelCaptions(this, state_);
  text_->setText(FromBytes(state_.EnteredPassword));
  // Selecting the old password means the first keystroke replaces it instead of appending to it.
  text_->selectAll();

  connect(ok, &QPushButton::clicked, this, &FrmPassWord::CommandOK_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmPassWord::CommandOK_Click() {
  // This is the only place in the window that writes the state, and it runs before accept so the
  // new value is in place when the dialog returns.
  state_.EnteredPassword = StripFixedText(ToBytes(text_->text()));
  accept();
}

}  // namespace krv
