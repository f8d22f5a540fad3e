#pragma once
/// The profile line on the map: drawn in exclusive-or mode after the drawing layers, so that
/// drawing it a second time erases it.

namespace aquarond {

class TNetwerk;
class Tsectie;

/// True when the map holds a flowline layer of 3-dimensional lines.
bool HasThreeDimensionalFlowLayer(const TNetwerk& view);

/// Draws the line on the map's canvas in exclusive-or mode: yellow from A to B and, when the map
/// holds a 3-dimensional flowline layer, two red lines parallel to it at bandWidth (m) on either
/// side, from s = 0 to s = L. Nothing without a canvas or when an end lies beyond the pixel range.
void DrawProfileLine(TNetwerk& view, const Tsectie& line, double bandWidth);

}  // namespace aquarond
