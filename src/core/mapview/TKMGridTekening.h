#pragma once
/// The map grid layer: dotted lines every spacing in x and y, through the layer's origin.

#include "mapview/TTekening.h"

namespace aquarond {

/// The spacing the dialog "Map grid" proposes at scale number S: from 10000 up by factors 10
/// while 60 d < S, then down by 2 while 12 d > S, a half still too large also divided by 5
/// (10000, 5000, 1000, 500, 100, ...).
double ProposedGridSpacing(double scaleNumber);

/// A map grid (kind 8, "Map grid"): vertical lines at x = OffsetX + j Spacing and horizontal
/// lines at y = OffsetY + j Spacing for whole j, drawn only when they are at least 5 pixels
/// apart (Spacing 0.2 3762 > S). Vertical lines are dotted at the pixel rows divisible by 3,
/// horizontal lines at the columns divisible by 3, in the layer's colour. The numbers j are
/// 64-bit, so a map far from the origin draws its grid as near it.
class TKMGridTekening : public TTekening {
public:
  /// A "Map grid" layer in colour with that spacing and origin.
  TKMGridTekening(TColor color, double spacing, double offsetX, double offsetY);

  double Spacing = 1000.0;  ///< distance between the lines, m
  double OffsetX = 0.0;     ///< x of a vertical line, m
  double OffsetY = 0.0;     ///< y of a horizontal line, m

  /// The dotted lines across the canvas.
  void Draw(TNetwerk& view) override;
  /// A dotted cross.
  void DrawLegend(TCanvas& canvas) const override;
};

/// The map grid command after OK: the first map grid layer in the list that has the colour, or
/// the same spacing and offsets, takes colour, spacing and offsets and moves to the end of the
/// list; without one a new "Map grid" layer is appended. Returns the layer.
TKMGridTekening& ShowMapGrid(TNetwerk& view, double spacing, double offsetX, double offsetY, TColor color);

}  // namespace aquarond
