/*
 * Shows the channel table in a table view while callers address it as a grid whose row 0 is the
 * header row and column 0 the name column, both counted from 0. ChannelGridModel keeps headers,
 * row names and cell texts in flat arrays. The view's headers show row 0 and column 0, and the
 * event filter paints header 0 on the corner button. ChannelGrid shifts grid positions by one to
 * model indices, sizes columns from twips scaled by the font or from widths the user dragged, and
 * hides rows outside kFirstVisibleRow..kLastVisibleRow. Reset replaces every text; SetRowTexts and
 * ClearRowTexts change a single row.
 */
#include "ui/main/channel_grid.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

#include "app/bilingual_text.h"
#include "ui/accessibility.h"
#include "ui/grid_colours.h"
#include "ui/record_text.h"
#include "ui/twips.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// Index 0 is the vertical header's width. The zero entries are the hidden column and the last
// column, whose width SetLastColumnWidth sets instead.
constexpr std::array<int, ChannelGrid::kCols> kColumnTwips = {600, 1300, 1300, 900,  700,  1500,
                                                              0,   1200, 1400, 1400, 1100, 0};
constexpr int kHeaderRowTwips = 500;
constexpr int kRowTwips = 285;
constexpr int kHiddenColumn = 6;
// The widths above fit this font size; a larger font widens the columns alike.
constexpr double kDesignPoints = 9.0;

constexpr BilingualText kChannelRow = {"channel %1", "信道 %1"};

// ApplyLayout hides every other row, and RowHeightPixels then reports it as 0 high.
bool RowShown(int row) {
  return row >= ChannelGrid::kFirstVisibleRow && row <= ChannelGrid::kLastVisibleRow;
}

