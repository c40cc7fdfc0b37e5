#pragma once
// The splash window: the program's picture in the current language
// (StartE.jpg or StartC.jpg beside the program) for two seconds or until it is
// clicked; then it closes and the main window opens.

#include <QWidget>
#include <functional>

#include "state/program_state.h"

class QLabel;
class QTimer;

namespace krv {

class frmSplash : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kShowMilliseconds = 2000;

  // showMain runs once, when the splash window closes.
  frmSplash(const ProgramState& state, std::function<void()> showMain, QWidget* parent = nullptr);

  // The first timer tick or a click: stop, close, show the main window.
  void Finish();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QLabel* picLogo_;
  QTimer* timer1_;
  std::function<void()> showMain_;
};

// "StartC.jpg" for Chinese, "StartE.jpg" otherwise.
const char* SplashPictureName(int languageIndex);

}  // namespace krv
