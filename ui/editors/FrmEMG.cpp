/*
 * Shows the radio's embedded information read-only. MakeRows builds the labelled rows from
 * EmbeddedInfoFields, the main rows on the left and the dealer rows in a frame. ShowByData then
 * finds each field by its object name and fills it with the text EmbeddedInfoFieldText gives. The
 * band list holds every band and only has its selection set, from the embedded band code.
 */
#include "ui/editors/FrmEMG.h"
#include "ui/record_text.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "base/fixed_text.h"
#include "editors/embedded_info_view.h"
#include "formats/band_table.h"
#include "ui/editors/small_window.h"
#include "ui/language_texts_qt.h"
#include "ui/manual_help.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

constexpr BilingualText kDescriptionCaption = {"Description", ""};

QString CaptionText(const BilingualText& caption, int languageIndex) {
  return QString::fromUtf8(Pick(caption, languageIndex));
}

// Text1_4 becomes a word-wrapped multi-line note of fixed height, names starting with Combo1
// become lists, and all others single-line edits; every field is disabled, so it only displays.
QWidget* MakeField(const QString& name, QWidget* owner) {
  QWidget* field = nullptr;
  if (name == QLatin1String("Text1_4")) {
    auto* note = new QPlainTextEdit(owner);
    note->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    note->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    note->setFixedHeight(TwipsToPixels(1100, owner));
    field = note;
  } else if (name.startsWith(QLatin1String("Combo1"))) {
    field = new QComboBox(owner);
  } else {
    field = new QLineEdit(owner);
  }
  field->setObjectName(name);
  field->setEnabled(false);  // shown, never edited
  return field;
}

// Keeps the fields in the order EmbeddedInfoFields gives whose dealer flag matches; each label is
// named Label1_ plus the field's label number, and the label of a multi-line field is aligned to
// its top.
QGridLayout* MakeRows(bool dealer, int languageIndex, QWidget* owner) {
  auto* grid = MakeFieldGrid(owner);
  int row = 0;
  for (const EmbeddedInfoField& f : EmbeddedInfoFields()) {
    if (f.dealer != dealer) continue;
    QWidget* field = MakeField(QString::fromLatin1(f.field), owner);
    QLabel* label = AddFieldRow(grid, row++, QStringLiteral("Label1_%1").arg(f.label), field);
    label->setText(CaptionText(f.caption, languageIndex));
    if (qobject_cast<QPlainTextEdit*>(field)) label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  }
  return grid;
}

}  // namespace

// Every window takes the question interface; this one asks nothing.
FrmEMG::FrmEMG(ProgramState& state, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state) {
  setObjectName(QStringLiteral("FrmEMG"));
  InstallManualHelp(this, state, dialogs, objectName());
  setModal(true);
  const int language = state_.LanguageIndex;
  setWindowTitle(CaptionText(kEmbeddedInfoCaption, language));

  auto* mainRows = MakeRows(false, language, this);
  mainRows->setColumnMinimumWidth(1, TwipsToPixels(5200, this));

  auto* frame = new QGroupBox(CaptionText(kDealerFrameCaption, language), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* dealerRows = MakeRows(true, language, frame);
  dealerRows->setColumnMinimumWidth(1, TwipsToPixels(2600, this));
  frame->setLayout(dealerRows);

  auto* description = new QLabel(CaptionText(kDescriptionCaption, language), this);
  description->setObjectName(QStringLiteral("Label1_7"));

  auto* close = MakeButton(QStringLiteral("CommandClose"), this);
  auto* help = MakeButton(QStringLiteral("CommandHelp"), this);
  close->setDefault(true);
  SetCloseHelpCaptions(this, state_);

  auto* right = new QVBoxLayout;
  right->addWidget(frame);
  right->addWidget(description);
  right->addStretch(1);
  auto* columns = new QHBoxLayout;
  columns->addLayout(mainRows);
  columns->addSpacing(TwipsToPixels(240, this));
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(MakeButtonRow({close, help}));

  KeepDisabledTextReadable(this);
  // The version reads as fixed text: the window's colour behind it.
  auto* version = findChild<QLineEdit*>(QStringLiteral("Text1_5"));
  // Base, the background of a line edit, takes each group's Window colour, Disabled included,
  // since the field is disabled.
  QPalette fixedText = version->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    fixedText.setColor(group, QPalette::Base, fixedText.color(group, QPalette::Window));
  version->setPalette(fixedText);

  modelList_ = findChild<QComboBox*>(QStringLiteral("Combo1_0"));
  bandList_ = findChild<QComboBox*>(QStringLiteral("Combo1_1"));
  // The band list holds every entry of BandList; ShowByData leaves these items alone and only
  // selects one.
  for (const BandEntry& band : BandList()) bandList_->addItem(QString::fromLatin1(band.text));

  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // Help has no action.
  ShowByData();
}

void FrmEMG::ShowByData() {
  // Every field shows what the report prints for it.
  for (const EmbeddedInfoField& f : EmbeddedInfoFields()) {
    // Record text is converted for the current language and other text taken as UTF-8; a list
    // other than the band list is emptied and given this text as its only item.
    const std::string text = EmbeddedInfoFieldText(state_, f.field);
    const QString shown = EmbeddedInfoFieldIsRecordText(f.field)
                              ? RecordTextToQt(text, state_.LanguageIndex)
                              : QString::fromUtf8(text.c_str());
    const QString name = QString::fromLatin1(f.field);
    if (auto* line = findChild<QLineEdit*>(name)) {
      line->setText(shown);
    } else if (auto* note = findChild<QPlainTextEdit*>(name)) {
      note->setPlainText(shown);
    } else if (auto* list = findChild<QComboBox*>(name); list && list != bandList_) {
      list->clear();
      list->addItem(shown);
      list->setCurrentIndex(0);
    }
  }
  // A band code not found in the list (index below 0) selects the first band.
  const int bandIndex = BandListIndexForCode(state_.embeddedInfo.radioBandCode);
  bandList_->setCurrentIndex(bandIndex >= 0 ? bandIndex : 0);
}

}  // namespace krv
