#pragma once
/// The circle layer of the map: circles whose area is proportional to a node quantity.

#include <string>

#include "mapview/TTekening.h"
#include "model/TParamLaag.h"

namespace aquarond {

/// Circles of one quantity (kind 4), named after the quantity. At every redraw the largest
/// absolute value vmax over the drawn nodes (optionally non-marked only) gives the radius factor
/// c = |Size| 0.5 / sqrt(vmax); a drawn node with a value v != 0 gets a circle of radius
/// Round(c sqrt|v|) pixels, in the layer's colour for v > 0 and in NegativeDiscColor for v < 0,
/// filled with Discs, else outlined; with Size 0 a single pixel in that colour.
class TCircleTekening : public TTekening {
public:
  /// A layer of quantity named name in colour.
  TCircleTekening(std::string name, TParamLaag quantity, TColor color);

  TParamLaag Quantity;         ///< the quantity (kind, layer or system index)
  int Size = 50;               ///< diameter of the largest circle, pixels; negative draws as its magnitude
  bool Discs = false;          ///< filled circles
  bool NonMarkedOnly = false;  ///< circles at non-marked nodes only

  /// The circles.
  void Draw(TNetwerk& view) override;
  /// A circle.
  void DrawLegend(TCanvas& canvas) const override;
};

/// Radius of a circle of value v when the largest magnitude vmax gets diameter size, pixels:
/// Round(|size| 0.5 / sqrt(vmax) sqrt|v|), halves to even; 0 when vmax is 0.
int CircleRadius(double value, double vmax, int size);

}  // namespace aquarond
