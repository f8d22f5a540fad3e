#pragma once
/// The flow of the model for the formula functions, computed from the heads: flow vectors,
/// vertical fluxes and the boundary term of a node's water balance.

#include "calc/balance/TWaterBalance.h"
#include "calc/formula/TFormulaFlowSource.h"

namespace aquarond {

/// A formula flow source that computes what it is asked for: NodeFlowVector and VerticalFlux of
/// FlowVector.h, and the boundary net term of the steady water balance of the node alone
/// (TWaterBalance: Reset, AddSetNode, Finish). Units and signs as TFormulaFlowSource.
class TBalanceFlowSource : public TFormulaFlowSource {
public:
  /// Sets node.VX, node.VY to the flow vector of aquifer at the node, m2/d.
  void NodeFlowVector(TModel& model, Tnode& node, int aquifer) override;
  /// (top, bottom) vertical specific discharges of aquifer s, m/d, positive upwards.
  std::pair<double, double> VerticalFlux(const TModel& model, const Tnode& node, int s) const override;
  /// Boundary net of aquifer (1 .. L) in the node's own balance, m3/d, positive when water
  /// leaves at the fixed head (0 for a free node); nothing for an aquifer outside 1 .. L.
  std::optional<double> BoundaryNetTerm(TModel& model, const Tnode& node, int aquifer) override;

private:
  TWaterBalance balance_;
};

}  // namespace aquarond
