/*
 * The print-list dialog shows one check box per report section, filled from the caller's Selection
 * and written back to it. OK runs the mode's action: print on a chosen printer, preview, or write
 * a PDF. The dialog closes only when that action reports success. PrintListBox maps a
 * ReportSection to its box index, and Sections builds the ReportSelection from the boxes through
 * that map. The shared printer carries the page setup from Set into printing, preview and the
 * PDF's page layout.
 */
#include "ui/main/FrmPrintList.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QPdfWriter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/bilingual_text.h"
#include "app/language_text.h"
#include "app/reason_text.h"
#include "base/atomic_file.h"
#include "print/page_writer.h"
#include "ui/editors/small_window.h"
#include "ui/main/file_dialogs.h"
#include "ui/main/print_dialogs.h"
#include "ui/manual_help.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// Language text id of the window title.
constexpr int kCaptionTextId = 3008;

// The boxes: caption, and the section each prints (none for the hidden two).
struct Box {
  BilingualText caption;
  bool shown;
};
// The position in the array is the box index and the index into the Selection. Boxes marked not
// shown are still created and kept in boxes_, but they are hidden and left out of the grid.
constexpr std::array<Box, FrmPrintList::kBoxes> kBoxCaptions = {{
    {{"Channel Infomation", "信道信息"}, true},
    {{"VHF Channel Infomation", "VHF信道信息"}, false},
    {{"Radio Channel Infomation", "Radio信道信息"}, false},
    {{"Option", "功能设定"}, true},
    {{"DTMF", "DTMF"}, true},
    {{"2Tone", "2Tone"}, true},
    {{"5Tone", "5Tone"}, true},
    {{"Communication Book", "通讯簿"}, true},
    {{"Embedded Message", "嵌入信息"}, true},
    {{"", ""}, true},  // language text 2600
}};
// Index of the last box, whose caption is taken from language text 2600 rather than from the
// table.
constexpr int kAlertBox = 9;

constexpr BilingualText kSelectAll = {"Select &All", "选择所有(&A)"};
constexpr BilingualText kClearAll = {"C&lear All", "清除所有(&L)"};
constexpr BilingualText kSetup = {"&Set", "设置(&S)"};
constexpr BilingualText kOk = {"&OK", "确定(&O)"};
constexpr BilingualText kCancel = {"&Cancel", "取消(&C)"};
constexpr BilingualText kPreview = {"Pre&view", "预览(&V)"};
constexpr BilingualText kExportPdf = {"&PDF...", "PDF(&P)..."};
constexpr BilingualText kNothingSelected = {"Please select printing items.", "请选择打印项目。"};
constexpr BilingualText kPrintFailed = {"Printing failed: %1", "打印失败：%1"};
constexpr BilingualText kPdfFailed = {"The PDF file was not written: %1", "PDF文件未写入：%1"};
constexpr BilingualText kPdfFilter = {"PDF File", "PDF文件"};

}  // namespace

// Box index of a section. Boxes 1 and 2 belong to no section, so Sections never reads them.
int PrintListBox(ReportSection section) {
  switch (section) {
    case ReportSection::Channels:
      return 0;
    case ReportSection::Options:
      return 3;
    case ReportSection::Dtmf:
      return 4;
    case ReportSection::TwoTone:
      return 5;
    case ReportSection::FiveTone:
      return 6;
    case ReportSection::CommBook:
      return 7;
    case ReportSection::Embedded:
      return 8;
    case ReportSection::Alert:
      return kAlertBox;
  }
  return -1;
}

