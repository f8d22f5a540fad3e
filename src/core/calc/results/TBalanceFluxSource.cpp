/*
 * Adapts TWaterBalance to TFluxSource: each GroupBalance sets slot, step and start heads,
 * recomputes, and copies the record.
 */
#include "calc/results/TBalanceFluxSource.h"

namespace aquarond {

TFluxRecord FluxRecord(const TWaterBalance& balance) {
  TFluxRecord record;
  record.Rows = balance.Record();
  return record;
}

TFluxRecord TBalanceFluxSource::GroupBalance(const TModel& model, int slot, double timeStep) {
  balance_.SetTransient(slot, timeStep, startHeads_);
  balance_.Compute(model);
  return FluxRecord(balance_);
}

}  // namespace aquarond
