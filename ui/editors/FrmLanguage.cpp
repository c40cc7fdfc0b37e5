/*
 * Shows a modal two-entry list for the program language, with the entry for the current
 * LanguageIndex selected. On OK it passes the chosen entry to SetLanguage and then runs the
 * optional callback so the caller can re-apply its texts. Cancel only closes the window and leaves
 * the state as it was.
 */
#include "ui/editors/FrmLanguage.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "app/language_text.h"
#include "ui/editors/small_window.h"
#include "ui/language_texts_qt.h"
#include "ui/manual_help.h"
#include "ui/ui_text.h"

namespace krv {

// Every window takes the question interface; this one asks nothing.
FrmLanguage::FrmLanguage(ProgramState& state, UserDialogs& dialogs, QWidget* parent,
                         std::function<void()> onLanguageChanged)
    : QDialog(parent), state_(state), onLanguageChanged_(std::move(onLanguageChanged)) {
  setObjectName(QStringLiteral("FrmLanguage"));
  InstallManualHelp(this, state, dialogs, objectName());
  setModal(true);

  combo_ = new QComboBox(this);
  combo_->setObjectName(QStringLiteral("Combo1"));
  combo_->setMinimumWidth(TwipsToPixels(2000, this));
  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  ok->setDefault(true);

  auto* grid = MakeFieldGrid(this);
  label_ = AddFieldRow(grid, 0, QStringLiteral("Label1"), combo_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow({ok, cancel}));

  const QString caption = FromUtf8(LanguageText(state_, 1503));
  setWindowTitle(caption);
  label_->setText(caption);
  combo_->addItem(FromUtf8(LanguageText(state_, 1501)));
  combo_->addItem(FromUtf8(LanguageText(state_, 1502)));
  // Only kChinese selects the second entry; every other LanguageIndex value shows the first.
  combo_->setCurrentIndex(state_.LanguageIndex == kChinese ? 1 : 0);
  SetOkCancelCaptions(this, state_);

  connect(ok, &QPushButton::clicked, this, &FrmLanguage::CommandOK_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmLanguage::CommandOK_Click() {
  // The list index is shifted by one, so the first entry is passed as 1 and the second as 2.
  SetLanguage(state_, combo_->currentIndex() + 1);
  // The callback defaults to empty, so it is tested before the call; it runs after SetLanguage, so
  // it already sees the new language.
  if (onLanguageChanged_) onLanguageChanged_();
  accept();
}

}  // namespace krv
