#pragma once
// The rules of the communication book window (FrmCommuBook): the grid's
// columns and what a committed cell stores, the import and export of book
// files and of CSV text (call ID, name) for spreadsheets, over a working copy
// of the book.

#include <string>
#include <vector>

#include "editors/editor_rules.h"
#include "state/program_state.h"

namespace krv {

namespace comm_book_column {
constexpr int callId = 0;  // the grid's data columns; the entry number is the row heading
constexpr int name = 1;
constexpr int count = 2;
}  // namespace comm_book_column

// One line of a CSV import that was refused.
struct CsvLineError {
  int line = 0;        // 1-based line of the file
  std::string reason;  // UTF-8
};

struct CsvImport {
  bool ok = false;
  CommBook book{};                   // with ok: the book the file describes
  std::vector<CsvLineError> errors;  // without ok: every line refused
};

class CommBookRules {
 public:
  static constexpr int kCaption = 1800;

  explicit CommBookRules(const ProgramState& state);

  const CommBook& Book() const { return work_; }
  void ReplaceBook(const CommBook& book) { work_ = book; }

  // Row n shows entry n: its number n, its call ID and its name as readers
  // see them (record bytes).
  static std::string NumberText(int entry) { return std::to_string(entry); }
  std::string CellBytes(int entry, int column) const;
  // Commit of a cell: the text stripped, stored with a NUL after a shorter
  // text (an empty text as a NUL alone).
  void CommitCell(int entry, int column, const std::string& bytes);

  // Call IDs: up to 5 digits. Names: up to 7 of A-Z, 0-9 and space, typed
  // letters upper-cased.
  static TextFieldRule ColumnRule(int column);

  // OK: the book goes to the configuration in call-ID order.
  CommBook SortedBook() const;

  // ---- CSV: one line per entry, "call ID,name", a heading line allowed ----
  // Every line goes through the cell rules; a line that breaks one is refused
  // with its number, and then nothing is imported. Lines beyond the book's 128
  // entries are refused too. Entries the file does not fill are empty.
  CsvImport ParseCsv(const std::string& text) const;
  // The entries that hold an ID or a name, in book order, after a heading line.
  std::string CsvText() const;

  std::string ColumnHeading(int column) const;
  PrintedRows Rows() const;

 private:
  const ProgramState& state_;
  CommBook work_;
};

}  // namespace krv
