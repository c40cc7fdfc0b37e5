#include "ui/main/FrmProgress.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "app/bilingual_text.h"
#include "app/language_text.h"
#include "app/message_table.h"
#include "exchange/transfer_progress.h"
#include "ui/accessibility.h"
#include "ui/manual_help.h"
#include "ui/twips.h"
#include "ui/ui_text.h"

namespace krv {
namespace {
// The title while a write reads its range back.
constexpr BilingualText kReadBackTitle = {"Verify: reading back", "校验：回读"};

// The window's design, in twips.
constexpr int kWidth = 5400, kHeight = 1900;
constexpr int kLabelTop = 240;
constexpr int kPercentLeft = 3300;
constexpr int kLabelGap = 10;  // between the label and the percentage
constexpr int kBarLeft = 240, kBarTop = 660, kBarWidth = 4920, kBarHeight = 300;
constexpr int kButtonTop = 1200, kButtonWidth = 1200, kButtonHeight = 375;

// Asked before a running write is stopped: the radio keeps what has arrived.
constexpr BilingualText kStopWriting = {
    "Stop writing?\r\nThe radio will hold a partly written configuration.",
    "停止写入？\r\n对讲机将保留部分写入的配置。"};

}  // namespace

FrmProgress::FrmProgress(ProgramState& state, UserDialogs& dialogs, QWidget* parent,
                         LinkOperation operation, std::function<void()> onLoaded,
                         std::function<void()> onCancel, std::function<void(bool)> onQuestion)
    : QDialog(parent),
      state_(state),
      dialogs_(dialogs),
      operation_(operation),
      onLoaded_(std::move(onLoaded)),
      onCancel_(std::move(onCancel)),
      onQuestion_(std::move(onQuestion)) {
  setObjectName(QStringLiteral("FrmProgress"));
  InstallManualHelp(this, state, dialogs, objectName());
  setModal(true);

  label1_ = new QLabel(this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label2_ = new QLabel(this);
  label2_->setObjectName(QStringLiteral("Label2"));
  phase_ = new QLabel(this);
  phase_->setObjectName(QStringLiteral("Label3"));
  phase_->setWordWrap(true);  // a long phase takes a second line
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("ProgressBar1"));
  bar_->setRange(0, 100);
  bar_->setTextVisible(false);  // the percentage label shows the number
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("CommandCancel"));
  cancel_->setAutoDefault(false);
  connect(cancel_, &QPushButton::clicked, this, &FrmProgress::CommandCancel_Click);

  ProgressChangShowByLanguage();
  ShowValue(0);
  FitToText();
  KeepAccessible(this);
}

void FrmProgress::ProgressChangShowByLanguage() {
  const Msg title = operation_ == LinkOperation::WriteImage ? Msg::WriteTitle : Msg::ReadTitle;
  setWindowTitle(readingBack_ ? FromUtf8(Pick(kReadBackTitle, state_.LanguageIndex))
                              : FromUtf8(MessageText(title, state_.LanguageIndex)));
  label1_->setText(FromUtf8(MessageText(Msg::ProgressLabel, state_.LanguageIndex)));
  cancel_->setText(FromUtf8(LanguageText(state_, 102)));
}

// The label ends 10 twips before the percentage, so both read as one line
// whatever the language.
void FrmProgress::ProgressjustSize() {
  const int top = TwipsToPixels(kLabelTop, this);
  const int percentLeft = TwipsToPixels(kPercentLeft, this);
  label2_->move(percentLeft, top);
  label2_->resize(label2_->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 2,
                  label2_->sizeHint().height());
  label1_->resize(label1_->sizeHint());
  label1_->move(percentLeft - label1_->width() - TwipsToPixels(kLabelGap, this), top);
}

