/*
 * Builds the 5-Tone editor window and its special-call dialog as Qt views over FiveToneRules and
 * SpecialCallRules. The constructor lays out and wires the widgets, ShowFiveToneWindow pushes
 * rules_.Form() into them, and Collect reads them back into a FiveToneForm. All information codes
 * share one set of widgets: curInfoCode_ names the number on screen, and its values are saved into
 * rules_ before another number is shown, the own ID is confirmed or the form is saved. Grid edits
 * reach rules_ cell by cell through CellEdited, and each row is then redrawn from rules_.
 * FrmSpecial is handed rules_ by reference; once it is accepted, the window redraws the composed
 * row or copies the returned PTT-ID code into its box.
 */
#include "ui/editors/Frm5Tone.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/bilingual_text.h"
#include "app/language_text.h"
#include "image/five_tone_standards.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/signalling_widgets.h"
#include "ui/editors/small_window.h"
#include "ui/language_texts_qt.h"
#include "ui/manual_help.h"
#include "ui/record_text.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// Text keys read outside section OPTION. kOtherStandard captions the standard lists (Combo1(1) and
// both Label5 labels). kOtherInfoFrame is looked up with LanguageText, and the information-code
// number is appended to it in the frame title.
constexpr int kOtherStandard = 3004;
constexpr int kOtherInfoFrame = 3005;
// Labels of Combo1(i), OPTION keys (1: section OTHER).
constexpr int kCombo1Labels[12] = {0,     kOtherStandard, 60070, 60071, 60081, 60307,
                                   60308, 60309,          60310, 60311, 60314, 60315};
// Grid column headings and widths (in twips), both in five_tone_column order. The constructor
// indexes both arrays from 0 up to five_tone_column::count.
constexpr int kGridHeadings[] = {60062, 60079, 60061, 60080, 60305};
constexpr int kGridTwips[] = {1200, 4300, 1600, 1800, 1050};

// Asked when a special call's code cell is double-clicked. Pick chooses the text for the window's
// language.
constexpr BilingualText kResetQuestion = {"Reset Special Call of this channel,OK or Not?",
                                          "复位该特殊呼叫吗？"};

// Builds indexed object names, e.g. name "Combo1" and i 3 give "Combo1_3".
QString Index(const char* name, int i) {
  return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
}

// Keeps only the display texts of a list, in list order. Because the values are dropped,
// CellEdited maps a grid cell's text back to a choice with IndexOfText.
QStringList Texts(const ChoiceList& list) {
  QStringList texts;
  for (const Choice& c : list.Items()) texts << FromUtf8(c.text);
  return texts;
}

