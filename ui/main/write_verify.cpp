#include "ui/main/write_verify.h"

#include <QSettings>

namespace krv {
namespace {
constexpr const char* kVerifyKey = "Settings/VerifyAfterWrite";
}  // namespace

bool LoadVerifyAfterWrite() {
  QSettings store(QStringLiteral("KRV620"), QStringLiteral("KRV620"));
  return store.value(QLatin1String(kVerifyKey), true).toBool();
}

void SaveVerifyAfterWrite(bool on) {
  QSettings store(QStringLiteral("KRV620"), QStringLiteral("KRV620"));
  store.setValue(QLatin1String(kVerifyKey), on);
}

}  // namespace krv