// Header texts carry CRLF breaks; the view draws "\n" as its line break.
QString Displayed(QString text) {
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

// Out-of-range columns give 0.
int ChannelGridColumnTwips(int col) {
  return col >= 0 && col < ChannelGrid::kCols ? kColumnTwips[static_cast<std::size_t>(col)] : 0;
}

// Model row i is grid row i + 1, model column j grid column j + 1; the header
// row and the name column are the view's headers.
class ChannelGridModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // Row 0 and column 0 live in the view's headers, so the model has one row and one column fewer.
  static constexpr int kDataRows = ChannelGrid::kRows - 1;
  static constexpr int kDataCols = ChannelGrid::kCols - 1;

  // The grid's palette: the design's colours stay readable on it.
  QPalette Palette() const { return static_cast<const QWidget*>(QObject::parent())->palette(); }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : kDataRows;
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : kDataCols;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    switch (role) {
      case Qt::DisplayRole:
        // Model index (0, 2) reads cell (1, 3) of the flat array.
        return cells_[Cell(index.row() + 1, index.column() + 1)];
      case Qt::AccessibleTextRole:  // "channel 5, RX Frequency, 446.00625"
        return GridCellAccessibleText(RowHeading(index.row() + 1), Header(index.column() + 1),
                                      cells_[Cell(index.row() + 1, index.column() + 1)]);
      case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
      case Qt::BackgroundRole:
        // Grid rows 2, 4, 6 and so on are shaded; the others take the view's default background.
        if ((index.row() + 1) % 2 == 0) return GridEvenRowBackground(palette_);
        return {};
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    const bool top = orientation == Qt::Horizontal;
    switch (role) {
      case Qt::DisplayRole:
        // Section 0 of the top header is grid column 1; the side header shows the row names.
        return Displayed(top ? Header(section + 1) : Name(section + 1));
      case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
      case Qt::ForegroundRole:
        return top ? GridHeadingText(palette_) : GridNumberText(palette_);
      default:
        return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

  // The view's palette: the fixed colours suit a light one only.
  void SetPalette(const QPalette& palette) {
    palette_ = palette;
    // On an empty model index(0, 0) is invalid, so dataChanged is sent only when there are cells;
    // only the background depends on the palette.
    if (rowCount({}) > 0 && columnCount({}) > 0)
      emit dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1),
                       {Qt::BackgroundRole});
    emit headerDataChanged(Qt::Horizontal, 0, columnCount({}) - 1);
    emit headerDataChanged(Qt::Vertical, 0, rowCount({}) - 1);
  }

  QString Header(int col) const { return headers_[static_cast<std::size_t>(col)]; }
  QString Name(int row) const { return names_[static_cast<std::size_t>(row)]; }
  QString Text(int row, int col) const { return cells_[Cell(row, col)]; }
  // "channel 5"; PA, PB and VFO by their names.
  QString RowHeading(int row) const {
    bool number = false;
    Name(row).toInt(&number);
    // A name that parses as a whole number reads as "channel 5"; other names are used as they are.
    return number ? QString::fromUtf8(Pick(kChannelRow, recordTextLanguage)).arg(Name(row))
                  : Name(row);
  }

  void Reset(const std::array<QString, ChannelGrid::kCols>& headers,
             const std::vector<ChannelGrid::Row>& rows) {
    beginResetModel();
    headers_ = headers;
    // Row 0 is the header row and keeps no name.
    for (int r = 1; r < ChannelGrid::kRows; ++r)
      names_[static_cast<std::size_t>(r)] = FromUtf8(ChannelRowName(r));
    // Every cell is cleared first, so rows missing from the list show empty.
    cells_.fill(QString());
    for (const auto& row : rows) Store(row.row, &row.texts);
    endResetModel();
  }

  void SetRow(int row, const ChannelRowTexts* texts) {
    if (row < 1 || row >= ChannelGrid::kRows) return;
    Store(row, texts);
    // Model columns 0 to 9 are grid columns 1 to 10, the ten texts Store writes.
    emit dataChanged(index(row - 1, 0), index(row - 1, 9), {Qt::DisplayRole});
  }

 private:
  static std::size_t Cell(int row, int col) {
    // Row-major, kCols cells per row: row 2, column 3 is element 2 * kCols + 3.
    return static_cast<std::size_t>(row) * ChannelGrid::kCols + static_cast<std::size_t>(col);
  }
  void Store(int row, const ChannelRowTexts* texts) {
    if (row < 1 || row >= ChannelGrid::kRows) return;
    for (int c = 1; c <= 10; ++c) {
      // A null texts pointer empties all ten cells of the row.
      const std::string* text = texts ? &(*texts)[static_cast<std::size_t>(c - 1)] : nullptr;
      // The name is the record's bytes; the other columns are program texts.
      cells_[Cell(row, c)] = !text              ? QString()
                             : c == kNameColumn ? RecordTextToQt(*text, recordTextLanguage)
                                                : FromUtf8(*text);
    }
  }

 public:
  static constexpr int kNameColumn = 3;
  // Used only when a cell or heading is built, so cells stored earlier keep the language they were
  // converted with until they are stored again.
  int recordTextLanguage = 1;

 private:
  std::array<QString, ChannelGrid::kCols> headers_;
  QPalette palette_;
  std::array<QString, ChannelGrid::kRows> names_;
  std::array<QString, ChannelGrid::kRows * ChannelGrid::kCols> cells_;
};

ChannelGrid::ChannelGrid(QWidget* parent) : QTableView(parent), model_(new ChannelGridModel(this)) {
  setObjectName(QStringLiteral("MSFlexGrid1_0"));
  setModel(model_);
  // The first palette; later changes arrive through changeEvent.
  model_->SetPalette(palette());
  // Several rows for the editor of several channels: Shift/Ctrl-click, Shift+arrows.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  horizontalHeader()->setSectionsClickable(false);
  verticalHeader()->setSectionsClickable(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  setCornerButtonEnabled(false);
  // The top left cell carries the name column's header.
  if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);
  // Records the widths the user drags so a later ApplyLayout keeps them. While applyingLayout_ is
  // set, widths the code sets itself are not recorded, and the last column is never recorded.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int logical, int, int width) {
            const int col = logical + 1;
            if (!applyingLayout_ && col >= 1 && col < kCols - 1)
              userWidths_[static_cast<std::size_t>(col)] = width;
          });
  connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit cellActivated(index.row() + 1, index.column() + 1);
  });
  // An empty model still has all its rows, so the layout and the first current cell have something
  // to work on.
  model_->Reset({}, {});
  ApplyLayout();
  SetCurrentCell(kFirstVisibleRow, 1);
}

