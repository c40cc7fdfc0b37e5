#include "ui/main/window_settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <cmath>

#include "ui/twips.h"

namespace krv {
namespace {

int ReadTwipsAsPixels(QSettings& store, const char* key, int fallbackPixels, const QWidget* w) {
  bool ok = false;
  const double twips = store.value(QLatin1String(key)).toString().trimmed().toDouble(&ok);
  return ok ? TwipsToPixels(twips, w) : fallbackPixels;
}

void WriteTwips(QSettings& store, const char* key, int pixels, const QWidget* w) {
  store.setValue(QLatin1String(key), QString::number(std::lround(PixelsToTwips(pixels, w))));
}

}  // namespace

QRect LoadMainWindowPlacement(const QWidget* window) {
  QSize screen(1024, 768);
  if (const QScreen* s = QGuiApplication::primaryScreen()) screen = s->availableSize();
  QSettings store(QStringLiteral("KRV620"), QStringLiteral("KRV620"));
  store.beginGroup(QStringLiteral("Settings"));
  return QRect(ReadTwipsAsPixels(store, "MainLeft", 0, window),
               ReadTwipsAsPixels(store, "MainTop", 0, window),
               ReadTwipsAsPixels(store, "MainWidth", screen.width(), window),
               ReadTwipsAsPixels(store, "MainHeight", screen.height(), window));
}

void SaveMainWindowPlacement(const QWidget* window, const QRect& placement) {
  QSettings store(QStringLiteral("KRV620"), QStringLiteral("KRV620"));
  store.beginGroup(QStringLiteral("Settings"));
  WriteTwips(store, "MainLeft", placement.x(), window);
  WriteTwips(store, "MainTop", placement.y(), window);
  WriteTwips(store, "MainWidth", placement.width(), window);
  WriteTwips(store, "MainHeight", placement.height(), window);
  store.sync();
}

}  // namespace krv
