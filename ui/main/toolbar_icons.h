#pragma once
// The pictures of the main window's tool bar, drawn by the program so that they
// look the same on every desktop, icon theme or not.

#include <QIcon>
#include <QString>

namespace krv {

// key: the tool bar button's key ("TNewFile", "CHCut", ...); a null icon for others.
QIcon ToolBarIcon(const QString& key);
// The program's own icon: a hand-held radio.
QIcon ProgramIcon();
// The radio picture of ProgramIcon at any size (also used by the splash pictures).
void PaintRadio(class QPainter& painter, const QRectF& box);

}  // namespace krv
