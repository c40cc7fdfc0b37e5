/*
 * Runs the channel editor window for one channel or for several at once, working through
 * ChannelEditorRules. The constructors call Build, Fill and Connect in that order. Build creates
 * the controls, Fill loads them while loading_ is set, and Connect wires the signals. With one
 * channel, each user choice changes form_ directly or through rules_, then ShowForm redraws the
 * controls from form_ and UpdateEnabling shows, hides and enables them. Save runs ChannelEditorOk
 * and CommitTo stores its result. With several channels, the controls start at "keep", CurrentEdit
 * collects only what the user changed, and Save applies that to a copy of the live configuration,
 * which CommitTo copies back.
 */
#include "ui/editors/FrmCHEdit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/bilingual_text.h"
#include "model/channel_table.h"
#include "ui/editors/field_binding.h"
#include "ui/editors/signalling_widgets.h"
#include "ui/editors/small_window.h"
#include "ui/editors/split_text_boxes.h"
#include "ui/main/channel_cell_texts.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// Caption id handed to EditorWindow along with kName. Build appends the channel or channel count
// to the title it produces.
constexpr int kCaption = 1300;
// Text of the first entry that WithKeep puts in every list when several channels are edited; its
// item value is FrmCHEdit::kKeep.
constexpr BilingualText kKeepText = {"(keep)", "(不变)"};
// The %1 is filled with the number of channels, both in the window title and in the undo label.
constexpr BilingualText kSeveralCaption = {"%1 channels", "%1 个信道"};
// Heading for the channels that refused a change, the first section of the message Save shows
// after a change to several channels.
constexpr BilingualText kNotApplied = {"Not applied:", "未应用："};
// Heading for the second section of that message: values the rules stored differently from what
// was asked.
constexpr BilingualText kStoredOtherwise = {"Stored as the channel rules make it:",
                                            "按信道规则存储："};

// Builds object names such as "Combo1_5" from ("Combo1", 5).
QString Index(const char* name, int i) {
  return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
}

// A list with "keep" in front, for a change to several channels.
ChoiceList WithKeep(const ChoiceList& list, int language) {
  // "keep" goes first and the list's own items follow in their order, so no real choice is lost
  // and the keep entry stays distinct from them.
  ChoiceList out;
  out.Add(Pick(kKeepText, language), FrmCHEdit::kKeep);
  for (const Choice& c : list.Items()) out.Add(c.text, c.value);
  return out;
}

// kKeep is also the fallback given to ChosenValue. Any result equal to kKeep becomes nullopt,
// which leaves that field unchanged in the ChannelEdit.
std::optional<int> Kept(const QComboBox* box) {
  const int v = ChosenValue(box, FrmCHEdit::kKeep);
  return v == FrmCHEdit::kKeep ? std::nullopt : std::optional<int>(v);
}

// A half-checked box means "keep" and gives nullopt. Boxes are tristate only in a change to
// several channels, so with one channel this always yields a value.
std::optional<bool> Kept(const QCheckBox* box) {
  if (box->checkState() == Qt::PartiallyChecked) return std::nullopt;
  return box->isChecked();
}

// Enter in a list or a check box moves on to the next control, as Tab does,
// instead of pressing OK.
class EnterMovesOn : public QObject {
 public:
  using QObject::QObject;
  // Only Return and Enter key presses are handled. While a combo box's popup is open the key is
  // passed on, so it still picks the highlighted item. Returning true swallows the key, so the
  // default OK button is not pressed.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget ||
        (qobject_cast<QComboBox*>(widget) && static_cast<QComboBox*>(widget)->view()->isVisible()))
      return false;
    // Walks the focus chain to the next enabled, visible, tab-focusable widget. If there is none,
    // the walk comes back to the watched widget and refocuses it, so the loop always ends.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget &&
           !(next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)))
      next = next->nextInFocusChain();
    next->setFocus(Qt::TabFocusReason);
    return true;
  }
};

// The frequency boxes take no cut, copy or paste keys.
class NoClipboardKeys : public QObject {
 public:
  using QObject::QObject;
  // ShortcutOverride is accepted, so the key comes to the box as a key press instead of firing a
  // shortcut. That key press is then eaten by returning true.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!key->matches(QKeySequence::Cut) && !key->matches(QKeySequence::Copy) &&
        !key->matches(QKeySequence::Paste))
      return false;
    event->accept();
    return event->type() == QEvent::KeyPress;
  }
};

}  // namespace