// A focus that leaves a box for another control of the window (not for a
// popup, a message box or another window).
bool LeftForAControl(const QEvent* event) {
  // The cast relies on callers having checked that the event is a FocusOut. Focus lost to window
  // deactivation (a message box or another window) or to a popup is not treated as leaving the
  // box.
  const auto reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

// Builds every widget, fills them once through ShowFiveToneWindow, and connects the own-ID and
// most choice handlers only afterwards, so that the first fill does not reach them.
Frm5Tone::Frm5Tone(const ProgramState& state, UserDialogs& dialogs, QWidget* parent)
    : EditorWindow(state, dialogs, parent, QLatin1String(kName), FiveToneRules::kCaption),
      rules_(state) {
  setProperty("tagSection", QStringLiteral("OPTION"));
  const FiveToneLists& l = rules_.Lists();

  // Main settings.
  ownId_ = new QLineEdit(this);
  ownId_->setObjectName(QStringLiteral("Text2"));
  TextFieldOptions noMenu;
  noMenu.noContextMenu = true;
  // The own ID gets no context menu. Its focus-out is watched by eventFilter, which leads to
  // OwnIdLeft.
  BindTextField(ownId_, FiveToneRules::OwnIdRule(), noMenu);
  ownId_->installEventFilter(this);
  // Indexed like combo1_ and kCombo1Labels, with entry 0 unused. The ten-millisecond step list
  // serves Combo1(4), Combo1(6) and Combo1(8).
  const ChoiceList* combo1Lists[12] = {nullptr,       &l.standard,     &l.decodeAnswer,
                                       &l.toneLength, &l.tenMsSteps,   &l.setting60307,
                                       &l.tenMsSteps, &l.setting60309, &l.tenMsSteps,
                                       &l.pauseTime,  &l.pauseCode,    &l.decodeTime};
  auto* mainGrid = MakeLabelGrid(this);
  AddRow(mainGrid, 0, MakeLabel(this, Index("Label1", 0), 60072, true), ownId_);
  for (int i = 1; i <= 11; ++i) {
    combo1_[static_cast<std::size_t>(i)] =
        MakeList(this, Index("Combo1", i), *combo1Lists[i], 1300);
    // Two controls per grid row, with the last argument choosing the column pair. For example, i 1
    // goes to row 0 column 1, beside the own ID; i 2 goes to row 1 column 0; i 11 goes to row 5
    // column 1. The side-tone box below then takes row 6.
    AddRow(mainGrid, i / 2, MakeLabel(this, Index("Label1", i), kCombo1Labels[i], i != 1),
           combo1_[static_cast<std::size_t>(i)], i % 2);
  }
  sideTone_ = new QCheckBox(this);
  sideTone_->setObjectName(QStringLiteral("Check1"));
  SetCaptionId(sideTone_, 60312, true);
  mainGrid->addWidget(sideTone_, 6, 1);

  // Information codes, one at a time.
  infoFrame_ = new QGroupBox(this);
  infoFrame_->setObjectName(QStringLiteral("Frame3"));
  // infoNumber_ picks which information code is on screen. combo7_[0] is its function and
  // combo7_[1] its answer; the answer list starts as decodeAnswer and is refilled by
  // FunctionChosen.
  infoNumber_ = MakeList(this, QStringLiteral("Combo6"), l.infoCodeNumber, 800);
  combo7_[0] = MakeList(this, Index("Combo7", 0), l.infoFunction, 1500);
  combo7_[1] = MakeList(this, Index("Combo7", 1), l.decodeAnswer, 1500);
  infoCode_ = new QLineEdit(this);
  infoCode_->setObjectName(QStringLiteral("Text5"));
  BindTextField(infoCode_, FiveToneRules::CodeRule(12));
  auto* infoNameEdit = new QLineEdit(this);
  infoNameEdit->setObjectName(QStringLiteral("Text7"));
  BindTextField(infoNameEdit, FiveToneRules::InfoNameRule());
  // infoName_ wraps the edit so that record bytes are shown and read back in the window's
  // language.
  infoName_ = RecordTextField(infoNameEdit, language());
  auto* infoGrid = MakeLabelGrid(this);
  AddRow(infoGrid, 0, MakeLabel(this, QStringLiteral("Label3"), 60095, true), infoNumber_);
  AddRow(infoGrid, 1, MakeLabel(this, Index("Label4", 0), 60096, true), combo7_[0]);
  AddRow(infoGrid, 2, MakeLabel(this, Index("Label4", 1), 60070, true), combo7_[1]);
  AddRow(infoGrid, 3, MakeLabel(this, Index("Label4", 2), 60097, true), infoCode_);
  AddRow(infoGrid, 4, MakeLabel(this, Index("Label4", 3), 60306, true), infoNameEdit);
  infoFrame_->setLayout(infoGrid);

  // PTT-ID codes.
  auto* pttLayout = new QVBoxLayout;
  // Frame 0 holds the PTT-ID code sent at the start (Command2, PttIdBegin) and frame 1 the code
  // sent at the end (Command3, PttIdEnd).
  for (int i = 0; i < 2; ++i) {
    auto* frame = new QGroupBox(this);
    frame->setObjectName(Index("Frame1", i));
    SetCaptionId(frame, i == 0 ? 60302 : 60303, true);
    pttStandard_[static_cast<std::size_t>(i)] = MakeList(this, Index("Combo4", i), l.standard);
    pttToneLength_[static_cast<std::size_t>(i)] =
        MakeList(this, Index("Combo5", i), l.toneLength, 900);
    auto* code = new QLineEdit(this);
    code->setObjectName(Index("Text4", i));
    BindTextField(code, FiveToneRules::CodeRule(kMaxPttIdCodeLength), noMenu);
    code->setMinimumWidth(TwipsToPixels(3000, this));
    // When editing finishes, the typed code is replaced by rules_.NormalizeCode's form of it.
    connect(code, &QLineEdit::editingFinished, this,
            [this, code] { code->setText(FromUtf8(rules_.NormalizeCode(ToUtf8(code->text())))); });
    pttCode_[static_cast<std::size_t>(i)] = code;
    auto* compose =
        MakeButton(i == 0 ? QStringLiteral("Command2") : QStringLiteral("Command3"), this);
    SetCaptionId(compose, 60062, true);
    auto* grid = MakeLabelGrid(this);
    AddRow(grid, 0, MakeLabel(this, Index("Label5", i), kOtherStandard),
           pttStandard_[static_cast<std::size_t>(i)]);
    AddRow(grid, 0, MakeLabel(this, Index("Label6", i), 60071, true),
           pttToneLength_[static_cast<std::size_t>(i)], 1);
    AddRow(grid, 1, MakeLabel(this, Index("Label2", i), 60079, true), code);
    grid->addWidget(compose, 1, 3);
    frame->setLayout(grid);
    pttLayout->addWidget(frame);
    const auto target = i == 0 ? SpecialCallTarget::PttIdBegin : SpecialCallTarget::PttIdEnd;
    connect(compose, &QPushButton::clicked, this, [this, target] { OpenSpecialCall(target); });
    // Choosing a PTT standard selects that standard's default tone length, if it has one, divided
    // by ten (e.g. a default of "70" selects value 7). The standard's information then appears in
    // the box.
    OnUserChoice(pttStandard_[static_cast<std::size_t>(i)], [this, i](int standard) {
      if (auto tone = DefaultToneLength(FiveToneStandardName(standard)))
        SelectValue(pttToneLength_[static_cast<std::size_t>(i)], std::stoi(*tone) / 10);
      ShowStandardInfo(standard);
    });
  }
  pttLayout->addStretch(1);

  infoBox_ = new QPlainTextEdit(this);
  infoBox_->setObjectName(QStringLiteral("Text1"));
  infoBox_->setReadOnly(true);
  infoBox_->setMinimumWidth(TwipsToPixels(2600, this));

  // The special calls.
  grid_ = new EditorGrid(kSpecialCalls, five_tone_column::count, this);
  grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
  QStringList numbers;
  for (int i = 0; i < kSpecialCalls; ++i) numbers << QString::number(i);
  grid_->SetRowHeadings(numbers);
  grid_->SetNumberHeading(FromUtf8(rules_.Text(60053)), 400);
  QStringList headings;
  for (int key : kGridHeadings) headings << FromUtf8(rules_.Text(key));
  grid_->SetColumnHeadings(headings);
  for (int c = 0; c < five_tone_column::count; ++c) grid_->SetColumnTwips(c, kGridTwips[c]);
  // Code and name cells are typed under their rules. Standard and tone-length cells are picked
  // from the lists' texts.
  grid_->SetColumnRule(five_tone_column::code, FiveToneRules::CodeRule(kMaxFiveToneCodeLength));
  grid_->SetColumnChoices(five_tone_column::standard, Texts(l.standard));
  grid_->SetColumnChoices(five_tone_column::toneLength, Texts(l.toneLength));
  grid_->SetColumnRule(five_tone_column::name, FiveToneRules::NameRule());
  grid_->setMinimumHeight(TwipsToPixels(3000, this));
  auto* command1 = MakeButton(QStringLiteral("Command1"), this);
  SetCaptionId(command1, 60062, true);

  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  SetCaptionId(ok, 60024, true);
  cancel_ = MakeButton(QStringLiteral("CommandCANCEL"), this);
  SetCaptionId(cancel_, 60025, true);
  ok->setDefault(true);

  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addLayout(mainGrid);
  left->addStretch(1);
  top->addLayout(left);
  auto* middle = new QVBoxLayout;
  middle->addWidget(infoFrame_);
  middle->addLayout(pttLayout);
  top->addLayout(middle);
  top->addWidget(infoBox_, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(command1);
  bottom->addStretch(1);
  bottom->addWidget(ok);
  bottom->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(grid_, 1);
  layout->addLayout(bottom);

  ApplyCaptions();
  // OK's caption is set again from rules_ after ApplyCaptions, so the rules_ text is the one that
  // shows.
  ok->setText(FromUtf8(rules_.Text(60024)));
  ShowFiveToneWindow();

  // Each own-ID change goes straight to rules_. ShowFiveToneWindow blocks this signal while it
  // refills the box, so a reload is not echoed back.
  connect(ownId_, &QLineEdit::textChanged, this,
          [this](const QString& text) { rules_.SetOwnIdText(ToUtf8(text)); });
  // The main standard drives the information box and, when it has a default, the tone length in
  // Combo1(3) (default divided by ten).
  OnUserChoice(combo1_[1], [this](int standard) {
    ShowStandardInfo(standard);
    if (auto tone = DefaultToneLength(FiveToneStandardName(standard)))
      SelectValue(combo1_[3], std::stoi(*tone) / 10);
  });
  // Pause time (Combo1(9)) is usable only while the pause-code value is non-zero.
  // ShowFiveToneWindow applies the same rule on every fill.
  OnUserChoice(combo1_[10], [this](int code) { combo1_[9]->setEnabled(code != 0); });
  // The code on screen is saved before the new number is shown; otherwise its edits would be lost.
  // curInfoCode_ 0 means no code has been shown yet.
  OnUserChoice(infoNumber_, [this](int number) {
    if (curInfoCode_ > 0) rules_.SaveInfoCode(curInfoCode_, CollectInfo());
    ShowInfoCode(number);
  });
  // The current answer is passed along so that FunctionChosen can keep it selected in the refilled
  // list.
  OnUserChoice(combo7_[0],
               [this](int function) { FunctionChosen(function, ChosenValue(combo7_[1])); });
  connect(grid_, &EditorGrid::cellEdited, this, &Frm5Tone::CellEdited);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &Frm5Tone::CellDoubleClicked);
  // Enter in a code cell moves to the next row when the cell is empty, otherwise to the standard
  // column. Enter in standard moves to tone length. Any other column returns to the code column of
  // the next row. From the last row, the next row is 0.
  grid_->SetEnterMove(
      [](int row, int column, const QString& text) -> std::optional<std::pair<int, int>> {
        const int next = (row + 1) % kSpecialCalls;
        switch (column) {
          case five_tone_column::code:
            return text.isEmpty() ? std::pair{next, column} : std::pair{row, column + 1};
          case five_tone_column::standard:
            return std::pair{row, column + 1};
          default:
            return std::pair{next, five_tone_column::code};
        }
      });
  connect(command1, &QPushButton::clicked, this,
          [this] { OpenSpecialCall(SpecialCallTarget::Row); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Reloads every widget from rules_. It runs from the constructor and again after OwnIdLeft
// confirms a changed own ID.
void Frm5Tone::ShowFiveToneWindow() {
  const FiveToneForm form = rules_.Form();
  {
    const QSignalBlocker block(ownId_);
    ownId_->setText(FromUtf8(form.ownId));
  }
  // values[i] feeds combo1_[i]; entry 0 is unused, as in combo1_.
  const int values[12] = {0,
                          form.standard,
                          form.decodeAnswer,
                          form.toneLength,
                          form.setting60081,
                          form.setting60307,
                          form.setting60308,
                          form.setting60309,
                          form.firstDigitDelay,
                          form.pauseTime,
                          form.pauseCode,
                          form.decodeTime};
  for (int i = 1; i <= 11; ++i) SelectValue(combo1_[static_cast<std::size_t>(i)], values[i]);
  combo1_[9]->setEnabled(form.pauseCode != 0);
  sideTone_->setChecked(form.sideTone);

  // Information code 1, the one shown before saved first.
  if (curInfoCode_ > 0) rules_.SaveInfoCode(curInfoCode_, CollectInfo());
  // ShowInfoCode sets curInfoCode_ to 1, so the next save targets code 1.
  SelectValue(infoNumber_, 1);
  ShowInfoCode(1);

  for (int entry = 0; entry < kSpecialCalls; ++entry) ShowRow(entry);
  for (std::size_t i = 0; i < 2; ++i) {
    pttCode_[i]->setText(FromUtf8(form.pttId[i].code));
    SelectValue(pttStandard_[i], form.pttId[i].standard);
    SelectValue(pttToneLength_[i], form.pttId[i].toneLength);
  }
  // The box shows the main standard even if a grid or PTT standard was shown before the reload.
  ShowStandardInfo(form.standard);
}

// Redraws one grid row from rules_. The code cell follows CodeEditable, and standard, tone length
// and name follow DetailsEditable. The kind cell's editability is not set here.
void Frm5Tone::ShowRow(int entry) {
  const SpecialCallRow& row = rules_.Row(entry);
  grid_->SetCell(entry, five_tone_column::kind, FromUtf8(row.kindText));
  grid_->SetCell(entry, five_tone_column::code, FromUtf8(row.code));
  grid_->SetCell(entry, five_tone_column::standard, FromUtf8(row.standard));
  grid_->SetCell(entry, five_tone_column::toneLength, FromUtf8(row.toneLength));
  grid_->SetCell(entry, five_tone_column::name, RecordTextToQt(row.name, language()));
  grid_->SetCellEditable(entry, five_tone_column::code, rules_.CodeEditable(entry));
  const bool details = rules_.DetailsEditable(entry);
  for (int c : {five_tone_column::standard, five_tone_column::toneLength, five_tone_column::name})
    grid_->SetCellEditable(entry, c, details);
}

// The inverse of ShowFiveToneWindow's fill. Information codes are not part of the form and travel
// separately through CollectInfo.
FiveToneForm Frm5Tone::Collect() const {
  FiveToneForm form;
  form.ownId = ToUtf8(ownId_->text());
  form.standard = ChosenValue(combo1_[1]);
  form.decodeAnswer = ChosenValue(combo1_[2]);
  form.toneLength = ChosenValue(combo1_[3], 7);
  form.setting60081 = ChosenValue(combo1_[4], 1);
  form.setting60307 = ChosenValue(combo1_[5]);
  form.setting60308 = ChosenValue(combo1_[6], 1);
  form.setting60309 = ChosenValue(combo1_[7]);
  form.firstDigitDelay = ChosenValue(combo1_[8], 1);
  form.pauseTime = ChosenValue(combo1_[9]);
  form.pauseCode = ChosenValue(combo1_[10]);
  form.decodeTime = ChosenValue(combo1_[11]);
  form.sideTone = sideTone_->isChecked();
  for (std::size_t i = 0; i < 2; ++i) {
    form.pttId[i].code = ToUtf8(pttCode_[i]->text());
    form.pttId[i].standard = ChosenValue(pttStandard_[i]);
    form.pttId[i].toneLength = ChosenValue(pttToneLength_[i], 7);
  }
  return form;
}

// ---- information codes ----

void Frm5Tone::ShowInfoCode(int number) {
  // Set first, so that later saves from the number list, OwnIdLeft or Save write to this number.
  curInfoCode_ = number;
  // The title is the looked-up text followed by the number, e.g. text plus "3" for code 3.
  infoFrame_->setTitle(FromUtf8(LanguageText(state(), kOtherInfoFrame)) + QString::number(number));
  const InfoCodeForm info = rules_.InfoCode(number);
  SelectValue(combo7_[0], info.function);
  // FunctionChosen refills the answer list, so the answer is selected again after it. Selecting
  // before the refill would be overwritten.
  FunctionChosen(info.function, info.answer);
  SelectValue(combo7_[1], info.answer);
  infoCode_->setText(FromUtf8(info.code));
  infoName_.Show(info.name);
}

void Frm5Tone::FunctionChosen(int function, int answer) {
  // The rules give the answer count and whether the answer and name may be edited.
  const InfoFunctionState s = FiveToneRules::FunctionChosen(function, answer);
  ChoiceList answers;
  const auto texts = rules_.AnswerTexts(s.answerCount);
  // Each answer's value is its position, e.g. three texts give values 0, 1 and 2.
  for (std::size_t i = 0; i < texts.size(); ++i) answers.Add(texts[i], static_cast<int>(i));
  FillChoices(combo7_[1], answers);
  SelectValue(combo7_[1], s.answer);
  combo7_[1]->setEnabled(s.answerEnabled);
  infoName_.Edit()->setEnabled(s.nameEnabled);
  // A name that may not be edited is also emptied, so CollectInfo then reads an empty name.
  if (!s.nameEnabled) infoName_.Edit()->clear();
}

// Reads only the code on screen; callers pair it with curInfoCode_ when saving.
InfoCodeForm Frm5Tone::CollectInfo() const {
  InfoCodeForm info;
  info.function = ChosenValue(combo7_[0]);
  info.answer = ChosenValue(combo7_[1]);
  info.code = ToUtf8(infoCode_->text());
  info.name = infoName_.Bytes();
  return info;
}

void Frm5Tone::ShowStandardInfo(int standard) {
  // Carriage-return/line-feed pairs in the standard's text become single newlines before display.
  infoBox_->setPlainText(FromUtf8(StandardInfoText(state(), FiveToneStandardName(standard)))
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// ---- own ID ----

bool Frm5Tone::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ownId_ && event->type() == QEvent::FocusOut && LeftForAControl(event)) {
    // Decided once the focus has arrived: not on the way to Cancel, Esc or
    // the close box.
    QTimer::singleShot(0, this, [this] { OwnIdLeft(); });
  }
  // The event is never consumed here; the base filter still sees it.
  return EditorWindow::eventFilter(watched, event);
}

void Frm5Tone::OwnIdLeft() {
  // Returns without any check once closing has begun, when the window is hidden, or when the focus
  // landed on Cancel.
  if (closing_ || !isVisible() || QApplication::focusWidget() == cancel_) return;
  const std::string id = ToUtf8(ownId_->text());
  if (rules_.OwnIdNeedsMessage(id)) {
    // The message leaves the focus back in the own-ID box.
    dialogs().ShowMessage(rules_.MessageText("900C"));
    ownId_->setFocus();
    return;
  }
  // Only an ID of exactly kOwnIdLength characters goes on to be confirmed. A shorter one that
  // needs no message stays as typed.
  if (static_cast<int>(id.size()) != kOwnIdLength) return;
  // The open grid edit and the information code on screen are pushed into rules_ first, because
  // the reload below refills every widget from rules_.
  grid_->CommitEditor();
  if (curInfoCode_ > 0) rules_.SaveInfoCode(curInfoCode_, CollectInfo());
  // The window is shown anew only when the ID changed.
  if (rules_.ConfirmOwnId(Collect())) ShowFiveToneWindow();
}

void Frm5Tone::reject() {
  // Set before the base reject, so that an OwnIdLeft already queued from a focus-out returns
  // early.
  closing_ = true;
  EditorWindow::reject();
}

void Frm5Tone::closeEvent(QCloseEvent* event) {
  // Same as reject: a queued own-ID check must not show a message while the window closes.
  closing_ = true;
  EditorWindow::closeEvent(event);
}

void Frm5Tone::showEvent(QShowEvent* event) {
  EditorWindow::showEvent(event);
  // Cleared on every show, so a reopened window checks the own ID again.
  closing_ = false;
  combo1_[1]->setFocus();  // the standard list, never the empty own ID
}

// ---- the grid ----

void Frm5Tone::CellEdited(int row, int column) {
  // Commits the cell's text to rules_ according to its column, then redraws the row so that the
  // grid shows what rules_ kept, including editability.
  const QString text = grid_->Cell(row, column);
  switch (column) {
    case five_tone_column::code:
      rules_.CommitCode(row, ToUtf8(text));
      break;
    case five_tone_column::standard: {
      // A text missing from the list gives a negative index. That index is still passed to rules_,
      // while the information box falls back to standard 0.
      const int standard = rules_.Lists().standard.IndexOfText(ToUtf8(text));
      rules_.CommitStandard(row, standard, true);
      ShowStandardInfo(standard < 0 ? 0 : standard);
      break;
    }
    case five_tone_column::toneLength:
      // When no tone-length choice matches the text, nothing is committed, and ShowRow below puts
      // the stored text back.
      if (const Choice* tone =
              rules_.Lists().toneLength.At(rules_.Lists().toneLength.IndexOfText(ToUtf8(text))))
        rules_.CommitToneLength(row, tone->value);
      break;
    case five_tone_column::name:
      rules_.CommitName(row, RecordTextFromQt(text, language()));
      break;
    default:
      // Other columns, such as the kind, return without a redraw.
      return;
  }
  ShowRow(row);
}

void Frm5Tone::CellDoubleClicked(int row, int column) {
  // Only the code cell of a row that already holds a special call can be reset. Any answer other
  // than OK leaves the row as it is.
  if (column != five_tone_column::code || rules_.Row(row).kind == SpecialCallKind::None) return;
  if (dialogs().Ask(Pick(kResetQuestion, language()), MessageButtons::OkCancel,
                    MessageIcon::Question) != MessageAnswer::Ok)
    return;
  rules_.ResetSpecialCall(row);
  ShowRow(row);
}

void Frm5Tone::OpenSpecialCall(SpecialCallTarget target) {
  // The open cell edit is committed first so that the dialog works on current data. The grid's
  // current row is passed in as the preset row.
  grid_->CommitEditor();
  FrmSpecial window(rules_, target, grid_->currentRow(), dialogs(), this);
  if (window.exec() != QDialog::Accepted) return;
  if (target == SpecialCallTarget::Row) {
    ShowRow(window.Row());
    return;
  }
  // For a PTT target, the composed code goes into the begin (0) or end (1) box; it reaches rules_
  // through Collect on the next save.
  pttCode_[target == SpecialCallTarget::PttIdBegin ? 0 : 1]->setText(FromUtf8(window.PttIdCode()));
}

bool Frm5Tone::Save() {
  // The open cell edit is committed first. The form and the information code on screen are checked
  // together by rules_.Save.
  grid_->CommitEditor();
  const auto refusals = rules_.Save(Collect(), curInfoCode_, CollectInfo());
  // Every refusal is shown in order, but only the first one decides where the focus goes, and only
  // the own-ID box is refocused.
  for (const Refusal& refusal : refusals) dialogs().ShowMessage(refusal.message);
  if (refusals.empty()) return true;
  if (refusals.front().focus == five_tone_field::ownId) ownId_->setFocus();
  return false;
}

// Copies the settings and decode time held by rules_ into the program's config.
void Frm5Tone::CommitTo(ProgramState& state) const {
  state.Config().fiveTone = rules_.Settings();
  state.Config().fiveToneDecodeTime = rules_.DecodeTime();
}

// ---- FrmSpecial ----

FrmSpecial::FrmSpecial(FiveToneRules& fiveTone, SpecialCallTarget target, int currentEntry,
                       UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), rules_(fiveTone, target, currentEntry), dialogs_(dialogs) {
  // The object name is set before InstallManualHelp, which receives it as the help key.
  setObjectName(QStringLiteral("FrmSpecial"));
  InstallManualHelp(this, fiveTone.State(), dialogs, objectName());
  setModal(true);
  const ProgramState& state = fiveTone.State();
  setWindowTitle(FromUtf8(rules_.Text(SpecialCallRules::kCaption)));

  // The row list starts at rules_.PresetRow. It and its label are hidden below for PTT-ID targets.
  row_box_ = MakeList(this, Index("Combo1", 0), rules_.RowChoices(), 900);
  SelectValue(row_box_, rules_.PresetRow());
  auto* rowLabel = MakeLabel(this, Index("Label1", 0));
  rowLabel->setText(FromUtf8(rules_.RowLabel()));
  kind_ = MakeList(this, Index("Combo1", 1), rules_.KindChoices(), 1200);
  auto* kindLabel = MakeLabel(this, Index("Label1", 1), 60064, true);
  separator_ = MakeList(this, QStringLiteral("Combo3"), rules_.SeparatorChoices(), 900);

  // Box 0 is the target ID in the data frame and box 1 the one in the ANI frame. The focus-outs of
  // both are watched by eventFilter.
  for (int i = 0; i < 2; ++i) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(Index("Text1", i));
    BindTextField(edit, SpecialCallRules::TargetIdRule());
    edit->installEventFilter(this);
    targetIds_[static_cast<std::size_t>(i)] = edit;
  }
  message_ = new QLineEdit(this);
  message_->setObjectName(QStringLiteral("Text2"));
  BindTextField(message_, SpecialCallRules::MessageRule());

  dataFrame_ = new QGroupBox(this);
  dataFrame_->setObjectName(QStringLiteral("Frame2"));
  SetCaptionId(dataFrame_, 60073, true);
  auto* dataGrid = MakeLabelGrid(this);
  AddRow(dataGrid, 0, MakeLabel(this, Index("Label2", 0), 60076, true), targetIds_[0]);
  AddRow(dataGrid, 1, MakeLabel(this, QStringLiteral("Label3"), 60077, true), message_);
  dataFrame_->setLayout(dataGrid);
  aniFrame_ = new QGroupBox(this);
  aniFrame_->setObjectName(QStringLiteral("Frame4"));
  auto* aniGrid = MakeLabelGrid(this);
  AddRow(aniGrid, 0, MakeLabel(this, Index("Label2", 1), 60076, true), targetIds_[1]);
  AddRow(aniGrid, 1, MakeLabel(this, QStringLiteral("Label5"), 60313, true), separator_);
  aniFrame_->setLayout(aniGrid);

  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  SetCaptionId(ok, 60024, true);
  cancel_ = MakeButton(QStringLiteral("CommandCancel"), this);
  SetCaptionId(cancel_, 60025, true);
  ok->setDefault(true);
  auto* grid = MakeLabelGrid(this);
  AddRow(grid, 0, rowLabel, row_box_);
  AddRow(grid, 1, kindLabel, kind_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(dataFrame_);
  layout->addWidget(aniFrame_);
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow({ok, cancel_}));
  if (target != SpecialCallTarget::Row) {
    row_box_->hide();
    rowLabel->hide();
  }

  ApplyLanguageTexts(this, state);
  // Called once by hand so that the frame matching the initial kind is shown before the handler is
  // connected.
  KindChosen(ChosenValue(kind_));
  OnUserChoice(kind_, [this](int kind) { KindChosen(kind); });
  connect(ok, &QPushButton::clicked, this, &FrmSpecial::CommandOK_Click);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmSpecial::KindChosen(int kind) {
  // Both frames are hidden and the separator is reset to its preset on every kind change. Data
  // shows the data frame, ANI shows the ANI frame titled with the kind's text, and any other kind
  // shows neither.
  dataFrame_->hide();
  aniFrame_->hide();
  SelectValue(separator_, rules_.PresetSeparator());
  if (kind == static_cast<int>(SpecialCallKind::Data)) {
    dataFrame_->show();
  } else if (kind == static_cast<int>(SpecialCallKind::Ani)) {
    aniFrame_->setTitle(kind_->currentText());
    aniFrame_->show();
  }
}

bool FrmSpecial::eventFilter(QObject* watched, QEvent* event) {
  for (QLineEdit* edit : targetIds_)
    if (watched == edit && event->type() == QEvent::FocusOut && LeftForAControl(event))
      QTimer::singleShot(0, this, [this, edit] {
        // Same deferral and guards as OwnIdLeft, but the message does not pull the focus back.
        if (closing_ || !isVisible() || QApplication::focusWidget() == cancel_) return;
        if (SpecialCallRules::TargetIdNeedsMessage(ToUtf8(edit->text())))
          dialogs_.ShowMessage(rules_.TargetIdMessage());
      });
  return QDialog::eventFilter(watched, event);
}

void FrmSpecial::reject() {
  closing_ = true;
  QDialog::reject();
}

void FrmSpecial::CommandOK_Click() {
  SpecialCallForm form;
  form.row = ChosenValue(row_box_);
  form.kind = static_cast<SpecialCallKind>(ChosenValue(kind_));
  // The target ID is read from the ANI box for an ANI call and from the data box otherwise.
  form.targetId = ToUtf8(targetIds_[form.kind == SpecialCallKind::Ani ? 1 : 0]->text());
  form.message = ToUtf8(message_->text());
  form.separator = ChosenValue(separator_);
  const ComposedCall composed = rules_.Compose(form);
  // On a refusal, the message is shown and the focus moves to the message box, the ANI target or
  // the data target, as the refusal names. The dialog stays open.
  if (composed.refusal) {
    dialogs_.ShowMessage(composed.refusal->message);
    if (composed.refusal->focus == special_call_field::message)
      message_->setFocus();
    else
      targetIds_[composed.refusal->focus == special_call_field::aniTarget ? 1 : 0]->setFocus();
    return;
  }
  // Stored only on success, for Frm5Tone to read through Row and PttIdCode after exec returns
  // Accepted.
  row_ = form.row;
  pttIdCode_ = composed.pttIdCode;
  accept();
}

}  // namespace krv
