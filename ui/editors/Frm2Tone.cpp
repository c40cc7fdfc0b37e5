/*
 * Builds the 2-Tone editor dialog and moves its values between the widgets and rules_, which holds
 * the working copy. ShowTwoToneWindow fills the widgets from rules_. Each grid edit goes through
 * CellEdited to a rules_ commit method, which returns the cells to redisplay. Save finishes any
 * open cell editor and hands the collected form to rules_; CommitTo then copies rules_.Settings()
 * into the program state. An entry's second tone and name are editable only while rules_ reports
 * the entry in use. Moving into either of them on an entry without a first tone sends the cursor
 * back to the first tone.
 */
#include "ui/editors/Frm2Tone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/editors/editor_grid.h"
#include "ui/editors/signalling_widgets.h"
#include "ui/editors/small_window.h"
#include "ui/record_text.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// Text keys, used either through SetCaptionId or looked up through rules_.Text.
constexpr int kCaption = TwoToneRules::kCaption;
constexpr int kTabs[] = {60043, 60044};
constexpr int kCombo1Labels[] = {60045, 60046, 60047, 60048, 60307};
constexpr int kCombo2Labels[] = {60049, 60050};
constexpr int kSideTone = 60312;
constexpr int kGridHeadings[] = {60054, 60055, 60304};
constexpr int kNumberHeading = 60053;

// Builds object names such as "Combo1_3".
QString Index(const char* name, int i) {
  return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
}

}  // namespace

