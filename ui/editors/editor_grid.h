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

#include <QTableWidget>
#include <optional>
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
  void SetColumnTwips(int column, int twips);
  // A column whose cells the user may edit, under rule. Others are read-only.
  void SetColumnRule(int column, const TextFieldRule& rule);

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

 private:
  std::vector<std::optional<TextFieldRule>> rules_;
  bool settingCell_ = false;
  friend class EditorGridDelegate;
};

}  // namespace krv
