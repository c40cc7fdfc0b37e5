/*
 * Edits the DTMF settings through DtmfRules. Show fills the code fields, the own ID, the lists and
 * the side-tone box from rules_.Form(), and Collect reads them back into a DtmfForm for
 * rules_.Save. Composed codes carry the own ID. previousOwnId_ holds the ID they carry now, so
 * Text3_LostFocus, Combo1_5_Click and the Special button can rewrite them when the ID or separator
 * changes. eventFilter watches focus to track the last code field entered and to complete the own
 * ID on leaving it. FrmDTMFSpecial builds one ANI or PTT ID code for that field.
 */
#include "ui/editors/FrmDTMF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/language_text.h"
#include "ui/editors/signalling_widgets.h"
#include "ui/editors/small_window.h"
#include "ui/language_texts_qt.h"
#include "ui/manual_help.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// Caption IDs handed to SetCaptionId and MakeLabel.
constexpr int kFrameDecode = 1601;
constexpr int kFrameEncode = 1602;
constexpr int kInputHint = 1603;
constexpr int kSpecial = 3003;
constexpr int kOwnIdLabel = 3002;
// Labels of Combo1(i): Label3(i) takes text kListLabels[i] (0: none).
constexpr int kListLabels[13] = {0,    1740, 1741, 1743, 0,    1604, 1605,
                                 1606, 1607, 1608, 1609, 1610, 1611};
constexpr int kSideTone = 1612;
// Caption IDs, as text, for the labels of the codes after the memory codes; the constructor
// converts them with std::stoi and indexes them by i - pttIdBegin.
constexpr const char* kCodeKeys[] = {"60302", "60303", "60069", "60093"};

// Builds the indexed object names: Index("Combo1", 5) gives "Combo1_5".
QString Index(const char* name, int i) {
  return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
}

}  // namespace

