#pragma once
/// A canvas that keeps a readable record of what was drawn on it, one line per drawing call:
///   "clear #000000", "line 10,20 30,40 #FFFFFF", "pixel 3,4 #FF0000",
///   "polyline 1,1 9,1 9,9 #FFFFFF", "polygon 0,0 5,0 5,5 #000000 fill #00FF00 solid",
///   "ellipse 1,2 11,12 #FFFFFF fill #FF0000 solid", "mark diamond 5,6 #00FF00", "text 3,4 #FFFFFF label",
///   "picture 40x30 0,0 40,30 to 10,10 50,40", "xor on", "xor off".
/// Colours are written as "#RRGGBB". Used by the tests to compare pictures and by the benchmarks
/// as a surface that costs next to nothing.

#include <string>
#include <vector>

#include "mapview/TCanvas.h"

namespace aquarond {

/// "#RRGGBB" of a colour (0x00BBGGRR).
std::string ColorText(TColor color);

/// Records every call as a line (see above). Pen and brush changes are not recorded on their
/// own: each drawing call names the colours it drew with.
class TRecordingCanvas : public TCanvas {
public:
  /// A surface of width x height pixels (only reported, nothing is clipped).
  TRecordingCanvas(int width, int height) : width_(width), height_(height) {}

  /// The width given, pixels.
  int Width() const override { return width_; }
  /// The height given, pixels.
  int Height() const override { return height_; }
  /// Remembered for the following lines (not recorded on its own).
  void SetPenColor(TColor color) override { pen_ = color; }
  /// Remembered for the following polygons (not recorded on its own).
  void SetBrush(TColor color, TBrushPattern pattern) override;
  /// "xor on" or "xor off".
  void SetXorMode(bool on) override;
  /// "clear #RRGGBB".
  void Clear(TColor color) override;
  /// "line x1,y1 x2,y2 #pen".
  void Line(int x1, int y1, int x2, int y2) override;
  /// "polyline x,y ... #pen".
  void Polyline(const std::vector<TPixelPoint>& points) override;
  /// "polygon x,y ... #pen fill #brush pattern".
  void Polygon(const std::vector<TPixelPoint>& points) override;
  /// "ellipse left,top right,bottom #pen", followed by " fill #brush pattern" unless the brush
  /// is clear.
  void Ellipse(int left, int top, int right, int bottom) override;
  /// "pixel x,y #colour".
  void Pixel(int x, int y, TColor color) override;
  /// "mark diamond x,y #pen" or "mark pixel x,y #pen".
  void Mark(int x, int y, TMarkShape shape) override;
  /// "picture WxH l,t r,b to l,t r,b": the picture's size, the source and the target rectangle.
  void Picture(const TCanvasPicture& picture, TPixelRect source, TPixelRect target) override;
  /// "text x,y #pen text".
  void Text(int x, int y, const std::string& text) override;
  /// Fixed metrics, so that tests know the layout: CharWidth pixels a byte of text.
  int TextWidth(const std::string& text) const override { return CharWidth * static_cast<int>(text.size()); }
  /// Fixed metrics: LineHeight pixels.
  int TextHeight() const override { return LineHeight; }
  static constexpr int CharWidth = 6;    ///< pixels per character of the recorded text
  static constexpr int LineHeight = 12;  ///< pixels per line of the recorded text

  /// The recorded lines; the record is emptied.
  std::vector<std::string> Take();
  /// Number of recorded lines that begin with prefix.
  int Count(const std::string& prefix) const;
  /// Switches recording off (calls cost only the counting) or on again.
  void SetRecording(bool on) { recording_ = on; }
  /// Number of drawing calls since the canvas was made, recorded or not.
  long long Calls() const { return calls_; }

  std::vector<std::string> Lines;  ///< the record, oldest first

private:
  void Add(std::string line);
  int width_;
  int height_;
  TColor pen_ = 0;
  TColor brush_ = 0;
  TBrushPattern pattern_ = TBrushPattern::Solid;
  bool recording_ = true;
  long long calls_ = 0;
};

}  // namespace aquarond
