/*
 * Maps graph data values to picture pixels and draws them on a canvas. TGraphTransform::Make fixes
 * the axis start and the axis units per pixel once; PixelX/PixelY and DataX/DataY then convert
 * either way, with logarithmic axes worked in log10. TCanvasGraphPlotter sends each anchor through
 * the transform last given to SetTransform, rounds it, adds the whole-pixel shifts and draws. It
 * keeps the pen colour so that a fill can put it back.
 */
#include "charts/TGraphPlotter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/Rounding.h"

namespace aquarond {

namespace {

/// Position of v on an axis: the value itself, or its logarithm on a logarithmic axis.
double AxisValue(double v, bool logarithmic) { return logarithmic ? std::log10(v) : v; }
double FromAxisValue(double a, bool logarithmic) { return logarithmic ? std::pow(10.0, a) : a; }

/// Number of UTF-8 characters of text.
int CharacterCount(const std::string& text) {
  int count = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each character counts
  // once: "é" is two bytes and counts 1.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

}  // namespace

TGraphTransform TGraphTransform::Make(int left, int top, int right, int bottom, double xMin, double xMax, double yMin,
                                      double yMax, bool xLog, bool yLog) {
  TGraphTransform t{left, top, right, bottom, xMin, xMax, yMin, yMax, xLog, yLog};
  t.XFrom = AxisValue(xMin, xLog);
  // Example: left 50, right 450, xMin 1, xMax 1000, logarithmic: XFrom 0 and XPerPixel 3/400 =
  // 0.0075, so PixelX(10) = 50 + 1/0.0075 ≈ 183.3.
  t.XPerPixel = (AxisValue(xMax, xLog) - t.XFrom) / (right - left);
  t.YFrom = AxisValue(yMin, yLog);
  t.YPerPixel = (AxisValue(yMax, yLog) - t.YFrom) / (bottom - top);
  return t;
}

double TGraphTransform::PixelX(double x) const { return Left + (AxisValue(x, XLog) - XFrom) / XPerPixel; }

// Pixel rows grow downwards, so a value is counted up from Bottom: YMin lands on Bottom and YMax
// on Top.
double TGraphTransform::PixelY(double y) const { return Bottom - (AxisValue(y, YLog) - YFrom) / YPerPixel; }

double TGraphTransform::DataX(double px) const { return FromAxisValue(XFrom + (px - Left) * XPerPixel, XLog); }

double TGraphTransform::DataY(double py) const { return FromAxisValue(YFrom + (Bottom - py) * YPerPixel, YLog); }

// Without a Width function, each character counts as 7 pixels.
int TTextMetrics::WidthOf(const std::string& text) const { return Width ? Width(text) : 7 * CharacterCount(text); }

void TCanvasGraphPlotter::Begin(int /*width*/, int /*height*/, TColor background) { canvas_.Clear(background); }

void TCanvasGraphPlotter::SetPen(int /*pen*/, TColor color) {
  pen_ = color;
  canvas_.SetPenColor(color);
}

TPixelPoint TCanvasGraphPlotter::PixelOf(const TGraphAnchor& anchor) const {
  return {static_cast<int>(RoundToInt(transform_.PixelX(anchor.At.X))) + anchor.Dx,
          static_cast<int>(RoundToInt(transform_.PixelY(anchor.At.Y))) + anchor.Dy};
}

void TCanvasGraphPlotter::Line(const TGraphAnchor& a, const TGraphAnchor& b, TGraphLine style) {
  const TPixelPoint from = PixelOf(a);
  const TPixelPoint to = PixelOf(b);
  if (style == TGraphLine::Solid) {
    canvas_.Line(from.X, from.Y, to.X, to.Y);
    return;
  }
  // Dotted: every other pixel of the line, counted along its longer extent.
  const int steps = std::max(std::abs(to.X - from.X), std::abs(to.Y - from.Y));
  for (int i = 0; i <= steps; i += 2) {
    const double f = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    canvas_.Pixel(from.X + static_cast<int>(RoundToInt((to.X - from.X) * f)),
                  from.Y + static_cast<int>(RoundToInt((to.Y - from.Y) * f)), pen_);
  }
}

void TCanvasGraphPlotter::Polyline(const std::vector<TGraphPoint>& points) {
  std::vector<TPixelPoint> pixels;
  pixels.reserve(points.size());
  for (const TGraphPoint& point : points) {
    const TPixelPoint pixel = PixelOf({point});
    // Points that round to the same pixel as the one before are dropped.
    if (pixels.empty() || !(pixel == pixels.back())) pixels.push_back(pixel);
  }
  // A lone pixel is doubled so the canvas gets two points and draws a dot.
  if (pixels.size() == 1) pixels.push_back(pixels.front());
  if (!pixels.empty()) canvas_.Polyline(pixels);
}

void TCanvasGraphPlotter::Text(const TGraphAnchor& at, const std::string& text) {
  const TPixelPoint pixel = PixelOf(at);
  canvas_.Text(pixel.X, pixel.Y, text);
}

void TCanvasGraphPlotter::FillPixels(int left, int top, int right, int bottom, TColor color) {
  if (right <= left || bottom <= top) return;
  canvas_.SetBrush(color, TBrushPattern::Solid);
  canvas_.SetPenColor(color);
  // The right and bottom bounds are exclusive, hence the - 1 on the polygon's corners.
  canvas_.Polygon({{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}});
  // The outline used the fill colour, so the remembered pen colour is put back for later lines.
  canvas_.SetPenColor(pen_);
}

}  // namespace aquarond
