#pragma once
// The data files opened or saved last (File menu, the last 8, newest first)
// and the folder the file dialogs start in, kept across runs in the per-user
// settings store (UserStore, section "Recent",
// keys Files and LastFolder).

#include <QString>
#include <QStringList>

namespace krv {

inline constexpr int kRecentFileCount = 8;

QStringList RecentFiles();
// Puts path first (absolute, once), keeps the newest kRecentFileCount.
void AddRecentFile(const QString& path);
void RemoveRecentFile(const QString& path);

// The folder of the last file chosen in a file dialog; the user's documents
// before the first.
QString LastFileFolder();
void RememberFileFolder(const QString& filePath);

}  // namespace krv
