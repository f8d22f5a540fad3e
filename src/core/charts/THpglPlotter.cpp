/*
 * Turns graph drawing calls into HPGL text held in one string. Begin clears the string, works out
 * the scale from the picture size and writes the frame and character size. SetPen, Line, Polyline
 * and Text then append commands through Add, and End closes the plot. Drawing calls use the
 * transform last given to SetTransform and the scale of the last Begin: a data point goes to
 * picture pixels, then through ToPlot to plotter units. Save writes out the string collected so
 * far.
 */
#include "charts/THpglPlotter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/NumberText.h"
#include "support/Rounding.h"
#include "support/TextFile.h"

namespace aquarond {

namespace {

constexpr const char* LineEnd = "\r\n";
/// Points of one "PD" command.
constexpr std::size_t PointsPerCommand = 6;
/// Centimetres per plotter unit.
constexpr double CentimetresPerUnit = 0.0025;

std::string Pair(long long x, long long y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

THpglPlotter::THpglPlotter(TTextMetrics metrics, int frameWidth, int frameHeight)
    : metrics_(std::move(metrics)), frameWidth_(frameWidth), frameHeight_(frameHeight) {}

void THpglPlotter::Add(const std::string& line) {
  bytes_ += line;
  bytes_ += LineEnd;
}

// The pixel row grows downward and the plotter y upward, hence the subtraction. With scale 10 and
// frame height 7200, pixel (3, 20) becomes (30, 7000).
THpglPlotter::TPlotPoint THpglPlotter::ToPlot(double px, double py) const {
  // y up on paper, the picture's top at the frame's top.
  return {RoundToInt(px * scale_), RoundToInt(frameHeight_ - py * scale_)};
}

THpglPlotter::TPlotPoint THpglPlotter::ToPlot(const TGraphAnchor& anchor) const {
  // The anchor's pixel offsets Dx and Dy are added after the data point is mapped to pixels, so
  // they stay a fixed number of pixels whatever the data scale.
  return ToPlot(transform_.PixelX(anchor.At.X) + anchor.Dx, transform_.PixelY(anchor.At.Y) + anchor.Dy);
}

void THpglPlotter::Begin(int width, int height, TColor /*background*/) {
  // A width or height below 1 counts as 1, which keeps the scale finite. The smaller ratio wins so
  // that the whole picture fits: 1000 x 500 pixels on 10800 x 7200 units gives min(10.8, 14.4) =
  // 10.8.
  height_ = std::max(height, 1);
  scale_ = std::min(static_cast<double>(frameWidth_) / std::max(width, 1), static_cast<double>(frameHeight_) / height_);
  // Clearing the string and the pen makes each Begin start a new plot, and the first SetPen with a
  // nonzero pen always writes its command.
  bytes_.clear();
  pen_ = 0;
  Add("IN;IP0,0," + Pair(frameWidth_, frameHeight_) + ";");
  // Capitals of about two thirds of a text line, half as wide as high.
  const double capital = metrics_.Height * scale_ * CentimetresPerUnit * 0.65;
  Add("SI" + FormatFixed(capital * 0.55, 3) + "," + FormatFixed(capital, 3) + ";");
}

void THpglPlotter::SetPen(int pen, TColor /*color*/) {
  // Asking again for the current pen writes nothing.
  if (pen == pen_) return;
  pen_ = pen;
  Add("SP" + std::to_string(pen) + ";");
}

void THpglPlotter::Line(const TGraphAnchor& a, const TGraphAnchor& b, TGraphLine style) {
  const TPlotPoint from = ToPlot(a);
  const TPlotPoint to = ToPlot(b);
  if (style == TGraphLine::Solid) {
    Add("PU" + Pair(from.X, from.Y) + ";PD" + Pair(to.X, to.Y) + ";");
    return;
  }
  const double length = std::hypot(static_cast<double>(to.X - from.X), static_cast<double>(to.Y - from.Y));
  const int dots = static_cast<int>(length / DotSpacing);
  for (int i = 0; i <= dots; ++i) {
    const double f = dots == 0 ? 0.0 : static_cast<double>(i) / dots;
    const long long x = from.X + RoundToInt((to.X - from.X) * f);
    const long long y = from.Y + RoundToInt((to.Y - from.Y) * f);
    Add("PU" + Pair(x, y) + ";PD;");
  }
}

void THpglPlotter::Polyline(const std::vector<TGraphPoint>& points) {
  // An empty list writes nothing; a single point becomes one dot.
  if (points.empty()) return;
  const TPlotPoint start = ToPlot({points.front()});
  Add("PU" + Pair(start.X, start.Y) + ";");
  if (points.size() == 1) {
    Add("PD;");
    return;
  }
  // Points after the first go out in PD commands of at most PointsPerCommand points, and the pen
  // stays down between commands. Example: 14 points give PU at the first, then PD commands of 6, 6
  // and 1 points.
  for (std::size_t i = 1; i < points.size(); i += PointsPerCommand) {
    std::string command = "PD";
    for (std::size_t j = i; j < std::min(points.size(), i + PointsPerCommand); ++j) {
      const TPlotPoint p = ToPlot({points[j]});
      if (j > i) command += ",";
      command += Pair(p.X, p.Y);
    }
    Add(command + ";");
  }
}

void THpglPlotter::Text(const TGraphAnchor& at, const std::string& text) {
  // LB writes from the foot of the characters: one text line below the top left corner.
  const TPlotPoint p = ToPlot(transform_.PixelX(at.At.X) + at.Dx, transform_.PixelY(at.At.Y) + at.Dy + metrics_.Height);
  // Character 3 is the default HPGL label terminator, which ends the LB text.
  Add("PU;PA" + Pair(p.X, p.Y) + ";LB" + Utf8ToCp1252(text) + '\x03');
}

void THpglPlotter::End() { Add("PU;SP0;"); }

void THpglPlotter::Save(const std::filesystem::path& path) const { SaveBytesAtomic(path, bytes_); }

}  // namespace aquarond
