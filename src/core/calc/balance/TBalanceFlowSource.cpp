#include "calc/balance/TBalanceFlowSource.h"

#include "calc/balance/FlowVector.h"
#include "model/TModel.h"

namespace aquarond {

void TBalanceFlowSource::NodeFlowVector(TModel& model, Tnode& node, int aquifer) { aquarond::NodeFlowVector(model, node, aquifer); }

std::pair<double, double> TBalanceFlowSource::VerticalFlux(const TModel& model, const Tnode& node, int s) const {
  const TVerticalFlux flux = aquarond::VerticalFlux(model, node, s);
  return {flux.Top, flux.Bottom};
}

std::optional<double> TBalanceFlowSource::BoundaryNetTerm(TModel& model, const Tnode& node, int aquifer) {
  if (aquifer < 1 || aquifer > model.LayerCount()) return std::nullopt;
  // The node's own terms do not depend on which other nodes belong to the set.
  balance_.SetSteady();
  balance_.Reset(model);
  balance_.AddSetNode(node.Number);
  balance_.Finish();
  return balance_.Aquifer(aquifer).Boundary.Net;
}

}  // namespace aquarond
