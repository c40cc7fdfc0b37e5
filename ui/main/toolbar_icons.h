#pragma once
// The pictures of the main window's tool bar: the desktop's icon theme for the
// standard actions (new, open, save, cut, copy, paste, delete, about) where the
// theme has them, else and for the radio's own actions the program's drawings,
// sharp at 1x and 2x.

#include <QIcon>
#include <QString>

namespace krv {

// key: the tool bar button's key ("TNewFile", "CHCut", ...); a null icon for others.
QIcon ToolBarIcon(const QString& key);
// The program's own drawing of the button, whatever the theme.
QIcon PaintedToolBarIcon(const QString& key);
// The program's own icon: a hand-held radio.
QIcon ProgramIcon();
// The radio picture of ProgramIcon at any size (also used by the splash pictures).
void PaintRadio(class QPainter& painter, const QRectF& box);

}  // namespace krv
