#include "mapview/TStromingTekening.h"

#include <cmath>
#include <numbers>

#include "calc/balance/FlowVector.h"
#include "mapview/TCanvas.h"
#include "mapview/TNetwerk.h"
#include "model/TModel.h"
#include "support/Rounding.h"

namespace aquarond {

namespace {

int Pixel(double value) { return static_cast<int>(RoundToInt(value)); }

}  // namespace

TArrowPixels ArrowPixels(int px, int py, double w, double h) {
  TArrowPixels arrow;
  const int halfW = Pixel(w / 2.0), halfH = Pixel(h / 2.0);
  arrow.Tail = {px - halfW, py + halfH};
  arrow.Tip = {px + halfW, py - halfH};
  const double length = std::sqrt(w * w + h * h);
  arrow.HeadSize = length > 25.0 ? 3 : length > 3.0 ? static_cast<int>(0.1 * length + 0.5) : 0;
  arrow.HeadA = arrow.HeadB = arrow.Tip;
  if (arrow.HeadSize == 0) return arrow;
  // The heads start at 0.3 of the vector from the node, offset across the arrow: with the angle
  // a of the arrow (y up) the unit vector across it is (-sin a, cos a), on the screen (-sin a, -cos a).
  const double angle = w == 0.0 ? std::numbers::pi / 2.0 : std::atan(h / w);
  const double baseX = px + 0.3 * w, baseY = py - 0.3 * h;
  const double acrossX = -std::sin(angle) * arrow.HeadSize, acrossY = -std::cos(angle) * arrow.HeadSize;
  arrow.HeadA = {Pixel(baseX + acrossX), Pixel(baseY + acrossY)};
  arrow.HeadB = {Pixel(baseX - acrossX), Pixel(baseY - acrossY)};
  return arrow;
}

TStromingTekening::TStromingTekening(int aquifer, TColor color)
    : TTekening(LayerName(aquifer), color, TTekeningKind::Vectors), Aquifer(aquifer) {}

std::string TStromingTekening::LayerName(int aquifer) { return "Flow vectors (layer " + std::to_string(aquifer) + ")"; }

void TStromingTekening::Draw(TNetwerk& view) {
  stoppedTooLong_ = false;
  TModel& model = view.Model();
  if (view.Canvas() == nullptr || Aquifer < 1 || Aquifer > model.LayerCount()) return;
  // e: pixels per m2/d at the present scale.
  const double e = Factor / view.Scale();
  const double longest = 10.0 * std::hypot(view.Width(), view.Height());
  view.SetPenColor(Color);
  for (Tnode* node : model.Nodes) {
    if (view.Interrupted()) return;
    if (node->ViewState != ViewState::Drawn || (NonMarkedOnly && node->IsMarked())) continue;
    NodeFlowVector(model, *node, Aquifer);
    // The flow runs against the vector: (w, h) = -e (VX, VY), h upwards.
    const double w = -e * node->VX, h = -e * node->VY;
    if (!(std::hypot(w, h) <= longest)) {
      stoppedTooLong_ = true;
      if (OnTooLong) OnTooLong();
      return;
    }
    const TArrowPixels arrow = ArrowPixels(node->ScreenX, node->ScreenY, w, h);
    view.Segment(arrow.Tail.X, arrow.Tail.Y, arrow.Tip.X, arrow.Tip.Y);
    if (arrow.HeadSize > 0) {
      view.Segment(arrow.Tip.X, arrow.Tip.Y, arrow.HeadA.X, arrow.HeadA.Y);
      view.Segment(arrow.Tip.X, arrow.Tip.Y, arrow.HeadB.X, arrow.HeadB.Y);
    }
  }
}

void TStromingTekening::DrawLegend(TCanvas& canvas) const {
  canvas.SetPenColor(Color);
  canvas.Line(1, 9, 9, 1);
  canvas.Line(9, 1, 4, 2);
  canvas.Line(9, 1, 8, 6);
}

}  // namespace aquarond
