#include "flow/ProfileLineLayer.h"

#include "flow/TFlowLineTekening.h"
#include "flow/Tsectie.h"
#include "mapview/TCanvas.h"
#include "mapview/TNetwerk.h"

namespace aquarond {

namespace {

constexpr TColor LineColor = MakeColor(255, 255, 0);  ///< the line itself
constexpr TColor BandColor = MakeColor(255, 0, 0);    ///< the edges of the flowline band

/// A line between two model points (m); false when either lies beyond the pixel range.
bool ModelLine(TNetwerk& view, TCanvas& canvas, double x1, double y1, double x2, double y2) {
  TPixelPoint a, b;
  if (!view.ToScreen(x1, y1, a) || !view.ToScreen(x2, y2, b)) return false;
  canvas.Line(a.X, a.Y, b.X, b.Y);
  return true;
}

}  // namespace

bool HasThreeDimensionalFlowLayer(const TNetwerk& view) {
  for (const auto& layer : view.Layers())
    if (const auto* flow = dynamic_cast<const TFlowLineTekening*>(layer.get()); flow && flow->Path.ThreeD) return true;
  return false;
}

void DrawProfileLine(TNetwerk& view, const Tsectie& line, double bandWidth) {
  TCanvas* canvas = view.Canvas();
  if (canvas == nullptr) return;
  canvas->SetXorMode(true);
  canvas->SetPenColor(LineColor);
  ModelLine(view, *canvas, line.AX, line.AY, line.BX, line.BY);
  if (line.Length() > 0.0 && HasThreeDimensionalFlowLayer(view)) {
    // The band's edges at offset n = +width and n = -width: (-sin, cos) is the left normal.
    const double nx = -line.Sin() * bandWidth, ny = line.Cos() * bandWidth;
    canvas->SetPenColor(BandColor);
    for (double side : {1.0, -1.0})
      ModelLine(view, *canvas, line.AX + side * nx, line.AY + side * ny, line.BX + side * nx, line.BY + side * ny);
  }
  canvas->SetXorMode(false);
  canvas->Flush();
}

}  // namespace aquarond
