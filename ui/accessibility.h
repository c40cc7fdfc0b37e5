#pragma once
// Screen readers, magnifiers, keyboard users and tools that drive the program
// from outside read a window through the names of its controls and move
// through it with Tab. One pass over a window's layout gives both:
//
// - a label that stands before a control in a layout row (the label of a
//   form row, the grid cell to the left, the preceding label of a box row)
//   becomes that control's buddy, so its access key ("&Name") works;
// - every control without an accessible name of its own is named by its
//   buddy label, else by its own text, else by its tool tip or status tip
//   (icon-only tool-bar buttons); a control that none of these names (the
//   second box of a split field) takes the label before it and its place;
// - the tab order follows the layout: rows top to bottom, each row left to
//   right, then the buttons in the order they stand (OK, Cancel).
//
// - a list (combo box) reads as its name, then its value, not as its value
//   alone.
//
// Names set here are remembered, so a later pass (after a language change)
// renames them; a name a window set itself is left alone.

#include <QString>

class QWidget;

namespace krv {

// The pass, now.
void MakeAccessible(QWidget* window);
// The pass now and again whenever the window is shown or its language
// changes, so controls and texts set after this call are covered.
void KeepAccessible(QWidget* window);

// Accessible text of a grid cell: "<row heading>, <column heading>, <text>".
QString GridCellAccessibleText(const QString& rowHeading, const QString& columnHeading,
                               const QString& text);

}  // namespace krv
