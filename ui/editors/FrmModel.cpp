#include "ui/editors/FrmModel.h"
#include "ui/record_text.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "app/language_text.h"
#include "formats/band_table.h"
#include "ui/editors/small_window.h"
#include "ui/language_texts_qt.h"
#include "ui/manual_help.h"
#include "ui/ui_text.h"

namespace krv {
FrmModel::FrmModel(ProgramState& state, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state) {
  setObjectName(QStringLiteral("FrmModel"));
  InstallManualHelp(this, state, dialogs, objectName());
  setModal(true);

  modelList_ = new QComboBox(this);
  modelList_->setObjectName(QStringLiteral("Combo1_0"));
  bandList_ = new QComboBox(this);
  bandList_->setObjectName(QStringLiteral("Combo1_1"));
  bandList_->setMinimumWidth(TwipsToPixels(4800, this));
  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  ok->setDefault(true);

  auto* grid = MakeFieldGrid(this);
  auto* modelLabel = AddFieldRow(grid, 0, QStringLiteral("Label1_0"), modelList_);
  auto* bandLabel = AddFieldRow(grid, 1, QStringLiteral("Label1_1"), bandList_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow({ok, cancel}));

  setWindowTitle(TextOr(state_, 2300, "机型设置"));
  modelLabel->setText(TextOr(state_, 2301, "机型"));
  bandLabel->setText(TextOr(state_, 2302, "频段"));
  SetOkCancelCaptions(this, state_);

  // The model is shown, not chosen; the band changes through a radio or a file.
  modelList_->addItem(RecordTextToQt(state_.ModelDisplayName, state_.LanguageIndex));
  modelList_->setCurrentIndex(0);
  modelList_->setEnabled(false);
  for (const BandEntry& band : BandList()) bandList_->addItem(QString::fromLatin1(band.text));
  bandList_->setCurrentIndex(BandListIndexForCode(state_.BandCode));  // -1: none shown
  bandList_->setEnabled(false);
  KeepDisabledTextReadable(this);

  connect(ok, &QPushButton::clicked, this, &FrmModel::CommandOK_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Nothing can be chosen in this window (both lists stay disabled), so OK only
// closes it: the band changes through a read from a radio or an opened file.
// A band code without an exact list entry (one from a file) is no choice of
// the user's and never clears the configuration.
void FrmModel::CommandOK_Click() {
  accept();
}

}  // namespace krv
