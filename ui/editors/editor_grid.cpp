/*
 * Implements EditorGrid on QTableWidget with a delegate, a friend, that reads the grid's
 * per-column rules_ and choices_ to give a cell a combo box or a rule-bound line edit. Every cell
 * starts as a read-only GridCell; SetColumnRule and SetColumnChoices turn editing on for a column,
 * and SetCellEditable grants it only where the column has an editor. settingCell_ silences
 * cellEdited while the code itself sets text or flags, so the signal reports only committed
 * editors, pastes and Delete. Enter in an editor goes through the delegate's event filter to
 * EnterPressed; copy, paste and Delete are handled only while no editor is open.
 */
#include "ui/editors/editor_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "ui/accessibility.h"
#include "ui/editors/field_binding.h"
#include "ui/grid_colours.h"
#include "ui/twips.h"

namespace krv {
namespace {

// Return or keypad Enter, with Shift allowed but not Ctrl or Alt.
bool IsEnter(const QKeyEvent* key) {
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// A cell reads to a screen reader as "<row>, <column heading>, <text>".
class GridCell : public QTableWidgetItem {
 public:
  QVariant data(int role) const override {
    const QTableWidget* grid = tableWidget();
    // Only the accessible text is changed; other roles, and a cell not yet in a grid, take the
    // base item's data.
    if (role != Qt::AccessibleTextRole || !grid) return QTableWidgetItem::data(role);
    const QAbstractItemModel* model = grid->model();
    return GridCellAccessibleText(model->headerData(row(), Qt::Vertical).toString(),
                                  model->headerData(column(), Qt::Horizontal).toString(), text());
  }
  // Copies made through clone stay GridCell and keep the accessible text.
  QTableWidgetItem* clone() const override { return new GridCell(*this); }
};

}  // namespace

// Cell editors: line edits under the column's rule, lists for choice columns.
class EditorGridDelegate : public QStyledItemDelegate {
 public:
  explicit EditorGridDelegate(EditorGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                        const QModelIndex& index) const override {
    const auto column = static_cast<std::size_t>(index.column());
    // A column with choices gets a list even if it also has a rule.
    if (column < grid_->choices_.size() && !grid_->choices_[column].isEmpty()) {
      auto* box = new QComboBox(parent);
      box->setObjectName(QStringLiteral("CellEditor"));
      box->addItems(grid_->choices_[column]);
      // A pick is the edit: it goes to the cell at once.
      connect(box, &QComboBox::activated, this,
              [this, box] { emit const_cast<EditorGridDelegate*>(this)->commitData(box); });
      return box;
    }
    // No editor for columns without rule or choices; SetCellEditable never makes their cells
    // editable either.
    if (column >= grid_->rules_.size() || !grid_->rules_[column]) return nullptr;
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("CellEditor"));
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignCenter);
    TextFieldOptions options;
    options.enterMovesOn = false;  // Enter commits the cell
    BindTextField(edit, *grid_->rules_[column], options);
    return edit;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      const int at = box->findText(index.data().toString());
      // A text not in the list also shows the first item.
      box->setCurrentIndex(at >= 0 ? at : 0);  // an empty cell shows the first item
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      // The cell stores the chosen item's text, not its index.
      model->setData(index, box->currentText());
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(object);
    // Only when an EnterMove is set; otherwise Enter goes to the base delegate, which commits and
    // closes the editor as usual.
    if (editor && event->type() == QEvent::KeyPress && grid_->enterMove_ &&
        IsEnter(static_cast<QKeyEvent*>(event))) {
      // The current index is the cell whose editor is open.
      const QModelIndex index = grid_->currentIndex();
      QString text;
      if (auto* edit = qobject_cast<QLineEdit*>(editor)) text = edit->text();
      if (auto* box = qobject_cast<QComboBox*>(editor)) text = box->currentText();
      grid_->EnterPressed(editor, index.row(), index.column(), text);
      // Consumed so the base delegate does not commit and close the editor a second time.
      return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  EditorGrid* grid_;
};

EditorGrid::EditorGrid(int rows, int columns, QWidget* parent)
    : QTableWidget(rows, columns, parent),
      rules_(static_cast<std::size_t>(columns)),
      choices_(static_cast<std::size_t>(columns)) {
  setItemDelegate(new EditorGridDelegate(this));
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  // Any key typed in an editable cell opens its editor.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows as tight as a line of text, as in the radio's other grids.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setStretchLastSection(true);
  // Every cell exists from the start and lacks ItemIsEditable until its column gets a rule or
  // choices.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      auto* item = new GridCell;
      item->setTextAlignment(Qt::AlignCenter);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      setItem(r, c, item);
    }
  // itemChanged also fires for flag changes and programmatic text; settingCell_ filters those out.
  connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!settingCell_) emit cellEdited(item->row(), item->column());
  });
}

