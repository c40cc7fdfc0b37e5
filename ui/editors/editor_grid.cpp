#include "ui/editors/editor_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "ui/editors/field_binding.h"
#include "ui/twips.h"

namespace krv {

// Cell editors are line edits under the column's rule.
class EditorGridDelegate : public QStyledItemDelegate {
 public:
  explicit EditorGridDelegate(EditorGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    const auto column = static_cast<std::size_t>(index.column());
    if (column >= grid_->rules_.size() || !grid_->rules_[column]) return nullptr;
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("CellEditor"));
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignCenter);
    TextFieldOptions options;
    options.enterMovesOn = false;  // Enter commits the cell
    BindTextField(edit, *grid_->rules_[column], options);
    Q_UNUSED(option);
    return edit;
  }

 private:
  EditorGrid* grid_;
};

EditorGrid::EditorGrid(int rows, int columns, QWidget* parent)
    : QTableWidget(rows, columns, parent), rules_(static_cast<std::size_t>(columns)) {
  setItemDelegate(new EditorGridDelegate(this));
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignCenter);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      setItem(r, c, item);
    }
  connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!settingCell_) emit cellEdited(item->row(), item->column());
  });
}

void EditorGrid::SetColumnHeadings(const QStringList& headings) {
  QStringList shown;
  for (QString h : headings) shown << h.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setHorizontalHeaderLabels(shown);
  // Two lines, or a taller font, make the header row taller.
  horizontalHeader()->setMinimumHeight(horizontalHeader()->sizeHint().height());
}

void EditorGrid::SetRowHeadings(const QStringList& headings) {
  setVerticalHeaderLabels(headings);
}

void EditorGrid::SetColumnTwips(int column, int twips) {
  setColumnWidth(column, TwipsToPixels(twips, this));
}

void EditorGrid::SetColumnRule(int column, const TextFieldRule& rule) {
  if (column < 0 || column >= columnCount()) return;
  rules_[static_cast<std::size_t>(column)] = rule;
  for (int r = 0; r < rowCount(); ++r)
    if (QTableWidgetItem* cell = item(r, column)) cell->setFlags(cell->flags() | Qt::ItemIsEditable);
}

QString EditorGrid::Cell(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  return cell ? cell->text() : QString();
}

void EditorGrid::SetCell(int row, int column, const QString& text) {
  QTableWidgetItem* cell = item(row, column);
  if (!cell) return;
  settingCell_ = true;
  cell->setText(text);
  settingCell_ = false;
}

bool EditorGrid::EditorOpen() const {
  return state() == QAbstractItemView::EditingState;
}

void EditorGrid::CommitEditor() {
  if (!EditorOpen()) return;
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) editor = findChild<QLineEdit*>(QStringLiteral("CellEditor"));
  if (!editor) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void EditorGrid::scrollContentsBy(int dx, int dy) {
  // An editor left open would sit over another row once the cells move.
  CommitEditor();
  QTableWidget::scrollContentsBy(dx, dy);
}

}  // namespace krv
