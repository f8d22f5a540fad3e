/*
 * Colours each drawn node of the map by its value of one quantity and draws a matching legend.
 * NodeValueColor blends linearly between the five colours of Ramp. Draw first collects the finite
 * values of the drawn nodes and their minimum and maximum, then paints a square per node in the
 * colour of its place in that range.
 */
#include "mapview/TNodeValueTekening.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "mapview/TCanvas.h"
#include "mapview/TNetwerk.h"
#include "model/NodeStates.h"
#include "model/TModel.h"

namespace aquarond {

namespace {

/// The ramp's colours from the smallest to the largest value: red, green, blue.
constexpr std::array<std::array<int, 3>, 5> Ramp = {
    {{0, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}}};

}  // namespace

TColor NodeValueColor(double fraction) {
  // The negated test sends NaN to 0 as well, because every comparison with NaN is false.
  if (!(fraction > 0.0)) fraction = 0.0;  // also NaN
  fraction = std::min(fraction, 1.0);
  // Example: fraction 0.6 gives position 2.4, lower 2, t 0.4, so red is 0.4 * 255, rounded to 102,
  // green stays 255 and blue 0.
  const double position = fraction * (Ramp.size() - 1);
  // Fraction 1 gives position 4. The clamp to 3 keeps lower + 1 inside the ramp, with t = 1
  // picking the last colour exactly.
  const std::size_t lower = std::min(static_cast<std::size_t>(position), Ramp.size() - 2);
  const double t = position - static_cast<double>(lower);
  int rgb[3];
  for (std::size_t c = 0; c < 3; ++c)
    rgb[c] = static_cast<int>(std::lround(Ramp[lower][c] + t * (Ramp[lower + 1][c] - Ramp[lower][c])));
  return MakeColor(rgb[0], rgb[1], rgb[2]);
}

TNodeValueTekening::TNodeValueTekening(TParamLaag quantity, std::string caption)
    : TTekening(std::move(caption), 0, TTekeningKind::NodeValues), Quantity(quantity) {}

void TNodeValueTekening::Draw(TNetwerk& view) {
  TCanvas* canvas = view.Canvas();
  const TModel& model = view.Model();
  std::vector<std::pair<const Tnode*, double>> drawn;
  drawn.reserve(static_cast<std::size_t>(model.NodeCount()));
  // Non-finite values are skipped below, so an empty set leaves these infinities, and they are
  // reset to 0 then.
  minimum_ = std::numeric_limits<double>::infinity();
  maximum_ = -std::numeric_limits<double>::infinity();
  for (const Tnode* node : model.Nodes) {
    if (node->ViewState != ViewState::Drawn) continue;
    const double value = model.GetValue(*node, Quantity.Index, Quantity.Kind);
    if (!std::isfinite(value)) continue;
    drawn.emplace_back(node, value);
    minimum_ = std::min(minimum_, value);
    maximum_ = std::max(maximum_, value);
  }
  if (drawn.empty()) {
    minimum_ = maximum_ = 0.0;
    return;
  }
  // The range is still kept when there is no canvas to paint on.
  if (canvas == nullptr) return;
  const double range = maximum_ - minimum_;
  for (const auto& [node, value] : drawn) {
    // With equal values the range is 0, so every node gets fraction 0.
    const TColor color = NodeValueColor(range > 0.0 ? (value - minimum_) / range : 0.0);
    // Single pixels: the window's canvas writes them straight into its picture.
    for (int dy = -HalfSide; dy <= HalfSide; ++dy)
      for (int dx = -HalfSide; dx <= HalfSide; ++dx) canvas->Pixel(node->ScreenX + dx, node->ScreenY + dy, color);
  }
}

void TNodeValueTekening::DrawLegend(TCanvas& canvas) const {
  const int bands = static_cast<int>(Ramp.size());
  for (int band = 0; band < bands; ++band) {
    // Band 0 gets fraction 1, so the top band is the largest value's colour. Integer division
    // splits LegendSize into five nearly equal bands.
    const TColor color = NodeValueColor(1.0 - static_cast<double>(band) / (bands - 1));
    canvas.SetPenColor(color);
    canvas.SetBrush(color, TBrushPattern::Solid);
    const int top = band * LegendSize / bands, bottom = (band + 1) * LegendSize / bands - 1;
    canvas.Polygon({{0, top}, {LegendSize - 1, top}, {LegendSize - 1, bottom}, {0, bottom}});
  }
}

}  // namespace aquarond
