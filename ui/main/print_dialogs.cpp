/*
 * Shows the three Qt print dialogs modally on the given printer, so the choices the user makes
 * stay on that QPrinter. SharedPrinter supplies the one printer that these calls share for the
 * whole run.
 */
#include "ui/main/print_dialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

namespace krv {

bool QtPrintDialogs::ChoosePrinter(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  // Only Accepted counts as a choice; closing the dialog or pressing Cancel returns false.
  return dialog.exec() == QDialog::Accepted;
}

void QtPrintDialogs::PageSetup(QWidget* parent, QPrinter& printer) {
  QPageSetupDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("PageSetupDialog"));
  // The result is ignored; changes the user accepts are already applied to printer.
  dialog.exec();
}

void QtPrintDialogs::Preview(QWidget* parent, QPrinter& printer,
                             const std::function<void(QPrinter*)>& paint) {
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("PrintPreviewDialog"));
  // The lambda holds paint by reference. This holds because exec blocks and the dialog is
  // destroyed before Preview returns.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&paint](QPrinter* p) { paint(p); });
  dialog.exec();
}

QPrinter& SharedPrinter() {
  // A function-local static is built on the first call, and every later call returns that same
  // printer.
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

}  // namespace krv
