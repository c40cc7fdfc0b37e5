#pragma once
// Lengths of the window designs are in twips (1/1440 inch); the screen's
// logical resolution turns them into pixels.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace krv {

inline double LogicalDpi(const QWidget* widget = nullptr) {
  if (widget) return widget->logicalDpiX();
  if (auto* screen = QGuiApplication::primaryScreen()) return screen->logicalDotsPerInchX();
  return 96.0;
}
inline int TwipsToPixels(double twips, const QWidget* widget = nullptr) {
  return static_cast<int>(std::lround(twips * LogicalDpi(widget) / 1440.0));
}
inline double PixelsToTwips(int pixels, const QWidget* widget = nullptr) {
  return pixels * 1440.0 / LogicalDpi(widget);
}

}  // namespace krv
