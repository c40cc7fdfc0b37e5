/*
 * Shows and edits the communication book in a grid: one row per entry, one column per
 * comm_book_column field. Edits, imports and exports all go through rules_. Each cell edit is
 * committed through CommitCell and then shown again as stored. .cb files are read whole into a
 * separate book before they replace the working one. CSV files are parsed into a CsvImport, which
 * either replaces the book or lists its errors. CommitTo hands the sorted book to the
 * configuration, and also the book file name when this window imported or exported one.
 */
#include "ui/editors/FrmCommuBook.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/bilingual_text.h"
#include "app/message_table.h"
#include "base/atomic_file.h"
#include "files/comm_book_file.h"
#include "platform/record_text.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/signalling_widgets.h"
#include "ui/editors/small_window.h"
#include "ui/main/file_dialogs.h"
#include "ui/record_text.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// Caption IDs that SetCaptionId gives the .cb import and export buttons; the two CSV buttons take
// their text from kImportCsv and kExportCsv instead.
constexpr int kImport = 1802;
constexpr int kExport = 1803;

constexpr BilingualText kImportCsv = {"Import CSV...", "导入 CSV..."};
constexpr BilingualText kExportCsv = {"Export CSV...", "导出 CSV..."};
constexpr BilingualText kBookFilter = {"Communication book (*.cb)", "通讯簿 (*.cb)"};
constexpr BilingualText kCsvFilter = {"CSV file (*.csv)", "CSV 文件 (*.csv)"};
constexpr BilingualText kCsvRefused = {"Nothing was imported from the CSV file:",
                                       "未从 CSV 文件导入任何内容："};
constexpr BilingualText kCsvLine = {"Line %1: %2", "第 %1 行：%2"};
constexpr BilingualText kCsvMore = {"... and %1 more.", "……另有 %1 处。"};
// At most this many CSV errors are listed line by line in the refusal message; the rest are only
// counted in one kCsvMore line.
constexpr int kShownCsvErrors = 10;

// Goes through UTF-16 so that a file name with non-ASCII characters reaches std::filesystem intact
// rather than through a narrow local encoding.
std::filesystem::path PathOf(const QString& name) {
  return std::filesystem::path(name.toStdU16String());
}

}  // namespace

FrmCommuBook::FrmCommuBook(const ProgramState& state, UserDialogs& dialogs, FileDialogs* files,
                           QWidget* parent)
    : EditorWindow(state, dialogs, parent, QLatin1String(kName), CommBookRules::kCaption),
      rules_(state),
      files_(files) {
  // One grid row per book entry, with row headings numbered from 0, and one column per
  // comm_book_column field; each column gets the input rule CommBookRules gives it.
  grid_ = new EditorGrid(kCommBookSize, comm_book_column::count, this);
  grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
  QStringList numbers;
  for (int i = 0; i < kCommBookSize; ++i) numbers << QString::number(i);
  grid_->SetRowHeadings(numbers);
  grid_->SetNumberHeading(FromUtf8(rules_.ColumnHeading(-1)), 500);
  grid_->SetColumnHeadings({FromUtf8(rules_.ColumnHeading(comm_book_column::callId)),
                            FromUtf8(rules_.ColumnHeading(comm_book_column::name))});
  grid_->SetColumnTwips(comm_book_column::callId, 1000);
  grid_->SetColumnTwips(comm_book_column::name, 1500);
  for (int c = 0; c < comm_book_column::count; ++c)
    grid_->SetColumnRule(c, CommBookRules::ColumnRule(c));
  grid_->setMinimumWidth(TwipsToPixels(3600, this));
  grid_->setMinimumHeight(TwipsToPixels(5000, this));

  auto* input = MakeButton(QStringLiteral("CommandInput"), this);
  SetCaptionId(input, kImport);
  auto* output = MakeButton(QStringLiteral("CommandOutput"), this);
  SetCaptionId(output, kExport);
  auto* inputCsv = MakeButton(QStringLiteral("CommandInputCsv"), this);
  auto* outputCsv = MakeButton(QStringLiteral("CommandOutputCsv"), this);
  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  ok->setDefault(true);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {input, output, inputCsv, outputCsv}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);

  // ApplyCaptions sets only the captioned buttons; the CSV buttons have no caption ID, so their
  // text is set right after from the bilingual texts.
  ApplyCaptions();
  inputCsv->setText(FromUtf8(Pick(kImportCsv, language())));
  outputCsv->setText(FromUtf8(Pick(kExportCsv, language())));
  ShowBookData();

  connect(grid_, &EditorGrid::cellEdited, this, &FrmCommuBook::CellEdited);
  connect(input, &QPushButton::clicked, this, &FrmCommuBook::CommandInput_Click);
  connect(output, &QPushButton::clicked, this, &FrmCommuBook::CommandOutput_Click);
  connect(inputCsv, &QPushButton::clicked, this, &FrmCommuBook::CommandInputCsv_Click);
  connect(outputCsv, &QPushButton::clicked, this, &FrmCommuBook::CommandOutputCsv_Click);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

FrmCommuBook::~FrmCommuBook() = default;

// Rewrites every cell from the stored bytes, converted for the current language; runs at
// construction and after each import replaces the book.
void FrmCommuBook::ShowBookData() {
  for (int entry = 0; entry < kCommBookSize; ++entry)
    for (int c = 0; c < comm_book_column::count; ++c)
      grid_->SetCell(entry, c, RecordTextToQt(rules_.CellBytes(entry, c), language()));
}

