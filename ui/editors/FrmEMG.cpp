#include "ui/record_text.h"
#include "ui/editors/FrmEMG.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "formats/band_table.h"
#include "base/fixed_text.h"
#include "ui/editors/small_window.h"
#include "ui/language_texts_qt.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

struct Caption {
  const char* english;
  const char* chinese;
};

// One row of the window: its label, its field and the caption.
struct FieldRow {
  int label;          // Label1 index
  const char* field;  // objectName of the field
  Caption caption;
};

// The main column, top to bottom.
constexpr FieldRow kMainRows[] = {
    {0, "Text1_0", {"Area Code", "销售区号"}},
    {1, "Text1_6", {"Manufacture Code", "生产批号"}},
    {2, "Text1_7", {"User Code", "客户代码"}},
    {3, "Combo1_0", {"Radio Type", "机型"}},
    {4, "Combo1_1", {"Frequency", "频段"}},
    {5, "Text1_1", {"Serial Number", "序列号"}},
    {6, "Text1_2", {"Producted Date", "出厂日期"}},
    {8, "Text1_3", {"Maintained Date", "维修日期"}},
    {9, "Text1_5", {"Version", "固件版本"}},
    {10, "Text1_4", {"Maintained", "维修原因"}},
};

// The dealer frame.
constexpr FieldRow kDealerRows[] = {
    {11, "Text1_8", {"Dealer Code", "经销商代码"}},
    {12, "Text1_9", {"Stock Date", "入库时间"}},
    {13, "Text1_10", {"Sell Date", "销售时间"}},
    {14, "Text1_11", {"Seller", "经手人"}},
};

constexpr Caption kWindowCaption = {"Embedded Message", "嵌入信息"};
constexpr Caption kFrameCaption = {"Dealer Information", "经销商信息"};
constexpr Caption kDescriptionCaption = {"Description", ""};

QString CaptionText(const Caption& caption, int languageIndex) {
  return QString::fromUtf8(languageIndex == kEnglish ? caption.english : caption.chinese);
}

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

QGridLayout* MakeRows(const FieldRow* rows, std::size_t count, int languageIndex, QWidget* owner) {
  auto* grid = MakeFieldGrid(owner);
  for (std::size_t i = 0; i < count; ++i) {
    QWidget* field = MakeField(QString::fromLatin1(rows[i].field), owner);
    QLabel* label = AddFieldRow(grid, static_cast<int>(i),
                                QStringLiteral("Label1_%1").arg(rows[i].label), field);
    label->setText(CaptionText(rows[i].caption, languageIndex));
    if (qobject_cast<QPlainTextEdit*>(field)) label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  }
  return grid;
}

}  // namespace

// Every window takes the question interface; this one asks nothing.
FrmEMG::FrmEMG(ProgramState& state, UserDialogs& /*dialogs*/, QWidget* parent)
    : QDialog(parent), state_(state) {
  setObjectName(QStringLiteral("FrmEMG"));
  setModal(true);
  const int language = state_.LanguageIndex;
  setWindowTitle(CaptionText(kWindowCaption, language));

  auto* mainRows = MakeRows(kMainRows, std::size(kMainRows), language, this);
  mainRows->setColumnMinimumWidth(1, TwipsToPixels(5200, this));

  auto* frame = new QGroupBox(CaptionText(kFrameCaption, language), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* dealerRows = MakeRows(kDealerRows, std::size(kDealerRows), language, frame);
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
  QPalette fixedText = version->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    fixedText.setColor(group, QPalette::Base, fixedText.color(group, QPalette::Window));
  version->setPalette(fixedText);

  modelList_ = findChild<QComboBox*>(QStringLiteral("Combo1_0"));
  bandList_ = findChild<QComboBox*>(QStringLiteral("Combo1_1"));
  for (const BandEntry& band : BandList()) bandList_->addItem(QString::fromLatin1(band.text));

  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // Help has no action.
  ShowByData();
}

void FrmEMG::SetField(int index, const std::string& text) {
  const QString name = QStringLiteral("Text1_%1").arg(index);
  const QString shown = RecordTextToQt(StripFixedText(text), state_.LanguageIndex);
  if (auto* line = findChild<QLineEdit*>(name))
    line->setText(shown);
  else if (auto* note = findChild<QPlainTextEdit*>(name))
    note->setPlainText(shown);
}

void FrmEMG::ShowByData() {
  const EmbeddedInfo& info = state_.embeddedInfo;
  modelList_->clear();
  modelList_->addItem(RecordTextToQt(state_.ModelDisplayName, state_.LanguageIndex));
  modelList_->setCurrentIndex(0);
  const int bandIndex = BandListIndexForCode(info.radioBandCode);
  bandList_->setCurrentIndex(bandIndex >= 0 ? bandIndex : 0);

  SetField(0, info.areaCode);
  SetField(1, info.serialNumber.Str());
  SetField(2, info.productionDate.Str());
  SetField(3, info.serviceDate.Str());
  SetField(4, info.serviceNote.Str());
  SetField(5, kEmbeddedInfoVersionText);
  SetField(6, info.batchCode.Str());
  SetField(7, info.customerCode.Str());
  SetField(8, info.dealerCode.Str());
  SetField(9, info.stockDate.Str());
  SetField(10, info.sellDate.Str());
  SetField(11, info.seller.Str());
}

}  // namespace krv
