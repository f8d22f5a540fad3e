/*
 * Draws traced flowlines on the map view and serves as the tracer's host there. A stored path is
 * drawn line by line: a 2-dimensional path as one polyline in the drawing's colour, a
 * 3-dimensional one segment by segment in the colour of each end point's aquifer. Time marks are
 * small crosses drawn by DrawFlowMark. TMapFlowlineHost converts the tracer's model coordinates
 * (m) to pixels and draws nothing where the conversion fails; PenAquifer sets the colour that
 * later Segment and Mark calls use.
 */
#include "flow/TFlowLineTekening.h"

#include <vector>

#include "mapview/TCanvas.h"
#include "mapview/TNetwerk.h"
#include "options/TGlobalOptions.h"

namespace aquarond {

// A mark reaches two pixels out: bars of 3, 5 and 3 pixels on rows y - 1, y and y + 1, and a
// vertical bar from y - 2 to y + 2.
void DrawFlowMark(TNetwerk& view, int x, int y) {
  view.Segment(x - 1, y - 1, x + 1, y - 1);
  view.Segment(x - 2, y, x + 2, y);
  view.Segment(x, y - 2, x, y + 2);
  view.Segment(x - 1, y + 1, x + 1, y + 1);
}

TFlowLineTekening::TFlowLineTekening(std::string name, TColor color, bool threeD)
    : TTekening(std::move(name), color, TTekeningKind::FlowPath) {
  Path.Color = color;
  Path.ThreeD = threeD;
}

void TFlowLineTekening::Draw(TNetwerk& view) {
  TCanvas* canvas = view.Canvas();
  if (canvas == nullptr) return;
  const TGlobalOptions& options = view.Options();
  const auto colorOf = [&](const TStroomPunt& point) {
    return FlowlineAquiferColor(point.Aquifer, options.FlowLineOptions, options.Colors);
  };
  std::vector<TPixelPoint> polyline;
  if (!Path.ThreeD) view.SetPenColor(Color);
  for (int i = 1; i <= Path.LineCount(); ++i) {
    const auto& points = Path.Line(i).Points();
    if (points.empty()) continue;
    TPixelPoint last{};
    if (!Path.ThreeD) {
      polyline.clear();
      for (const TStroomPunt& point : points) {
        TPixelPoint p;
        // Points that do not convert are dropped, so the polyline joins their neighbours directly.
        if (view.ToScreen(point.X, point.Y, p)) polyline.push_back(p);
      }
      if (polyline.empty()) continue;
      canvas->Polyline(polyline);
      last = polyline.back();
    } else {
      // Each segment in the colour of its end point's aquifer.
      view.SetPenColor(colorOf(points.front()));
      // have stays false until a point converts; a segment is drawn only between two converted
      // points.
      bool have = view.ToScreen(points.front().X, points.front().Y, last);
      for (std::size_t k = 1; k < points.size(); ++k) {
        TPixelPoint p;
        if (!view.ToScreen(points[k].X, points[k].Y, p)) continue;
        view.SetPenColor(colorOf(points[k]));
        if (have) view.Line(last.X, last.Y, p.X, p.Y);
        last = p;
        have = true;
      }
      if (!have) continue;
    }
    // Plots the line's last converted pixel.
    view.PixelAt(last.X, last.Y);
  }
  if (const TStroomLijn* marks = Path.Marks()) {
    for (const TStroomPunt& mark : marks->Points()) {
      TPixelPoint p;
      if (!view.ToScreen(mark.X, mark.Y, p)) continue;
      view.SetPenColor(Path.ThreeD ? colorOf(mark) : Color);
      DrawFlowMark(view, p.X, p.Y);
    }
  }
}

void TFlowLineTekening::DrawLegend(TCanvas& canvas) const {
  canvas.SetPenColor(Color);
  canvas.Polyline({{0, 8}, {4, 6}, {7, 3}, {10, 2}});
  canvas.Line(3, 5, 6, 5);
  canvas.Line(4, 4, 4, 7);
}

void TMapFlowlineHost::Segment(double x1, double y1, double x2, double y2) {
  TPixelPoint a, b;
  if (!view_.ToScreen(x1, y1, a) || !view_.ToScreen(x2, y2, b)) return;
  view_.SetPenColor(color_);
  view_.Segment(a.X, a.Y, b.X, b.Y);
}

void TMapFlowlineHost::Mark(double x, double y) {
  TPixelPoint p;
  if (!view_.ToScreen(x, y, p)) return;
  // The mark is skipped unless the pixels one step diagonally off both sides of its centre lie
  // inside the view.
  if (!view_.IsInside(p.X - 1, p.Y - 1) || !view_.IsInside(p.X + 1, p.Y + 1)) return;
  view_.SetPenColor(color_);
  DrawFlowMark(view_, p.X, p.Y);
}

void TMapFlowlineHost::PenAquifer(int aquifer) {
  const TGlobalOptions& options = view_.Options();
  color_ = FlowlineAquiferColor(aquifer, options.FlowLineOptions, options.Colors);
}

bool TMapFlowlineHost::Visible(double x, double y) const {
  TPixelPoint p;
  return view_.ToScreen(x, y, p) && view_.IsInside(p.X, p.Y);
}

}  // namespace aquarond