Frm2Tone::Frm2Tone(const ProgramState& state, UserDialogs& dialogs, QWidget* parent)
    : EditorWindow(state, dialogs, parent, QLatin1String(kName), kCaption), rules_(state) {
  setProperty("tagSection", QStringLiteral("OPTION"));
  const TwoToneLists& l = rules_.Lists();

  // First tab: timing, side tone and the entries.
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("SSTab1"));
  auto* basic = new QWidget;
  SetCaptionId(basic, kTabs[0], true);
  const ChoiceList* combo1Lists[] = {&l.setting60045, &l.setting60046, &l.setting60047,
                                     &l.setting60048, &l.setting60307};
  auto* settings = MakeLabelGrid(this);
  // List i goes on row i/2 in pair i%2, so lists 0-1 fill row 0, lists 2-3 row 1, and list 4 row
  // 2. The side-tone box sits beside list 4 on row 2.
  for (int i = 0; i < 5; ++i) {
    combo1_[static_cast<std::size_t>(i)] =
        MakeList(basic, Index("Combo1", i), *combo1Lists[i], 1200);
    AddRow(settings, i / 2, MakeLabel(basic, Index("Label1", i), kCombo1Labels[i], true),
           combo1_[static_cast<std::size_t>(i)], i % 2);
  }
  sideTone_ = new QCheckBox(basic);
  sideTone_->setObjectName(QStringLiteral("Check1"));
  SetCaptionId(sideTone_, kSideTone, true);
  settings->addWidget(sideTone_, 2, 3);

  grid_ = new EditorGrid(kTwoToneEntries, two_tone_column::count, basic);
  grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
  QStringList numbers;
  // Entries are numbered from 0 in the row headings.
  for (int i = 0; i < kTwoToneEntries; ++i) numbers << QString::number(i);
  grid_->SetRowHeadings(numbers);
  grid_->SetNumberHeading(FromUtf8(rules_.Text(kNumberHeading)), 500);
  QStringList headings;
  for (int key : kGridHeadings) headings << FromUtf8(rules_.Text(key));
  grid_->SetColumnHeadings(headings);
  for (int c = 0; c < two_tone_column::count; ++c) grid_->SetColumnTwips(c, 1800);
  grid_->SetColumnRule(two_tone_column::tone1, TwoToneRules::ToneRule());
  grid_->SetColumnRule(two_tone_column::tone2, TwoToneRules::ToneRule());
  grid_->SetColumnRule(two_tone_column::name, TwoToneRules::NameRule());
  grid_->setMinimumSize(TwipsToPixels(6600, this), TwipsToPixels(4000, this));
  auto* basicLayout = new QVBoxLayout(basic);
  basicLayout->addLayout(settings);
  // The grid gets stretch 1, so it takes the spare height of the first tab.
  basicLayout->addWidget(grid_, 1);
  tabs_->addTab(basic, QString());

  // Second tab: the call sequence, the answer and tones A-D.
  auto* sequence = new QWidget;
  SetCaptionId(sequence, kTabs[1], true);
  auto* sequenceGrid = MakeLabelGrid(this);
  combo2_[0] = MakeList(sequence, Index("Combo2", 0), l.sequence);
  combo2_[1] = MakeList(sequence, Index("Combo2", 1), l.decodeAnswer);
  for (int i = 0; i < 2; ++i)
    AddRow(sequenceGrid, i, MakeLabel(sequence, Index("Label2", i), kCombo2Labels[i], true),
           combo2_[static_cast<std::size_t>(i)]);
  for (int box = 0; box < 4; ++box) {
    auto* edit = new QLineEdit(sequence);
    edit->setObjectName(Index("Text2", box));
    BindTextField(edit, TwoToneRules::ToneRule());
    // When editing ends, the box shows the normalised form of what was typed.
    connect(edit, &QLineEdit::editingFinished, this, [edit] {
      edit->setText(FromUtf8(TwoToneRules::NormalizeToneBox(ToUtf8(edit->text()))));
    });
    tones_[static_cast<std::size_t>(box)] = edit;
    auto* label = MakeLabel(sequence, Index("Label3", box));
    // The tone labels come from rules_.ToneLabel, not from a caption key.
    label->setText(FromUtf8(rules_.ToneLabel(box)));
    AddRow(sequenceGrid, 2 + box, label, edit);
  }
  // Rows 0-5 hold the two lists and the four tone boxes, so row 6 takes the spare height.
  sequenceGrid->setRowStretch(6, 1);
  sequenceGrid->setColumnStretch(2, 1);
  sequence->setLayout(sequenceGrid);
  tabs_->addTab(sequence, QString());

  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  SetCaptionId(ok, 60024, true);
  auto* cancel = MakeButton(QStringLiteral("CommandCANCEL"), this);
  SetCaptionId(cancel, 60025, true);
  ok->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_, 1);
  layout->addLayout(MakeButtonRow({ok, cancel}));

  ApplyCaptions();
  ok->setText(FromUtf8(rules_.Text(60024)));
  // The first fill runs before the handlers below are connected, so none of them run while it
  // loads.
  ShowTwoToneWindow();

  OnUserChoice(combo2_[0], [this](int sequence) { EnableToneBoxes(sequence); });
  connect(grid_, &EditorGrid::cellEdited, this, &Frm2Tone::CellEdited);
  connect(grid_, &QTableWidget::currentCellChanged, this,
          [this](int row, int column, int, int) { CellEntered(row, column); });
  // Enter on an empty first tone goes down to the next entry's first tone, and Enter on a name
  // goes to the next entry's first tone. Any other cell moves right. Example: Enter on the last
  // row's name wraps to row 0, column tone1.
  grid_->SetEnterMove(
      [](int row, int column, const QString& text) -> std::optional<std::pair<int, int>> {
        const int next = (row + 1) % kTwoToneEntries;
        if (column == two_tone_column::tone1 && text.trimmed().isEmpty())
          return std::pair{next, column};
        if (column == two_tone_column::name) return std::pair{next, two_tone_column::tone1};
        return std::pair{row, column + 1};
      });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Frm2Tone::ShowTwoToneWindow() {
  for (int entry = 0; entry < kTwoToneEntries; ++entry) {
    for (int c = 0; c < two_tone_column::count; ++c) {
      const std::string text = rules_.CellText(entry, c);
      // Names go through the language-aware record conversion; tones are plain UTF-8.
      grid_->SetCell(
          entry, c, c == two_tone_column::name ? RecordTextToQt(text, language()) : FromUtf8(text));
    }
    EnableEntryCells(entry);
  }
  const TwoToneForm form = rules_.Form();
  const int values[] = {form.setting60045, form.setting60046, form.setting60047, form.setting60048,
                        form.setting60307};
  for (int i = 0; i < 5; ++i) SelectValue(combo1_[static_cast<std::size_t>(i)], values[i]);
  sideTone_->setChecked(form.sideTone);
  SelectValue(combo2_[0], form.sequence);
  SelectValue(combo2_[1], form.decodeAnswer);
  for (int box = 0; box < 4; ++box)
    tones_[static_cast<std::size_t>(box)]->setText(
        FromUtf8(form.tones[static_cast<std::size_t>(box)]));
  // The tone boxes are enabled from the stored sequence, since the list handler is not connected
  // yet.
  EnableToneBoxes(form.sequence);
}