// numbers_ stays empty, so MultiEdit() is false.
FrmCHEdit::FrmCHEdit(const ProgramState& state, UserDialogs& dialogs, QWidget* parent, int number)
    : EditorWindow(state, dialogs, parent, QLatin1String(kName), kCaption),
      rules_(state, number, dialogs) {
  Build();
  Fill();
  Connect();
}

// numbers_ is declared before rules_, so it is already filled when rules_ reads its front. An
// empty list builds the rules for channel 1 and, with numbers_ empty, the window behaves as a
// one-channel editor.
FrmCHEdit::FrmCHEdit(const ProgramState& state, UserDialogs& dialogs, QWidget* parent,
                     std::vector<int> numbers)
    : EditorWindow(state, dialogs, parent, QLatin1String(kName), kCaption),
      numbers_(std::move(numbers)),
      rules_(state, numbers_.empty() ? 1 : numbers_.front(), dialogs) {
  Build();
  Fill();
  Connect();
}

FrmCHEdit::~FrmCHEdit() = default;

// In a change to several channels, each list gets a leading "keep" entry through WithKeep. The
// default width of a list is 1500 twips.
void FrmCHEdit::Build() {
  const ChannelLists& l = rules_.Lists();
  const int lang = language();
  const bool several = MultiEdit();
  auto list = [&](const char* name, int i, const ChoiceList& choices, int twips = 1500) {
    return MakeList(this, Index(name, i), several ? WithKeep(choices, lang) : choices, twips);
  };

  rx_ = new QLineEdit(this);
  rx_->setObjectName(QStringLiteral("Text1_0"));
  BindTextField(rx_, ChannelEditorRules::FrequencyRule(), {true, true, true});
  tx_ = new QLineEdit(this);
  tx_->setObjectName(QStringLiteral("Text1_10"));
  BindTextField(tx_, ChannelEditorRules::FrequencyRule());
  // One filter object serves both frequency boxes.
  auto* noClipboard = new NoClipboardKeys(this);
  rx_->installEventFilter(noClipboard);
  tx_->installEventFilter(noClipboard);
  fixedTx_ = MakeList(this, QStringLiteral("Combo5"), l.fixedTx);
  name_ = new SplitTextBoxes(7, ChannelEditorRules::NameRule(), QStringLiteral("Text1"), 2, this);
  name_->Box(0)->setContextMenuPolicy(Qt::NoContextMenu);

  // combo1_ is filled only at 0, 1, 2, 4, 5, 6, 7, 8, 9, 10 and 13. Entries 3, 11 and 12 stay
  // null, which is why loops over combo1_ check for null.
  combo1_[0] = list("Combo1", 0, l.step);
  combo1_[1] = list("Combo1", 1, l.bandwidth);
  combo1_[2] = list("Combo1", 2, l.txPower);
  combo1_[5] = list("Combo1", 5, l.toneType, 1100);
  combo1_[10] = list("Combo1", 10, l.toneType, 1100);
  combo3_[0] = list("Combo3", 0, l.ctcss, 1200);
  combo3_[1] = list("Combo3", 1, l.ctcss, 1200);
  combo3_[2] = list("Combo3", 2, l.dcs, 1200);
  combo3_[3] = list("Combo3", 3, l.dcs, 1200);
  combo1_[4] = list("Combo1", 4, l.signalling, 1100);
  combo4_[0] = list("Combo4", 0, l.dtmfCodes, 1200);
  combo4_[1] = list("Combo4", 1, l.twoToneCodes, 1200);
  combo4_[2] = list("Combo4", 2, l.fiveToneCodes, 1200);
  // With several channels the full squelch list is offered. With one channel the list comes from
  // the current form, and FillSquelchList refills it whenever ShowForm runs.
  combo1_[9] =
      list("Combo1", 9, several ? l.squelchModes : rules_.SquelchChoices(rules_.Form()), 2600);
  combo1_[7] = list("Combo1", 7, l.pttIdModes);
  combo1_[8] = list("Combo1", 8, l.pttIdModes);
  combo1_[6] = list("Combo1", 6, l.scrambler);
  combo1_[13] = list("Combo1", 13, l.busyLock);

  // Tristate only when several channels are edited, so the third state can stand for "keep".
  auto check = [&](const QString& name, int id) {
    auto* box = new QCheckBox(this);
    box->setObjectName(name);
    SetCaptionId(box, id);
    box->setTristate(several);
    return box;
  };
  txInhibit_ = check(QStringLiteral("Check1"), 1105);
  compander_ = check(QStringLiteral("Check5"), 1746);
  scanSkip_ = check(QStringLiteral("Check6"), 1111);
  check4_[0] = check(QStringLiteral("Check4_0"), 1207);
  check4_[1] = check(QStringLiteral("Check4_1"), 1114);

  // Rows as the window reads top to bottom, two label/field pairs a row.
  auto* grid = MakeLabelGrid(this);
  // pair captures row by reference: each ++row starts the next grid row, and column 0 or 1 picks
  // the left or right pair.
  int row = 0;
  auto pair = [&](int column, const QString& labelName, int id, QWidget* field) {
    AddRow(grid, row, MakeLabel(this, labelName, id), field, column);
  };
  auto hbox = [&](std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets) h->addWidget(x);
    h->addStretch(1);
    return w;
  };
  pair(0, QStringLiteral("Label1_0"), 1101, rx_);
  pair(1, QStringLiteral("Label1_1"), 1140, hbox({tx_, fixedTx_}));
  ++row;
  pair(0, QStringLiteral("Label1_2"), 1103, name_);
  pair(1, QStringLiteral("Label1_3"), 1104, combo1_[0]);
  ++row;
  pair(0, QStringLiteral("Label1_4"), 1106, combo1_[1]);
  pair(1, QStringLiteral("Label1_5"), 1109, combo1_[2]);
  ++row;
  // The tone labels join two caption texts instead of taking one caption id. They get the same
  // text again at the end of Build, after ApplyCaptions.
  auto* rxToneLabel = MakeLabel(this, QStringLiteral("Label1_6"));
  rxToneLabel->setText(Text(1107) + QLatin1Char(' ') + Text(1112));
  AddRow(grid, row, rxToneLabel, hbox({combo1_[5], combo3_[0], combo3_[2]}), 0);
  auto* txToneLabel = MakeLabel(this, QStringLiteral("Label1_7"));
  txToneLabel->setText(Text(1107) + QLatin1Char(' ') + Text(1113));
  AddRow(grid, row, txToneLabel, hbox({combo1_[10], combo3_[1], combo3_[3]}), 1);
  ++row;
  pair(0, QStringLiteral("Label1_8"), 1110, hbox({combo1_[4], combo4_[0], combo4_[1], combo4_[2]}));
  pair(1, QStringLiteral("Label1_9"), 1745, combo1_[9]);
  ++row;
  pttIdLabels_[0] = MakeLabel(this, QStringLiteral("Label1_10"), 1743);
  AddRow(grid, row, pttIdLabels_[0], combo1_[7], 0);
  pttIdLabels_[1] = MakeLabel(this, QStringLiteral("Label1_11"), 1744);
  AddRow(grid, row, pttIdLabels_[1], combo1_[8], 1);
  ++row;
  pair(0, QStringLiteral("Label1_12"), 1742, combo1_[6]);
  pair(1, QStringLiteral("Label1_13"), 1717, combo1_[13]);
  ++row;
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* frameLayout = new QHBoxLayout(frame);
  frameLayout->addWidget(check4_[0]);
  frameLayout->addWidget(check4_[1]);
  // The three switches sit in grid column 1, the reverse/talk-around frame in column 3, and column
  // 4 takes the spare width.
  grid->addWidget(hbox({txInhibit_, compander_, scanSkip_}), row, 1);
  grid->addWidget(frame, row, 3);
  grid->setColumnStretch(4, 1);

  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  SetCaptionId(ok, 101);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  SetCaptionId(cancel, 102);
  // OK is the default button, so Enter in a text box accepts. Lists and check boxes get
  // EnterMovesOn below instead.
  ok->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow({ok, cancel}));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* enter = new EnterMovesOn(this);
  // Installed after every control exists, so findChildren reaches lists and boxes nested inside
  // the hbox containers too.
  for (QComboBox* box : findChildren<QComboBox*>()) box->installEventFilter(enter);
  for (QCheckBox* box : findChildren<QCheckBox*>()) box->installEventFilter(enter);

  ApplyCaptions();
  rxToneLabel->setText(Text(1107) + QLatin1Char(' ') + Text(1112));
  txToneLabel->setText(Text(1107) + QLatin1Char(' ') + Text(1113));
  // Example: editing channels 4, 9 and 12 adds " - 3 channels" to the title. A single channel adds
  // its row name.
  if (several)
    setWindowTitle(windowTitle() + QStringLiteral(" - ") +
                   FromUtf8(Pick(kSeveralCaption, lang)).arg(numbers_.size()));
  else
    setWindowTitle(windowTitle() + QStringLiteral(" - ") +
                   FromUtf8(ChannelRowName(rules_.Number())));
}

