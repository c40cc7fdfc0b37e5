/*
 * Wraps QFileDialog for opening and saving a single file. The dialogs start in the folder held by
 * the recent-files store, and the folder of each accepted file is recorded there. The file also
 * builds filter strings and appends a suffix to paths that lack it.
 */
#include "ui/main/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "ui/main/recent_files.h"

namespace krv {
namespace {

// The folder the dialogs start in: that of the last file chosen, also in an
// earlier run, else the user's documents (never the current directory).
QString LastFolder() {
  return LastFileFolder();
}

QString Remember(const QString& path) {
  RememberFileFolder(path);
  return path;
}

}  // namespace

QString QtFileDialogs::OpenFileName(QWidget* parent, const QString& filter) {
  QFileDialog dialog(parent, QString(), LastFolder(), filter);
  dialog.setObjectName(QStringLiteral("OpenFileDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // A rejected dialog or an empty selection yields an empty string, which callers treat as Cancel.
  // Only an accepted choice updates the remembered folder.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return Remember(dialog.selectedFiles().constFirst());
}

QString FileFilter(const QString& caption, const QString& suffix) {
  return QStringLiteral("%1 (*.%2)").arg(caption, suffix);
}

QString QtFileDialogs::SaveFileName(QWidget* parent, const QString& initialName,
                                    const QString& filter, const QString& defaultSuffix) {
  const QFileInfo initial(initialName);
  // An absolute initial name starts the dialog in its own folder, otherwise in the remembered one.
  // In both cases only its file name is preselected.
  const QString folder = initial.isAbsolute() ? initial.absolutePath() : LastFolder();
  QFileDialog dialog(parent, QString(), folder, filter);
  dialog.setObjectName(QStringLiteral("SaveFileDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultSuffix);
  dialog.selectFile(initial.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return Remember(dialog.selectedFiles().constFirst());
}

QString WithSuffix(const QString& path, const QString& suffix) {
  if (path.isEmpty()) return path;
  // The suffix is compared without regard to case. With suffix cb, fleet.CB stays as it is and
  // fleet.dat becomes fleet.dat.cb.
  if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0) return path;
  return path + QLatin1Char('.') + suffix;
}

}  // namespace krv
