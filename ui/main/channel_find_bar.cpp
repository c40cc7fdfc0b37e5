/*
 * Searches the channel grid's shown texts and drives a find bar placed under the grid.
 * FindChannelRow scans the rows in a circle from a start row through RowMatches. ChannelFindBar
 * runs it on every edit from the current row, and from the row after it on Enter or F3 through
 * FindNext, then selects the row found. One event filter serves three watched objects: key presses
 * in the field search or close, and moves or resizes of the grid or its parent place the bar
 * again.
 */
#include "ui/main/channel_find_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "ui/main/channel_grid.h"

namespace krv {
namespace {

// Grid columns looked in: receive and transmit frequency, name, receive and
// transmit tone.
constexpr int kFindColumns[] = {1, 2, 3, 8, 9};

bool RowMatches(const ChannelGrid& grid, int row, const QString& text) {
  // RowHeightPixels gives 0 for a hidden row, so rows outside the shown range never match.
  if (grid.RowHeightPixels(row) == 0) return false;
  for (int col : kFindColumns)
    if (grid.TextMatrix(row, col).contains(text, Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

int FindChannelRow(const ChannelGrid& grid, const QString& text, int fromRow) {
  const QString wanted = text.trimmed();
  // Blank or whitespace-only text finds nothing; 0 is the same answer as no match.
  if (wanted.isEmpty()) return 0;
  const int rows = ChannelGrid::kRows - 1;  // rows 1..kRows-1
  // A start outside the data rows begins at row 1, so FindNext past the last row wraps to the
  // first.
  if (fromRow < 1 || fromRow > rows) fromRow = 1;
  for (int i = 0; i < rows; ++i) {
    // For example, with rows = 5 and fromRow = 4, i from 0 to 4 visits rows 4, 5, 1, 2 and 3.
    const int row = 1 + (fromRow - 1 + i) % rows;
    if (RowMatches(grid, row, wanted)) return row;
  }
  return 0;
}

ChannelFindBar::ChannelFindBar(ChannelGrid* grid)
    : QFrame(grid->parentWidget() ? grid->parentWidget() : grid), grid_(grid) {
  setObjectName(QStringLiteral("fraFind"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 2, 2);
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("lblFind"));
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("txtFind"));
  field_->setMinimumWidth(fontMetrics().averageCharWidth() * 18);
  field_->setClearButtonEnabled(true);
  caption_->setBuddy(field_);
  result_ = new QLabel(this);
  result_->setObjectName(QStringLiteral("lblFindResult"));
  auto* close = new QToolButton(this);
  close->setObjectName(QStringLiteral("cmdFindClose"));
  close->setAutoRaise(true);
  close->setText(QStringLiteral("\u00d7"));
  row->addWidget(caption_);
  row->addWidget(field_);
  row->addWidget(result_);
  row->addStretch(1);
  row->addWidget(close);
  // Each edit searches from the current row itself, so a match that still fits the longer text
  // stays selected.
  connect(field_, &QLineEdit::textEdited, this, [this] { FindFrom(grid_->CurrentRow()); });
  connect(close, &QToolButton::clicked, this, [this] {
    hide();
    grid_->setFocus();
  });
  // The field's keys, and the grid's and window's moves and resizes, all reach eventFilter.
  field_->installEventFilter(this);
  grid_->installEventFilter(this);
  if (grid_->parentWidget()) grid_->parentWidget()->installEventFilter(this);
  hide();
}

void ChannelFindBar::SetTexts(const QString& noMatch, const QString& close) {
  noMatch_ = noMatch;
  // Room for "No match" from the start: the field never moves under it.
  result_->setMinimumWidth(result_->fontMetrics().horizontalAdvance(noMatch_) + 4);
  // The close button is found by object name, as only a local held it in the constructor.
  if (auto* button = findChild<QToolButton*>(QStringLiteral("cmdFindClose"))) {
    button->setToolTip(close);
    button->setAccessibleName(close);
  }
  // A "No match" already shown is redone in the new language; an empty result stays empty.
  if (!result_->text().isEmpty()) result_->setText(noMatch_);
  adjustSize();
  Place();
}

void ChannelFindBar::Open() {
  adjustSize();
  Place();
  show();
  raise();
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

void ChannelFindBar::FindNext() {
  if (isHidden() || field_->text().trimmed().isEmpty()) {
    Open();
    return;
  }
  // Starting one row after the current one lets repeated Enter step through every match in turn.
  FindFrom(grid_->CurrentRow() + 1);
}

void ChannelFindBar::FindFrom(int row) {
  const int found = FindChannelRow(*grid_, field_->text(), row);
  // "No match" only when there was real text to look for and no row holds it.
  result_->setText(found || field_->text().trimmed().isEmpty() ? QString() : noMatch_);
  if (!found) return;
  // The whole row selected, the current cell in the column it was in.
  const QModelIndex cell = grid_->model()->index(found - 1, std::max(1, grid_->CurrentCol()) - 1);
  grid_->selectionModel()->setCurrentIndex(
      cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid_->scrollTo(cell);
}

void ChannelFindBar::Place() {
  if (parentWidget() == grid_) return;  // a grid of its own (no window): as it is
  // The grid may reach past the window's edge: the bar spans the part shown.
  int width = grid_->width();
  // Clipped to the window's width from the grid's left edge, then never narrower than the bar's
  // own minimum.
  if (const QWidget* area = parentWidget()) width = std::min(width, area->width() - grid_->x());
  width = std::max(width, minimumSizeHint().width());
  // The top edge is the grid's bottom edge, so the bar covers no row.
  setGeometry(grid_->x(), grid_->y() + grid_->height(), width, sizeHint().height());
}

void ChannelFindBar::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // Emitted on both show and hide, so the window resizes the grid either way.
  emit VisibilityChanged();
}

void ChannelFindBar::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  emit VisibilityChanged();
}

bool ChannelFindBar::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == grid_ || watched == grid_->parentWidget()) &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
    Place();
  } else if (watched == field_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      FindNext();
      // Consumed, so the line edit itself never sees Enter.
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      // Escape is consumed too, and the focus goes back to the grid.
      hide();
      grid_->setFocus();
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace krv
