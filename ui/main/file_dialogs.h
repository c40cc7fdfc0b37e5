#pragma once
// The open and save dialogs of the file commands, behind a small interface so
// that tests answer them instead of a person. An empty result means Cancel.

#include <QString>

class QWidget;

namespace krv {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // filter in Qt's form: "Data File (*.dat)".
  virtual QString OpenFileName(QWidget* parent, const QString& filter) = 0;
  // A name typed without an extension gets defaultSuffix ("dat", "cb", "ted",
  // "EPM", "csv", "pdf", "img"), so a data file's channel file is always
  // "<name>.fre".
  virtual QString SaveFileName(QWidget* parent, const QString& initialName, const QString& filter,
                               const QString& defaultSuffix) = 0;
};

// The platform's dialogs.
class QtFileDialogs : public FileDialogs {
 public:
  QString OpenFileName(QWidget* parent, const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& initialName, const QString& filter,
                       const QString& defaultSuffix) override;
};

// "Data File (*.dat)" from a caption and a suffix.
QString FileFilter(const QString& caption, const QString& suffix);

// The name with the extension ".suffix" when it has another or none (a book
// exported as "fleet.dat" becomes "fleet.dat.cb", never a data file).
QString WithSuffix(const QString& path, const QString& suffix);

}  // namespace krv
