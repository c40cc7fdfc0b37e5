// Draws the splash pictures (StartE.jpg, StartC.jpg) and the program's icon
// (krv620-16.png ... krv620-256.png; desktop/icons/krv620.svg is its scalable
// form). Run once; the results are kept in the
// source tree:
//   QT_QPA_PLATFORM=offscreen make_splash ui/main/splash app/desktop
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "ui/main/toolbar_icons.h"

namespace {

// The texts and font family for one language's splash; the picture layout is the same for both.
struct SplashTexts {
  QString title;
  QString subtitle;
  QString footer;
  QString font;
};

QImage DrawSplash(const SplashTexts& t) {
  // RGB32 has no alpha channel, and the gradient below fills the whole rectangle, so every pixel
  // is set before the JPEG is written.
  QImage image(520, 320, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  QLinearGradient sky(0, 0, 0, image.height());
  sky.setColorAt(0, QColor(18, 52, 96));
  sky.setColorAt(1, QColor(8, 22, 44));
  p.fillRect(image.rect(), sky);

  // Radio waves from the antenna tip.
  const QPointF tip(113, 70);
  p.setBrush(Qt::NoBrush);
  // Four arcs of radius 14, 28, 42 and 56 around the tip, fading outwards with alpha 160, 120, 80
  // and 40; Qt measures arc angles in sixteenths of a degree, so each arc spans 35° to 145°, the
  // top of the circle.
  for (int i = 1; i <= 4; ++i) {
    p.setPen(QPen(QColor(120, 190, 240, 200 - i * 40), 3));
    const qreal r = 14.0 * i;
    p.drawArc(QRectF(tip.x() - r, tip.y() - r, 2 * r, 2 * r), 35 * 16, 110 * 16);
  }
  // The radio is painted after the waves so it covers where they start.
  krv::PaintRadio(p, QRectF(80, 55, 110, 220));

  QFont titleFont(t.font, 40, QFont::Bold);
  p.setFont(titleFont);
  p.setPen(Qt::white);
  p.drawText(QRectF(215, 70, 290, 60), Qt::AlignLeft | Qt::AlignVCenter, t.title);

  p.setPen(QPen(QColor(240, 170, 40), 3));
  p.drawLine(QPointF(218, 138), QPointF(490, 138));

  QFont subtitleFont(t.font, 15);
  p.setFont(subtitleFont);
  p.setPen(QColor(220, 230, 245));
  p.drawText(QRectF(218, 150, 290, 80), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             t.subtitle);

  QFont footerFont(t.font, 10);
  p.setFont(footerFont);
  p.setPen(QColor(150, 170, 200));
  p.drawText(QRectF(218, 270, 290, 30), Qt::AlignLeft | Qt::AlignVCenter, t.footer);
  p.end();
  return image;
}

QImage DrawIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  // A new ARGB32 image is not initialised, so the fill makes everything outside the radio
  // transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The radio takes the middle 60% of the width and 96% of the height, leaving 2% above and below.
  krv::PaintRadio(p, QRectF(size * 0.2, size * 0.02, size * 0.6, size * 0.96));
  p.end();
  return image;
}

bool Save(const QImage& image, const QString& path, const char* format, int quality = -1) {
  if (image.save(path, format, quality)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The application object comes first because QPainter needs it to draw text with fonts; the
  // usage check follows.
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_splash SPLASH_FOLDER ICON_FOLDER\n");
    return 2;
  }
  const QDir splash(QString::fromLocal8Bit(argv[1]));
  const QDir icons(QString::fromLocal8Bit(argv[2]));
  const SplashTexts english{
      QStringLiteral("KRV620"), QStringLiteral("UHF Two-Way Radio\nProgramming Software"),
      QStringLiteral("Version " KRV620_VERSION), QStringLiteral("DejaVu Sans")};
  const SplashTexts chinese{QStringLiteral("KRV620"), QStringLiteral("UHF 对讲机\n编程软件"),
                            QStringLiteral("版本 " KRV620_VERSION),
                            QStringLiteral("WenQuanYi Zen Hei")};
  // Save runs before && ok is evaluated, so every file is attempted even after one fails, and the
  // exit code is 1 if any save failed.
  bool ok = Save(DrawSplash(english), splash.filePath(QStringLiteral("StartE.jpg")), "JPG", 92);
  ok = Save(DrawSplash(chinese), splash.filePath(QStringLiteral("StartC.jpg")), "JPG", 92) && ok;
  for (int size : {16, 32, 48, 64, 128, 256})
    ok = Save(DrawIcon(size), icons.filePath(QStringLiteral("krv620-%1.png").arg(size)), "PNG") &&
         ok;
  return ok ? 0 : 1;
}
