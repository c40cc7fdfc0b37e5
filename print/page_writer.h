#pragma once
// Draws the report's pages. Positions across the page are fractions of the
// printable width, as the report's layout is given; text runs line by line
// down the page. The same writer draws on a printer, a print preview, a PDF
// file and, for tests, images: only the target differs.
//
// Pages break only before more content (never a blank page at the end), with
// the footer "- n -" on the page left and the page head drawn again on the new
// one; page numbers run on through the whole job.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;

namespace krv {

// Where the pages go.
class PageTarget {
 public:
  virtual ~PageTarget() = default;
  // False when the target cannot be drawn on (a printer that failed).
  virtual bool Begin() = 0;
  virtual QPainter& Painter() = 0;
  // The printable area in the painter's coordinates.
  virtual QRectF Area() const = 0;
  virtual bool NextPage() = 0;
  virtual bool End() = 0;
};

// A printer, a preview's printer or a PDF writer.
std::unique_ptr<PageTarget> DeviceTarget(QPagedPaintDevice& device);

// Pages as images of an A4 page at the given resolution.
class ImagePages : public PageTarget {
 public:
  explicit ImagePages(int dotsPerInch = 100);
  bool Begin() override;
  QPainter& Painter() override { return painter_; }
  QRectF Area() const override;
  bool NextPage() override;
  bool End() override;
  const std::vector<QImage>& Pages() const { return pages_; }

 private:
  int dpi_;
  QPainter painter_;
  std::vector<QImage> pages_;
};

class PageWriter {
 public:
  // head draws the page head (title block) at the top of every page.
  PageWriter(PageTarget& target, QFont baseFont);
  void SetPageHead(std::function<void(PageWriter&)> head) { head_ = std::move(head); }

  bool Begin();  // the first page, with its head
  bool End();    // the footer of the last page

  // Font of the following text (points, bold).
  void SetFont(double points, bool bold = false);
  // Text with its left edge at fraction x of the width, on the current line.
  void TextAt(double x, const QString& text);
  // Text at x on the current line's baseline, in a smaller size (down to
  // minPoints) when it is wider than width; returns the width it takes.
  // Fractions of the width.
  double TextWithin(double x, const QString& text, double width, double minPoints);
  // Text centred across the width on the current line.
  void TextCentred(const QString& text);
  double TextWidthFraction(const QString& text) const;
  void NewLine();
  void EmptyLine() { NewLine(); }
  // Moves the current line to fraction y of the height.
  void MoveTo(double y);

  // The line spacing and the glyphs' height (ascent and descent) of the
  // current family at points, as fractions of the page's height.
  struct LineMetrics {
    double spacing = 0;
    double height = 0;
  };
  LineMetrics MetricsAt(double points) const;
  // Lines step down by at most fraction of the height (0: by the font's own
  // line spacing), so that a block of lines takes the room it is given.
  void SetMaxLineHeight(double fraction) { maxLine_ = fraction; }

  // Room left on the page, as a fraction of its height.
  double RoomLeft() const;
  // True when lines more lines still fit on this page.
  bool Fits(int lines) const;
  // Starts a new page unless lines more lines still fit on this one.
  void KeepTogether(int lines);
  // Ends this page (footer); the next page (with its head) starts only when
  // more content follows, so a job never ends with a blank page.
  void PageBreak();
  int PageNumber() const { return page_; }
  bool Failed() const { return failed_; }

 private:
  double LineHeight() const;
  void Footer();
  void StartPendingPage();

  PageTarget& target_;
  QFont font_;
  QFont footerFont_;  // the body font, whatever the page's text ends with
  std::function<void(PageWriter&)> head_;
  double y_ = 0;  // top of the current line, painter coordinates
  double lineHeight_ = 0;
  double maxLine_ = 0;  // fraction of the height; 0 for none
  int page_ = 0;
  bool failed_ = false;
  bool lineUsed_ = false;
  bool pendingBreak_ = false;
  bool fakeBold_ = false;  // bold asked of a family that has no bold face
};

}  // namespace krv
