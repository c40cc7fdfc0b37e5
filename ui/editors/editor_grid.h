#pragma once
// A grid with in-place cell editing for the editors' tables (communication
// book, 2-Tone entries, 5-Tone codes, special calls): a fixed header row and a
// fixed first column that stay in view, column widths in twips, headings of
// one or two lines (the header grows for a taller font), and per column the
// rule of its field. An open cell editor is committed by CommitEditor() (OK,
// Export) and committed and hidden when the grid scrolls, so it never writes
// into another row.
//
// Rows and columns count from 0 in the data area; the header row and the
// fixed column are the grid's headers.
//
// Cell ranges copy as tab-separated text (Ctrl+C) and paste from it (Ctrl+V),
// so a block of cells goes to and from a spreadsheet; pasted text passes the
// same column rules as typed text, into cells the user may edit. Delete
// empties the selected cells that may be emptied.

#include <QTableWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "editors/editor_rules.h"

namespace krv {

class EditorGrid : public QTableWidget {
  Q_OBJECT

 public:
  EditorGrid(int rows, int columns, QWidget* parent = nullptr);

  // Heading texts may hold a line break ("\n" or CR LF).
  void SetColumnHeadings(const QStringList& headings);
  void SetRowHeadings(const QStringList& headings);
  // The heading over the fixed first column (the row numbers) and its width.
  void SetNumberHeading(const QString& heading, int twips);
  void SetColumnTwips(int column, int twips);
  // A column whose cells the user may edit, under rule. Others are read-only.
  void SetColumnRule(int column, const TextFieldRule& rule);
  // A column edited by choosing one of items (a cell holds one of them).
  void SetColumnChoices(int column, const QStringList& items);
  // A cell of an editable column that the user may not edit for now.
  void SetCellEditable(int row, int column, bool editable);
  bool CellEditable(int row, int column) const;

  // Where Enter in a cell editor goes after the cell is committed: the cell
  // (row, column) for the cell left and the text it held; nothing stays.
  using EnterMove =
      std::function<std::optional<std::pair<int, int>>(int row, int column, const QString& text)>;
  void SetEnterMove(EnterMove move) { enterMove_ = std::move(move); }

  // The selected block as tab-separated lines.
  QString SelectionText() const;
  // Tab-separated lines into the cells from the current one on (one value
  // fills every selected cell). Returns the number of cells changed.
  int PasteText(const QString& text);
  // Empties the selected cells of text columns that the user may edit.
  void ClearSelectedCells();

  QString Cell(int row, int column) const;
  // Programmatic: no cellEdited signal.
  void SetCell(int row, int column, const QString& text);

  // Commits the text of an open cell editor into its cell and closes it.
  void CommitEditor();
  bool EditorOpen() const;

 signals:
  // The user changed a cell's text (after its editor was committed).
  void cellEdited(int row, int column);

 protected:
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The text a cell takes from a paste, or nothing when it refuses it.
  std::optional<QString> Accepted(int column, const QString& text) const;
  // After Enter in an editor: commit, close, and go where EnterMove says.
  void EnterPressed(QWidget* editor, int row, int column, const QString& text);

  std::vector<std::optional<TextFieldRule>> rules_;
  std::vector<QStringList> choices_;
  int numberTwips_ = 0;  // design width of the row numbers; 0 until set
  void FitNumberColumn();
  EnterMove enterMove_;
  bool settingCell_ = false;
  friend class EditorGridDelegate;
};

}  // namespace krv