// loading_ stays true while the controls are set, so the toggled handlers from Connect ignore
// these changes.
void FrmCHEdit::Fill() {
  loading_ = true;
  form_ = rules_.Form();
  if (MultiEdit()) {
    // Null entries in combo1_ are skipped.
    for (QComboBox* box : combo1_)
      if (box) SelectValue(box, kKeep);
    for (QComboBox* box : combo3_) SelectValue(box, kKeep);
    for (QComboBox* box : combo4_) SelectValue(box, kKeep);
    for (QCheckBox* box : {txInhibit_, compander_, scanSkip_, check4_[0], check4_[1]})
      box->setCheckState(Qt::PartiallyChecked);
    // Code lists stay hidden until a tone type or signalling option is picked in the window.
    // Frequencies, fixed transmit and name cannot be set for several channels at once.
    for (QComboBox* box : combo3_) box->hide();
    for (QComboBox* box : combo4_) box->hide();
    for (QWidget* w :
         {static_cast<QWidget*>(rx_), static_cast<QWidget*>(tx_), static_cast<QWidget*>(fixedTx_)})
      w->setEnabled(false);
    fixedTx_->hide();
    name_->setEnabled(false);
    // The PTT ID rows follow the first channel's form, with rxEdited passed as false.
    const ChannelEnabling e = rules_.Enabling(form_, false);
    pttIdLabels_[0]->setVisible(e.dtmfPttIdRow);
    combo1_[7]->setVisible(e.dtmfPttIdRow);
    pttIdLabels_[1]->setVisible(e.fiveTonePttIdRow);
    combo1_[8]->setVisible(e.fiveTonePttIdRow);
  } else {
    ShowForm();
    UpdateEnabling();
  }
  loading_ = false;
}

