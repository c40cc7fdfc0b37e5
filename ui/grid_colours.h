#pragma once
// The fixed colours of the grids (dark blue headings, blue channel names and
// row numbers, a light background on every second row) belong to a light
// palette. Under a dark palette (light text on a dark base) the grids take
// colours of the same kind that read on the dark base instead.

#include <QColor>
#include <QPalette>

namespace krv {

inline bool IsDarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Base).lightness() < palette.color(QPalette::Text).lightness();
}

inline QColor GridHeadingText(const QPalette& palette) {
  return IsDarkPalette(palette) ? QColor(160, 180, 255) : QColor(0, 0, 155);
}

inline QColor GridNumberText(const QPalette& palette) {
  return IsDarkPalette(palette) ? QColor(130, 175, 255) : QColor(0, 0, 255);
}

// The background of every second channel row.
inline QColor GridEvenRowBackground(const QPalette& palette) {
  if (!IsDarkPalette(palette)) return QColor(250, 250, 240);
  const QColor base = palette.color(QPalette::Base);
  const QColor alternate = palette.color(QPalette::AlternateBase);
  return alternate != base && alternate.lightness() < palette.color(QPalette::Text).lightness() - 80
             ? alternate
             : base.lighter(140);
}

}  // namespace krv