// The typed text goes through CommitCell and the cell is then rewritten from what the rules kept,
// so text the rules change or refuse shows as stored rather than as typed.
void FrmCommuBook::CellEdited(int row, int column) {
  rules_.CommitCell(row, column, RecordTextFromQt(grid_->Cell(row, column), language()));
  grid_->SetCell(row, column, RecordTextToQt(rules_.CellBytes(row, column), language()));
}

// Creates the platform's dialogs on first use when none were given; ownFiles_ owns them and files_
// then points at them, so later calls reuse the same object.
FileDialogs& FrmCommuBook::Files() {
  if (!files_) {
    ownFiles_ = std::make_unique<QtFileDialogs>();
    files_ = ownFiles_.get();
  }
  return *files_;
}

void FrmCommuBook::FileError() {
  dialogs().ShowMessage(MessageText(Msg::FileError, language()), MessageIcon::Exclamation);
}

void FrmCommuBook::CommandInput_Click() {
  // Ends any open cell edit so it reaches rules_ before the book is replaced and the grid
  // refilled.
  grid_->CommitEditor();
  const QString name = Files().OpenFileName(this, FromUtf8(Pick(kBookFilter, language())));
  if (name.isEmpty()) return;
  // Read whole into a separate book first: a bad file changes nothing.
  const auto book = ReadCommBookFile(PathOf(name));
  if (!book) {
    FileError();
    return;
  }
  rules_.ReplaceBook(*book);
  bookFileName_ = ToUtf8(name);
  ShowBookData();
}

void FrmCommuBook::CommandOutput_Click() {
  grid_->CommitEditor();
  // Suggests the file last imported or exported in this window, else the configuration's book file
  // name.
  const std::string initial = bookFileName_.empty() ? state().CommBookFileName : bookFileName_;
  QString name = Files().SaveFileName(
      this, FromUtf8(initial), FromUtf8(Pick(kBookFilter, language())), QStringLiteral("cb"));
  if (name.isEmpty()) return;
  // Adds .cb where the chosen name lacks it; bookFileName_ changes only after the write succeeds.
  name = WithSuffix(name, QStringLiteral("cb"));
  if (!WriteCommBookFile(PathOf(name), rules_.Book())) {
    FileError();
    return;
  }
  bookFileName_ = ToUtf8(name);
}

void FrmCommuBook::CommandInputCsv_Click() {
  grid_->CommitEditor();
  const QString name = Files().OpenFileName(this, FromUtf8(Pick(kCsvFilter, language())));
  if (name.isEmpty()) return;
  // The read is bounded at 1u << 20 bytes (1 MiB); whatever ReadWholeFile reports as failure shows
  // the file error and leaves the book untouched.
  const auto bytes = ReadWholeFile(PathOf(name), 1u << 20);
  if (!bytes) {
    FileError();
    return;
  }
  const CsvImport result = rules_.ParseCsv(std::string(bytes->begin(), bytes->end()));
  if (!result.ok) {
    std::string message = Pick(kCsvRefused, language());
    int shown = 0;
    for (const CsvLineError& e : result.errors) {
      if (shown++ == kShownCsvErrors) {
        message += "\r\n" + FillIn(Pick(kCsvMore, language()),
                                   {std::to_string(result.errors.size() - kShownCsvErrors)});
        break;
      }
      message += "\r\n" + (e.line > 0 ? FillIn(Pick(kCsvLine, language()),
                                               {std::to_string(e.line), e.reason})
                                      : e.reason);
    }
    dialogs().ShowMessage(message, MessageIcon::Exclamation);
    return;
  }
  // A CSV import leaves bookFileName_ as it was, so a later .cb export still suggests the last .cb
  // name.
  rules_.ReplaceBook(result.book);
  ShowBookData();
}

void FrmCommuBook::CommandOutputCsv_Click() {
  grid_->CommitEditor();
  QString initial = FromUtf8(bookFileName_.empty() ? state().CommBookFileName : bookFileName_);
  // Turns the .cb suggestion into a .csv one: radio.cb becomes radio, then radio.csv.
  if (initial.endsWith(QStringLiteral(".cb"), Qt::CaseInsensitive)) initial.chop(3);
  QString name =
      Files().SaveFileName(this, initial + QStringLiteral(".csv"),
                           FromUtf8(Pick(kCsvFilter, language())), QStringLiteral("csv"));
  if (name.isEmpty()) return;
  name = WithSuffix(name, QStringLiteral("csv"));
  RegisterRecordCodePages();  // names as UTF-8 through GBK in the Chinese interface
  const std::string csv = rules_.CsvText();
  // A CSV export does not change bookFileName_; only a failed write is reported.
  if (!WriteFileAtomically(PathOf(name), std::vector<std::uint8_t>(csv.begin(), csv.end())))
    FileError();
}

// Only ends an open cell edit and never refuses; the book reaches the configuration through
// CommitTo.
bool FrmCommuBook::Save() {
  grid_->CommitEditor();
  return true;
}

// The configuration's book file name is overwritten only when this window imported or exported a
// .cb file.
void FrmCommuBook::CommitTo(ProgramState& state) const {
  state.Config().commBook = rules_.SortedBook();
  if (!bookFileName_.empty()) state.CommBookFileName = bookFileName_;
}

}  // namespace krv
