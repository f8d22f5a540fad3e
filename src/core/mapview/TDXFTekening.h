#pragma once
/// The DXF layer of the map: the primitives of a DXF drawing in model coordinates.

#include <string>

#include "files/DxfFile.h"
#include "mapview/TTekening.h"

namespace aquarond {

/// Screen coordinates beyond this magnitude are not drawn (the canvas clips what lies closer).
inline constexpr int MaxDrawnPixel = 31999;

/// A DXF drawing (segments, points and ellipses) drawn in the layer's colour.
class TDXFTekening : public TTekening {
public:
  /// A layer named name in colour, holding no primitives yet.
  TDXFTekening(std::string name, TColor color);

  std::string FileName;  ///< the DXF file the primitives came from
  TDxfStream Stream;     ///< the primitives, model coordinates

  /// Each primitive whose screen points all lie within -31999 .. 31999 in both directions: a
  /// segment with its end pixel, a point as one pixel, an ellipse outlined in its box. The map's
  /// interrupt stops the drawing.
  void Draw(TNetwerk& view) override;
  /// The smallest and largest x and y over both corners of every segment and ellipse box and
  /// every point; none for an empty drawing.
  std::optional<TModelRect> Extent() const override;
  /// A few lines.
  void DrawLegend(TCanvas& canvas) const override;
};

}  // namespace aquarond
