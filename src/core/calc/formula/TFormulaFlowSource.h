#pragma once
/// Where the flow functions of a formula (FLUX, FLUXL, FLUXA, FLUXX, FLUXY, FLUXU, FLUXV, FLUXZ,
/// FLUXW, FLUXB) get the flow of the model from.

#include <optional>
#include <utility>

namespace aquarond {

class TModel;
class Tnode;

/// The flow of the model at one node, as the formula functions read it. The base class is a
/// complete source of its own:
///   - NodeFlowVector leaves the node's (VX, VY) as they are, so the flow functions read the
///     vector last computed for the node by the calculation or the vector display;
///   - VerticalFlux computes the vertical specific discharges from the heads, the aquitard
///     resistances and the top systems of the node;
///   - BoundaryNetTerm knows no water balance and answers nothing (FLUXB then fails).
/// The calculation and the main window derive from it to compute the vector per aquifer and to
/// hand in the water balance. Sign conventions are those of the node fields: (VX, VY) points up
/// the head gradient (the flow per unit width is (-VX, -VY), m2/d), vertical fluxes are m/d and
/// positive upwards, the boundary net term is m3/d and positive when water leaves the aquifer.
class TFormulaFlowSource {
public:
  virtual ~TFormulaFlowSource() = default;

  /// Sets node.VX, node.VY to the flow vector of aquifer (1 .. L) at the node, m2/d. The base
  /// class leaves them unchanged.
  virtual void NodeFlowVector(TModel& model, Tnode& node, int aquifer);

  /// Vertical specific discharges (top, bottom) of aquifer s (1 .. L) at the node, m/d,
  /// positive upwards: top = (h(s) - h(s-1)) / |c(s)| plus, for s = 1, the top-system terms per
  /// unit area; bottom = (h(s+1) - h(s)) / |c(s+1)| above the lowest aquifer. A resistance of 0
  /// adds nothing.
  virtual std::pair<double, double> VerticalFlux(const TModel& model, const Tnode& node, int s) const;

  /// Net boundary term of aquifer (1 .. L) in the water balance of the node alone, m3/d,
  /// positive when water leaves the aquifer at the fixed head; nothing when no balance is
  /// available (the base class).
  virtual std::optional<double> BoundaryNetTerm(TModel& model, const Tnode& node, int aquifer);
};

}  // namespace aquarond
