/*
 * Lets the user pick which configuration sections go into a production file, then exports them.
 * One check box is made per section, but only the sections marked shown are visible, placed in
 * kShownOrder, and box 0 is always checked and disabled. Export accepts the window, which runs
 * Save: the ticks are kept in ProductionSectionChoice for the rest of the run, a file name with
 * the EPM suffix is asked for, and ExportProductionFile runs on a copy of the program state.
 */
#include "ui/editors/Frm_AutoTest.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/bilingual_text.h"
#include "app/reason_text.h"
#include "ui/editors/small_window.h"
#include "ui/main/file_dialogs.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// The box captions are fixed Chinese texts; English benches get English ones.
constexpr const char* kEnglishSections[kProductionSectionCount] = {
    "Channels",           "Radio",        "AM",    "MSK",   "Radio Functions",
    "Channel Groups",     "DTMF",         "2Tone", "5Tone", "Emergency Alarm",
    "Communication Book", "Channel Scan",
};
constexpr BilingualText kCaption = {"Production File", "电调生产频设置"};
constexpr BilingualText kExport = {"Export", "导出"};
constexpr BilingualText kCancel = {"Cancel", "取消"};
constexpr BilingualText kFilter = {"Production File (*.EPM)", "电调生产频 (*.EPM)"};
constexpr BilingualText kFileFailed = {"Error! The file cannot be written!",
                                       "错误！文件无法操作！"};
// The shown boxes, top to bottom.
constexpr int kShownOrder[] = {0, 4, 6, 7, 8, 9, 10};

}  // namespace

Frm_AutoTest::Frm_AutoTest(const ProgramState& state, UserDialogs& dialogs, FileDialogs* files,
                           QWidget* parent)
    : EditorWindow(state, dialogs, parent, QLatin1String(kName), 0), files_(files) {
  // Language 2 picks the Chinese captions of the section table; any other value uses the English
  // array.
  const bool chinese = language() == 2;
  const ProductionSections& chosen = ProductionSectionChoice();
  auto* column = new QVBoxLayout;
  for (int i = 0; i < kProductionSectionCount; ++i) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("Check1_%1").arg(i));
    box->setText(QString::fromUtf8(
        chinese ? kProductionSections[static_cast<std::size_t>(i)].caption : kEnglishSections[i]));
    const bool shown = kProductionSections[static_cast<std::size_t>(i)].shown;
    // Box 0 always starts ticked; any other box starts ticked only when it is shown and was chosen
    // before. Hidden boxes start unticked and cannot be changed, so Sections reports them as 0.
    box->setChecked(i == 0 || (shown && chosen[static_cast<std::size_t>(i)] > 0));
    box->setEnabled(i != 0);  // the channels are always logged
    box->setVisible(shown);
    boxes_[static_cast<std::size_t>(i)] = box;
  }
  // Boxes not listed in kShownOrder are never added to the layout.
  for (int i : kShownOrder) column->addWidget(boxes_[static_cast<std::size_t>(i)]);
  column->addStretch(1);

  auto* exportButton = MakeButton(QStringLiteral("Command1"), this);
  auto* cancel = MakeButton(QStringLiteral("Command2"), this);
  exportButton->setText(FromUtf8(Pick(kExport, language())));
  cancel->setText(FromUtf8(Pick(kCancel, language())));
  exportButton->setDefault(true);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(exportButton);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(column);
  layout->addSpacing(TwipsToPixels(360, this));
  layout->addLayout(buttons);

  setWindowTitle(FromUtf8(Pick(kCaption, language())));

  connect(exportButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

Frm_AutoTest::~Frm_AutoTest() = default;

StepLabel Frm_AutoTest::UndoLabel() const {
  return [](int language) { return Pick(kCaption, language); };
}

ProductionSections Frm_AutoTest::Sections() const {
  // Each entry is 1 for a ticked box and 0 otherwise, so box 0 always reports 1.
  ProductionSections sections{};
  for (int i = 0; i < kProductionSectionCount; ++i)
    sections[static_cast<std::size_t>(i)] =
        boxes_[static_cast<std::size_t>(i)]->isChecked() ? 1 : 0;
  return sections;
}

FileDialogs& Frm_AutoTest::Files() {
  if (!files_) {
    ownFiles_ = std::make_unique<QtFileDialogs>();
    files_ = ownFiles_.get();
  }
  return *files_;
}

bool Frm_AutoTest::Save() {
  const ProductionSections sections = Sections();
  // The choice is stored before the file dialog opens, so the ticks are kept even if the save is
  // cancelled.
  ProductionSectionChoice() = sections;  // kept for the run
  QString name = Files().SaveFileName(this, QString(), FromUtf8(Pick(kFilter, language())),
                                      QStringLiteral("EPM"));
  if (name.isEmpty()) return false;  // cancelled: nothing is written
  name = WithSuffix(name, QStringLiteral("EPM"));
  // The export works on a copy, so whatever ExportProductionFile does to its state argument leaves
  // this window's state unchanged.
  ProgramState work = state();
  const ProductionExport result =
      ExportProductionFile(work, dialogs(), sections, std::filesystem::path(name.toStdU16String()));
  if (result.encoderFailed) return false;  // the encoder has shown its message
  // A write failure shows the fixed message and the reason, joined by a line break, yet Save still
  // returns true.
  if (!result.ok) {
    dialogs().ShowMessage(
        Pick(kFileFailed, language()) + "\r\n" + ReasonText(result.reason, language()),
        MessageIcon::Exclamation);
  }
  return true;
}

}  // namespace krv