void EditorGrid::SetColumnHeadings(const QStringList& headings) {
  QStringList shown;
  // h is a copy, so the caller's list is unchanged; CR LF becomes "\n" so the header shows two
  // lines.
  for (QString h : headings) shown << h.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setHorizontalHeaderLabels(shown);
  // The colours go on after the labels, since setting the labels creates the heading items.
  for (int c = 0; c < columnCount(); ++c)
    if (QTableWidgetItem* heading = horizontalHeaderItem(c))
      heading->setForeground(GridHeadingText(palette()));
  // Two lines, or a taller font, make the header row taller.
  horizontalHeader()->setMinimumHeight(horizontalHeader()->sizeHint().height());
}

void EditorGrid::SetRowHeadings(const QStringList& headings) {
  setVerticalHeaderLabels(headings);
  for (int r = 0; r < rowCount(); ++r)
    if (QTableWidgetItem* heading = verticalHeaderItem(r))
      heading->setForeground(GridNumberText(palette()));
}

void EditorGrid::SetNumberHeading(const QString& heading, int twips) {
  numberTwips_ = twips;
  // Fitted once with the new width, and again below once the label's text counts.
  FitNumberColumn();
  // The corner over the row numbers is a button without text of its own.
  auto* corner = findChild<QAbstractButton*>();
  if (!corner) return;
  auto* label = corner->findChild<QLabel*>(QStringLiteral("NumberHeading"));
  // The label is made once; later calls only change its text. Mouse events pass through it to the
  // corner button.
  if (!label) {
    label = new QLabel(corner);
    label->setObjectName(QStringLiteral("NumberHeading"));
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, GridHeadingText(palette));
    label->setPalette(palette);
    auto* layout = new QVBoxLayout(corner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
  }
  label->setText(heading);
  FitNumberColumn();
}

// The design's width, wider when the heading or the numbers need it.
void EditorGrid::FitNumberColumn() {
  // Until a design width is set, the header keeps the width Qt gives it.
  if (numberTwips_ <= 0) return;
  // For example, if the twips give 40 pixels but the numbers need 48, the column is 48 wide; the
  // label adds 4 pixels of margin to its own width.
  int width = std::max(TwipsToPixels(numberTwips_, this), verticalHeader()->sizeHint().width());
  if (auto* label = findChild<QLabel*>(QStringLiteral("NumberHeading")))
    width = std::max(width, label->sizeHint().width() + 4);
  verticalHeader()->setFixedWidth(width);
}

void EditorGrid::changeEvent(QEvent* event) {
  QTableWidget::changeEvent(event);
  // A new font changes the width of the numbers and the heading.
  if (event->type() == QEvent::FontChange) FitNumberColumn();
}

void EditorGrid::SetColumnTwips(int column, int twips) {
  setColumnWidth(column, TwipsToPixels(twips, this));
}

void EditorGrid::SetColumnRule(int column, const TextFieldRule& rule) {
  if (column < 0 || column >= columnCount()) return;
  rules_[static_cast<std::size_t>(column)] = rule;
  // Every cell of the column becomes editable, including any made read-only before.
  for (int r = 0; r < rowCount(); ++r) SetCellEditable(r, column, true);
}

void EditorGrid::SetColumnChoices(int column, const QStringList& items) {
  if (column < 0 || column >= columnCount()) return;
  choices_[static_cast<std::size_t>(column)] = items;
  for (int r = 0; r < rowCount(); ++r) SetCellEditable(r, column, true);
}

void EditorGrid::SetCellEditable(int row, int column, bool editable) {
  QTableWidgetItem* cell = item(row, column);
  if (!cell) return;
  const auto c = static_cast<std::size_t>(column);
  const bool hasEditor = rules_[c].has_value() || !choices_[c].isEmpty();
  // A cell is editable only if asked and its column has a rule or choices.
  const Qt::ItemFlags flags = editable && hasEditor ? cell->flags() | Qt::ItemIsEditable
                                                    : cell->flags() & ~Qt::ItemIsEditable;
  // Unchanged flags are left alone, so no itemChanged is raised.
  if (flags == cell->flags()) return;
  settingCell_ = true;  // a change of flags is no edit of the text
  cell->setFlags(flags);
  settingCell_ = false;
}

