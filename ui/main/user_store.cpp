#include "ui/main/user_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "base/private_folder.h"

namespace krv {
namespace {

namespace fs = std::filesystem;

QString StoreName() {
  return QString::fromLatin1(kUserStoreName);
}

#ifdef Q_OS_UNIX
fs::path ToPath(const QString& file) {
  return fs::path(QFile::encodeName(file).toStdString());
}

// Makes the store's folder the owner's alone and moves a store of an older
// version (organisation "KRV620", its own folder) into it when it has none.
void PrepareStore(const QString& file) {
  const QFileInfo info(file);
  CreatePrivateFolder(ToPath(info.absolutePath()));
  if (info.exists()) return;
  const QString old = QSettings(QStringLiteral("KRV620"), QStringLiteral("KRV620")).fileName();
  if (old == file || !QFileInfo::exists(old)) return;
  if (!QFile::rename(old, file)) {
    if (!QFile::copy(old, file)) return;
    QFile::remove(old);
  }
  QDir().rmdir(QFileInfo(old).absolutePath());  // only when nothing else is left there
}
#endif

// The store's name, once its folder is ready and an older store moved in.
QString PreparedStoreName() {
#ifdef Q_OS_UNIX
  PrepareStore(QSettings(StoreName(), StoreName()).fileName());
#endif
  return StoreName();
}

}  // namespace

UserStore::UserStore() : settings_(PreparedStoreName(), StoreName()) {}

UserStore::~UserStore() {
  settings_.sync();
#ifdef Q_OS_UNIX
  std::error_code error;
  const fs::path file = ToPath(settings_.fileName());
  if (fs::exists(file, error))
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                    error);
#endif
}

}  // namespace krv
