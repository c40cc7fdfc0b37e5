#pragma once
// The communication book: 128 call IDs with names in a grid, exchanged with
// book files (".cb") and with CSV files for spreadsheets. The window works on
// a copy of the book; OK hands it to the configuration in call-ID order,
// Cancel and the close box leave the configuration's book as it was. A failed
// or cancelled import or export changes nothing.

#include <memory>

#include "editors/comm_book_rules.h"
#include "ui/editors/editor_window.h"

namespace krv {

class UserDialogs;

class EditorGrid;
class FileDialogs;

class FrmCommuBook : public EditorWindow {
  Q_OBJECT

 public:
  static constexpr const char* kName = "FrmCommuBook";

  // files: the open and save dialogs (null: the platform's).
  FrmCommuBook(const ProgramState& state, UserDialogs& dialogs, FileDialogs* files,
               QWidget* parent);
  ~FrmCommuBook() override;

  void CommitTo(ProgramState& state) const override;
  PrintedRows Rows() const override { return rules_.Rows(); }
  const CommBookRules& Rules() const { return rules_; }
  EditorGrid* Grid() const { return grid_; }

  // The commands (also the buttons').
  void CommandInput_Click();
  void CommandOutput_Click();
  void CommandInputCsv_Click();
  void CommandOutputCsv_Click();

 protected:
  bool Save() override;

 private:
  void ShowBookData();
  void CellEdited(int row, int column);
  FileDialogs& Files();
  void FileError();

  CommBookRules rules_;
  std::unique_ptr<FileDialogs> ownFiles_;
  FileDialogs* files_;
  EditorGrid* grid_ = nullptr;
  std::string bookFileName_;  // CommBookFileName after an import or export
};

}  // namespace krv
