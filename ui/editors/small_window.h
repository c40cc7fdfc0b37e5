#pragma once
// Pieces shared by the small modal windows: rows of a label and its field,
// the label right-aligned 50 twips left of the field column, the buttons in a
// row at the bottom right, and captions with a built-in fallback.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>

#include "app/language_text.h"
#include "ui/accessibility.h"
#include "ui/twips.h"
#include "ui/ui_text.h"

namespace krv {

inline constexpr int kLabelGapTwips = 50;

inline QGridLayout* MakeFieldGrid(QWidget* owner) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(TwipsToPixels(kLabelGapTwips, owner));
  grid->setVerticalSpacing(TwipsToPixels(90, owner));
  return grid;
}

// A label named labelName in column 0 and the field in column 1 of row.
inline QLabel* AddFieldRow(QGridLayout* grid, int row, const QString& labelName, QWidget* field) {
  auto* label = new QLabel;
  label->setObjectName(labelName);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setBuddy(field);
  grid->addWidget(label, row, 0);
  grid->addWidget(field, row, 1);
  return label;
}

// A button of at least the design's width, wider when its text needs it (a
// fixed minimum width would let a layout cut a longer caption or a large font).
class DesignWidthButton : public QPushButton {
 public:
  DesignWidthButton(int designWidth, QWidget* parent) : QPushButton(parent), width_(designWidth) {}
  QSize sizeHint() const override { return Wider(QPushButton::sizeHint()); }
  QSize minimumSizeHint() const override { return Wider(QPushButton::minimumSizeHint()); }

 private:
  QSize Wider(QSize size) const {
    size.setWidth(std::max(size.width(), width_));
    return size;
  }
  int width_;
};

// The window of the button names its controls and orders its tab stops when
// it is shown (see ui/accessibility.h).
inline QPushButton* MakeButton(const QString& objectName, QWidget* owner) {
  KeepAccessible(owner->window());
  auto* button = new DesignWidthButton(TwipsToPixels(1200, owner), owner);
  button->setObjectName(objectName);
  button->setAutoDefault(false);
  return button;
}

inline QHBoxLayout* MakeButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* button : buttons) row->addWidget(button);
  return row;
}

// Windows that only show their fields disable them; the text keeps its normal
// colour so it reads well.
inline void KeepDisabledTextReadable(QWidget* window) {
  QPalette palette = window->palette();
  palette.setColor(QPalette::Disabled, QPalette::Text,
                   palette.color(QPalette::Active, QPalette::Text));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                   palette.color(QPalette::Active, QPalette::ButtonText));
  window->setPalette(palette);
}

// Language text id, or builtIn (UTF-8) when the language file lacks it.
inline QString TextOr(const ProgramState& state, int id, const char* builtIn) {
  const QString text = FromUtf8(LanguageText(state, id));
  return text.isEmpty() ? QString::fromUtf8(builtIn) : text;
}

}  // namespace krv