bool EditorGrid::CellEditable(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  return cell && (cell->flags() & Qt::ItemIsEditable);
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
  // Falls back to the child named CellEditor, the name every editor from createEditor carries.
  if (!editor) editor = findChild<QWidget*>(QStringLiteral("CellEditor"));
  if (!editor) return;
  commitData(editor);
  // Commit comes before close so the typed text is not lost; NoHint keeps the current cell where
  // it is.
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void EditorGrid::EnterPressed(QWidget* editor, int row, int column, const QString& text) {
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  // The text is the editor's text as it was at Enter. A missing target, or one outside the grid,
  // leaves the current cell unchanged.
  const auto target = enterMove_(row, column, text);
  if (target && target->first >= 0 && target->first < rowCount() && target->second >= 0 &&
      target->second < columnCount())
    setCurrentCell(target->first, target->second);
  // The focus returns to the grid so the next keys act on cells, not on the closed editor.
  setFocus();
}

void EditorGrid::scrollContentsBy(int dx, int dy) {
  // An editor left open would sit over another row once the cells move.
  CommitEditor();
  QTableWidget::scrollContentsBy(dx, dy);
}

// ---- copy and paste ----

QString EditorGrid::SelectionText() const {
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  // With nothing selected the current cell's text is copied; with several ranges only the first
  // is.
  if (ranges.isEmpty()) {
    const QTableWidgetItem* cell = currentItem();
    return cell ? cell->text() : QString();
  }
  const QTableWidgetSelectionRange& r = ranges.constFirst();
  QStringList lines;
  for (int row = r.topRow(); row <= r.bottomRow(); ++row) {
    QStringList cells;
    for (int column = r.leftColumn(); column <= r.rightColumn(); ++column)
      cells << Cell(row, column);
    lines << cells.join(QLatin1Char('\t'));
  }
  // For example, rows 1–2 by columns 0–1 holding a, b, c, d give "a\tb\nc\td".
  return lines.join(QLatin1Char('\n'));
}

std::optional<QString> EditorGrid::Accepted(int column, const QString& text) const {
  const auto c = static_cast<std::size_t>(column);
  // A choice column matches the trimmed text without regard to case and returns the list's
  // spelling: " yes " against "Yes" gives "Yes". Anything else is refused.
  if (!choices_[c].isEmpty()) {
    for (const QString& choice : choices_[c])
      if (choice.compare(text.trimmed(), Qt::CaseInsensitive) == 0) return choice;
    return std::nullopt;
  }
  // A rule column takes the text as the rule filters it; a column with neither refuses every
  // value.
  if (rules_[c]) return FilteredByRule(*rules_[c], text);
  return std::nullopt;
}

int EditorGrid::PasteText(const QString& text) {
  QString body = text;
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = body.split(QLatin1Char('\n'));
  // Spreadsheets end a copy with a line break: "a\tb\n" is one line, not two. A single empty line
  // is kept as one empty value.
  if (lines.size() > 1 && lines.constLast().isEmpty()) lines.removeLast();  // a closing line break
  if (lines.isEmpty()) return 0;

  // One value fills the selected block; a block pastes from its top left cell.
  QList<QPair<int, int>> targets;
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  // One value is a single line without a tab.
  const bool oneValue = lines.size() == 1 && !lines[0].contains(QLatin1Char('\t'));
  // The block is anchored at the current cell, or at the first selection's top left cell.
  int top = currentRow(), left = currentColumn();
  if (!ranges.isEmpty()) {
    top = ranges.constFirst().topRow();
    left = ranges.constFirst().leftColumn();
  }
  if (top < 0 || left < 0) return 0;
  // A single value fills every cell of the first selected range; without a selection it goes to
  // the current cell through the loop below.
  if (oneValue && !ranges.isEmpty()) {
    const QTableWidgetSelectionRange& r = ranges.constFirst();
    for (int row = r.topRow(); row <= r.bottomRow(); ++row)
      for (int column = r.leftColumn(); column <= r.rightColumn(); ++column)
        targets.append({row, column});
  }

  // An open editor is committed first, so its text lands before the pasted values and cannot write
  // over them later.
  CommitEditor();
  int changed = 0;
  auto paste = [&](int row, int column, const QString& value) {
    // Cells past the grid's edges and read-only cells are skipped, so a block too large for the
    // space left is clipped.
    if (row >= rowCount() || column >= columnCount() || !CellEditable(row, column)) return;
    const std::optional<QString> accepted = Accepted(column, value);
    // Refused values and values equal to the cell's text neither change the cell nor count.
    if (!accepted || *accepted == Cell(row, column)) return;
    item(row, column)->setText(*accepted);  // reported as an edit of the cell
    ++changed;
  };
  if (!targets.isEmpty()) {
    for (const auto& [row, column] : targets) paste(row, column, lines[0]);
    return changed;
  }
  // For example, "1\t2\n3" pasted at (4, 1) sets (4, 1) to 1, (4, 2) to 2 and (5, 1) to 3.
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList cells = lines[i].split(QLatin1Char('\t'));
    for (int j = 0; j < cells.size(); ++j) paste(top + i, left + j, cells[j]);
  }
  return changed;
}

void EditorGrid::ClearSelectedCells() {
  for (const QTableWidgetSelectionRange& r : selectedRanges())
    for (int row = r.topRow(); row <= r.bottomRow(); ++row)
      for (int column = r.leftColumn(); column <= r.rightColumn(); ++column)
        if (rules_[static_cast<std::size_t>(column)] && CellEditable(row, column) &&
            !Cell(row, column).isEmpty())
          item(row, column)->setText(QString());
}

void EditorGrid::keyPressEvent(QKeyEvent* event) {
  // While an editor is open these keys go to it, so Ctrl+C, Ctrl+V and Delete act on its text
  // instead.
  if (!EditorOpen()) {
    if (event->matches(QKeySequence::Copy)) {
      QApplication::clipboard()->setText(SelectionText());
      return;
    }
    if (event->matches(QKeySequence::Paste)) {
      PasteText(QApplication::clipboard()->text());
      return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
      ClearSelectedCells();
      return;
    }
  }
  QTableWidget::keyPressEvent(event);
}

}  // namespace krv
