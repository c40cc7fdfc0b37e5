#pragma once
// The channel grid: 204 rows and 12 columns numbered as the radio's channel
// list reads. Row 0 is the fixed header row and column 0 the fixed column of
// channel names; both stay in view while the grid scrolls. Row r (1..203)
// belongs to channel number r. The grid holds text only; the window fills it.

#include <QColor>
#include <QTableView>
#include <array>

#include "ui/main/channel_cell_texts.h"

namespace krv {

class ChannelGridModel;

class ChannelGrid : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kRows = 204;
  static constexpr int kCols = 12;
  static constexpr int kFirstVisibleRow = 2;  // channel "1"
  static constexpr int kLastVisibleRow = 31;  // channel "30"

  explicit ChannelGrid(QWidget* parent = nullptr);

  // Texts by grid row and column, header row and name column included.
  // Header texts keep their CR LF line breaks.
  QString TextMatrix(int row, int col) const;

  // A full refresh: headers (columns 0..11), every row's name, empty cells,
  // then the rows of texts given. One repaint at the end.
  struct Row {
    int row;
    ChannelRowTexts texts;
  };
  void Reset(const std::array<QString, kCols>& headers, const std::vector<Row>& rows);
  // One row: columns 1..10 (the names and the other rows stay).
  void SetRowTexts(int row, const ChannelRowTexts& texts);
  void ClearRowTexts(int row);

  // The language whose code page decodes the channel names (record bytes).
  void SetRecordTextLanguage(int languageIndex);

  // Channel numbers (grid rows) of the selected cells, ascending; the current
  // row when nothing is selected.
  std::vector<int> SelectedRows() const;
  int CurrentRow() const;
  int CurrentCol() const;
  void SetCurrentCell(int row, int col);

  // Geometry in pixels; hidden rows and the zero-width column report 0.
  int RowHeightPixels(int row) const;
  int ColWidthPixels(int col) const;
  void SetLastColumnWidth(int pixels);
  // Widths the user dragged columns 1..10 to, in pixels (0: the design width);
  // kept with the window settings.
  std::array<int, kCols> UserColumnWidths() const { return userWidths_; }
  void SetUserColumnWidths(const std::array<int, kCols>& widths);

  QColor CellForeground(int row, int col) const;
  QColor CellBackground(int row, int col) const;

 signals:
  // A double-click on a cell, or Enter on the current cell (grid numbering).
  void cellActivated(int row, int col);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyLayout();

  ChannelGridModel* model_;
  std::array<int, kCols> userWidths_{};
  bool applyingLayout_ = false;
};

// Design widths of the columns in twips (column 6 is never shown).
int ChannelGridColumnTwips(int col);

}  // namespace krv
