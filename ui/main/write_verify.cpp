/*
 * Reads and writes the verify-after-write switch under one key in the QSettings that a UserStore
 * gives; the switch defaults to on when the key is missing.
 */
#include "ui/main/write_verify.h"

#include <QSettings>

#include "ui/main/user_store.h"

namespace krv {
namespace {
constexpr const char* kVerifyKey = "Settings/VerifyAfterWrite";
}  // namespace

bool LoadVerifyAfterWrite() {
  UserStore user;
  QSettings& store = *user;
  return store.value(QLatin1String(kVerifyKey), true).toBool();
}

void SaveVerifyAfterWrite(bool on) {
  UserStore user;
  QSettings& store = *user;
  store.setValue(QLatin1String(kVerifyKey), on);
}

}  // namespace krv
