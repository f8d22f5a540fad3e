#pragma once
/// The drawing calls of a graph (time curves now, profiles and sections later) in data values:
/// a point is given as the values on the graph's axes, optionally shifted by whole pixels (tick
/// marks, labels). A screen plotter maps them onto a TCanvas, a file plotter onto paper; both
/// with the same transform, so a picture and its plot file agree.

#include <functional>
#include <string>
#include <vector>

#include "mapview/TCanvas.h"
#include "options/TColor.h"

namespace aquarond {

/// A point of a graph in its data values.
struct TGraphPoint {
  double X = 0.0;  ///< value on the horizontal axis (time in the shown unit, or distance, m)
  double Y = 0.0;  ///< value on the vertical axis (head, m, or flux, m3/d)
  bool operator==(const TGraphPoint&) const = default;
};

/// A data point shifted by whole pixels (right and down) in the picture.
struct TGraphAnchor {
  TGraphPoint At;
  int Dx = 0;  ///< pixels to the right
  int Dy = 0;  ///< pixels down
};

/// Where data values land in a picture: the plot area in pixels (y down) spans the ranges of
/// the two axes, each linear or logarithmic (base 10). Pixel positions are unrounded. Made by
/// Make, which also fixes the axis positions of the ranges' ends.
struct TGraphTransform {
  int Left = 0;       ///< pixel column of the horizontal axis's minimum
  int Top = 0;        ///< pixel row of the vertical axis's maximum
  int Right = 1;      ///< pixel column of the horizontal axis's maximum
  int Bottom = 1;     ///< pixel row of the vertical axis's minimum
  double XMin = 0.0;  ///< horizontal range (positive when logarithmic)
  double XMax = 1.0;
  double YMin = 0.0;  ///< vertical range (positive when logarithmic)
  double YMax = 1.0;
  bool XLog = false;       ///< horizontal axis logarithmic
  bool YLog = false;       ///< vertical axis logarithmic
  double XFrom = 0.0;      ///< XMin on the axis (its log10 when logarithmic)
  double XPerPixel = 1.0;  ///< axis units per pixel column
  double YFrom = 0.0;      ///< YMin on the axis (its log10 when logarithmic)
  double YPerPixel = 1.0;  ///< axis units per pixel row (upwards)

  /// The transform of the plot area (left, top) - (right, bottom) for the given ranges.
  static TGraphTransform Make(int left, int top, int right, int bottom, double xMin, double xMax, double yMin,
                              double yMax, bool xLog, bool yLog);

  /// Pixel column of horizontal value x.
  double PixelX(double x) const;
  /// Pixel row of vertical value y.
  double PixelY(double y) const;
  /// Horizontal value at pixel column px (the inverse of PixelX).
  double DataX(double px) const;
  /// Vertical value at pixel row py (the inverse of PixelY).
  double DataY(double py) const;
};

/// How a line is drawn.
enum class TGraphLine { Solid, Dotted };

/// The drawing calls of a graph. Begin, then SetTransform once the layout is known, then lines,
/// polylines and texts, then End.
class TGraphPlotter {
public:
  virtual ~TGraphPlotter() = default;
  /// Width of text in pixels of the picture.
  virtual int TextWidth(const std::string& text) const = 0;
  /// Height of a line of text in pixels of the picture.
  virtual int TextHeight() const = 0;
  /// Starts a picture of width x height pixels on the background colour.
  virtual void Begin(int width, int height, TColor background) = 0;
  /// The mapping of the data values of the following calls.
  virtual void SetTransform(const TGraphTransform& transform) = 0;
  /// The pen of the following calls: a plotter's pen number (1 .. 3) and a screen's colour.
  virtual void SetPen(int pen, TColor color) = 0;
  /// A straight line from a to b.
  virtual void Line(const TGraphAnchor& a, const TGraphAnchor& b, TGraphLine style) = 0;
  /// A solid line through the points in order.
  virtual void Polyline(const std::vector<TGraphPoint>& points) = 0;
  /// Text (UTF-8) whose top left corner is the anchor.
  virtual void Text(const TGraphAnchor& at, const std::string& text) = 0;
  /// Fills the pixels left <= x < right, top <= y < bottom of the picture with colour: a screen
  /// clears a margin with it; paper has no margins to clear, so a file plotter draws nothing.
  virtual void FillPixels(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/, TColor /*color*/) {}
  /// Ends the picture.
  virtual void End() {}
};

/// The text measures a plotter answers.
struct TTextMetrics {
  std::function<int(const std::string&)> Width;  ///< pixels of a text; null: 7 per character
  int Height = 13;                               ///< pixels of a line of text

  /// Width of text, pixels.
  int WidthOf(const std::string& text) const;
};

/// Draws a graph on a TCanvas: data values through the transform to whole pixels, dotted lines
/// as every other pixel.
class TCanvasGraphPlotter : public TGraphPlotter {
public:
  /// Draws on canvas (not owned) with the text measures given.
  TCanvasGraphPlotter(TCanvas& canvas, TTextMetrics metrics) : canvas_(canvas), metrics_(std::move(metrics)) {}

  int TextWidth(const std::string& text) const override { return metrics_.WidthOf(text); }
  int TextHeight() const override { return metrics_.Height; }
  /// Clears the canvas to the background.
  void Begin(int width, int height, TColor background) override;
  void SetTransform(const TGraphTransform& transform) override { transform_ = transform; }
  /// The canvas's pen colour (the pen number is not used).
  void SetPen(int pen, TColor color) override;
  void Line(const TGraphAnchor& a, const TGraphAnchor& b, TGraphLine style) override;
  void Polyline(const std::vector<TGraphPoint>& points) override;
  void Text(const TGraphAnchor& at, const std::string& text) override;
  /// A solid polygon in the colour; the pen colour stays.
  void FillPixels(int left, int top, int right, int bottom, TColor color) override;
  void End() override { canvas_.Flush(); }

  /// The pixel of an anchor.
  TPixelPoint PixelOf(const TGraphAnchor& anchor) const;

private:
  TCanvas& canvas_;
  TTextMetrics metrics_;
  TGraphTransform transform_;
  TColor pen_ = 0;
};

}  // namespace aquarond