void Frm2Tone::EnableEntryCells(int entry) {
  // An entry takes its first tone before anything else (a double-click on
  // its name opens no editor).
  const bool inUse = rules_.EntryInUse(entry);
  // The first tone column is always left editable.
  grid_->SetCellEditable(entry, two_tone_column::tone2, inUse);
  grid_->SetCellEditable(entry, two_tone_column::name, inUse);
}

void Frm2Tone::EnableToneBoxes(int sequence) {
  const auto used = TwoToneRules::TonesOfSequence(sequence);
  // TonesOfSequence gives one flag per tone box A-D.
  for (std::size_t box = 0; box < 4; ++box) tones_[box]->setEnabled(used[box]);
}

TwoToneForm Frm2Tone::Collect() const {
  TwoToneForm form;
  form.setting60045 = ChosenValue(combo1_[0], 5);
  form.setting60046 = ChosenValue(combo1_[1], 5);
  form.setting60047 = ChosenValue(combo1_[2], 10);
  form.setting60048 = ChosenValue(combo1_[3], 10);
  form.setting60307 = ChosenValue(combo1_[4]);
  form.sideTone = sideTone_->isChecked();
  form.sequence = ChosenValue(combo2_[0]);
  form.decodeAnswer = ChosenValue(combo2_[1]);
  for (std::size_t box = 0; box < 4; ++box) form.tones[box] = ToUtf8(tones_[box]->text());
  return form;
}

void Frm2Tone::CellEdited(int row, int column) {
  const QString text = grid_->Cell(row, column);
  // The commit can return updates for several columns, each shown with the same name-or-tone
  // conversion.
  const CellUpdates updates = column == two_tone_column::name
                                  ? rules_.CommitNameCell(row, RecordTextFromQt(text, language()))
                                  : rules_.CommitToneCell(row, column, ToUtf8(text));
  for (const auto& [c, shown] : updates)
    grid_->SetCell(
        row, c, c == two_tone_column::name ? RecordTextToQt(shown, language()) : FromUtf8(shown));
  // Rechecked after each commit, so entering a first tone unlocks that entry's second tone and
  // name.
  EnableEntryCells(row);
}

void Frm2Tone::CellEntered(int row, int column) {
  // An entry without a first tone takes its first tone before anything else.
  if (row < 0 || column == two_tone_column::tone1 || column < 0) return;
  if (!grid_->Cell(row, two_tone_column::tone1).isEmpty()) return;
  // The move is deferred to the event loop, so it happens after the current cell change finishes.
  // The grid is the context object, so the move is dropped if the grid is gone.
  QTimer::singleShot(0, grid_,
                     [grid = grid_, row] { grid->setCurrentCell(row, two_tone_column::tone1); });
}

bool Frm2Tone::Save() {
  // An edit still open in the grid is committed first, so its text reaches rules_ before the form
  // is saved. Save reports success in every case.
  grid_->CommitEditor();
  rules_.Save(Collect());
  return true;
}

void Frm2Tone::CommitTo(ProgramState& state) const {
  state.Config().twoTone = rules_.Settings();
}

}  // namespace krv
