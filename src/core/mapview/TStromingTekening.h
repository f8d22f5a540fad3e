#pragma once
/// The flow-vector layer of the map: an arrow of the flow in one aquifer at every drawn node.

#include <functional>
#include <string>

#include "mapview/TCanvas.h"
#include "mapview/TTekening.h"

namespace aquarond {

class Tnode;

/// Pixels of an arrow: tail, tip and the ends of the two head strokes (both at the tip when the
/// arrow has no head).
struct TArrowPixels {
  TPixelPoint Tail;
  TPixelPoint Tip;
  TPixelPoint HeadA;
  TPixelPoint HeadB;
  int HeadSize = 0;  ///< pixels; 0: no head
  bool operator==(const TArrowPixels&) const = default;
};

/// The arrow of screen vector (w, h) (w to the right, h upwards, pixels) centred on the pixel
/// (px, py): from (px - w/2, py + h/2) to the tip (px + w/2, py - h/2), halves rounded to even.
/// The head size is 3 pixels for an arrow longer than 25 pixels, Trunc(0.1 length + 0.5) for
/// one longer than 3, else 0; the head strokes run from the tip to the points at 0.3 of the
/// vector from the node, offset by plus and minus the head size across the arrow (the arrow's
/// angle is arctan(h / w), 90 degrees when w = 0).
TArrowPixels ArrowPixels(int px, int py, double w, double h);

/// Flow vectors of aquifer n, named "Flow vectors (layer n)" (kind 9). At every redraw each drawn
/// node (optionally only the non-marked ones) gets its flow vector recomputed (NodeFlowVector)
/// and an arrow of screen vector -e (VX, VY) with e = Factor / S, S the map's present scale
/// number: the arrows keep their length in model units when the map zooms.
class TStromingTekening : public TTekening {
public:
  /// A layer of aquifer's vectors in colour.
  TStromingTekening(int aquifer, TColor color);

  /// "Flow vectors (layer n)".
  static std::string LayerName(int aquifer);

  int Aquifer = 1;             ///< aquifer whose flow is drawn, 1 .. L
  int MaxLength = 50;          ///< longest arrow when the layer was made, pixels
  double Factor = 0.0;         ///< L S / vmax at the making: pixels times scale number per m2/d
  bool NonMarkedOnly = false;  ///< arrows at non-marked nodes only
  /// Called when an arrow longer than ten canvas diagonals stopped the drawing (the window beeps).
  std::function<void()> OnTooLong;

  /// The arrows; an arrow longer than 10 sqrt(W^2 + H^2) pixels ends the drawing, neither it nor
  /// a later arrow drawn. The map's interrupt stops it too.
  void Draw(TNetwerk& view) override;
  /// An arrow.
  void DrawLegend(TCanvas& canvas) const override;
  /// True when the last drawing ended at a too long arrow.
  bool StoppedTooLong() const { return stoppedTooLong_; }

private:
  bool stoppedTooLong_ = false;
};

}  // namespace aquarond