// The design's places and sizes, moved and grown where a large font needs
// room, so no text is cut off.
void FrmProgress::FitToText() {
  auto px = [this](int twips) { return TwipsToPixels(twips, this); };
  const int left = px(kBarLeft);
  const int percentWidth = label2_->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 2;
  const int percentLeft =
      std::max(px(kPercentLeft), left + label1_->sizeHint().width() + px(kLabelGap));
  const int width = std::max(px(kWidth), percentLeft + percentWidth + left);
  const int labelBottom =
      px(kLabelTop) + std::max(label1_->sizeHint().height(), label2_->sizeHint().height());
  const int barTop = std::max(px(kBarTop), labelBottom + px(120));
  const int barHeight = std::max(px(kBarHeight), bar_->minimumSizeHint().height());
  bar_->setGeometry(left, barTop, width - px(kWidth - kBarWidth), barHeight);
  const QSize button(std::max(px(kButtonWidth), cancel_->minimumSizeHint().width()),
                     std::max(px(kButtonHeight), cancel_->minimumSizeHint().height()));
  // The phase and the time left under the bar, the button below them.
  const int phaseTop = barTop + barHeight + px(90);
  const int phaseHeight = 2 * phase_->fontMetrics().lineSpacing();
  phase_->setGeometry(left, phaseTop, width - px(kWidth - kBarWidth), phaseHeight);
  const int buttonTop = std::max(px(kButtonTop), phaseTop + phaseHeight + px(120));
  cancel_->setGeometry(bar_->geometry().right() + 1 - button.width(), buttonTop, button.width(),
                       button.height());
  const int height =
      std::max(px(kHeight), buttonTop + button.height() + px(kHeight - kButtonTop - kButtonHeight));
  setFixedSize(width, height);
  ProgressjustSize();
  // The percentage stands where the label leaves room for it.
  if (label2_->x() != percentLeft) {
    label2_->move(percentLeft, label2_->y());
    label1_->move(percentLeft - label1_->width() - px(kLabelGap), label1_->y());
  }
}

void FrmProgress::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::FontChange && label1_) FitToText();
}

void FrmProgress::ShowReadBack() {
  readingBack_ = true;
  ProgressChangShowByLanguage();
  ShowValue(0);
}

void FrmProgress::SetProgressValue(int n) {
  started_ = true;
  ShowValue(n);
}

void FrmProgress::ShowValue(int n) {
  n = std::clamp(n, 0, 100);
  bar_->setValue(n);
  label2_->setText(QString::number(n) + QLatin1Char('%'));
  // The read-back moves the written range as a read does.
  const LinkOperation moving = readingBack_ ? LinkOperation::ReadImage : operation_;
  const TransferEstimate estimate = EstimateTransfer(moving, started_, n);
  QString text = FromUtf8(TransferPhaseText(moving, estimate.phase, state_.LanguageIndex));
  if (const std::string left = TimeLeftText(estimate.secondsLeft, state_.LanguageIndex);
      !left.empty())
    text += QStringLiteral(" \u2014 ") + FromUtf8(left);
  phase_->setText(text);
}

void FrmProgress::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (loaded_) return;
  loaded_ = true;
  // Queued: the modal loop must be running before the link can close the window.
  QTimer::singleShot(0, this, [this] {
    if (!ending_ && onLoaded_) onLoaded_();
  });
}

void FrmProgress::CloseProgress() {
  ending_ = true;
  // A question still open on this window ("Stop writing?") has no answer to
  // wait for any more: the operation is over.
  for (QDialog* question : findChildren<QDialog*>())
    if (question->isVisible()) question->reject();
  done(cancelledByUser_ ? Rejected : Accepted);
  // Hidden at once, also when the close box started this (inside its close
  // event), so that the message the link shows next stands alone.
  hide();
}

void FrmProgress::CommandCancel_Click() {
  reject();
}

void FrmProgress::reject() {
  if (ending_) {
    QDialog::reject();
    return;
  }
  QPointer<FrmProgress> self(this);
  // The question the link holds back while "Stop writing?" is open.
  const auto answered = [&self] {
    if (self && self->onQuestion_) self->onQuestion_(false);
  };
  if (operation_ == LinkOperation::WriteImage) {
    // Stopping a write is never a slip of a key: it leaves the radio half written.
    if (onQuestion_) onQuestion_(true);
    const MessageAnswer answer = dialogs_.Ask(Pick(kStopWriting, state_.LanguageIndex),
                                              MessageButtons::YesNo, MessageIcon::Warning);
    if (!self) return;
    if (answer != MessageAnswer::Yes || ending_) {
      answered();  // a time-out that waited runs now, and may ask its own question
      return;
    }
  }
  ending_ = true;
  cancelledByUser_ = true;
  if (onCancel_) onCancel_();  // the link finishes as failed and closes the window
  answered();
  if (self && isVisible()) QDialog::reject();
}

}  // namespace krv
