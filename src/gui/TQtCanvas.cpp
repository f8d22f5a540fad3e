/*
 * Carries out the map's TCanvas drawing calls with a QPainter, either one the canvas opens on a
 * QImage or one it borrows. Lines in the current pen colour are queued in pending_ and drawn in
 * one drawLines batch. Every call that changes pen, brush or composition, or draws something other
 * than a line, flushes that queue first, so what appears keeps the order of the calls. When the
 * canvas owns the image, single pixels bypass the painter and are written into it directly.
 */
#include "TQtCanvas.h"

#include <QFontMetrics>
#include <QPolygon>

namespace aquarond {

// QColor(r, g, b) is opaque, so colours from the program always come out with full alpha.
QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

// The alpha of the QColor is dropped.
TColor FromQColor(const QColor& color) { return MakeColor(color.red(), color.green(), color.blue()); }

namespace {

Qt::BrushStyle BrushStyleOf(TBrushPattern pattern) {
  switch (pattern) {
    case TBrushPattern::Solid: return Qt::SolidPattern;
    case TBrushPattern::Clear: return Qt::NoBrush;
    case TBrushPattern::Horizontal: return Qt::HorPattern;
    case TBrushPattern::Vertical: return Qt::VerPattern;
    case TBrushPattern::ForwardDiag: return Qt::BDiagPattern;  // Qt's "backward" runs lower left to upper right
    case TBrushPattern::BackwardDiag: return Qt::FDiagPattern;
    case TBrushPattern::Cross: return Qt::CrossPattern;
    case TBrushPattern::DiagonalCross: return Qt::DiagCrossPattern;
  }
  return Qt::SolidPattern;
}

QPolygon ToPolygon(const std::vector<TPixelPoint>& points) {
  QPolygon polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const TPixelPoint& point : points) polygon << QPoint(point.X, point.Y);
  return polygon;
}

}  // namespace

// Only this constructor sets image_. The size is read once here, so the image must not be resized
// while the canvas exists.
TQtCanvas::TQtCanvas(QImage& image)
    : ownPainter_(std::make_unique<QPainter>(&image)),
      painter_(ownPainter_.get()),
      image_(&image),
      width_(image.width()),
      height_(image.height()) {
  // Antialiasing is off so that lines and exclusive-or drawing touch exact pixels.
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setBrush(Qt::NoBrush);
  ApplyPen();
}

// image_ stays null here, so Pixel draws through the borrowed painter instead of writing into an
// image.
TQtCanvas::TQtCanvas(QPainter& painter, int width, int height) : painter_(&painter), width_(width), height_(height) {
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setBrush(Qt::NoBrush);
  ApplyPen();
}

// The destructor body runs before ownPainter_ is destroyed, so the last queued lines are still
// drawn on the image.
TQtCanvas::~TQtCanvas() { Flush(); }

void TQtCanvas::Flush() {
  if (pending_.empty()) return;
  painter_->drawLines(pending_.data(), static_cast<int>(pending_.size()));
  pending_.clear();
}