FrmDTMF::FrmDTMF(const ProgramState& state, UserDialogs& dialogs, QWidget* parent)
    : EditorWindow(state, dialogs, parent, QLatin1String(kName), 0), rules_(state) {
  setWindowTitle(QLatin1String(DtmfRules::kCaption));
  const DtmfLists& l = rules_.Lists();
  // Slots 0 and 4 have no list, so lists_[0], lists_[4] and their labels stay null; Show checks
  // lists_ for null, and Label3_4 labels the own ID instead.
  const ChoiceList* choices[13] = {
      nullptr,      &l.aniMode,       &l.sendDuration,   &l.pttIdMode,       nullptr,
      &l.separator, &l.groupCode,     &l.decodeResponse, &l.firstDigitDelay, &l.preSendDelay,
      &l.resetTime, &l.postSendDelay, &l.pauseTime};
  QLabel* listLabels[13] = {};
  for (int i = 1; i <= 12; ++i) {
    if (!choices[i]) continue;
    lists_[i] = MakeList(this, Index("Combo1", i), *choices[i]);
    listLabels[i] = MakeLabel(this, Index("Label3", i), kListLabels[i]);
  }
  // Each code field has this window as event filter, so eventFilter sees it take the focus and
  // curEditId_ follows.
  for (int i = 0; i < dtmf_field::count; ++i) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(Index("Text2", i));
    edit->setMinimumWidth(TwipsToPixels(2400, this));
    BindTextField(edit, DtmfRules::CodeRule(i));
    edit->installEventFilter(this);
    codes_[static_cast<std::size_t>(i)] = edit;
  }
  // The own-ID field is filtered too, so losing the focus runs Text3_LostFocus.
  ownId_ = new QLineEdit(this);
  ownId_->setObjectName(QStringLiteral("Text3"));
  BindTextField(ownId_, DtmfRules::OwnIdRule());
  ownId_->installEventFilter(this);
  auto* ownIdLabel = MakeLabel(this, Index("Label3", 4), kOwnIdLabel);
  sideTone_ = new QCheckBox(this);
  sideTone_->setObjectName(QStringLiteral("Check1"));
  SetCaptionId(sideTone_, kSideTone);

  // The code labels: M1..M16, then the OPTION texts.
  std::array<QLabel*, dtmf_field::count> codeLabels{};
  for (int i = 0; i < dtmf_field::count; ++i) {
    QLabel* label = MakeLabel(this, Index("Label1", i));
    // Memory codes take their label text from the rules; the others take a caption ID from
    // kCodeKeys through SetCaptionId.
    if (i < dtmf_field::memoryCount)
      label->setText(FromUtf8(rules_.CodeLabel(i)));
    else
      SetCaptionId(label, std::stoi(kCodeKeys[i - dtmf_field::pttIdBegin]), true);
    codeLabels[static_cast<std::size_t>(i)] = label;
  }

  // Encode: the codes sent, the send timing and the keys around them.
  auto* encode = new QGroupBox(this);
  encode->setObjectName(QStringLiteral("Frame2"));
  SetCaptionId(encode, kFrameEncode);
  auto* codeGrid = MakeLabelGrid(this);
  // Memory codes fill two column pairs of eight rows: code i sits in row i % 8 of pair i / 8, so
  // code 11 lands in row 3 of the second pair.
  for (int i = 0; i < dtmf_field::memoryCount; ++i)
    AddRow(codeGrid, i % 8, codeLabels[static_cast<std::size_t>(i)],
           codes_[static_cast<std::size_t>(i)], i / 8);
  // Row 8 holds the PTT ID begin code in the first pair and the end code in the second.
  AddRow(codeGrid, 8, codeLabels[dtmf_field::pttIdBegin], codes_[dtmf_field::pttIdBegin], 0);
  AddRow(codeGrid, 8, codeLabels[dtmf_field::pttIdEnd], codes_[dtmf_field::pttIdEnd], 1);
  auto* hint = MakeLabel(this, QStringLiteral("Label4"), kInputHint);
  hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* special = MakeButton(QStringLiteral("CommandSpecial"), this);
  SetCaptionId(special, kSpecial);
  auto* hintRow = new QHBoxLayout;
  hintRow->addWidget(hint, 1);
  hintRow->addWidget(special);
  auto* timing = MakeLabelGrid(this);
  // Eight timing lists, two per row: list encodeLists[k] goes to row k / 2, pair k % 2, so k = 5
  // puts list 9 in row 2 of the second pair.
  const int encodeLists[] = {1, 2, 5, 6, 8, 9, 11, 12};
  for (int k = 0; k < 8; ++k)
    AddRow(timing, k / 2, listLabels[encodeLists[k]], lists_[encodeLists[k]], k % 2);
  timing->addWidget(sideTone_, 4, 1);
  // The PTT ID mode is kept but not shown.
  lists_[3]->hide();
  // Although hidden, list 3 still takes its value in Show and gives it back to Collect, so the
  // stored PTT ID mode goes back into the form.
  listLabels[3]->hide();
  auto* encodeLayout = new QVBoxLayout(encode);
  encodeLayout->addLayout(codeGrid);
  encodeLayout->addLayout(hintRow);
  encodeLayout->addLayout(timing);

  // Decode: the own ID and what the radio answers to.
  auto* decode = new QGroupBox(this);
  decode->setObjectName(QStringLiteral("Frame1"));
  SetCaptionId(decode, kFrameDecode);
  auto* decodeGrid = MakeLabelGrid(this);
  AddRow(decodeGrid, 0, ownIdLabel, ownId_);
  AddRow(decodeGrid, 1, listLabels[7], lists_[7]);
  AddRow(decodeGrid, 2, listLabels[10], lists_[10]);
  AddRow(decodeGrid, 3, codeLabels[dtmf_field::kill], codes_[dtmf_field::kill]);
  AddRow(decodeGrid, 4, codeLabels[dtmf_field::stun], codes_[dtmf_field::stun]);
  // The stretch below the last row keeps the decode rows at the top of the frame.
  decodeGrid->setRowStretch(5, 1);
  auto* decodeLayout = new QVBoxLayout(decode);
  decodeLayout->addLayout(decodeGrid);

  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  ok->setDefault(true);
  auto* frames = new QHBoxLayout;
  frames->addWidget(encode, 3);
  frames->addWidget(decode, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(frames);
  layout->addLayout(MakeButtonRow({ok, cancel}));

  ApplyCaptions();
  // previousOwnId_ starts as the own ID shown after loading, taken as the ID the loaded codes
  // carry; the first retarget replaces it there.
  Show(rules_.Form());
  previousOwnId_ = ToUtf8(ownId_->text());

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(special, &QPushButton::clicked, this, &FrmDTMF::CommandSpecial_Click);
  // Choosing another separator rewrites the composed codes through Combo1_5_Click.
  OnUserChoice(lists_[5], [this](int) { Combo1_5_Click(); });
  // Focus given to the window goes to the first code field.
  setFocusProxy(codes_[0]);
}

