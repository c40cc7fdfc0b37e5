#pragma once
// The per-user store of the windows (recent files, window placement, column
// widths, verify after write). It lies in the program's per-user settings
// folder (~/.config/krv620/krv620.conf), which is the owner's alone (folder
// 0700, file 0600). A store an older version kept in ~/.config/KRV620/KRV620.conf
// is moved there the first time the store is opened.

#include <QSettings>

namespace krv {

class UserStore {
 public:
  UserStore();
  // Writes what changed and keeps the file the owner's alone.
  ~UserStore();
  UserStore(const UserStore&) = delete;
  UserStore& operator=(const UserStore&) = delete;

  QSettings& operator*() { return settings_; }
  QSettings* operator->() { return &settings_; }

 private:
  QSettings settings_;
};

// The organisation and application names of the store (folder and file name).
inline constexpr const char* kUserStoreName = "krv620";

}  // namespace krv