FrmPrintList::FrmPrintList(const ProgramState& state, UserDialogs& dialogs,
                           PrintDialogs& printDialogs, FileDialogs& fileDialogs,
                           Selection& selection, Mode mode, QWidget* parent)
    : QDialog(parent),
      state_(state),
      dialogs_(dialogs),
      printDialogs_(printDialogs),
      fileDialogs_(fileDialogs),
      selection_(selection),
      mode_(mode) {
  setObjectName(QStringLiteral("FrmPrintList"));
  InstallManualHelp(this, state, dialogs, objectName());
  setModal(true);
  const int language = state_.LanguageIndex;
  auto text = [language](const BilingualText& t) { return QString::fromUtf8(Pick(t, language)); };
  setWindowTitle(FromUtf8(LanguageText(state_, kCaptionTextId)));

  auto* boxes = new QGridLayout;
  int row = 0;
  // row counts only the shown boxes. The eight shown boxes fill two columns of four: box 9 is the
  // eighth shown (row 7) and lands at grid row 3, column 1.
  for (int i = 0; i < kBoxes; ++i) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("Check1_%1").arg(i));
    box->setText(i == kAlertBox ? FromUtf8(LanguageText(state_, 2600))
                                : text(kBoxCaptions[static_cast<std::size_t>(i)].caption));
    // Each box starts from the caller's Selection, so choices from an earlier opening carry over.
    box->setChecked(selection_[static_cast<std::size_t>(i)]);
    boxes_[static_cast<std::size_t>(i)] = box;
    if (!kBoxCaptions[static_cast<std::size_t>(i)].shown) {
      box->hide();
      continue;
    }
    boxes->addWidget(box, row % 4, row / 4);
    ++row;
  }

  auto* selectAll = MakeButton(QStringLiteral("CommandSelectAll"), this);
  selectAll->setText(text(kSelectAll));
  auto* clearAll = MakeButton(QStringLiteral("CommandClearAll"), this);
  clearAll->setText(text(kClearAll));
  auto* setup = MakeButton(QStringLiteral("CommandSet"), this);
  setup->setText(text(kSetup));
  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  // The OK button is named after the mode's action.
  ok->setText(mode_ == Mode::Preview ? text(kPreview)
              : mode_ == Mode::Pdf   ? text(kExportPdf)
                                     : text(kOk));
  ok->setDefault(true);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  cancel->setText(text(kCancel));

  connect(selectAll, &QPushButton::clicked, this, [this] {
    for (QCheckBox* box : boxes_) box->setChecked(true);  // the hidden two as well
  });
  connect(clearAll, &QPushButton::clicked, this, [this] {
    for (QCheckBox* box : boxes_) box->setChecked(false);
  });
  // Page setup changes the shared printer, which printing, preview and the PDF's page layout all
  // read later.
  connect(setup, &QPushButton::clicked, this,
          [this] { printDialogs_.PageSetup(this, SharedPrinter()); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boxes);
  layout->addSpacing(TwipsToPixels(120, this));
  layout->addLayout(MakeButtonRow({selectAll, clearAll, setup}));
  layout->addLayout(MakeButtonRow({ok, cancel}));
}

ReportSelection FrmPrintList::Sections() const {
  ReportSelection selection;
  for (ReportSection section : kReportSections)
    selection.Set(section, boxes_[static_cast<std::size_t>(PrintListBox(section))]->isChecked());
  return selection;
}

void FrmPrintList::accept() {
  bool any = false;
  // Every box counts here, the hidden ones included.
  for (QCheckBox* box : boxes_) any = any || box->isChecked();
  if (!any) {
    dialogs_.ShowMessage(Pick(kNothingSelected, state_.LanguageIndex), MessageIcon::Warning);
    return;
  }
  // The Selection is written back before the action runs, so the ticks are kept even when printing
  // fails and the window stays open.
  for (int i = 0; i < kBoxes; ++i)
    selection_[static_cast<std::size_t>(i)] = boxes_[static_cast<std::size_t>(i)]->isChecked();
  // Only a true result closes the window; a refusal or failure leaves it open for another try.
  const bool done = mode_ == Mode::Print     ? PrintReport()
                    : mode_ == Mode::Preview ? PreviewReport()
                                             : WritePdf();
  if (done) QDialog::accept();
}

bool FrmPrintList::PrintReport() {
  QPrinter& printer = SharedPrinter();
  if (!printDialogs_.ChoosePrinter(this, printer)) return false;  // the window stays open
  // The report is drawn straight onto the printer the user confirmed.
  const auto target = DeviceTarget(printer);
  const ReportResult result = RenderReport(state_, Sections(), *target);
  if (!result.ok) {
    dialogs_.ShowMessage(FillIn(Pick(kPrintFailed, state_.LanguageIndex),
                                {ReasonText(result.error, state_.LanguageIndex)}),
                         MessageIcon::Exclamation);
    return false;
  }
  return true;
}

// The sections are captured by value for the render callback. Preview returns true whatever
// happens inside the preview window.
bool FrmPrintList::PreviewReport() {
  const ReportSelection sections = Sections();
  printDialogs_.Preview(this, SharedPrinter(), [this, sections](QPrinter* printer) {
    const auto target = DeviceTarget(*printer);
    RenderReport(state_, sections, *target);
  });
  return true;
}

bool FrmPrintList::WritePdf() {
  const QFileInfo data(FromUtf8(state_.CurrentFileName));
  // The suggested name is the current file's folder and complete base name with ".pdf". For
  // example, "/data/radio.v2.dat" gives "/data/radio.v2.pdf".
  const QString initial = data.dir().filePath(data.completeBaseName() + QStringLiteral(".pdf"));
  const QString file = fileDialogs_.SaveFileName(
      this, initial,
      FileFilter(QString::fromUtf8(Pick(kPdfFilter, state_.LanguageIndex)), QStringLiteral("pdf")),
      QStringLiteral("pdf"));
  if (file.isEmpty()) return false;  // cancelled: nothing written, the window stays open
  // An empty error string means the PDF was written. It uses the shared printer's page layout, so
  // it follows the Set dialog.
  const std::string error = WriteReportPdf(state_, Sections(), file, SharedPrinter().pageLayout());
  if (!error.empty()) {
    dialogs_.ShowMessage(
        FillIn(Pick(kPdfFailed, state_.LanguageIndex), {ReasonText(error, state_.LanguageIndex)}),
        MessageIcon::Exclamation);
    return false;
  }
  // pdfFile_ is set only after a successful write.
  pdfFile_ = file;
  return true;
}

}  // namespace krv