void FrmDTMF::Show(const DtmfForm& form) {
  for (int i = 0; i < dtmf_field::count; ++i)
    codes_[static_cast<std::size_t>(i)]->setText(FromUtf8(form.codes[static_cast<std::size_t>(i)]));
  ownId_->setText(FromUtf8(form.ownId));
  // Indexed like lists_; the zeros at 0 and 4 are never read, because those lists are null.
  const int values[13] = {0,
                          form.aniMode,
                          form.sendDurationIndex,
                          form.pttIdMode,
                          0,
                          form.separatorCode,
                          form.groupCode,
                          form.decodeResponse,
                          form.firstDigitDelay,
                          form.preSendDelay,
                          form.resetTime,
                          form.postSendDelay,
                          form.pauseTime};
  for (int i = 1; i <= 12; ++i)
    if (lists_[i]) SelectValue(lists_[i], values[i]);
  sideTone_->setChecked(form.sideTone);
}

DtmfForm FrmDTMF::Collect() const {
  DtmfForm form;
  form.codes = Codes();
  form.ownId = ToUtf8(ownId_->text());
  form.aniMode = ChosenValue(lists_[1]);
  form.sendDurationIndex = ChosenValue(lists_[2]);
  form.pttIdMode = ChosenValue(lists_[3]);
  // The separator list is read with the same second argument, 14, here and in Text3_LostFocus,
  // Combo1_5_Click and CommandSpecial_Click, so each reads the separator the same way.
  form.separatorCode = ChosenValue(lists_[5], 14);
  form.groupCode = ChosenValue(lists_[6], DtmfRules::kGroupOff);
  form.decodeResponse = ChosenValue(lists_[7]);
  form.firstDigitDelay = ChosenValue(lists_[8]);
  form.preSendDelay = ChosenValue(lists_[9], 1);
  form.resetTime = ChosenValue(lists_[10]);
  form.postSendDelay = ChosenValue(lists_[11], 1);
  form.pauseTime = ChosenValue(lists_[12]);
  form.sideTone = sideTone_->isChecked();
  return form;
}

std::array<std::string, dtmf_field::count> FrmDTMF::Codes() const {
  std::array<std::string, dtmf_field::count> codes;
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = ToUtf8(codes_[i]->text());
  return codes;
}

// Rewrites only the fields whose text differs, since QLineEdit::setText resets the cursor and undo
// history of the field it sets.
void FrmDTMF::SetCodes(const std::array<std::string, dtmf_field::count>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (ToUtf8(codes_[i]->text()) != codes[i]) codes_[i]->setText(FromUtf8(codes[i]));
}

// Focus entering a code field makes it the target of the Special button; focus on any other widget
// leaves curEditId_ as it was. Every event still goes on to EditorWindow.
bool FrmDTMF::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (int i = 0; i < dtmf_field::count; ++i)
      if (watched == codes_[static_cast<std::size_t>(i)]) curEditId_ = i;
  } else if (event->type() == QEvent::FocusOut && watched == ownId_) {
    Text3_LostFocus();
  }
  return EditorWindow::eventFilter(watched, event);
}

// Completes the own ID, replaces the old ID with it in the codes, then records it as the ID the
// codes carry; previousOwnId_ may be overwritten only after RetargetOwnId has used it as the old
// ID.
void FrmDTMF::Text3_LostFocus() {
  const std::string id = DtmfRules::CompleteOwnId(ToUtf8(ownId_->text()));
  if (ToUtf8(ownId_->text()) != id) ownId_->setText(FromUtf8(id));
  auto codes = Codes();
  DtmfRules::RetargetOwnId(codes, DtmfRules::SeparatorKey(ChosenValue(lists_[5], 14)),
                           previousOwnId_, id);
  SetCodes(codes);
  previousOwnId_ = id;
}

