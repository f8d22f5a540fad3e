#pragma once
/// The water balance of a result file's node group as the flux files write it.

#include "calc/balance/TWaterBalance.h"
#include "calc/results/FluxColumns.h"

namespace aquarond {

/// The flux-file record of a finished balance (TWaterBalance::Record in the result files'
/// layout).
TFluxRecord FluxRecord(const TWaterBalance& balance);

/// Computes the flux-file record of a result slot's group with the transient water balance.
/// The start heads of the current time step are set by the calculation before the records of a
/// step are written; without them (before the first step) the storage terms are 0.
class TBalanceFluxSource : public TFluxSource {
public:
  /// The heads at the start of the step (e.g. SolverStartHeads of the engine's solver); an
  /// empty function gives no storage terms.
  void SetStartHeads(TStartHeads startHeads) { startHeads_ = std::move(startHeads); }

  /// The transient balance of the nodes of result slot `slot` (1 .. 128) at the heads on the
  /// nodes, with storage over a step of timeStep days (0: none), as a flux record (m3/d).
  TFluxRecord GroupBalance(const TModel& model, int slot, double timeStep) override;

  /// The balance of the last GroupBalance.
  const TWaterBalance& Balance() const { return balance_; }

private:
  TStartHeads startHeads_;
  TWaterBalance balance_;
};

}  // namespace aquarond
