#pragma once
/// Plugs the result files of a batch run into the calculation engine's step events.

#include "calc/TCalcEngine.h"
#include "calc/results/TBalanceFluxSource.h"

namespace aquarond {

class TResultFiles;

/// A step observer that writes the result files: at the start of a stress period the headers
/// still to come and the values at that time, after every step to be written its values. Every
/// event is then passed on to a further observer (the interpreter's own, for refreshing views),
/// which may be null. The engine supplies the head criterion of the column width, the time step
/// and, through its solver, the heads at the start of the step for the storage of the flux
/// records. Files, engine and further observer are referred to, not owned.
///
/// Flux records come from the files' own flux source where one is set; otherwise the writer sets
/// its own: the transient water balance of the slot's group (TBalanceFluxSource).
class TResultStepWriter : public TStepObserver {
public:
  /// Writes files for the periods of engine; passes every event on to next (may be null).
  TResultStepWriter(TResultFiles& files, TCalcEngine& engine, TStepObserver* next = nullptr);

  /// Headers and values at the start time of the period, then the further observer.
  void PeriodStarted(double time) override;
  /// Values at the end of the step, then the further observer.
  void WriteStep(const TStepReport& report) override;
  /// Only the further observer.
  void StepFinished(const TStepReport& report) override;

private:
  TResultFiles& files_;
  const TCalcEngine& engine_;
  TStepObserver* next_ = nullptr;
  TBalanceFluxSource balance_;
};

}  // namespace aquarond
