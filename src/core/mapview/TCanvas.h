#pragma once
/// The drawing surface of the map and of every picture the program draws: pixels, lines,
/// polylines, filled polygons, ellipses, marks and text, in a pen colour, optionally in
/// exclusive-or mode. The window draws it with its painter, the tests record it.

#include <cstdint>
#include <string>
#include <vector>

#include "options/TColor.h"

namespace aquarond {

/// A point on a canvas in whole pixels; x to the right, y downwards, (0, 0) the top left pixel.
struct TPixelPoint {
  int X = 0;  ///< pixels from the left edge
  int Y = 0;  ///< pixels from the top edge
  bool operator==(const TPixelPoint&) const = default;
};

/// A rectangle of pixels: columns Left .. Right - 1, rows Top .. Bottom - 1.
struct TPixelRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TPixelRect&) const = default;
};

/// A picture prepared for drawing: Width x Height pixels, each 0xFFRRGGBB, row by row from the
/// top. Refers to pixels its owner keeps.
struct TCanvasPicture {
  int Width = 0;
  int Height = 0;
  const std::uint32_t* Pixels = nullptr;
};

/// How the inside of a polygon is filled.
enum class TBrushPattern {
  Solid,         ///< every pixel in the brush colour
  Clear,         ///< not filled: only the outline is drawn
  Horizontal,    ///< horizontal hatching
  Vertical,      ///< vertical hatching
  ForwardDiag,   ///< hatching from lower left to upper right
  BackwardDiag,  ///< hatching from upper left to lower right
  Cross,         ///< horizontal and vertical hatching
  DiagonalCross  ///< both diagonal hatchings
};

/// Small symbols drawn around one pixel.
enum class TMarkShape {
  Pixel,        ///< the pixel itself
  Diamond,      ///< 13 pixels in rows of 1, 3, 5, 3 and 1 centred on the pixel (the current-node marker)
  LargeDiamond  ///< 61 pixels in rows of 1, 3, .., 11, .., 3, 1 centred on the pixel (around the marker)
};

/// The pixels of a mark shape relative to its centre, row by row from the top.
std::vector<TPixelPoint> MarkPixels(TMarkShape shape);

/// Abstract drawing surface of W x H pixels with the y axis pointing down. It keeps a pen colour
/// (lines, outlines, marks, text), a brush (polygon fill) and the exclusive-or switch; in
/// exclusive-or mode every pixel drawn is combined with the pixel below by bitwise xor of the
/// colour values, so drawing the same figure twice restores the picture.
class TCanvas {
public:
  virtual ~TCanvas() = default;

  /// Width of the surface, pixels.
  virtual int Width() const = 0;
  /// Height of the surface, pixels.
  virtual int Height() const = 0;

  /// Colour of the following lines, outlines, marks and text.
  virtual void SetPenColor(TColor color) = 0;
  /// Fill of the following polygons and ellipses.
  virtual void SetBrush(TColor color, TBrushPattern pattern) = 0;
  /// Switches exclusive-or drawing on or off (off on a new canvas).
  virtual void SetXorMode(bool on) = 0;

  /// Fills the whole surface with the colour (never in exclusive-or mode).
  virtual void Clear(TColor color) = 0;
  /// A line from (x1, y1) to (x2, y2) in the pen colour; the last pixel (x2, y2) is left out,
  /// so that lines joined end to end set every pixel once.
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  /// Lines through the points in order (each joint pixel set once, the very last left out).
  virtual void Polyline(const std::vector<TPixelPoint>& points) = 0;
  /// A closed polygon filled with the brush and outlined in the pen colour.
  virtual void Polygon(const std::vector<TPixelPoint>& points) = 0;
  /// An ellipse inside the box (left, top) .. (right, bottom), filled with the brush and
  /// outlined in the pen colour.
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  /// Sets one pixel to the colour (the pen colour is not changed).
  virtual void Pixel(int x, int y, TColor color) = 0;
  /// A mark centred on (x, y) in the pen colour.
  virtual void Mark(int x, int y, TMarkShape shape) = 0;
  /// The part source of the picture scaled onto target (canvas pixels; the canvas clips what
  /// lies outside it). The default sets each target pixel inside the canvas to the colour of the
  /// source pixel under its centre.
  virtual void Picture(const TCanvasPicture& picture, TPixelRect source, TPixelRect target);
  /// Text (UTF-8) with its top left corner at (x, y), in the pen colour.
  virtual void Text(int x, int y, const std::string& text) = 0;
  /// Width of the text as Text would draw it, pixels. A canvas that cannot measure answers 8
  /// pixels a character.
  virtual int TextWidth(const std::string& text) const;
  /// Height of a line of text, pixels (13 for a canvas that cannot measure).
  virtual int TextHeight() const { return 13; }
  /// Completes drawing that a canvas keeps pending (lines gathered to be drawn together), before
  /// the surface is shown or read. Nothing to do by default.
  virtual void Flush() {}
};

}  // namespace aquarond
