/*
 * Draws a layer of imported line, point and ellipse records on the map and reports their model
 * extent. Draw turns each record's model coordinates into screen pixels with the view's scale and
 * frame, skips any record with a point too far off screen, and looks at the interrupt flag between
 * batches of records.
 */
#include "mapview/TDXFTekening.h"

#include <algorithm>
#include <cmath>

#include "mapview/TCanvas.h"
#include "mapview/TNetwerk.h"
#include "support/Rounding.h"

namespace aquarond {

namespace {

/// Records between two looks at the map's interrupt flag.
constexpr std::size_t InterruptCheck = 4096;

}  // namespace

TDXFTekening::TDXFTekening(std::string name, TColor color) : TTekening(std::move(name), color, TTekeningKind::Dxf) {}

void TDXFTekening::Draw(TNetwerk& view) {
  TCanvas* canvas = view.Canvas();
  if (canvas == nullptr) return;
  view.SetPenColor(Color);
  // A clear brush, so ellipse records are drawn as outlines only.
  canvas->SetBrush(Color, TBrushPattern::Clear);
  const double k = view.PixelsPerUnit();
  const TViewFrame& frame = view.Frame();
  // Screen coordinates in doubles first: a point beyond +-31999 pixels is not drawn at all.
  const auto screen = [&](double x, double y, TPixelPoint& point) {
    // x grows to the right from the frame centre while y is subtracted, because screen rows grow
    // downwards.
    const double sx = RoundHalfEven((x - frame.X0) * k) + frame.CX;
    const double sy = frame.CY - RoundHalfEven((y - frame.Y0) * k);
    // Written as negated comparisons so that NaN coordinates are refused too.
    if (!(std::abs(sx) <= MaxDrawnPixel) || !(std::abs(sy) <= MaxDrawnPixel)) return false;
    point = {static_cast<int>(sx), static_cast<int>(sy)};
    return true;
  };
  TPixelPoint a, b;
  for (std::size_t i = 0; i < Stream.size(); ++i) {
    // Also true at i = 0, so an interrupt already raised stops the layer before any record is
    // drawn.
    if (i % InterruptCheck == 0 && view.Interrupted()) return;
    const TDxfRecord& record = Stream[i];
    switch (record.Type) {
      case TDxfType::Line:
        // A line is dropped as a whole when either end is refused, not clipped.
        if (screen(record.X1, record.Y1, a) && screen(record.X2, record.Y2, b)) view.Segment(a.X, a.Y, b.X, b.Y);
        break;
      case TDxfType::Point:
        if (screen(record.X1, record.Y1, a)) view.PixelAt(a.X, a.Y);
        break;
      case TDxfType::Ellipse:
        if (screen(record.X1, record.Y1, a) && screen(record.X2, record.Y2, b))
          canvas->Ellipse(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
        break;
    }
  }
}

std::optional<TModelRect> TDXFTekening::Extent() const {
  if (Stream.empty()) return std::nullopt;
  // The first record's first point seeds the box, so a single point gives an extent of zero width
  // and height.
  TModelRect box{Stream.front().X1, Stream.front().Y1, Stream.front().X1, Stream.front().Y1};
  const auto take = [&box](double x, double y) {
    box.XMin = std::min(box.XMin, x);
    box.XMax = std::max(box.XMax, x);
    box.YMin = std::min(box.YMin, y);
    box.YMax = std::max(box.YMax, y);
  };
  for (const TDxfRecord& record : Stream) {
    take(record.X1, record.Y1);
    // Point records carry no second point, so X2, Y2 are ignored for them.
    if (record.Type != TDxfType::Point) take(record.X2, record.Y2);
  }
  return box;
}

void TDXFTekening::DrawLegend(TCanvas& canvas) const {
  canvas.SetPenColor(Color);
  // Two strokes meeting at (5, 2), above a line along row 9.
  canvas.Line(1, 8, 5, 2);
  canvas.Line(5, 2, 9, 8);
  canvas.Line(2, 9, 9, 9);
}

}  // namespace aquarond
