#pragma once
// The open and save dialogs of the file commands, behind a small interface so
// that tests answer them instead of a person. An empty result means Cancel.

#include <QString>

class QWidget;

namespace krv {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // filter in Qt's form: "Data File (*.dat)". A name typed without an
  // extension gets defaultSuffix.
  virtual QString OpenFileName(QWidget* parent, const QString& filter) = 0;
  virtual QString SaveFileName(QWidget* parent, const QString& initialName, const QString& filter,
                               const QString& defaultSuffix = QStringLiteral("dat")) = 0;
};

// The platform's dialogs. A data file's name typed without an extension gets
// ".dat", so the channel file beside it is always "<name>.fre".
class QtFileDialogs : public FileDialogs {
 public:
  QString OpenFileName(QWidget* parent, const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& initialName, const QString& filter,
                       const QString& defaultSuffix = QStringLiteral("dat")) override;
};

// The name with the extension ".suffix" when it has another or none (a book
// exported as "fleet.dat" becomes "fleet.dat.cb", never a data file).
QString WithSuffix(const QString& path, const QString& suffix);

}  // namespace krv
