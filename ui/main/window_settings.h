#pragma once
// The main window's position and size in the per-user settings store:
// organisation and application "KRV620", section "Settings", keys MainLeft,
// MainTop, MainWidth, MainHeight, each a decimal number of twips.

#include <QRect>

class QWidget;

namespace krv {

// In pixels. Missing keys: the top left corner and the size of the screen.
QRect LoadMainWindowPlacement(const QWidget* window);
void SaveMainWindowPlacement(const QWidget* window, const QRect& placement);

}  // namespace krv