void FrmCHEdit::ShowForm() {
  const ChannelForm& f = form_;
  // Signals from both frequency boxes and from each check box are blocked, so redrawing form_ does
  // not feed back into the handlers.
  const QSignalBlocker b1(rx_), b2(tx_);
  rx_->setText(FromUtf8(f.rxText));
  tx_->setText(FromUtf8(f.txText));
  SelectValue(fixedTx_, f.fixedTx, -1);
  name_->SetText(f.name);
  SelectValue(combo1_[0], f.step);
  SelectValue(combo1_[1], f.bandwidth);
  SelectValue(combo1_[2], f.txPower);
  SelectValue(combo1_[5], f.rxToneType);
  SelectValue(combo1_[10], f.txToneType);
  SelectValue(combo3_[0], f.rxCtcss);
  SelectValue(combo3_[1], f.txCtcss);
  SelectValue(combo3_[2], f.rxDcs);
  SelectValue(combo3_[3], f.txDcs);
  SelectValue(combo1_[4], f.signalling);
  SelectValue(combo4_[0], f.dtmfCode, -1);
  SelectValue(combo4_[1], f.twoToneCode, -1);
  SelectValue(combo4_[2], f.fiveToneCode, -1);
  // Runs after the signalling fields are set, because the squelch choices depend on the form.
  FillSquelchList();
  SelectValue(combo1_[7], f.dtmfPttId);
  SelectValue(combo1_[8], f.fiveTonePttId);
  SelectValue(combo1_[6], f.scrambler);
  SelectValue(combo1_[13], f.busyLock);
  for (auto [box, on] : {std::pair{txInhibit_, f.txInhibit}, std::pair{compander_, f.compander},
                         std::pair{scanSkip_, f.scanSkip}, std::pair{check4_[0], f.reverse},
                         std::pair{check4_[1], f.talkAround}}) {
    const QSignalBlocker block(box);
    box->setChecked(on);
  }
}

