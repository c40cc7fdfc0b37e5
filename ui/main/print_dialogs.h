#pragma once
// The printer dialogs of the report (choose a printer, page setup, preview)
// behind a small interface, so that tests answer them instead of a person.

#include <QPrinter>
#include <functional>

class QWidget;

namespace krv {

class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;
  // The system's print dialog; false when cancelled.
  virtual bool ChoosePrinter(QWidget* parent, QPrinter& printer) = 0;
  // The page setup dialog; cancelling is no error.
  virtual void PageSetup(QWidget* parent, QPrinter& printer) = 0;
  // A preview window that draws the pages with paint (again when the user
  // changes the page setup in it) and prints from it.
  virtual void Preview(QWidget* parent, QPrinter& printer,
                       const std::function<void(QPrinter*)>& paint) = 0;
};

class QtPrintDialogs : public PrintDialogs {
 public:
  bool ChoosePrinter(QWidget* parent, QPrinter& printer) override;
  void PageSetup(QWidget* parent, QPrinter& printer) override;
  void Preview(QWidget* parent, QPrinter& printer,
               const std::function<void(QPrinter*)>& paint) override;
};

// The printer of the run: its choice and page setup are kept between jobs.
QPrinter& SharedPrinter();

}  // namespace krv
