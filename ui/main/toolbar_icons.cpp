/*
 * Draws the tool bar and program icons with QPainter. Draw renders a painting function into one
 * icon at 1x and 2x. Page, Arrow and PaintRadio are the shared shapes that the per-key drawings
 * combine. ToolBarIcon prefers the desktop theme's icon for the standard keys and falls back to
 * PaintedToolBarIcon. ProgramIcon renders PaintRadio at six sizes.
 */
#include "ui/main/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace krv {
namespace {

// Every drawing below is written in a 32 by 32 coordinate space.
constexpr int kSize = 32;
const QColor kOutline(60, 60, 70);

// Drawn in 32 units at 1x and again at 2x, so that the icon stays sharp on a
// screen scaled by 2.
QIcon Draw(const std::function<void(QPainter&)>& paint) {
  // Both pixmaps go into one QIcon, which then picks the one that fits the screen's scale.
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pixmap(kSize * scale, kSize * scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // After scaling, paint can use the same 32-unit coordinates for both pixmaps.
    p.scale(scale, scale);
    paint(p);
    // The painter must end before the pixmap is added to the icon, so that the drawing is
    // finished.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The desktop's icon theme names of the standard actions.
QString ThemeIconName(const QString& key) {
  // Only these eight keys have theme names; every other key, including the radio actions, gets an
  // empty name.
  static const std::pair<const char*, const char*> kNames[] = {
      {"TNewFile", "document-new"}, {"TOpenFile", "document-open"}, {"TSaveFile", "document-save"},
      {"CHCut", "edit-cut"},        {"CHCopy", "edit-copy"},        {"CHPaste", "edit-paste"},
      {"CHDelete", "edit-delete"},  {"TAbout", "help-about"},
  };
  for (const auto& [k, name] : kNames)
    if (key == QLatin1String(k)) return QLatin1String(name);
  return {};
}

void Page(QPainter& p, QRectF r, const QColor& fill = Qt::white) {
  // The dog-ear is a third of the page width; a 20-wide page gets a fold of about 6.7.
  const qreal fold = r.width() / 3;
  QPainterPath path;
  path.moveTo(r.topLeft());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.bottomRight());
  path.lineTo(r.bottomLeft());
  path.closeSubpath();
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(fill);
  p.drawPath(path);
  // This polyline draws the crease of the dog-ear on top of the filled outline.
  p.drawPolyline(
      QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                 QPointF(r.right(), r.top() + fold)}));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color) {
  p.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  // d is the unit direction of the shaft and n is its perpendicular.
  const QPointF d = (to - from) / std::hypot((to - from).x(), (to - from).y());
  const QPointF n(-d.y(), d.x());
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // The head's tip lies 5 beyond the end, and its base lies 3 back with a half-width of 6. For the
  // read arrow from (24,6) to (24,22), d is (0,1) and n is (-1,0), which gives points (24,27),
  // (18,19) and (30,19).
  p.drawPolygon(QPolygonF({to + d * 5, to - d * 3 + n * 6, to - d * 3 - n * 6}));
}

void SmallRadio(QPainter& p) {
  // The radio fills the left part of the icon, which leaves the column near x 24 free for the
  // arrow.
  PaintRadio(p, QRectF(2, 2, 16, 28));
}

}  // namespace

void PaintRadio(QPainter& p, const QRectF& box) {
  // Proportions of a hand-held radio: antenna on the left, body, display, keypad.
  const qreal w = box.width(), h = box.height();
  // All parts are placed as fractions of the box, so the picture scales to any size. The antenna
  // is drawn first, reaching down to 0.32 of the height, and the body starting at 0.28 covers its
  // lower end.
  const QRectF body(box.left() + w * 0.15, box.top() + h * 0.28, w * 0.8, h * 0.72);
  // save and restore give the caller back its pen and brush unchanged.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(45, 45, 50));
  p.drawRoundedRect(QRectF(box.left() + w * 0.22, box.top(), w * 0.16, h * 0.32), w * 0.06,
                    w * 0.06);
  p.setBrush(QColor(30, 32, 36));
  p.drawRoundedRect(body, w * 0.12, w * 0.12);
  p.setBrush(QColor(120, 200, 230));
  p.drawRoundedRect(QRectF(body.left() + body.width() * 0.15, body.top() + body.height() * 0.12,
                           body.width() * 0.7, body.height() * 0.22),
                    w * 0.04, w * 0.04);
  p.setBrush(QColor(150, 150, 160));
  const qreal keyW = body.width() * 0.16, keyH = body.height() * 0.07;
  // The keypad is 4 rows by 3 columns. Columns start at 0.17, 0.41 and 0.65 of the body width, so
  // the last key ends at 0.81. Rows start at 0.45 to 0.81 of the body height, so the last row ends
  // at 0.88.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col)
      p.drawRoundedRect(QRectF(body.left() + body.width() * (0.17 + col * 0.24),
                               body.top() + body.height() * (0.45 + row * 0.12), keyW, keyH),
                        keyH / 3, keyH / 3);
  // This small red knob sits on top of the body, raised by a tenth of the width.
  p.setBrush(QColor(220, 40, 40));
  p.drawRoundedRect(QRectF(box.left() + w * 0.62, body.top() - w * 0.1, w * 0.16, w * 0.14),
                    w * 0.03, w * 0.03);
  p.restore();
}