void FrmCHEdit::FillSquelchList() {
  // The choices depend on form_, so the list is refilled before the stored mode is selected.
  FillChoices(combo1_[9], rules_.SquelchChoices(form_));
  SelectValue(combo1_[9], form_.squelchMode);
}

void FrmCHEdit::UpdateEnabling() {
  const ChannelEnabling e = rules_.Enabling(form_, rxEdited_);
  rx_->setEnabled(e.rxBox);
  fixedTx_->setVisible(e.fixedTxList);
  tx_->setVisible(!e.fixedTxList);
  // The transmit box is only a display of what the rules derive; the fixed-transmit list takes its
  // place when e.fixedTxList is set.
  tx_->setEnabled(false);
  name_->setEnabled(e.settings);
  for (QComboBox* box : combo1_)
    if (box) box->setEnabled(e.settings);
  // Power and scrambler are set after the general loop and override e.settings for those two
  // lists; swapping the order would undo that.
  combo1_[2]->setEnabled(e.power);
  combo1_[6]->setEnabled(e.scrambler);
  for (QCheckBox* box : {txInhibit_, compander_, scanSkip_, check4_[0], check4_[1]})
    box->setEnabled(e.settings);
  // Tone type 1 shows the CTCSS lists and 2 the DCS lists; any other type hides both.
  combo3_[0]->setVisible(form_.rxToneType == 1);
  combo3_[2]->setVisible(form_.rxToneType == 2);
  combo3_[1]->setVisible(form_.txToneType == 1);
  combo3_[3]->setVisible(form_.txToneType == 2);
  // Signalling option 1, 2 or 3 shows combo4_[0], [1] or [2] respectively. For example, option 2
  // shows only the two-tone code list.
  for (int option = 1; option <= 3; ++option)
    combo4_[static_cast<std::size_t>(option - 1)]->setVisible(form_.signalling == option);
  for (QComboBox* box : combo3_) box->setEnabled(e.settings);
  for (QComboBox* box : combo4_) box->setEnabled(e.settings);
  pttIdLabels_[0]->setVisible(e.dtmfPttIdRow);
  combo1_[7]->setVisible(e.dtmfPttIdRow);
  pttIdLabels_[1]->setVisible(e.fiveTonePttIdRow);
  combo1_[8]->setVisible(e.fiveTonePttIdRow);
}

