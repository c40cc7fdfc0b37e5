/*
 * Shows the splash window and then hands over to the main window. The constructor loads the
 * picture for the current language from the program folder, or shows large bold text when the
 * picture cannot be loaded. It sizes the window to its content, centres it on the primary screen
 * and starts the timer. Either the first timer tick or a mouse press calls Finish. Finish runs the
 * stored showMain callback at most once and then closes the window.
 */
#include "ui/main/frmSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/main/toolbar_icons.h"

namespace krv {

// Only kChinese selects the Chinese picture; every other index, including out-of-range ones, gets
// StartE.jpg.
const char* SplashPictureName(int languageIndex) {
  return languageIndex == kChinese ? "StartC.jpg" : "StartE.jpg";
}

frmSplash::frmSplash(const ProgramState& state, std::function<void()> showMain, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      picLogo_(new QLabel(this)),
      timer1_(new QTimer(this)),
      showMain_(std::move(showMain)) {
  setObjectName(QStringLiteral("frmSplash"));
  setWindowIcon(ProgramIcon());
  picLogo_->setObjectName(QStringLiteral("picLogo"));
  picLogo_->setAlignment(Qt::AlignCenter);
  // state.paths builds the full path from the picture name, and it is converted to a QString for
  // QPixmap.
  const QString file = QString::fromStdString(
      state.paths.InProgramFolder(SplashPictureName(state.LanguageIndex)).string());
  const QPixmap picture(file);
  if (picture.isNull()) {
    // Without its picture the window still says what is starting.
    picLogo_->setText(QStringLiteral("KRV620"));
    // The minimum size stands in for the picture's dimensions so that the text-only window is not
    // a tiny box.
    picLogo_->setMinimumSize(480, 300);
    QFont font = picLogo_->font();
    font.setPointSize(28);
    font.setBold(true);
    picLogo_->setFont(font);
  } else {
    picLogo_->setPixmap(picture);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picLogo_);
  // The window must take its final size before the centring below, which uses rect().
  adjustSize();
  // rect() starts at 0,0, so this gives the top-left corner. For example, an available area of
  // 1920x1040 has centre (959,519), and a 480x300 window has rect centre (239,149), so the window
  // moves to (720,370).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(kShowMilliseconds);
  connect(timer1_, &QTimer::timeout, this, &frmSplash::Finish);
  timer1_->start();
}

void frmSplash::mousePressEvent(QMouseEvent* event) {
  event->accept();
  Finish();
}

void frmSplash::Finish() {
  // Stopping the timer keeps a later tick from calling Finish again after a click.
  timer1_->stop();
  // The main window first: the program ends when its last window closes.
  if (auto showMain = std::exchange(showMain_, nullptr)) showMain();
  close();
}

}  // namespace krv
