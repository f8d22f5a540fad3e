#pragma once
/// The map's canvas drawn with QPainter: on a QImage back buffer, or on any painter that is
/// already open (the overlays a widget paints over its picture).

#include <QColor>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <memory>
#include <vector>

#include "mapview/TCanvas.h"

namespace aquarond {

/// QColor of a program colour (0x00BBGGRR).
QColor ToQColor(TColor color);
/// Program colour (0x00BBGGRR) of a QColor.
TColor FromQColor(const QColor& color);

/// A TCanvas on a QPainter. Lines are one pixel wide without antialiasing; in exclusive-or mode
/// the painter combines with RasterOp_SourceXorDestination (exact on a QImage). Lines of one
/// colour are gathered and drawn together at the next call of another kind or colour, or at
/// Flush: call Flush before the image is shown or read.
class TQtCanvas : public TCanvas {
public:
  /// Draws on the image (not owned), which must outlive the canvas. The image should be of
  /// Format_RGB32.
  explicit TQtCanvas(QImage& image);
  /// Draws with an open painter (not owned) on a surface of width x height pixels.
  TQtCanvas(QPainter& painter, int width, int height);
  ~TQtCanvas() override;
  TQtCanvas(const TQtCanvas&) = delete;
  TQtCanvas& operator=(const TQtCanvas&) = delete;

  /// Width of the image or surface, pixels.
  int Width() const override { return width_; }
  /// Height of the image or surface, pixels.
  int Height() const override { return height_; }
  /// A cosmetic one-pixel pen with a flat cap (the last pixel of a line left out).
  void SetPenColor(TColor color) override;
  /// The painter's brush with the Qt pattern of the same look.
  void SetBrush(TColor color, TBrushPattern pattern) override;
  /// RasterOp_SourceXorDestination on, or the ordinary SourceOver.
  void SetXorMode(bool on) override;
  /// Fills the surface (never xor); pending lines are dropped.
  void Clear(TColor color) override;
  /// Gathers the line; drawn with the others of its colour.
  void Line(int x1, int y1, int x2, int y2) override;
  /// drawPolyline.
  void Polyline(const std::vector<TPixelPoint>& points) override;
  /// drawPolygon with pen and brush.
  void Polygon(const std::vector<TPixelPoint>& points) override;
  /// drawEllipse in the box.
  void Ellipse(int left, int top, int right, int bottom) override;
  /// drawImage of the source part of the picture (wrapped, not copied) into the target.
  void Picture(const TCanvasPicture& picture, TPixelRect source, TPixelRect target) override;
  /// Straight into the image (xor-ed in exclusive-or mode); through the painter otherwise.
  void Pixel(int x, int y, TColor color) override;
  /// The mark's pixels in the pen colour.
  void Mark(int x, int y, TMarkShape shape) override;
  /// drawText at the baseline below (x, y) in the painter's font.
  void Text(int x, int y, const std::string& text) override;
  /// Draws the lines gathered so far.
  void Flush() override;
  /// horizontalAdvance of the painter's font.
  int TextWidth(const std::string& text) const override;
  /// Height of the painter's font.
  int TextHeight() const override;

private:
  void ApplyPen();
  std::unique_ptr<QPainter> ownPainter_;  ///< the painter on the image, when the canvas opened it
  QPainter* painter_ = nullptr;           ///< the painter drawn with (own or borrowed)
  QImage* image_ = nullptr;               ///< the image drawn on, when the canvas opened the painter
  int width_ = 0;
  int height_ = 0;
  QColor pen_{Qt::white};
  std::vector<QLine> pending_;  ///< lines in the pen colour not drawn yet (drawn together: much faster)
  bool xor_ = false;
};

}  // namespace aquarond
