#pragma once
// The main window's position and size in the per-user settings store:
// organisation and application "KRV620", section "Settings", keys MainLeft,
// MainTop, MainWidth, MainHeight, each a decimal number of twips.

#include <QRect>
#include <vector>

class QWidget;

namespace krv {

// In pixels. Missing keys: the top left corner and the size of the screen.
QRect LoadMainWindowPlacement(const QWidget* window);
void SaveMainWindowPlacement(const QWidget* window, const QRect& placement);

// The channel grid's column widths the user set (keys ChannelColumn1..10,
// twips; pixels here, 0 for a column left at its design width).
std::vector<int> LoadChannelColumnWidths(const QWidget* window, int columns);
void SaveChannelColumnWidths(const QWidget* window, const std::vector<int>& widths);

}  // namespace krv
