/*
 * Draws a quantity as circles at node screen positions, sized so that circle areas follow the
 * values. Draw first scans the counted nodes for the largest magnitude, then draws each nonzero
 * value with CircleRadius against that maximum; both passes share one rule for which nodes count,
 * so the scale always matches what is drawn.
 */
#include "mapview/TCircleTekening.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mapview/TCanvas.h"
#include "mapview/TNetwerk.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"
#include "support/Rounding.h"

namespace aquarond {

int CircleRadius(double value, double vmax, int size) {
  // Also catches a NaN vmax, through the negated comparison.
  if (!(vmax > 0.0)) return 0;
  // c: pixels per square root of the quantity, so that circle areas follow the values.
  const double c = std::abs(size) * 0.5 / std::sqrt(vmax);
  // With size 50 and vmax 100, c = 25 / 10 = 2.5: the largest value 100 gets radius 25 (diameter
  // 50), a value of 16 gets 2.5 x 4 = 10.
  return static_cast<int>(RoundToInt(c * std::sqrt(std::abs(value))));
}

TCircleTekening::TCircleTekening(std::string name, TParamLaag quantity, TColor color)
    : TTekening(std::move(name), color, TTekeningKind::Circles), Quantity(quantity) {}

void TCircleTekening::Draw(TNetwerk& view) {
  TCanvas* canvas = view.Canvas();
  const TModel& model = view.Model();
  if (canvas == nullptr) return;
  const auto counts = [this](const Tnode& node) {
    return node.ViewState == ViewState::Drawn && !(NonMarkedOnly && node.IsMarked());
  };
  // Starts at 0, so with no counted finite value CircleRadius gives radius 0.
  double vmax = 0.0;
  for (const Tnode* node : model.Nodes) {
    if (!counts(*node)) continue;
    const double value = model.GetValue(*node, Quantity.Index, Quantity.Kind);
    if (std::isfinite(value)) vmax = std::max(vmax, std::abs(value));
  }
  const TColor negative = view.Options().NegativeDiscColor();
  for (const Tnode* node : model.Nodes) {
    // Checked in the drawing pass only; the maximum scan always runs to its end.
    if (view.Interrupted()) return;
    if (!counts(*node)) continue;
    const double value = model.GetValue(*node, Quantity.Index, Quantity.Kind);
    // Zero and non-finite values get no circle and no pixel.
    if (value == 0.0 || !std::isfinite(value)) continue;
    const TColor color = value > 0.0 ? Color : negative;
    const int x = node->ScreenX, y = node->ScreenY;
    if (Size == 0) {
      canvas->Pixel(x, y, color);
      continue;
    }
    const int radius = CircleRadius(value, vmax, Size);
    canvas->SetPenColor(color);
    canvas->SetBrush(color, Discs ? TBrushPattern::Solid : TBrushPattern::Clear);
    // The box reaches radius pixels on each side of the node.
    canvas->Ellipse(x - radius, y - radius, x + radius, y + radius);
  }
}

void TCircleTekening::DrawLegend(TCanvas& canvas) const {
  canvas.SetPenColor(Color);
  canvas.SetBrush(Color, Discs ? TBrushPattern::Solid : TBrushPattern::Clear);
  canvas.Ellipse(1, 1, LegendSize - 2, LegendSize - 2);
}

}  // namespace aquarond
