/*
 * Edits a copy of the test block, with one two-digit hexadecimal field per byte; fields for hidden
 * bytes are created but not laid out. ShowWorkingCopy writes the copy into all fields, and
 * ReadFields parses the fields back all or nothing. Load replaces the copy from a file, and saving
 * to a file first reads the fields. The event filter controls typing: clipboard keys are blocked,
 * Enter moves on, and printable keys pass through FilterTestDataKey. OK runs Save, which is
 * ReadFields, and CommitTo then stores the copy, marks it valid and records the last file.
 */
#include "ui/editors/FrmTestData.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/message_table.h"
#include "editors/test_data_rules.h"
#include "factory/test_data.h"
#include "formats/digit_strings.h"
#include "ui/editors/field_binding.h"
#include "ui/editors/small_window.h"
#include "ui/main/file_dialogs.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// Builds the path from the name's UTF-16 form rather than from a narrow-byte conversion.
std::filesystem::path PathOf(const QString& name) {
  return std::filesystem::path(name.toStdU16String());
}

}  // namespace

FrmTestData::FrmTestData(const ProgramState& state, UserDialogs& dialogs, FileDialogs* files,
                         QWidget* parent)
    : EditorWindow(state, dialogs, parent, QLatin1String(kName), 0),
      work_(state.testBlock),
      files_(files),
      lastFile_(state.LastTestDataFile) {
  auto* grid = MakeFieldGrid(this);
  int row = 0;
  for (int i = 0; i < kTestByteCount; ++i) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("Text1_%1").arg(i));
    field->setMaxLength(2);
    field->setContextMenuPolicy(Qt::NoContextMenu);  // no cut, copy or paste
    field->setFixedWidth(TwipsToPixels(600, this));
    field->installEventFilter(this);
    SelectTextOnEntry(field);  // entering a field selects its two digits, so typing replaces them
    // Every byte, hidden or not, gets a field, so ShowWorkingCopy and ReadFields can index all
    // sixteen bytes directly.
    fields_[static_cast<std::size_t>(i)] = field;
    if (!IsShownTestByte(i)) {
      field->hide();
      continue;
    }
    auto* label = AddFieldRow(grid, row++, QStringLiteral("Label1_%1").arg(i), field);
    label->setText(FromUtf8(TestByteCaption(i, language())));
  }
  auto* load = MakeButton(QStringLiteral("Command1_0"), this);
  auto* save = MakeButton(QStringLiteral("Command1_1"), this);
  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  load->setText(FromUtf8(TestDataLoadCaption(language())));
  save->setText(FromUtf8(TestDataSaveCaption(language())));

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {load, save}) buttons->addWidget(b);
  buttons->addStretch(1);
  for (QPushButton* b : {ok, cancel}) buttons->addWidget(b);
  auto* top = new QHBoxLayout;
  top->addLayout(grid);
  top->addSpacing(TwipsToPixels(240, this));
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);

  setWindowTitle(FromUtf8(TestDataCaption(language())));
  ApplyCaptions();
  ShowWorkingCopy();

  connect(load, &QPushButton::clicked, this, &FrmTestData::Load_Click);
  connect(save, &QPushButton::clicked, this, &FrmTestData::Save_Click);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

FrmTestData::~FrmTestData() = default;

StepLabel FrmTestData::UndoLabel() const {
  return [](int language) { return TestDataCaption(language); };
}

PrintedRows FrmTestData::Rows() const {
  return TestDataRows(work_, language());
}

void FrmTestData::ShowWorkingCopy() {
  for (int i = 0; i < kTestByteCount; ++i)
    fields_[static_cast<std::size_t>(i)]->setText(
        FromUtf8(HexByte(work_[static_cast<std::size_t>(i)])));
}

