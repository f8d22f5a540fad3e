#pragma once
/// The node-value layer: the map follows the quantity chosen in the data tables by colouring
/// every drawn node by its value.

#include <string>

#include "mapview/TTekening.h"
#include "model/TParamLaag.h"

namespace aquarond {

/// Colour of a place on the value ramp: fraction 0 (the smallest value) blue, then cyan, green,
/// yellow, and 1 (the largest) red, blended linearly between these five; fractions outside
/// 0 .. 1 are clamped.
TColor NodeValueColor(double fraction);

/// Draws a square of 5 x 5 pixels at every drawn node (view state Drawn) in the ramp
/// colour of the node's value of Quantity, the ramp spanning the smallest to the largest value
/// of the drawn nodes (all nodes blue when these are equal). The layer's name is the caption of
/// the quantity (the legend title). Its colour is not used.
class TNodeValueTekening : public TTekening {
public:
  /// A layer of quantity, named caption.
  TNodeValueTekening(TParamLaag quantity, std::string caption);

  TParamLaag Quantity;  ///< the quantity shown

  /// The squares of the drawn nodes; remembers the range.
  void Draw(TNetwerk& view) override;
  /// The ramp in five horizontal bands, red on top.
  void DrawLegend(TCanvas& canvas) const override;

  /// The smallest value of the drawn nodes at the last drawing.
  double Minimum() const { return minimum_; }
  /// The largest value of the drawn nodes at the last drawing.
  double Maximum() const { return maximum_; }

  /// Half the side of a node's square, pixels.
  static constexpr int HalfSide = 2;

private:
  double minimum_ = 0.0;
  double maximum_ = 0.0;
};

}  // namespace aquarond
