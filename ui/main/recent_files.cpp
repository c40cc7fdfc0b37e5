/*
 * Keeps the recent-file list and the last dialog folder in the per-user store. Reads clean the
 * stored list, and AddRecentFile and RemoveRecentFile write back a whole new list. Paths are
 * stored absolute so that one file never appears twice under different relative spellings.
 */
#include "ui/main/recent_files.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "ui/main/user_store.h"

namespace krv {
namespace {

const QString kFilesKey = QStringLiteral("Recent/Files");
const QString kFolderKey = QStringLiteral("Recent/LastFolder");

void Write(const QStringList& files) {
  UserStore()->setValue(kFilesKey, files);
}

}  // namespace

QStringList RecentFiles() {
  QStringList files = UserStore()->value(kFilesKey).toStringList();
  // Empty entries left in the store are dropped before the list is counted or truncated.
  files.removeAll(QString());
  if (files.size() > kRecentFileCount) files = files.mid(0, kRecentFileCount);
  return files;
}

void AddRecentFile(const QString& path) {
  if (path.isEmpty()) return;
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = RecentFiles();
  // When the file is already first, nothing changes and the store is not rewritten.
  if (!files.isEmpty() && files.first() == absolute) return;
  // Removing the old entry moves it to the front instead of duplicating it. For example, [a,b,c]
  // plus c gives [c,a,b].
  files.removeAll(absolute);
  files.prepend(absolute);
  Write(files.mid(0, kRecentFileCount));
}

void RemoveRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  // The store is written only when the path was actually in the list.
  if (files.removeAll(QFileInfo(path).absoluteFilePath()) > 0) Write(files);
}

QString LastFileFolder() {
  const QString folder = UserStore()->value(kFolderKey).toString();
  // A stored folder that has since been deleted or is no longer a directory falls back to the
  // documents folder.
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void RememberFileFolder(const QString& filePath) {
  if (filePath.isEmpty()) return;
  // The file's folder is stored, not the file itself.
  UserStore()->setValue(kFolderKey, QFileInfo(filePath).absolutePath());
}

}  // namespace krv
