/*
 * Saves and restores the main window's placement and the channel grid's column widths in the
 * "Settings" group of the per-user store. Values are kept in twips and converted to and from
 * pixels for the given widget. Each function opens its own UserStore, so no store stays open
 * between calls.
 */
#include "ui/main/window_settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <algorithm>
#include <cmath>
#include <string>

#include "ui/main/user_store.h"
#include "ui/twips.h"

namespace krv {
namespace {

int ReadTwipsAsPixels(QSettings& store, const char* key, int fallbackPixels, const QWidget* w) {
  bool ok = false;
  // The value is read as text, trimmed and parsed. A missing key gives empty text, which fails to
  // parse, so the fallback is returned.
  const double twips = store.value(QLatin1String(key)).toString().trimmed().toDouble(&ok);
  return ok ? TwipsToPixels(twips, w) : fallbackPixels;
}

void WriteTwips(QSettings& store, const char* key, int pixels, const QWidget* w) {
  // Pixels are converted to twips, rounded to a whole number and stored as text.
  store.setValue(QLatin1String(key), QString::number(std::lround(PixelsToTwips(pixels, w))));
}

}  // namespace

QRect LoadMainWindowPlacement(const QWidget* window) {
  QSize screen(1024, 768);
  // Without a primary screen the default size is 1024x768. A first run places the window at 0,0
  // with the full available size.
  if (const QScreen* s = QGuiApplication::primaryScreen()) screen = s->availableSize();
  UserStore user;
  QSettings& store = *user;
  store.beginGroup(QStringLiteral("Settings"));
  return QRect(ReadTwipsAsPixels(store, "MainLeft", 0, window),
               ReadTwipsAsPixels(store, "MainTop", 0, window),
               ReadTwipsAsPixels(store, "MainWidth", screen.width(), window),
               ReadTwipsAsPixels(store, "MainHeight", screen.height(), window));
}

void SaveMainWindowPlacement(const QWidget* window, const QRect& placement) {
  UserStore user;
  QSettings& store = *user;
  store.beginGroup(QStringLiteral("Settings"));
  WriteTwips(store, "MainLeft", placement.x(), window);
  WriteTwips(store, "MainTop", placement.y(), window);
  WriteTwips(store, "MainWidth", placement.width(), window);
  WriteTwips(store, "MainHeight", placement.height(), window);
  store.sync();
}

std::vector<int> LoadChannelColumnWidths(const QWidget* window, int columns) {
  UserStore user;
  QSettings& store = *user;
  store.beginGroup(QStringLiteral("Settings"));
  // Column 0 is never stored, so it always stays 0. A missing or negative stored width also reads
  // as 0.
  std::vector<int> widths(static_cast<std::size_t>(columns), 0);
  for (int c = 1; c < columns; ++c) {
    const std::string key = "ChannelColumn" + std::to_string(c);
    widths[static_cast<std::size_t>(c)] =
        std::max(0, ReadTwipsAsPixels(store, key.c_str(), 0, window));
  }
  return widths;
}

void SaveChannelColumnWidths(const QWidget* window, const std::vector<int>& widths) {
  UserStore user;
  QSettings& store = *user;
  store.beginGroup(QStringLiteral("Settings"));
  for (std::size_t c = 1; c < widths.size(); ++c) {
    const std::string key = "ChannelColumn" + std::to_string(c);
    // A width of 0 or less removes the key, so the next load reads 0 for that column again.
    if (widths[c] > 0)
      WriteTwips(store, key.c_str(), widths[c], window);
    else
      store.remove(QString::fromStdString(key));
  }
  // The explicit sync writes the values before the UserStore closes.
  store.sync();
}

}  // namespace krv