void ChannelGrid::ApplyLayout() {
  const int headerHeight =
      std::max(TwipsToPixels(kHeaderRowTwips, this), 2 * fontMetrics().lineSpacing() + 4);
  horizontalHeader()->setFixedHeight(headerHeight);
  // Scaled only upwards: a 12 pt font gives 12 / 9 = 1.33, so a 1300-twip column grows by a third;
  // at 9 pt or smaller the design widths stand.
  const double fontScale = std::max(1.0, font().pointSizeF() / kDesignPoints);
  auto designWidth = [&](int col) {
    return static_cast<int>(TwipsToPixels(kColumnTwips[static_cast<std::size_t>(col)], this) *
                            fontScale);
  };
  verticalHeader()->setFixedWidth(designWidth(0));
  verticalHeader()->setDefaultSectionSize(
      std::max(TwipsToPixels(kRowTwips, this), fontMetrics().height() + 4));
  applyingLayout_ = true;
  for (int c = 1; c < kCols - 1; ++c) {
    int width = designWidth(c);
    // Seven characters of a name always fit.
    if (c == ChannelGridModel::kNameColumn)
      width = std::max(width, fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWW")) + 10);
    // A width the user dragged wins over both the design and the name minimum.
    if (userWidths_[static_cast<std::size_t>(c)] > 0)
      width = userWidths_[static_cast<std::size_t>(c)];
    setColumnWidth(c - 1, width);
  }
  applyingLayout_ = false;
  // Grid column 6 is model column 5.
  setColumnHidden(kHiddenColumn - 1, true);
  for (int r = 1; r < kRows; ++r) setRowHidden(r - 1, !RowShown(r));
}

QString ChannelGrid::TextMatrix(int row, int col) const {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return {};
  if (row == 0) return model_->Header(col);
  if (col == 0) return model_->Name(row);
  return model_->Text(row, col);
}

void ChannelGrid::Reset(const std::array<QString, kCols>& headers, const std::vector<Row>& rows) {
  // The model reset loses the current index, so it is read before and set again after.
  const int row = CurrentRow(), col = CurrentCol();
  // Updates are off so the reset, the relayout and the reselection paint once.
  setUpdatesEnabled(false);
  model_->Reset(headers, rows);
  ApplyLayout();
  SetCurrentCell(row, col);
  setUpdatesEnabled(true);
  // The corner button is outside the model's and headers' updates, so it is repainted on its own.
  if (auto* corner = findChild<QAbstractButton*>()) corner->update();
}

std::vector<int> ChannelGrid::SelectedRows() const {
  std::vector<int> rows;
  // selectedIndexes lists one index per cell; the sort and unique below reduce them to one entry
  // per row.
  if (selectionModel())
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
      rows.push_back(index.row() + 1);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // With no selection, the current row alone is returned, if there is one.
  if (rows.empty() && CurrentRow() > 0) rows.push_back(CurrentRow());
  return rows;
}

void ChannelGrid::SetRecordTextLanguage(int languageIndex) {
  model_->recordTextLanguage = languageIndex;
}

void ChannelGrid::SetRowTexts(int row, const ChannelRowTexts& texts) {
  model_->SetRow(row, &texts);
}

void ChannelGrid::ClearRowTexts(int row) {
  model_->SetRow(row, nullptr);
}

int ChannelGrid::CurrentRow() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? index.row() + 1 : 0;
}

int ChannelGrid::CurrentCol() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? index.column() + 1 : 0;
}

