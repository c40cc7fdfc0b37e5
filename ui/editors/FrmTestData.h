#pragma once
// The tuning-data window of factory mode: twelve of the radio's sixteen tuning
// bytes as two-digit hexadecimal fields, loaded from and saved to ".ted"
// files. It works on a copy of TestBlock; OK hands the copy to the program,
// where it then counts as a radio's real tuning values; Cancel changes nothing.

#include <array>
#include <string>

#include "ui/editors/editor_window.h"

class QLineEdit;

namespace krv {

class UserDialogs;

class FileDialogs;

class FrmTestData : public EditorWindow {
  Q_OBJECT

 public:
  static constexpr const char* kName = "FrmTestData";

  // files: the open and save dialogs (null: the platform's).
  FrmTestData(const ProgramState& state, UserDialogs& dialogs, FileDialogs* files, QWidget* parent);
  ~FrmTestData() override;

  void CommitTo(ProgramState& state) const override;
  StepLabel UndoLabel() const override;
  PrintedRows Rows() const override;
  const TestBlock& WorkingCopy() const { return work_; }

  // The buttons' commands.
  void Load_Click();
  void Save_Click();

 protected:
  bool Save() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowWorkingCopy();
  // Reads the visible fields into the working copy; false (with a message and
  // the focus on the field) when one is empty.
  bool ReadFields();
  FileDialogs& Files();
  void FileError();

  TestBlock work_{};
  std::array<QLineEdit*, 16> fields_{};
  std::unique_ptr<FileDialogs> ownFiles_;
  FileDialogs* files_;
  std::string lastFile_;  // LastTestDataFile after a load or save here
};

}  // namespace krv
