/*
 * Passes each period start and written step to the result files first, then to the next observer;
 * the constructor seeds its own water balance with the solver's start heads.
 */
#include "calc/results/TResultStepWriter.h"

#include "calc/results/TResultFiles.h"

namespace aquarond {

TResultStepWriter::TResultStepWriter(TResultFiles& files, TCalcEngine& engine, TStepObserver* next)
    : files_(files), engine_(engine), next_(next) {
  balance_.SetStartHeads(SolverStartHeads(engine.Solver()));
  // A flux source set earlier is kept; otherwise the files point at balance_, a member, so they
  // hold that pointer only as long as this writer lives.
  if (files_.FluxSource() == nullptr) files_.SetFluxSource(&balance_);
}

void TResultStepWriter::PeriodStarted(double time) {
  files_.PeriodStarted(time, engine_.Settings.ERROR);
  if (next_ != nullptr) next_->PeriodStarted(time);
}

void TResultStepWriter::WriteStep(const TStepReport& report) {
  files_.WriteStep(report.Time, report.Length);
  if (next_ != nullptr) next_->WriteStep(report);
}

void TResultStepWriter::StepFinished(const TStepReport& report) {
  if (next_ != nullptr) next_->StepFinished(report);
}

}  // namespace aquarond
