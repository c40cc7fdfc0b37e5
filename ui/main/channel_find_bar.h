#pragma once
// Edit > Find over the channel grid: a bar right below the grid (the window
// makes the grid shorter while it shows, so it covers no heading and no row)
// with a field; what is typed is looked for in the channels' names, receive and
// transmit frequencies and tones as the grid shows them, and the row found is
// selected. Enter and F3 go to the next match (after the last row, from the
// first again); Escape closes the bar and hands the focus back to the grid.

#include <QFrame>

class QLabel;
class QLineEdit;

namespace krv {

class ChannelGrid;

// The first grid row from fromRow on (wrapping to the first row) whose name,
// frequencies or tones hold text (case ignored); 0 when none does. Hidden
// rows are passed over.
int FindChannelRow(const ChannelGrid& grid, const QString& text, int fromRow);

class ChannelFindBar : public QFrame {
  Q_OBJECT

 public:
  explicit ChannelFindBar(ChannelGrid* grid);

  // Shows the bar with its text selected and the focus in it.
  void Open();
  // The next match after the current row; opens the bar when it has nothing to look for.
  void FindNext();
  // "No match" and the close button's name in the interface's language.
  void SetTexts(const QString& noMatch, const QString& close);
  QLabel* Caption() const { return caption_; }
  QLineEdit* Field() const { return field_; }
  // Lays the bar out along the bottom of the grid's shown part, under it.
  void Place();

 signals:
  // Shown or hidden: the window gives the bar its room or takes it back.
  void VisibilityChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Selects the row of the first match from row on; says when there is none.
  void FindFrom(int row);

  ChannelGrid* grid_;
  QLabel* caption_;
  QLineEdit* field_;
  QLabel* result_;
  QString noMatch_;
};

}  // namespace krv