void ChannelGrid::SetCurrentCell(int row, int col) {
  // Header positions and out-of-range cells are ignored.
  if (row < 1 || row >= kRows || col < 1 || col >= kCols) return;
  // The cell alone, whatever keys are held: a program's move is no selection.
  selectionModel()->setCurrentIndex(model_->index(row - 1, col - 1),
                                    QItemSelectionModel::ClearAndSelect);
}

int ChannelGrid::RowHeightPixels(int row) const {
  if (row == 0) return horizontalHeader()->height();
  // Hidden and out-of-range rows both give 0, which callers read as not shown.
  if (row < 0 || row >= kRows || isRowHidden(row - 1)) return 0;
  return rowHeight(row - 1);
}

int ChannelGrid::ColWidthPixels(int col) const {
  if (col == 0) return verticalHeader()->width();
  if (col < 0 || col >= kCols || isColumnHidden(col - 1)) return 0;
  return columnWidth(col - 1);
}

void ChannelGrid::SetLastColumnWidth(int pixels) {
  applyingLayout_ = true;
  // Set inside applyingLayout_, so the width is not taken as one the user chose.
  setColumnWidth(kCols - 2, std::max(0, pixels));
  applyingLayout_ = false;
}

void ChannelGrid::SetUserColumnWidths(const std::array<int, kCols>& widths) {
  userWidths_ = widths;
  // The name header, the hidden column and the last column never take a user width.
  userWidths_[0] = userWidths_[kHiddenColumn] = userWidths_[kCols - 1] = 0;
  ApplyLayout();
}

// What the model gives the view, else what the view takes from its palette.
QColor ChannelGrid::CellForeground(int row, int col) const {
  QVariant colour;
  if (row == 0)
    colour = model_->headerData(col - 1, Qt::Horizontal, Qt::ForegroundRole);
  else if (col == 0)
    colour = model_->headerData(row - 1, Qt::Vertical, Qt::ForegroundRole);
  else
    colour = model_->data(model_->index(row - 1, col - 1), Qt::ForegroundRole);
  // data() gives no foreground for cells, so data cells take the palette's text colour.
  return colour.isValid() ? colour.value<QColor>() : palette().color(QPalette::Text);
}

QColor ChannelGrid::CellBackground(int row, int col) const {
  // Both headers report the palette's button colour.
  if (row == 0 || col == 0) return palette().color(QPalette::Button);
  const QVariant colour = model_->data(model_->index(row - 1, col - 1), Qt::BackgroundRole);
  return colour.isValid() ? colour.value<QColor>() : palette().color(QPalette::Base);
}

void ChannelGrid::changeEvent(QEvent* event) {
  // The model takes the new palette, so the shaded rows and heading colours follow it.
  if (event->type() == QEvent::PaletteChange) model_->SetPalette(palette());
  QTableView::changeEvent(event);
}

void ChannelGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter opens the current cell as a double-click does, instead of moving down; with no current
    // cell it reports row 0 and column 0.
    emit cellActivated(CurrentRow(), CurrentCol());
    return;
  }
  QTableView::keyPressEvent(event);
}

bool ChannelGrid::eventFilter(QObject* watched, QEvent* event) {
  auto* corner = qobject_cast<QAbstractButton*>(watched);
  // Only the corner button's paint events are handled here; everything else goes to the view.
  if (!corner || event->type() != QEvent::Paint) return QTableView::eventFilter(watched, event);
  QPainter painter(corner);
  QStyleOptionHeader option;
  option.initFrom(corner);
  option.rect = corner->rect();
  option.position = QStyleOptionHeader::OnlyOneSection;
  option.text = Displayed(model_->Header(0));
  option.textAlignment = Qt::AlignCenter;
  option.palette.setColor(QPalette::ButtonText, GridHeadingText(palette()));
  corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
  // Returning true skips the button's own painting, which would draw over the header.
  return true;
}

}  // namespace krv
