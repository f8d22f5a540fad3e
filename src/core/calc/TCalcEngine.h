#pragma once
/// The calculation engine: assembly, steady solve and transient stress periods of one model,
/// reporting to a log sink, a progress receiver and a step observer, steered by run-control
/// flags. It runs on whatever thread calls it and never waits for a window.

#include <string>

#include "calc/TCalcProgress.h"
#include "calc/TEquations.h"
#include "calc/TLogSink.h"
#include "calc/TPhreaticTopAquifer.h"
#include "calc/TRunControl.h"
#include "calc/TSolver.h"

namespace aquarond {

class TModel;

/// The time settings of one stress period (batch command TIME, weight from RUN OMEGA).
struct TStressPeriod {
  double Days = 0.0;    ///< length T of the stress period, d (not 0)
  int Steps = 1;        ///< number of time steps n (values below 1 count as 1)
  double Factor = 1.0;  ///< growth factor f of the step lengths, -
  double Omega = 1.0;   ///< time weight theta of the equations, 0 .. 1
};

/// One finished time step, as handed to the step observer.
struct TStepReport {
  int Step = 0;          ///< 1-based step of the stress period
  int StepCount = 0;     ///< steps of the stress period
  double Time = 0.0;     ///< model time at the end of the step, d
  double Length = 0.0;   ///< length of the step, d
  std::string TimeText;  ///< the time text of the step (TimeText)
  TSolveResult Result;   ///< how the step's iteration ended
};

/// Receives the events of a stress period where results are written and views refreshed. The
/// default implementations do nothing.
class TStepObserver {
public:
  virtual ~TStepObserver() = default;
  /// The stress period starts at model time `time` (days), after its header line was logged:
  /// result files whose header is not yet written write it and the values at this time.
  virtual void PeriodStarted(double time) { (void)time; }
  /// A step ended normally (converged or stopped by the limits) or only the time step was
  /// skipped: write the step's values. The heads on the nodes are those at the end of the step,
  /// the engine's solver holds the heads of its start (TSolver::StartHead).
  virtual void WriteStep(const TStepReport& report) { (void)report; }
  /// Every step that ran, after its log line: refresh views.
  virtual void StepFinished(const TStepReport& report) { (void)report; }
};

/// Outcome of a stress period.
struct TStressPeriodResult {
  int StepsRun = 0;          ///< steps that were calculated (skipped steps do not count)
  bool Unstable = false;     ///< a step diverged or produced non-finite heads
  bool Interrupted = false;  ///< termination was requested
  TSolveResult Last;         ///< result of the last step that ran
};

/// The calculation of one model: it owns the equations, the solver and the phreatic state, and
/// keeps the model time. The model, the log sink, the progress receiver, the run control and the
/// observer are referred to, not owned; all but the model may be null (the engine then uses a
/// run control of its own).
///
/// Steady: RunSteady (assemble, then SolveSteady). Transient: RunStressPeriod for every stress
/// period; the model time CurrentTime runs on over the periods. At the end of a calculation
/// call Finish.
class TCalcEngine {
public:
  explicit TCalcEngine(TModel& model);
  TCalcEngine(const TCalcEngine&) = delete;
  TCalcEngine& operator=(const TCalcEngine&) = delete;

  TSolverSettings Settings;    ///< iteration settings of every solve and time step
  double CurrentTime = 0.0;    ///< model time t, d
  std::string HeadUnit = "m";  ///< length unit in the log header: "m" or "ft"

  void SetLog(TLogSink* log) { log_ = log; }  ///< not owned, may be null
  void SetProgress(TCalcProgress* progress) {
    progress_ = progress;
    solver_.SetProgress(progress);
  }                                                                    ///< not owned
  void SetObserver(TStepObserver* observer) { observer_ = observer; }  ///< not owned, may be null
  /// Request flags to poll; null selects the engine's own.
  void SetRunControl(TRunControl* control);
  /// The request flags in use.
  TRunControl& RunControl() { return *control_; }

  /// AssembleEquations for the model; throws TAssemblyError.
  void Assemble();
  /// Steady solve with the current equations (see TSolver::SolveSteady). When heads become
  /// non-finite the heads stay as they were and "\tProcess stopped due to unstable calculation"
  /// is logged.
  TSolveResult SolveSteady();
  /// Assemble, then SolveSteady.
  TSolveResult RunSteady();
  /// Runs a transient stress period from the heads on the nodes at CurrentTime: assembles, logs
  /// the header line (unless SkipStressPeriod is raised), tells the observer, and calculates
  /// each step unless SkipStressPeriod is raised: SkipTimeStep is cleared, the time advances,
  /// the time text is shown, the step is solved, the phreatic top aquifer is updated (and the
  /// equations assembled again), the observer writes, the step line is logged. A step that
  /// diverges or makes heads non-finite logs "\tProcess stopped due to unstable calculation"
  /// and HeadsOfStepStartKeptLine, keeps the heads of the start of that step on the nodes and
  /// raises SkipStressPeriod. Clearing SkipStressPeriod before a period is the caller's.
  /// Throws TAssemblyError.
  TStressPeriodResult RunStressPeriod(const TStressPeriod& period);
  /// End of the calculation: the phreatic top aquifer keeps or undoes its changes
  /// (TPhreaticTopAquifer::Finish).
  void Finish(bool runCompleted) { phreatic_.Finish(model_, runCompleted); }

  TPhreaticTopAquifer& Phreatic() { return phreatic_; }       ///< the phreatic state
  const TEquations& Equations() const { return equations_; }  ///< the assembled equations
  TSolver& Solver() { return solver_; }                       ///< the solver (its working state)

private:
  void Log(const std::string& line) const {
    if (log_ != nullptr) log_->WriteLine(line);
  }

  TModel& model_;
  TEquations equations_;
  TSolver solver_;
  TPhreaticTopAquifer phreatic_;
  TRunControl ownControl_;
  TRunControl* control_ = &ownControl_;
  TLogSink* log_ = nullptr;
  TCalcProgress* progress_ = nullptr;
  TStepObserver* observer_ = nullptr;
};

/// The log line of a calculation that diverged or produced non-finite heads.
inline constexpr const char* UnstableCalculationLine = "\tProcess stopped due to unstable calculation";
/// The line that follows it in a transient step: the nodes keep the heads of the step's start.
inline constexpr const char* HeadsOfStepStartKeptLine = "\tThe heads of the start of the time step are kept";

}  // namespace aquarond