bool FrmTestData::ReadFields() {
  // Parses into a copy, so work_ changes only once every shown field has parsed.
  TestBlock read = work_;
  for (int i = 0; i < kTestByteCount; ++i) {
    QLineEdit* field = fields_[static_cast<std::size_t>(i)];
    const auto value = ParseTestByte(ToUtf8(field->text()));
    if (!value) {
      // Because read starts as a copy of work_, a hidden field with unreadable text leaves that
      // byte as it was.
      if (!IsShownTestByte(i)) continue;  // a hidden field keeps its byte
      dialogs().ShowMessage(TestDataEmptyFieldMessage(language(), i), MessageIcon::Exclamation);
      field->setFocus();
      return false;
    }
    read[static_cast<std::size_t>(i)] = *value;
  }
  work_ = read;  // all or nothing
  return true;
}

FileDialogs& FrmTestData::Files() {
  // With no dialogs given, the window creates the platform ones on first use; ownFiles_ keeps them
  // alive for the window's lifetime.
  if (!files_) {
    ownFiles_ = std::make_unique<QtFileDialogs>();
    files_ = ownFiles_.get();
  }
  return *files_;
}

void FrmTestData::FileError() {
  dialogs().ShowMessage(MessageText(Msg::FileError, language()), MessageIcon::Exclamation);
}

void FrmTestData::Load_Click() {
  const QString name = Files().OpenFileName(this, FromUtf8(TestDataFileFilter(language())));
  if (name.isEmpty()) return;
  // The load goes into a copy, so work_ and lastFile_ change only on Loaded. Text typed into the
  // fields but not yet read is overwritten by a successful load.
  TestBlock loaded = work_;
  switch (ReadTestDataFile(PathOf(name), loaded)) {
    case TestDataLoad::Loaded:
      work_ = loaded;
      lastFile_ = PathOf(name).string();
      ShowWorkingCopy();
      break;
    case TestDataLoad::TooShort:
      dialogs().ShowMessage(TestDataTooShortMessage(language()), MessageIcon::Exclamation);
      break;
    case TestDataLoad::Missing:
    case TestDataLoad::Failed:
      FileError();
      break;
  }
}

void FrmTestData::Save_Click() {
  // The fields are read first so the file gets what is shown; an empty shown field stops the save
  // with its message.
  if (!ReadFields()) return;
  QString name = Files().SaveFileName(
      this, FromUtf8(lastFile_), FromUtf8(TestDataFileFilter(language())), QStringLiteral("ted"));
  if (name.isEmpty()) return;  // cancelled: nothing is written, whatever the preset name
  // lastFile_ is updated only after the write succeeds, so a failed write keeps the previous name
  // as the preset.
  name = WithSuffix(name, QStringLiteral("ted"));
  if (!WriteTestDataFile(PathOf(name), work_)) {
    FileError();
    return;
  }
  lastFile_ = PathOf(name).string();
}

bool FrmTestData::Save() {
  return ReadFields();
}

void FrmTestData::CommitTo(ProgramState& state) const {
  state.testBlock = work_;
  state.testBlockValid = true;  // confirmed by the user
  state.LastTestDataFile = lastFile_;
}

bool FrmTestData::eventFilter(QObject* watched, QEvent* event) {
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (!field) return EditorWindow::eventFilter(watched, event);
  // Non-key events on a field go straight to the field without reaching the base filter.
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) ||
      key->matches(QKeySequence::Paste))
    return true;
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    focusNextChild();
    return true;
  }
  const QString text = key->text();
  // Keys whose text is not exactly one character go to the field unfiltered.
  if (text.size() != 1) return false;  // arrows, Delete and the like
  const char passed = FilterTestDataKey(text.at(0).unicode());
  // A zero from the filter swallows the key.
  if (passed == 0) return true;
  // A digit typed into a full field replaces its two digits, also when a
  // click into the field that has the focus left nothing selected.
  if (passed >= 32 && passed != 127 && !field->hasSelectedText() &&
      field->text().size() >= field->maxLength())
    field->selectAll();
  // When the filter returns a printable character different from the one typed, that character is
  // inserted in its place and the original key is consumed. Control characters such as Backspace,
  // and keys the filter leaves unchanged, go to the field as typed.
  if (passed >= 32 && passed != 127 && QLatin1Char(passed) != text.at(0)) {
    field->insert(QString(QLatin1Char(passed)));  // a-f typed as A-F
    return true;
  }
  return false;
}

}  // namespace krv
