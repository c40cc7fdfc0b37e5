#include "print/page_writer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainterPath>
#include <algorithm>

namespace krv {
namespace {

// Width of the outline that makes a face without bold bold, of the line height.
constexpr double kFakeBoldWidth = 0.035;

bool HasBoldFace(const QString& family) {
  static QHash<QString, bool> known;  // asked at every change of font
  if (const auto found = known.constFind(family); found != known.constEnd()) return *found;
  bool bold = false;
  for (const QString& style : QFontDatabase::styles(family))
    bold = bold || QFontDatabase::bold(family, style);
  known.insert(family, bold);
  return bold;
}

// Content stops here; the footer sits at 97% of the height.
constexpr double kContentBottom = 0.95;
constexpr double kFooterY = 0.97;

class PagedDevice : public PageTarget {
 public:
  explicit PagedDevice(QPagedPaintDevice& device) : device_(device) {}
  bool Begin() override { return painter_.begin(&device_); }
  QPainter& Painter() override { return painter_; }
  QRectF Area() const override {
    // The painter's origin is the printable area's top left corner.
    const QRectF printable = device_.pageLayout().paintRectPixels(device_.logicalDpiX());
    return QRectF(0, 0, printable.width(), printable.height());
  }
  bool NextPage() override { return device_.newPage(); }
  bool End() override { return painter_.end(); }

