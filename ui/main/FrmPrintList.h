#pragma once
// The print selection window: one check box per section of the report, Select
// all, Clear all, the printer setup, OK and Cancel. OK prints (or, opened for
// it, previews or writes a PDF file) the sections ticked; a cancelled printer
// dialog prints nothing and keeps the window open, and a failure says so.

#include <QDialog>
#include <array>

#include "base/user_dialogs.h"
#include "print/report.h"
#include "state/program_state.h"

class QCheckBox;

namespace krv {

class FileDialogs;
class PrintDialogs;

class FrmPrintList : public QDialog {
  Q_OBJECT

 public:
  enum class Mode { Print, Preview, Pdf };
  static constexpr int kBoxes = 10;
  using Selection = std::array<bool, kBoxes>;  // by check box, kept for the run

  FrmPrintList(const ProgramState& state, UserDialogs& dialogs, PrintDialogs& printDialogs,
               FileDialogs& fileDialogs, Selection& selection, Mode mode, QWidget* parent);

  // The report sections of the boxes ticked.
  ReportSelection Sections() const;
  // The PDF file written by the last OK in Pdf mode.
  const QString& PdfFile() const { return pdfFile_; }

 protected:
  void accept() override;

 private:
  bool PrintReport();
  bool PreviewReport();
  bool WritePdf();

  const ProgramState& state_;
  UserDialogs& dialogs_;
  PrintDialogs& printDialogs_;
  FileDialogs& fileDialogs_;
  Selection& selection_;
  Mode mode_;
  std::array<QCheckBox*, kBoxes> boxes_{};
  QString pdfFile_;
};

// The box of each report section.
int PrintListBox(ReportSection section);

}  // namespace krv
