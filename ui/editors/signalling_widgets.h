#pragma once
// Small pieces the signalling editors build their controls with: captions by
// language text (section OTHER by id, or OPTION by key), fixed choice lists
// and label rows with the label 100 twips left of its field.

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include "editors/editor_rules.h"
#include "ui/editors/field_binding.h"
#include "ui/twips.h"

namespace krv {

inline constexpr int kSignallingLabelGapTwips = 100;

// The caption of w comes from the language file: OTHER id, or OPTION key.
inline void SetCaptionId(QObject* w, int id, bool option = false) {
  w->setProperty("tag", id);
  if (option) w->setProperty("tagSection", QStringLiteral("OPTION"));
}

inline QLabel* MakeLabel(QWidget* owner, const QString& name, int id = 0, bool option = false) {
  auto* label = new QLabel(owner);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (id) SetCaptionId(label, id, option);
  return label;
}

// A fixed list (no free typing) of choices.
inline QComboBox* MakeList(QWidget* owner, const QString& name, const ChoiceList& choices,
                           int widthTwips = 1400) {
  auto* box = new QComboBox(owner);
  box->setObjectName(name);
  box->setEditable(false);
  box->setMinimumWidth(TwipsToPixels(widthTwips, owner));
  FillChoices(box, choices);
  return box;
}

inline QGridLayout* MakeLabelGrid(QWidget* owner) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(TwipsToPixels(kSignallingLabelGapTwips, owner));
  grid->setVerticalSpacing(TwipsToPixels(60, owner));
  return grid;
}

// Label in column 2 * pair, field right of it.
inline void AddRow(QGridLayout* grid, int row, QLabel* label, QWidget* field, int pair = 0) {
  label->setBuddy(field);
  grid->addWidget(label, row, 2 * pair);
  grid->addWidget(field, row, 2 * pair + 1);
}

}  // namespace krv
