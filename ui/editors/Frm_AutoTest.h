#pragma once
// The production file window of factory mode: the sections to log, and Export,
// which encodes the configuration as a write would and saves the ".EPM" file
// for the production line. The export works on a copy of the program state,
// so the image and the block-report hook of the program stay as they were.

#include <array>

#include "factory/production_log.h"
#include "ui/editors/editor_window.h"

class QCheckBox;

namespace krv {

class UserDialogs;

class FileDialogs;

class Frm_AutoTest : public EditorWindow {
  Q_OBJECT

 public:
  static constexpr const char* kName = "Frm_AutoTest";

  // files: the save dialog (null: the platform's).
  Frm_AutoTest(const ProgramState& state, UserDialogs& dialogs, FileDialogs* files,
               QWidget* parent);
  ~Frm_AutoTest() override;

  // Nothing of the configuration changes.
  void CommitTo(ProgramState&) const override {}
  StepLabel UndoLabel() const override;
  // The sections the boxes select.
  ProductionSections Sections() const;

 protected:
  // Export: false keeps the window open (cancelled dialog, encoder failure).
  bool Save() override;

 private:
  FileDialogs& Files();

  std::array<QCheckBox*, kProductionSectionCount> boxes_{};
  std::unique_ptr<FileDialogs> ownFiles_;
  FileDialogs* files_;
};

}  // namespace krv