void FrmDTMF::Combo1_5_Click() {
  Text3_LostFocus();  // the own ID the codes carry is complete
  auto codes = Codes();
  // The codes are given the newly chosen separator around the completed own ID.
  DtmfRules::ChangeSeparator(codes, previousOwnId_,
                             DtmfRules::SeparatorKey(ChosenValue(lists_[5], 14)));
  SetCodes(codes);
}

void FrmDTMF::CommandSpecial_Click() {
  // Does nothing unless MayCompose accepts the code field that last had the focus.
  if (!DtmfRules::MayCompose(curEditId_)) return;
  Text3_LostFocus();
  // The dialog gets the current separator key and the completed own ID; it runs modally, and the
  // code field is written only when it is accepted.
  FrmDTMFSpecial window(state(), dialogs(), DtmfRules::SeparatorKey(ChosenValue(lists_[5], 14)),
                        previousOwnId_, this);
  if (window.exec() != QDialog::Accepted) return;
  codes_[static_cast<std::size_t>(curEditId_)]->setText(FromUtf8(window.Code()));
}

bool FrmDTMF::Save() {
  // The own ID is completed now, before anything is saved.
  Text3_LostFocus();
  // A refusal shows its message, moves the focus to the code field it names and returns false.
  if (const auto refusal = rules_.Save(Collect())) {
    dialogs().ShowMessage(refusal->message);
    codes_[static_cast<std::size_t>(refusal->focus)]->setFocus();
    return false;
  }
  return true;
}

void FrmDTMF::CommitTo(ProgramState& state) const {
  // Hands the rules' settings to the configuration.
  state.Config().dtmf = rules_.Settings();
}

// ---- FrmDTMFSpecial ----

FrmDTMFSpecial::FrmDTMFSpecial(const ProgramState& state, UserDialogs& dialogs, char separator,
                               const std::string& ownId, QWidget* parent)
    : QDialog(parent), separator_(separator), ownId_(ownId) {
  setObjectName(QStringLiteral("FrmDTMFSpecial"));
  InstallManualHelp(this, state, dialogs, objectName());
  setModal(true);
  setWindowTitle(QStringLiteral("DTMF Special Call"));

  ChoiceList kinds;
  kinds.Add("ANI", static_cast<int>(DtmfSpecialKind::Ani));
  kinds.Add("PTTID", static_cast<int>(DtmfSpecialKind::PttId));
  kind_ = MakeList(this, Index("Combo1", 0), kinds);
  auto* kindLabel = MakeLabel(this, QStringLiteral("Label1"), 60064, true);
  // The other party starts as "000" and is completed with the own-ID rule whenever editing
  // finishes.
  otherParty_ = new QLineEdit(QStringLiteral("000"), this);
  otherParty_->setObjectName(QStringLiteral("Text1"));
  BindTextField(otherParty_, DtmfRules::OwnIdRule());
  connect(otherParty_, &QLineEdit::editingFinished, this, [this] {
    otherParty_->setText(FromUtf8(DtmfRules::CompleteOwnId(ToUtf8(otherParty_->text()))));
  });
  auto* partyLabel = MakeLabel(this, QStringLiteral("Label2"), 60076, true);
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame_ = frame;
  auto* frameGrid = MakeLabelGrid(this);
  AddRow(frameGrid, 0, partyLabel, otherParty_);
  frame->setLayout(frameGrid);

  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  ok->setDefault(true);
  auto* grid = MakeLabelGrid(this);
  AddRow(grid, 0, kindLabel, kind_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(frame);
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow({ok, cancel}));

  ApplyLanguageTexts(this, state);
  SetOkCancelCaptions(this, state);
  // The other-party frame is shown when the user picks the ANI kind and hidden for any other kind.
  OnUserChoice(kind_, [this](int kind) {
    frame_->setVisible(kind == static_cast<int>(DtmfSpecialKind::Ani));
  });
  connect(ok, &QPushButton::clicked, this, &FrmDTMFSpecial::CommandOK_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Composes from the chosen kind, the other party as typed, and the separator and own ID given at
// construction, then accepts so the caller can read Code().
void FrmDTMFSpecial::CommandOK_Click() {
  const auto kind = static_cast<DtmfSpecialKind>(ChosenValue(kind_));
  code_ = DtmfRules::ComposeSpecialCode(kind, ToUtf8(otherParty_->text()), separator_, ownId_);
  accept();
}

}  // namespace krv