void FrmCHEdit::Connect() {
  const bool several = MultiEdit();
  // Every user choice goes through the rules; the window then shows the form.
  auto react = [this](QComboBox* box, std::function<void(int)> change) {
    OnUserChoice(box, [this, change = std::move(change)](int value) {
      if (MultiEdit()) return;
      change(value);
      ShowForm();
      UpdateEnabling();
    });
  };
  if (several) {
    // Code lists follow their type or option; reverse and talk-around stay exclusive.
    OnUserChoice(combo1_[5], [this](int t) {
      combo3_[0]->setVisible(t == 1);
      combo3_[2]->setVisible(t == 2);
    });
    OnUserChoice(combo1_[10], [this](int t) {
      combo3_[1]->setVisible(t == 1);
      combo3_[3]->setVisible(t == 2);
    });
    OnUserChoice(combo1_[4], [this](int option) {
      for (int o = 1; o <= 3; ++o)
        combo4_[static_cast<std::size_t>(o - 1)]->setVisible(option == o);
    });
    // Reverse and talk-around exclude each other: ticking one clears the
    // other, and a box so cleared ticks on its next click (not "(keep)").
    for (const auto& [box, other] :
         {std::pair{check4_[0], check4_[1]}, std::pair{check4_[1], check4_[0]}}) {
      // A tristate box cycles unchecked, half-checked, checked. A box cleared by its partner would
      // therefore land on half-checked ("keep"), so it is moved on to checked instead.
      connect(box, &QCheckBox::clicked, this, [box, other] {
        if (box->property("cleared").toBool() && box->checkState() == Qt::PartiallyChecked)
          box->setCheckState(Qt::Checked);
        box->setProperty("cleared", false);
        if (box->checkState() != Qt::Checked) return;
        other->setCheckState(Qt::Unchecked);
        other->setProperty("cleared", true);
      });
    }
    // Returning here means the one-channel handlers below are never connected when several
    // channels are edited.
    return;
  }
  // ShowForm is not called here, so the receive box keeps the text and cursor as typed. Only the
  // transmit box and the fixed-transmit list take what the rules derived.
  connect(rx_, &QLineEdit::textEdited, this, [this](const QString& text) {
    form_.rxText = ToUtf8(text);
    rxEdited_ = true;
    rules_.RxEdited(form_);
    const QSignalBlocker block(tx_);
    tx_->setText(FromUtf8(form_.txText));
    SelectValue(fixedTx_, form_.fixedTx, -1);
    UpdateEnabling();
  });
  react(fixedTx_, [this](int v) { rules_.FixedTxChosen(form_, v); });
  // The name is only stored here. nameEdited_ makes Save read the boxes again.
  connect(name_, &SplitTextBoxes::edited, this, [this] {
    nameEdited_ = true;
    form_.name = name_->Text();
  });
  react(combo1_[0], [this](int v) { form_.step = v; });
  react(combo1_[1], [this](int v) { form_.bandwidth = v; });
  react(combo1_[2], [this](int v) { form_.txPower = v; });
  react(combo1_[5], [this](int v) { rules_.RxToneTypeChosen(form_, v); });
  react(combo1_[10], [this](int v) { rules_.TxToneTypeChosen(form_, v); });
  react(combo3_[0], [this](int v) { form_.rxCtcss = v; });
  react(combo3_[1], [this](int v) { form_.txCtcss = v; });
  react(combo3_[2], [this](int v) { form_.rxDcs = v; });
  react(combo3_[3], [this](int v) { form_.txDcs = v; });
  react(combo1_[4], [this](int v) { rules_.SignallingChosen(form_, v); });
  // The three code lists share one rules call; only the list for the chosen option is visible.
  for (QComboBox* codes : combo4_)
    react(codes, [this](int v) { rules_.SignallingCodeChosen(form_, v); });
  react(combo1_[9], [this](int v) { form_.squelchMode = v; });
  react(combo1_[7], [this](int v) { rules_.DtmfPttIdChosen(form_, v); });
  react(combo1_[8], [this](int v) { rules_.FiveTonePttIdChosen(form_, v); });
  react(combo1_[6], [this](int v) { form_.scrambler = v; });
  react(combo1_[13], [this](int v) { form_.busyLock = v; });
  // Check boxes are guarded by loading_ rather than by react. They redraw the form so rule side
  // effects, such as between reverse and talk-around, show; the enabling is not recomputed here.
  auto toggled = [this](QCheckBox* box, std::function<void(bool)> change) {
    connect(box, &QCheckBox::toggled, this, [this, change = std::move(change)](bool on) {
      if (loading_) return;
      change(on);
      ShowForm();
    });
  };
  toggled(txInhibit_, [this](bool on) { form_.txInhibit = on; });
  toggled(compander_, [this](bool on) { form_.compander = on; });
  toggled(scanSkip_, [this](bool on) { form_.scanSkip = on; });
  toggled(check4_[0], [this](bool on) { rules_.ReverseChecked(form_, on); });
  toggled(check4_[1], [this](bool on) { rules_.TalkAroundChecked(form_, on); });
}

ChannelEdit FrmCHEdit::CurrentEdit() const {
  ChannelEdit e;
  e.step = Kept(combo1_[0]);
  e.bandwidth = Kept(combo1_[1]);
  e.txPower = Kept(combo1_[2]);
  e.rxToneType = Kept(combo1_[5]);
  e.txToneType = Kept(combo1_[10]);
  // A kept tone type counts as 0, so no tone code is read for it.
  const auto type = [](const std::optional<int>& t) { return t ? *t : 0; };
  // The code is taken from the list matching the type. For example, an rx tone type of 2 reads the
  // receive DCS list, combo3_[2].
  if (type(e.rxToneType) == 1) e.rxToneCode = Kept(combo3_[0]);
  if (type(e.rxToneType) == 2) e.rxToneCode = Kept(combo3_[2]);
  if (type(e.txToneType) == 1) e.txToneCode = Kept(combo3_[1]);
  if (type(e.txToneType) == 2) e.txToneCode = Kept(combo3_[3]);
  e.signalling = Kept(combo1_[4]);
  // Signalling 3 reads combo4_[2]; other values, including "keep", leave signallingCode unset.
  if (e.signalling && *e.signalling >= 1 && *e.signalling <= 3)
    e.signallingCode = Kept(combo4_[static_cast<std::size_t>(*e.signalling - 1)]);
  e.squelchMode = Kept(combo1_[9]);
  e.dtmfPttId = Kept(combo1_[7]);
  e.fiveTonePttId = Kept(combo1_[8]);
  e.scrambler = Kept(combo1_[6]);
  e.busyLock = Kept(combo1_[13]);
  e.txInhibit = Kept(txInhibit_);
  e.compander = Kept(compander_);
  e.scanSkip = Kept(scanSkip_);
  e.reverse = Kept(check4_[0]);
  e.talkAround = Kept(check4_[1]);
  return e;
}

