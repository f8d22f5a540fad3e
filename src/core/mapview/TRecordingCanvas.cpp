/*
 * Turns each drawing call into one text line in Lines, so that a test can compare what was drawn
 * as plain strings. Pen and brush setters only store colours and pattern; each later drawing call
 * writes the colours it uses into its own line. Every drawing call passes through Add, which
 * counts the call and keeps the line only while recording is on. Line, Polyline, Polygon and Pixel
 * skip building their text when recording is off, yet still count once. Take hands over the record
 * and empties it; Count reads the record still held.
 */
#include "mapview/TRecordingCanvas.h"

#include <cstdio>

namespace aquarond {

namespace {

// Writes "x,y" with no spaces, e.g. (10, 20) gives "10,20".
std::string PointText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// Puts a space before every point, so a caller appends the result straight after its keyword:
// "polyline" plus points (1,1) and (9,1) gives "polyline 1,1 9,1"; no points give an empty string.
std::string PointsText(const std::vector<TPixelPoint>& points) {
  std::string text;
  for (const TPixelPoint& point : points) text += " " + PointText(point.X, point.Y);
  return text;
}

const char* PatternName(TBrushPattern pattern) {
  switch (pattern) {
    case TBrushPattern::Solid: return "solid";
    case TBrushPattern::Clear: return "clear";
    case TBrushPattern::Horizontal: return "horizontal";
    case TBrushPattern::Vertical: return "vertical";
    case TBrushPattern::ForwardDiag: return "forward";
    case TBrushPattern::BackwardDiag: return "backward";
    case TBrushPattern::Cross: return "cross";
    case TBrushPattern::DiagonalCross: return "diagcross";
  }
  // Reached only for a value outside the listed patterns.
  return "?";
}

}  // namespace

std::string ColorText(TColor color) {
  // Eight bytes hold the seven characters of "#RRGGBB" and the terminating null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
  return text;
}

// The one place where calls are counted: each drawing call counts here exactly once, whether its
// line is kept or not.
void TRecordingCanvas::Add(std::string line) {
  ++calls_;
  if (recording_) Lines.push_back(std::move(line));
}

void TRecordingCanvas::SetBrush(TColor color, TBrushPattern pattern) {
  brush_ = color;
  pattern_ = pattern;
}

void TRecordingCanvas::SetXorMode(bool on) { Add(on ? "xor on" : "xor off"); }

void TRecordingCanvas::Clear(TColor color) { Add("clear " + ColorText(color)); }

void TRecordingCanvas::Line(int x1, int y1, int x2, int y2) {
  // With recording off, only the count is kept and no text is built.
  if (!recording_) {
    ++calls_;
    return;
  }
  Add("line " + PointText(x1, y1) + " " + PointText(x2, y2) + " " + ColorText(pen_));
}

void TRecordingCanvas::Polyline(const std::vector<TPixelPoint>& points) {
  if (!recording_) {
    ++calls_;
    return;
  }
  Add("polyline" + PointsText(points) + " " + ColorText(pen_));
}

void TRecordingCanvas::Polygon(const std::vector<TPixelPoint>& points) {
  if (!recording_) {
    ++calls_;
    return;
  }
  Add("polygon" + PointsText(points) + " " + ColorText(pen_) + " fill " + ColorText(brush_) + " " +
      PatternName(pattern_));
}

// Builds its text even when recording is off; Add then counts the call and drops the line.
void TRecordingCanvas::Ellipse(int left, int top, int right, int bottom) {
  std::string line = "ellipse " + PointText(left, top) + " " + PointText(right, bottom) + " " + ColorText(pen_);
  // Only the clear pattern leaves out the fill part; a polygon always writes its fill, even with a
  // clear brush.
  if (pattern_ != TBrushPattern::Clear) line += " fill " + ColorText(brush_) + " " + PatternName(pattern_);
  Add(std::move(line));
}

void TRecordingCanvas::Picture(const TCanvasPicture& picture, TPixelRect source, TPixelRect target) {
  Add("picture " + std::to_string(picture.Width) + "x" + std::to_string(picture.Height) + " " +
      PointText(source.Left, source.Top) + " " + PointText(source.Right, source.Bottom) + " to " +
      PointText(target.Left, target.Top) + " " + PointText(target.Right, target.Bottom));
}

void TRecordingCanvas::Pixel(int x, int y, TColor color) {
  if (!recording_) {
    ++calls_;
    return;
  }
  Add("pixel " + PointText(x, y) + " " + ColorText(color));
}

void TRecordingCanvas::Mark(int x, int y, TMarkShape shape) {
  // Any shape other than the two diamonds is written as "pixel ".
  const char* name = shape == TMarkShape::Diamond        ? "diamond "
                     : shape == TMarkShape::LargeDiamond ? "large diamond "
                                                         : "pixel ";
  Add(std::string("mark ") + name + PointText(x, y) + " " + ColorText(pen_));
}

void TRecordingCanvas::Text(int x, int y, const std::string& text) {
  Add("text " + PointText(x, y) + " " + ColorText(pen_) + " " + text);
}

// Swapping leaves Lines empty; the call count is not reset.
std::vector<std::string> TRecordingCanvas::Take() {
  std::vector<std::string> taken;
  taken.swap(Lines);
  return taken;
}

int TRecordingCanvas::Count(const std::string& prefix) const {
  int count = 0;
  // rfind from position 0 matches only at the start, so this tests for a prefix; an empty prefix
  // counts every line.
  for (const std::string& line : Lines) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

}  // namespace aquarond