 private:
  QPagedPaintDevice& device_;
  QPainter painter_;
};

}  // namespace

std::unique_ptr<PageTarget> DeviceTarget(QPagedPaintDevice& device) {
  return std::make_unique<PagedDevice>(device);
}

// ---- image pages ----

ImagePages::ImagePages(int dotsPerInch) : dpi_(dotsPerInch) {}

bool ImagePages::Begin() {
  return NextPage();
}

QRectF ImagePages::Area() const {
  // A4 with 10 mm margins.
  const double margin = 10.0 / 25.4 * dpi_;
  return QRectF(0, 0, 210.0 / 25.4 * dpi_ - 2 * margin, 297.0 / 25.4 * dpi_ - 2 * margin);
}

bool ImagePages::NextPage() {
  if (painter_.isActive()) painter_.end();
  const double margin = 10.0 / 25.4 * dpi_;
  QImage page(static_cast<int>(210.0 / 25.4 * dpi_), static_cast<int>(297.0 / 25.4 * dpi_),
              QImage::Format_RGB32);
  page.setDotsPerMeterX(static_cast<int>(dpi_ / 0.0254));
  page.setDotsPerMeterY(static_cast<int>(dpi_ / 0.0254));
  page.fill(Qt::white);
  pages_.push_back(std::move(page));
  if (!painter_.begin(&pages_.back())) return false;
  painter_.translate(margin, margin);
  return true;
}

bool ImagePages::End() {
  if (painter_.isActive()) painter_.end();
  return true;
}

// ---- the writer ----

PageWriter::PageWriter(PageTarget& target, QFont baseFont)
    : target_(target), font_(std::move(baseFont)), footerFont_(font_) {
  footerFont_.setBold(false);
}

bool PageWriter::Begin() {
  if (!target_.Begin()) {
    failed_ = true;
    return false;
  }
  page_ = 1;
  y_ = 0;
  SetFont(font_.pointSizeF() > 0 ? font_.pointSizeF() : 10);
  if (head_) head_(*this);
  return !failed_;
}

bool PageWriter::End() {
  if (page_ > 0 && !pendingBreak_) Footer();
  if (!target_.End()) failed_ = true;
  return !failed_;
}

void PageWriter::SetFont(double points, bool bold) {
  font_.setPointSizeF(points);
  font_.setBold(bold);
  fakeBold_ = bold && !HasBoldFace(font_.family());
  target_.Painter().setFont(font_);
  lineHeight_ = QFontMetricsF(font_, target_.Painter().device()).lineSpacing();
}

double PageWriter::LineHeight() const {
  const double own = lineHeight_ > 0 ? lineHeight_ : 12;
  return maxLine_ > 0 ? std::min(own, maxLine_ * target_.Area().height()) : own;
}

PageWriter::LineMetrics PageWriter::MetricsAt(double points) const {
  QFont font = font_;
  font.setPointSizeF(points);
  const QFontMetricsF metrics(font, target_.Painter().device());
  const double height = target_.Area().height();
  return {metrics.lineSpacing() / height, metrics.height() / height};
}

void PageWriter::TextAt(double x, const QString& text) {
  if (failed_) return;
  StartPendingPage();
  // A line that would reach into the footer goes to the next page.
  if (y_ + LineHeight() > target_.Area().height() * kContentBottom) {
    PageBreak();
    StartPendingPage();
  }
  if (failed_) return;
  QPainter& p = target_.Painter();
  const QFontMetricsF metrics(font_, p.device());
  const QPointF at(target_.Area().width() * x, y_ + metrics.ascent());
  p.drawText(at, text);
  if (fakeBold_) {
    // A family without a bold face (the Chinese one) prints bold as its
    // outline drawn over the text: a PDF shows no bold made up by the font
    // engine, and the text stays text for search and copy.
    QPainterPath outline;
    outline.addText(at, QFont(font_, p.device()), text);  // sized as drawText sizes it
    p.strokePath(outline, QPen(p.pen().color(), metrics.height() * kFakeBoldWidth));
  }
  lineUsed_ = true;
}

double PageWriter::TextWithin(double x, const QString& text, double width, double minPoints) {
  const double full = TextWidthFraction(text);
  if (full <= width || full <= 0) {
    TextAt(x, text);
    return full;
  }
  StartPendingPage();
  const double points = font_.pointSizeF();
  const bool bold = font_.bold();
  const double ascent = QFontMetricsF(font_, target_.Painter().device()).ascent();
  // Sizes do not scale widths exactly (hinting): smaller until it fits.
  double size = points * width / full;
  double taken = full;
  for (int tries = 0; tries < 8 && taken > width && size > minPoints; ++tries) {
    size = std::max(minPoints, size);
    SetFont(size, bold);
    taken = TextWidthFraction(text);
    size *= 0.97;
  }
  const double offset = ascent - QFontMetricsF(font_, target_.Painter().device()).ascent();
  y_ += offset;  // the same baseline as the rest of the line
  TextAt(x, text);
  y_ -= offset;
  SetFont(points, bold);
  return taken;
}

void PageWriter::TextCentred(const QString& text) {
  TextAt((1.0 - TextWidthFraction(text)) / 2, text);
}

double PageWriter::TextWidthFraction(const QString& text) const {
  const QFontMetricsF metrics(font_, target_.Painter().device());
  return metrics.horizontalAdvance(text) / target_.Area().width();
}

void PageWriter::NewLine() {
  if (pendingBreak_) return;  // the next page starts at its top
  y_ += LineHeight();
  lineUsed_ = false;
}

void PageWriter::MoveTo(double y) {
  y_ = target_.Area().height() * y;
}

double PageWriter::RoomLeft() const {
  return kContentBottom - y_ / target_.Area().height();
}

bool PageWriter::Fits(int lines) const {
  return pendingBreak_ || y_ + lines * LineHeight() <= target_.Area().height() * kContentBottom;
}

void PageWriter::KeepTogether(int lines) {
  if (!Fits(lines)) PageBreak();
}

void PageWriter::PageBreak() {
  if (failed_ || pendingBreak_ || page_ == 0) return;
  Footer();
  pendingBreak_ = true;
}

void PageWriter::StartPendingPage() {
  if (!pendingBreak_) return;
  pendingBreak_ = false;
  if (!target_.NextPage()) {
    failed_ = true;
    return;
  }
  ++page_;
  y_ = 0;
  const QFont body = font_;
  if (head_) head_(*this);
  font_ = body;
  SetFont(font_.pointSizeF(), font_.bold());
}

void PageWriter::Footer() {
  QPainter& p = target_.Painter();
  const QFont saved = font_;
  const QFont& footer = footerFont_;
  p.setFont(footer);
  const QString text = QStringLiteral("- %1 -").arg(page_);
  const QFontMetricsF metrics(footer, p.device());
  const QRectF area = target_.Area();
  p.drawText(QPointF((area.width() - metrics.horizontalAdvance(text)) / 2,
                     area.height() * kFooterY + metrics.ascent()),
             text);
  p.setFont(saved);
}

}  // namespace krv
