/*
 * Drives one calculation of a model, either a steady solve or a transient run of the batch text,
 * for the calculation window or a batch runner. The constructor connects the engine to the log,
 * the host's progress, the shared TRunControl and a step writer that passes each step to a draw
 * observer. Prepare, then Execute or Run on the calculating thread, then Finish must come in that
 * order. Execute repeats Run and waits on runMutex_ and runWake_ for RequestRun or
 * RequestTerminate, while control_ carries pause, skip and stop requests between threads. As
 * TBatchServices it gives the interpreter the model, log, results and host, and passes
 * user-interface work through Synchronise.
 */
#include "calc/run/TECalculate.h"

#include <chrono>
#include <exception>

#include "calc/StressPeriodText.h"
#include "calc/run/TBatchInterpreter.h"
#include "files/ModelFile.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "options/TGlobalOptions.h"
#include "support/NumberText.h"

namespace aquarond {

// Kinds that need the same refresh share one bit, e.g. Top and both thickness kinds give
// Thickness; an unlisted kind yields 0, which adds nothing to a mask.
unsigned ChangeBit::OfKind(int kind) {
  switch (kind) {
    case ParamKind::Label: return Labels;
    case ParamKind::Top:
    case ParamKind::AquiferThickness:
    case ParamKind::AquitardThickness: return Thickness;
    case ParamKind::AnisoDirection:
    case ParamKind::AnisoFactor: return Anisotropy;
    case ParamKind::Storativity: return Storativity;
    case ParamKind::Precipitation: return Precipitation;
    case ParamKind::DrainLevel:
    case ParamKind::DrainResistance: return Drains;
    case ParamKind::RiverLevel:
    case ParamKind::RiverResistance:
    case ParamKind::RiverInfiltration: return Rivers;
    case ParamKind::EvaporationL:
    case ParamKind::EvaporationH:
    case ParamKind::EvaporationM: return Evaporation;
    case ParamKind::WadiL:
    case ParamKind::WadiH:
    case ParamKind::WadiC: return Wadi;
    case ParamKind::Xtra: return Xtra;
    default: return 0;
  }
}

namespace {

/// Refreshes the views after every time step while the batch command DRAW is on.
class TDrawObserver : public TStepObserver {
public:
  explicit TDrawObserver(TECalculate& calc) : calc_(calc) {}
  void StepFinished(const TStepReport&) override {
    // DRAW is read at each step, so switching it takes effect from the next step; the refresh runs
    // on the user-interface thread.
    if (!calc_.Interpreter().State().Draw) return;
    calc_.Synchronise([this] { calc_.Host().Refresh(TViewRefresh::StepViews); });
  }

private:
  TECalculate& calc_;
};

/// Sets a flag for the lifetime of the object.
class TFlagScope {
public:
  explicit TFlagScope(std::atomic<bool>& flag) : flag_(flag) { flag_ = true; }
  // The destructor also runs during unwinding, so an exception from the stress period still clears
  // the flag.
  ~TFlagScope() { flag_ = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  std::atomic<bool>& flag_;
};

}  // namespace

TECalculate::TECalculate(TModel& model, TBestanden& registry, TGlobalOptions& options, TCalcHost& host)
    : model_(model),
      registry_(registry),
      options_(options),
      host_(host),
      log_(host),
      engine_(model),
      results_(model, &log_),
      interpreter_(std::make_unique<TBatchInterpreter>(static_cast<TBatchServices&>(*this))),
      drawObserver_(std::make_unique<TDrawObserver>(*this)) {
  // Built after the initializer list has made results_, engine_ and drawObserver_, which the
  // writer refers to.
  stepWriter_ = std::make_unique<TResultStepWriter>(results_, engine_, drawObserver_.get());
  engine_.SetLog(&log_);
  engine_.SetProgress(&host_);
  engine_.SetRunControl(&control_);
  engine_.SetObserver(stepWriter_.get());
  engine_.HeadUnit = options_.UnitText();
}

TECalculate::~TECalculate() = default;

double TECalculate::Now() const {
  // E.g. a run that starts at clock 10 and waits 30 s in a dialog reads Now 70 at clock 100, so
  // its running time is 60, not 90.
  if (Clock) return Clock() - waited_;
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count() - waited_;
}

template <class Wait>
auto TECalculate::WaitForUser(Wait wait) {
  const double before = Now();
  auto answer = wait();
  // Both readings use Now before waited_ grows, so the difference is exactly the time spent in
  // wait.
  waited_ += Now() - before;
  return answer;
}

std::string TECalculate::RunningTimeText(double start) const { return aquarond::RunningTimeText(Now() - start); }

void TECalculate::AllocConnectionNumbers() {
  // Nodes are numbered from 1 to NodeCount inclusive.
  for (int number = 1; number <= model_.NodeCount(); ++number) model_.Node(number)->AllocConnectionNumbers();
}

void TECalculate::Prepare() {
  TCalcOptions& calc = options_.CalcOptions;
  AllocConnectionNumbers();
  // Taken before any run, so Accept's undo request can bring back the heads from before the
  // calculation.
  if (calc.UndoEnabled) model_.SaveUndo();
  if (calc.SaveLogFile) {
    std::filesystem::path file = calc.LogFileName;
    if (file.empty() && registry_.ProjectFile().InUse && !registry_.ProjectFile().IsUntitled()) {
      file = std::filesystem::path(registry_.ProjectFile().FileName).replace_extension(".log");
    }
    log_.SetFile(file);
  }
  savedPhreatic_ = calc.Phreatic;
  // Saved first so that Finish can restore the user's choice; switching it off affects only this
  // calculation.
  if (calc.Steady || !model_.HasThickness()) calc.Phreatic = 0;
  calc.BuildQuantityCodes(model_.LayerCount());
  // Finish restores Phreatic only when this was set, so without Prepare the default savedPhreatic_
  // of 0 is never written.
  prepared_ = true;
}

TRunOutcome TECalculate::Run() {
  runCompleted_ = false;
  control_.SkipTimeStep = false;
  const TCalcOptions& calc = options_.CalcOptions;
  const bool steady = calc.Steady;
  TRunOutcome outcome = TRunOutcome::Completed;
  try {
    // A transient run starts with an empty log; steady runs add to it.
    if (!steady) log_.Clear();
    engine_.Phreatic().StartRun(model_, calc.Phreatic, &log_);
    for (int number = 1; number <= model_.NodeCount(); ++number) model_.Node(number)->ClearOutputFiles();
    // Settings are taken from the options at every run, so changes a batch run made to them don't
    // carry into the next run.
    engine_.Settings = TSolverSettings::FromOptions(calc);
    engine_.HeadUnit = options_.UnitText();
    outcome = steady ? RunSteady() : RunTransient();
  } catch (const std::exception& failure) {
    inStressPeriod_ = false;
    if (steady) {
      host_.ShowError(failure.what());
    } else {
      log_.WriteLine(OneLine(failure.what()));
      // A transient failure is logged on one line and closes the result files; a steady failure
      // goes to the user instead.
      results_.CloseAll();
    }
    return TRunOutcome::Failed;
  }
  runCompleted_ = true;
  return outcome;
}

TRunOutcome TECalculate::RunSteady() {
  const double start = Now();
  Synchronise([this] { engine_.Assemble(); });
  // Synchronise does nothing once termination was requested, so termination is checked here before
  // solving.
  if (control_.Terminated()) {
    steadySummary_ =
        SteadySolveSummary({TSolveStatus::Interrupted}, engine_.Settings, Now() - start, options_.UnitText());
    return TRunOutcome::Stopped;
  }
  const TSolveResult result = engine_.SolveSteady();
  // The heads are marked modified whatever the solve's status.
  model_.MarkModified(ParamKind::Head, 1);
  host_.ShowRunningTime(RunningTimeText(start));
  steadySummary_ = SteadySolveSummary(result, engine_.Settings, Now() - start, options_.UnitText());
  log_.WriteLine(steadySummary_->Text);
  // The summary reaches the log first in every case; then NonFinite gives Failed, Interrupted
  // gives Stopped and any other status Completed.
  if (result.Status == TSolveStatus::NonFinite) return TRunOutcome::Failed;
  if (result.Status == TSolveStatus::Interrupted) return TRunOutcome::Stopped;
  return TRunOutcome::Completed;
}

TRunOutcome TECalculate::RunTransient() {
  interpreter_->RunBatch(options_.CalcOptions.BatchText);
  return control_.StopProcess || control_.Terminated() ? TRunOutcome::Stopped : TRunOutcome::Completed;
}

void TECalculate::Execute() {
  for (;;) {
    Run();
    // A stop, the auto-close flag and EXIT close the window.
    if (!control_.Terminated()) host_.RunEnded(control_.StopProcess || AutoClose || exitRequested_);
    std::unique_lock lock(runMutex_);
    // The predicate covers spurious wakeups, and a RequestRun made during a run stays in
    // runRequested_, so the wait returns at once.
    runWake_.wait(lock, [this] { return runRequested_ || control_.Terminated(); });
    if (control_.Terminated()) break;
    runRequested_ = false;
  }
  // Closed here because this thread writes the result files.
  results_.CloseAll();
}

void TECalculate::RequestRun() {
  // While paused, Run only releases the pause; no extra run is queued.
  if (control_.Pause) {
    control_.Pause = false;
    return;
  }
  std::lock_guard lock(runMutex_);
  runRequested_ = true;
  runWake_.notify_all();
}

void TECalculate::RequestPause() { control_.Pause = true; }

void TECalculate::RequestTerminate() {
  std::lock_guard lock(runMutex_);
  // Raised under the lock, so Execute either sees termination before it sleeps or is woken by the
  // notify.
  control_.RequestTerminate();
  runWake_.notify_all();
}

void TECalculate::ApplyStopChoice(TStopChoice choice) {
  switch (choice) {
    case TStopChoice::None: return;
    case TStopChoice::SkipTimeStep:
      control_.RequestSkipTimeStep();
      log_.WriteLine("\tCalculation skipped");
      return;
    case TStopChoice::SkipStressPeriod:
      control_.RequestSkipStressPeriod();
      log_.WriteLine("\tCalculation stopped");
      return;
    case TStopChoice::StopProcess:
      control_.RequestStopProcess();
      log_.WriteLine("\tProcces stopped");
      return;
  }
}

void TECalculate::Finish() {
  engine_.Finish(runCompleted_);
  if (prepared_) options_.CalcOptions.Phreatic = savedPhreatic_;
}

void TECalculate::Synchronise(const std::function<void()>& call) {
  if (control_.Terminated()) return;
  std::exception_ptr failure;
  // An exception is caught on the user-interface thread and rethrown here on the calling thread,
  // where Run's catch handles it.
  host_.RunOnUiThread([&] {
    try {
      call();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
}

TCalcOptions& TECalculate::CalcOptions() { return options_.CalcOptions; }

void TECalculate::ReadModel(const std::filesystem::path& file) {
  Synchronise([&] { ReadModelFile(model_, registry_, file); });
  // Numbers are allocated on the calculating thread after the user-interface thread has read the
  // file.
  AllocConnectionNumbers();
}

void TECalculate::ClearModel() {
  Synchronise([this] {
    model_.Clear();
    host_.Refresh(TViewRefresh::ModelCleared);  // the views see the model as it now is
  });
}

void TECalculate::Refresh(TViewRefresh what) {
  Synchronise([this, what] { host_.Refresh(what); });
}

TStressPeriodResult TECalculate::RunStressPeriod(const TStressPeriod& period) {
  TFlagScope inPeriod(inStressPeriod_);
  return engine_.RunStressPeriod(period);
}

TProgramResult TECalculate::RunProgram(const TProgramRequest& request,
                                       const std::function<void(const std::string&)>& output) {
  return host_.RunProgram(request, control_, output);
}

std::optional<std::string> TECalculate::ContinueFlowlines(const TPathRequest& request) {
  // Traced here, on the calculation's thread: the modal calculation window keeps the model
  // still, and only the finished layer goes to the user-interface thread (the host's part).
  TPathRequest full = request;
  // The host receives the calculation's own model, log and request flags in place of whatever the
  // request carried.
  full.Model = &model_;
  full.Log = &log_;
  full.Control = &control_;
  return host_.ContinueFlowlines(full);
}

void TECalculate::PauseRun() {
  // Set before waiting, so WaitWhilePaused blocks until RequestRun clears it; the time paused is
  // left out of Now.
  control_.Pause = true;
  WaitForUser([this] {
    host_.Paused(control_);
    control_.WaitWhilePaused();
    return true;
  });
}

namespace {
// Removes one leading tab only.
std::string WithoutTab(const std::string& line) { return !line.empty() && line[0] == '\t' ? line.substr(1) : line; }
}  // namespace

void TECalculate::StopDialog(TStopDialogVariant variant, const std::string& logLine) {
  ApplyStopChoice(WaitForUser([&] { return host_.AskStop(variant, WithoutTab(logLine)); }));
}

void TECalculate::PathErrorDialog(const std::string& logLine) {
  // Any answer other than SkipCommand stops the process.
  if (WaitForUser([&] { return host_.AskPathError(WithoutTab(logLine)); }) == TPathErrorChoice::SkipCommand) {
    control_.RequestSkipTimeStep();
    log_.WriteLine("\tCalculation skipped");
  } else {
    control_.RequestStopProcess();
    log_.WriteLine("\tProcces stopped");
  }
}

}  // namespace aquarond