QIcon ToolBarIcon(const QString& key) {
  const QIcon painted = PaintedToolBarIcon(key);
  const QString themeName = ThemeIconName(key);
  // The painted icon is used when the key has no theme name or when the desktop theme lacks that
  // icon. For an unknown key both are empty, which gives a null icon.
  if (themeName.isEmpty() || !QIcon::hasThemeIcon(themeName)) return painted;
  // The painted icon is also passed as the fallback that fromTheme returns if the lookup fails.
  return QIcon::fromTheme(themeName, painted);
}

// The key is compared against each known name in turn, and a key that matches none returns a null
// icon.
QIcon PaintedToolBarIcon(const QString& key) {
  if (key == QLatin1String("TNewFile"))
    return Draw([](QPainter& p) { Page(p, QRectF(6, 3, 20, 26)); });
  if (key == QLatin1String("TOpenFile"))
    return Draw([](QPainter& p) {
      p.setPen(QPen(kOutline, 1.5));
      p.setBrush(QColor(230, 180, 60));
      p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(12, 7), QPointF(15, 10), QPointF(28, 10),
                               QPointF(28, 27), QPointF(3, 27)}));
      p.setBrush(QColor(250, 210, 100));
      // The lighter front flap is drawn after the back of the folder, so it covers the folder's
      // lower half.
      p.drawPolygon(QPolygonF({QPointF(7, 14), QPointF(31, 14), QPointF(28, 27), QPointF(3, 27)}));
    });
  if (key == QLatin1String("TSaveFile"))
    return Draw([](QPainter& p) {
      p.setPen(QPen(kOutline, 1.5));
      p.setBrush(QColor(50, 90, 170));
      p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(8, 4, 16, 9));
      p.setBrush(QColor(200, 200, 210));
      p.drawRect(QRectF(9, 18, 14, 10));
    });
  if (key == QLatin1String("TCommRead"))
    return Draw([](QPainter& p) {
      SmallRadio(p);
      // The read icon has a green arrow pointing down, and the write icon below has a red arrow
      // pointing up.
      Arrow(p, QPointF(24, 6), QPointF(24, 22), QColor(30, 150, 60));
    });
  if (key == QLatin1String("TCommWrite"))
    return Draw([](QPainter& p) {
      SmallRadio(p);
      Arrow(p, QPointF(24, 26), QPointF(24, 10), QColor(200, 50, 40));
    });
  if (key == QLatin1String("TCommPort"))
    return Draw([](QPainter& p) {
      p.setPen(QPen(kOutline, 1.5));
      p.setBrush(QColor(170, 175, 185));
      p.drawPolygon(QPolygonF({QPointF(2, 9), QPointF(30, 9), QPointF(26, 23), QPointF(6, 23)}));
      p.setPen(Qt::NoPen);
      p.setBrush(kOutline);
      // The top row has five dots spaced 4.5 apart, and the bottom row has four dots offset by
      // 2.2.
      for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(7 + i * 4.5, 13.5), 1.4, 1.4);
      for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(9.2 + i * 4.5, 18.5), 1.4, 1.4);
    });
  if (key == QLatin1String("CHCut"))
    return Draw([](QPainter& p) {
      p.setPen(QPen(kOutline, 2.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(10, 4), QPointF(20, 21));
      p.drawLine(QPointF(22, 4), QPointF(12, 21));
      p.setPen(QPen(QColor(200, 50, 40), 2.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(10, 25), 4, 4);
      p.drawEllipse(QPointF(22, 25), 4, 4);
    });
  if (key == QLatin1String("CHCopy"))
    return Draw([](QPainter& p) {
      Page(p, QRectF(3, 2, 17, 21));
      // The second page is drawn later and overlaps the first.
      Page(p, QRectF(12, 9, 17, 21));
    });
  if (key == QLatin1String("CHPaste"))
    return Draw([](QPainter& p) {
      p.setPen(QPen(kOutline, 1.5));
      p.setBrush(QColor(170, 120, 70));
      p.drawRoundedRect(QRectF(4, 5, 20, 25), 2, 2);
      p.setBrush(QColor(190, 190, 200));
      p.drawRoundedRect(QRectF(9, 2, 10, 6), 1.5, 1.5);
      Page(p, QRectF(13, 11, 16, 19));
    });
  if (key == QLatin1String("CHDelete"))
    return Draw([](QPainter& p) {
      p.setPen(QPen(QColor(200, 40, 40), 5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(8, 8), QPointF(24, 24));
      p.drawLine(QPointF(24, 8), QPointF(8, 24));
    });
  if (key == QLatin1String("TAbout"))
    return Draw([](QPainter& p) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(40, 100, 190));
      p.drawEllipse(QRectF(3, 3, 26, 26));
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(16, 10), 2.2, 2.2);
      p.drawRoundedRect(QRectF(14, 14, 4, 11), 1.5, 1.5);
    });
  return {};
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The box is 0.6 of the size wide and centred horizontally. At 32 pixels it is (6.4, 0.64,
    // 19.2, 30.72).
    PaintRadio(p, QRectF(size * 0.2, size * 0.02, size * 0.6, size * 0.96));
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace krv