void TQtCanvas::ApplyPen() {
  // A cosmetic one-pixel pen; the flat cap leaves out the last pixel of a line.
  QPen pen(pen_, 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  painter_->setPen(pen);
}

void TQtCanvas::SetPenColor(TColor color) {
  const QColor pen = ToQColor(color);
  // The same colour neither flushes nor resets the pen, so consecutive lines in one colour stay in
  // one batch.
  if (pen == pen_) return;
  Flush();
  pen_ = pen;
  ApplyPen();
}

void TQtCanvas::SetBrush(TColor color, TBrushPattern pattern) {
  Flush();
  painter_->setBrush(QBrush(ToQColor(color), BrushStyleOf(pattern)));
}

// The flush makes queued lines draw with the mode they were queued under, not the new one.
void TQtCanvas::SetXorMode(bool on) {
  Flush();
  xor_ = on;
  painter_->setCompositionMode(on ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
}

void TQtCanvas::Clear(TColor color) {
  pending_.clear();  // covered anyway
  // Source composition replaces the pixels even while xor is on; SetXorMode(xor_) then restores
  // the mode the caller set.
  painter_->setCompositionMode(QPainter::CompositionMode_Source);
  painter_->fillRect(0, 0, width_, height_, ToQColor(color));
  SetXorMode(xor_);
}

// Nothing is drawn here; the line waits for Flush or for the next call of another kind.
void TQtCanvas::Line(int x1, int y1, int x2, int y2) { pending_.emplace_back(x1, y1, x2, y2); }

void TQtCanvas::Polyline(const std::vector<TPixelPoint>& points) {
  if (points.size() < 2) return;
  Flush();
  painter_->drawPolyline(ToPolygon(points));
}

void TQtCanvas::Polygon(const std::vector<TPixelPoint>& points) {
  if (points.empty()) return;
  Flush();
  painter_->drawPolygon(ToPolygon(points));
}

void TQtCanvas::Ellipse(int left, int top, int right, int bottom) {
  Flush();
  // A QRect built from two points includes both corners, so subtracting one makes right and bottom
  // exclusive: a box from 0 to 10 comes out 10 pixels wide.
  painter_->drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void TQtCanvas::Picture(const TCanvasPicture& picture, TPixelRect source, TPixelRect target) {
  if (picture.Pixels == nullptr || source.Width() <= 0 || source.Height() <= 0) return;
  Flush();
  // The prepared pixels are 0xFFRRGGBB, the layout of Format_RGB32.
  const QImage image(reinterpret_cast<const uchar*>(picture.Pixels), picture.Width, picture.Height,
                     static_cast<qsizetype>(picture.Width) * 4, QImage::Format_RGB32);
  // Smooth transformation is switched off so a scaled picture uses nearest pixels; the caller's
  // hints are restored afterwards.
  const QPainter::RenderHints hints = painter_->renderHints();
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter_->drawImage(QRect(target.Left, target.Top, target.Width(), target.Height()), image,
                      QRect(source.Left, source.Top, source.Width(), source.Height()));
  painter_->setRenderHints(hints);
}

void TQtCanvas::Pixel(int x, int y, TColor color) {
  // Pixels outside the surface are ignored, which also keeps setPixel within the image.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (!pending_.empty() && color != FromQColor(pen_)) Flush();  // a pixel of another colour goes on top
  if (image_) {
    // Straight into the picture: the raster painter has no pending work to keep in order.
    const QRgb rgb = qRgb(RedOf(color), GreenOf(color), BlueOf(color));
    // In xor mode the colour is xor-ed with the pixel already there, and the alpha byte is forced
    // back to 0xFF so the pixel stays opaque.
    image_->setPixel(x, y, xor_ ? ((image_->pixel(x, y) ^ rgb) | 0xFF000000u) : rgb);
    return;
  }
  Flush();
  // The pen is swapped only for this point and then restored, so pen_ and the queued lines keep
  // their colour.
  const QPen saved = painter_->pen();
  painter_->setPen(QPen(ToQColor(color), 0));
  painter_->drawPoint(x, y);
  painter_->setPen(saved);
}

void TQtCanvas::Mark(int x, int y, TMarkShape shape) {
  const TColor color = FromQColor(pen_);
  // Each pixel of the mark goes through Pixel, so a mark near the edge is clipped pixel by pixel.
  for (const TPixelPoint& offset : MarkPixels(shape)) Pixel(x + offset.X, y + offset.Y, color);
}

void TQtCanvas::Text(int x, int y, const std::string& text) {
  Flush();
  const QFontMetrics metrics(painter_->font());
  // y is the top of the text: adding the ascent puts the baseline below it, e.g. with an ascent of
  // 12 the baseline lies at y + 12.
  painter_->drawText(x, y + metrics.ascent(), QString::fromStdString(text));
}

int TQtCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(painter_->font()).horizontalAdvance(QString::fromStdString(text));
}

int TQtCanvas::TextHeight() const { return QFontMetrics(painter_->font()).height(); }

}  // namespace aquarond
