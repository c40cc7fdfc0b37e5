/*
 * Builds the option editor on top of OptionRules. The lists and check boxes go into a grid; hidden
 * ones are created but never laid out. The message boxes and the password field sit below them.
 * The constructor first fills every widget from the rules' working copy and only afterwards
 * connects the change handlers, so the initial filling writes nothing back. After that, each list
 * pick and each check toggle goes straight into rules_. Save adds the message texts and the
 * password, and CommitTo copies the option blocks into the configuration.
 */
#include "ui/editors/FrmOption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/editors/field_binding.h"
#include "ui/editors/signalling_widgets.h"
#include "ui/editors/small_window.h"
#include "ui/editors/split_text_boxes.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

constexpr int kCaption = OptionRules::kCaption;
constexpr int kMessageLabel = OptionRules::kMessageLabel;
constexpr int kPasswordCheck = OptionRules::kPasswordCheck;
constexpr int kPasswordLabel = OptionRules::kPasswordLabel;

// Makes indexed object names, for example "Combo1" and 3 give "Combo1_3".
QString Index(const char* name, int i) {
  return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
}

}  // namespace

FrmOption::FrmOption(const ProgramState& state, UserDialogs& dialogs, QWidget* parent)
    : EditorWindow(state, dialogs, parent, QLatin1String(kName), kCaption), rules_(state) {
  // Lists and check boxes in two columns; hidden ones are made but not placed.
  auto* grid = MakeLabelGrid(this);
  // Counts only the lists that are shown, so hidden lists leave no gap; six rows fill each column,
  // so the eighth shown list (placed 7) lands in row 1 of column 1.
  int placed = 0;
  for (int i = 0; i < kOptionListCount; ++i) {
    lists_[i] = MakeList(this, Index("Combo1", i), rules_.List(i), 1800);
    QLabel* label = MakeLabel(this, Index("Label1", i), OptionRules::ListLabelId(i));
    if (OptionRules::ListHidden(i)) {
      lists_[i]->hide();
      label->hide();
      continue;
    }
    AddRow(grid, placed % 6, label, lists_[i], placed / 6);
    ++placed;
  }
  int shownChecks = 0;
  for (int i = 0; i < kOptionCheckCount; ++i) {
    checks_[i] = new QCheckBox(this);
    checks_[i]->setObjectName(Index("Check1", i));
    SetCaptionId(checks_[i], OptionRules::CheckLabelId(i));
    if (OptionRules::CheckHidden(i)) {
      checks_[i]->hide();
      continue;
    }
    // Check boxes fill two per row from row 6, below the six list rows, in grid columns 1 and 3;
    // for example, the fourth shown box (shownChecks 3) goes to row 7, column 3.
    grid->addWidget(checks_[i], 6 + shownChecks / 2, 1 + 2 * (shownChecks % 2));
    ++shownChecks;
  }
  // The message boxes and the password below the lists.
  message_ = new SplitTextBoxes(kMessageBoxCount, OptionRules::MessageBoxRule(),
                                QStringLiteral("Text1"), 0, this);
  message_->setObjectName(QStringLiteral("MessageBoxes"));
  auto* fields = MakeLabelGrid(this);
  AddRow(fields, 0, MakeLabel(this, QStringLiteral("Label2"), kMessageLabel), message_);
  passwordEnabled_ = new QCheckBox(this);
  passwordEnabled_->setObjectName(QStringLiteral("Check2"));
  SetCaptionId(passwordEnabled_, kPasswordCheck);
  passwordEnabled_->hide();  // the flag is shown, not changed, here
  password_ = new QLineEdit(this);
  password_->setObjectName(QStringLiteral("Text2"));
  BindTextField(password_, OptionRules::PasswordRule());
  passwordLabel_ = MakeLabel(this, QStringLiteral("Label3"), kPasswordLabel);
  AddRow(fields, 1, passwordLabel_, password_);

  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  ok->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(fields);
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow({ok, cancel}));
  ApplyCaptions();

  // Show the working copy; nothing below writes into it.
  for (int i = 0; i < kOptionListCount; ++i) ShowList(i);
  for (int i = 0; i < kOptionCheckCount; ++i) checks_[i]->setChecked(rules_.CheckValue(i));
  const MessageBoxes boxes = rules_.Boxes();
  message_->SetTexts({boxes.begin(), boxes.end()});
  passwordEnabled_->setChecked(rules_.PasswordEnabled());
  password_->setText(QString::fromLatin1(rules_.Password().c_str()));
  // Called directly because the flag was set above, before its toggled signal was connected.
  EnablePassWord(rules_.PasswordEnabled());

  // From here on every pick goes into the working copy.
  for (int i = 0; i < kOptionListCount; ++i)
    OnUserChoice(lists_[i], [this, i](int value) {
      rules_.Pick(i, value);
      // A pick in the display list changes what the work-mode and display-extra lists show and
      // whether work mode can be edited, so both lists are shown again from the rules.
      if (i == OptionRules::kDisplayList) {
        ShowList(OptionRules::kWorkModeList);
        ShowList(OptionRules::kDisplayExtraList);
      }
    });
  for (int i = 0; i < kOptionCheckCount; ++i)
    connect(checks_[i], &QCheckBox::toggled, this, [this, i](bool on) { rules_.SetCheck(i, on); });
  // Only the lists and check boxes get the filter, so Enter in the message and password boxes
  // keeps its default handling.
  for (QComboBox* list : lists_) list->installEventFilter(this);
  for (QCheckBox* check : checks_) check->installEventFilter(this);
  connect(passwordEnabled_, &QCheckBox::toggled, this, &FrmOption::EnablePassWord);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFocusProxy(lists_[0]);
}

void FrmOption::ShowList(int list) {
  // The work-mode list is also the only list whose enabled state depends on the rules, so it is
  // refreshed here together with its value.
  SelectValue(lists_[list], rules_.ShownValue(list));
  if (list == OptionRules::kWorkModeList) lists_[list]->setEnabled(rules_.WorkModeEnabled());
}

bool FrmOption::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter without Ctrl or Alt is consumed and moves the focus on; a press with either modifier
    // goes on to the base filter.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      focusNextChild();
      return true;
    }
  }
  return EditorWindow::eventFilter(watched, event);
}

void FrmOption::EnablePassWord(bool state) {
  passwordLabel_->setVisible(state);
  password_->setVisible(state);
}

bool FrmOption::Save() {
  MessageBoxes boxes;
  const std::vector<std::string> texts = message_->Texts();
  // Copies only as many texts as both sides hold; extra texts are dropped, and boxes without a
  // text keep their initial value.
  for (std::size_t i = 0; i < boxes.size() && i < texts.size(); ++i) boxes[i] = texts[i];
  // Save never refuses, so OK always goes ahead.
  rules_.Save(boxes, passwordEnabled_->isChecked(), password_->text().toLatin1().toStdString());
  return true;
}

void FrmOption::CommitTo(ProgramState& state) const {
  // Only the option and extra blocks are written; the rest of the configuration is left untouched.
  state.Config().option = rules_.Work().option;
  state.Config().optionExtra = rules_.Work().extra;
}

}  // namespace krv
