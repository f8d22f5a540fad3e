/*
 * Runs the calculation of one model. Assemble rebuilds the equations from the model, and every
 * solve first copies the engine's Settings into the solver. RunStressPeriod takes the step lengths
 * from StepLengths, then for each step advances CurrentTime, solves, updates the phreatic top
 * aquifer and reports to the log, the progress receiver and the observer. The engine and its
 * solver hold the same run-control pointer, so both read the same skip flags.
 */
#include "calc/TCalcEngine.h"

#include "calc/StressPeriodText.h"
#include "model/TModel.h"
#include "support/Index.h"

namespace aquarond {

TCalcEngine::TCalcEngine(TModel& model) : model_(model), solver_(model, equations_) { solver_.SetRunControl(control_); }

void TCalcEngine::SetRunControl(TRunControl* control) {
  // A null control falls back to ownControl_, so control_ is never null and RunStressPeriod
  // dereferences it without checks.
  control_ = control != nullptr ? control : &ownControl_;
  solver_.SetRunControl(control_);
}

void TCalcEngine::Assemble() { AssembleEquations(model_, equations_); }

TSolveResult TCalcEngine::SolveSteady() {
  // Settings is copied at every solve, so changes made between calls reach the solver.
  solver_.Settings = Settings;
  const TSolveResult result = solver_.SolveSteady();
  // Only NonFinite logs here; an Unstable steady result returns without a log line.
  if (result.Status == TSolveStatus::NonFinite) Log(UnstableCalculationLine);
  return result;
}

TSolveResult TCalcEngine::RunSteady() {
  Assemble();
  return SolveSteady();
}

TStressPeriodResult TCalcEngine::RunStressPeriod(const TStressPeriod& period) {
  TStressPeriodResult outcome;
  Assemble();
  const bool withBalance = Settings.M3ERROR > 0.0;
  // When SkipStressPeriod is already raised on entry, no header is logged and no step runs, but
  // PeriodStarted and the progress calls still happen.
  if (!control_->SkipStressPeriod) Log(PeriodHeaderLine(HeadUnit, withBalance));
  if (observer_ != nullptr) observer_->PeriodStarted(CurrentTime);

  const std::vector<double> lengths = StepLengths(period.Days, period.Steps, period.Factor);
  const int stepCount = static_cast<int>(lengths.size());
  // For example, a period starting at 10 d whose first two steps are 1 d each reports 12 - 10 = 2
  // d as elapsed after step 2.
  const double periodStart = CurrentTime;
  if (progress_ != nullptr) progress_->StressPeriodProgress(0.0, period.Days);
  for (int step = 1; step <= stepCount; ++step) {
    if (control_->SkipStressPeriod) continue;  // a skipped step does nothing, not even advance the time
    // The flag is cleared per step, so a request to skip a time step only affects the step during
    // which it was raised.
    control_->SkipTimeStep = false;
    TStepReport report;
    report.Step = step;
    report.StepCount = stepCount;
    report.Length = lengths[ZeroBased(step)];
    // Time advances before the solve, so report.Time and the time text describe the end of the
    // step.
    CurrentTime += report.Length;
    report.Time = CurrentTime;
    report.TimeText = TimeText(CurrentTime);
    if (progress_ != nullptr) progress_->ShowTimeStep(report.TimeText);

    solver_.Settings = Settings;
    report.Result = solver_.SolveTimeStep(report.Length, period.Omega);
    ++outcome.StepsRun;
    outcome.Last = report.Result;
    // An interrupted step is counted in StepsRun and Last but gets no phreatic update, write or
    // log line; HideTimeStep still runs after the loop.
    if (report.Result.Status == TSolveStatus::Interrupted) {
      outcome.Interrupted = true;
      break;
    }
    if (report.Result.Status == TSolveStatus::Unstable || report.Result.Status == TSolveStatus::NonFinite) {
      outcome.Unstable = true;
      control_->RequestSkipStressPeriod();
      Log(UnstableCalculationLine);
      Log(HeadsOfStepStartKeptLine);
    }
    if (phreatic_.Enabled()) {
      phreatic_.UpdateAfterStep(model_, solver_);
      // The phreatic update changed T1, so the coefficients must be rebuilt before the next step;
      // skipped when no further step will solve.
      if (!control_->SkipStressPeriod) Assemble();
    }
    // A step that did not end normally is written only when a skip of just this time step was
    // requested and the period goes on.
    const bool write = report.Result.EndedNormally() || (control_->SkipTimeStep && !control_->SkipStressPeriod);
    if (write && observer_ != nullptr) observer_->WriteStep(report);
    Log(StepLine(report.TimeText, report.Result.Iterations, report.Result.MaxChange, report.Result.MeanResidual,
                 report.Result.MaxNode, report.Result.MaxAquifer, withBalance));
    if (progress_ != nullptr) progress_->StressPeriodProgress(CurrentTime - periodStart, period.Days);
    if (observer_ != nullptr) observer_->StepFinished(report);
  }
  if (progress_ != nullptr) progress_->HideTimeStep();
  return outcome;
}

}  // namespace aquarond