bool FrmCHEdit::Save() {
  if (MultiEdit()) {
    // The edit is applied to a copy of the live configuration. Refusals and corrections are only
    // reported, and the window still closes.
    multiResult_ = state().live;
    report_ = ApplyChannelEdit(state(), multiResult_, numbers_, CurrentEdit());
    // One message: what was not applied, then what the rules stored instead.
    std::string text;
    const auto list = [&](const BilingualText& heading,
                          const std::vector<ChannelEditRefusal>& lines) {
      if (lines.empty()) return;
      text += (text.empty() ? "" : "\n") + Pick(heading, language());
      for (const ChannelEditRefusal& r : lines)
        text += "\n" + ChannelPrefix(r.number, language()) + r.reason;
    };
    list(kNotApplied, report_.refused);
    list(kStoredOtherwise, report_.corrected);
    if (!text.empty()) dialogs().ShowMessage(text, MessageIcon::Information);
    return true;
  }
  ChannelForm form = form_;
  // The name boxes are read again only after the user has edited them.
  if (nameEdited_) form.name = name_->Text();
  ok_ = ChannelEditorOk(state(), rules_, form);
  // kStay keeps the window open, putting the receive box in focus with its text selected when the
  // rules point at that field.
  if (ok_.save.result == ChannelSave::kStay) {
    if (ok_.save.focus == kFieldRx) {
      rx_->setFocus(Qt::OtherFocusReason);
      rx_->selectAll();
    }
    return false;
  }
  if (ok_.save.result == ChannelSave::kWritten) {
    // The save steps have shown what they corrected; what the channel's
    // rules then still refuse or correct is said here.
    std::string text;
    // Refusals keep the window open with a warning. Corrections, checked only when there are none,
    // are just reported and the window closes.
    for (const FieldRefusal& r : ok_.change.refused)
      text += (text.empty() ? "" : "\n") + DescribeRefusal(r, language());
    if (!text.empty()) {
      dialogs().ShowMessage(text, MessageIcon::Exclamation);
      return false;
    }
    for (const FieldCorrection& c : ok_.change.corrections)
      text += (text.empty() ? "" : "\n") + DescribeCorrection(c, language());
    if (!text.empty()) dialogs().ShowMessage(text, MessageIcon::Information);
  }
  return true;
}

void FrmCHEdit::CommitTo(ProgramState& state) const {
  if (MultiEdit()) {
    // Only the channels are copied from the multi-edit result.
    state.live.channels = multiResult_.channels;
    return;
  }
  // Any result other than written leaves the commit to rules_.
  if (ok_.save.result == ChannelSave::kWritten)
    StoreChannel(state.live, ok_.change.record);
  else
    rules_.CommitTo(state.live);  // a channel removed
}

EditorOutcome FrmCHEdit::Outcome() const {
  // A change to several channels refreshes the whole grid with row 0. One channel refreshes only
  // its own row.
  if (MultiEdit()) return {kRefreshGrid | kRefreshChannelRefs, 0};
  return {kRefreshChannelRow | kRefreshChannelRefs, rules_.Number()};
}

StepLabel FrmCHEdit::UndoLabel() const {
  const bool several = MultiEdit();
  const std::string count = std::to_string(numbers_.size());
  const int number = rules_.Number();
  // The count and number are captured by value, so the label can be built later in any language.
  return CaptionStepLabel([several, count, number](int language) {
    return " - " +
           (several ? FillIn(Pick(kSeveralCaption, language), {count}) : ChannelRowName(number));
  });
}

}  // namespace krv
