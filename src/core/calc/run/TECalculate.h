#pragma once
/// The calculation controller: one steady solve of the model, or a transient run of the batch
/// text, with its log, request flags, result files and the bookkeeping the main window needs
/// afterwards.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "calc/SolveSummary.h"
#include "calc/TCalcEngine.h"
#include "calc/TRunControl.h"
#include "calc/results/TResultFiles.h"
#include "calc/results/TResultStepWriter.h"
#include "calc/run/TBatchServices.h"
#include "calc/run/TCalcHost.h"
#include "calc/run/TCalcLog.h"

namespace aquarond {

class TBatchInterpreter;
class TBestanden;
class TGlobalOptions;
class TModel;

/// How a run ended.
enum class TRunOutcome {
  Completed,  ///< the run went to its end (steady: the solve ended normally)
  Stopped,    ///< the batch process was stopped (stop choice, or a pause the host answered with stop)
  Failed,     ///< an exception ended the run, or a steady solve became non-finite
};

/// A calculation of one model: steady (one solve) or transient (the batch text), chosen by the
/// calculation options. It has no thread of its own: the window runs Execute on a worker
/// thread, the batch runner calls Run on its main thread.
///
/// The window's sequence:
///   TECalculate calc(model, registry, options, host);   // UI thread
///   calc.AutoClose = startedFromGoCalculate;
///   calc.Prepare();                                      // UI thread
///   worker: calc.Execute();                              // runs, then waits for Run or the end
///   buttons: "&Run" calc.RequestRun(); "&Pause " calc.RequestPause(); "&Stop" during a
///            transient stress period (InStressPeriod()): the stop dialog with all three
///            choices, then calc.ApplyStopChoice(choice) and, for "Stop batch-file process ?",
///            close the window; otherwise close the window at once. Closing the window:
///            calc.RequestTerminate(), then wait for the worker (it ends at its next poll point
///            and closes the result files itself)
///   after the worker ended: calc.Finish();               // UI thread; then read ChangeMask()
///
/// The model, registry, options and host are referred to, not owned, and must outlive it. While
/// it runs, the model is touched by the calculating thread only (the window is modal); calls
/// that belong to the user-interface thread go through the host's RunOnUiThread. It provides
/// its interpreter with the batch services (TBatchServices) and nothing more.
class TECalculate final : private TBatchServices {
public:
  TECalculate(TModel& model, TBestanden& registry, TGlobalOptions& options, TCalcHost& host);
  ~TECalculate();
  TECalculate(const TECalculate&) = delete;
  TECalculate& operator=(const TECalculate&) = delete;

  /// The window closes by itself when a run ends (started by "&Go calculate").
  bool AutoClose = false;
  /// Seconds of the running-time lines, from any fixed start; a steady clock when empty.
  std::function<double()> Clock;

  /// Before the first run, on the user-interface thread: gives every node a fresh
  /// connection-number array, takes the undo snapshot of the heads when undo is enabled, sets
  /// the log file when the options ask for one (the options' name, else the project's name with
  /// ".log"), and switches the phreatic option off for a steady run or a model without
  /// thickness data (Finish restores it).
  void Prepare();

  /// One run: steady solve or batch run, as the options choose. Clears RunCompleted and the
  /// skip request at its start and sets RunCompleted at its end unless an exception ended it.
  /// Catches every exception: in steady mode its message goes to the host's ShowError, in
  /// transient mode it is logged unchanged.
  TRunOutcome Run();

  /// The thread body of the window: Run; tell the host the run ended (closing the window when
  /// StopProcess was raised or AutoClose is set); then wait until RequestRun or
  /// RequestTerminate, and run again after RequestRun. Closes the result files before it
  /// returns (the thread that writes them closes them).
  void Execute();

  /// The "&Run" button: releases a pause, or starts the next run after a run ended (a steady
  /// solve goes on from the current heads; a batch run starts again from its first line).
  void RequestRun();
  /// The "&Pause " button: the run waits at its next poll point until RequestRun.
  void RequestPause();
  /// The window closes: the run ends at its next poll point and Execute returns.
  void RequestTerminate();
  /// Applies the answer to a stop dialog: raises the request and logs "\tCalculation skipped",
  /// "\tCalculation stopped" or "\tProcces stopped"; None changes nothing. Any thread.
  void ApplyStopChoice(TStopChoice choice);
  /// True while a transient stress period is being calculated (the Stop button then asks).
  bool InStressPeriod() const { return inStressPeriod_.load(); }

  /// After the calculating thread has ended, on the user-interface thread: the phreatic top
  /// aquifer keeps or undoes its changes (by RunCompleted) and the phreatic option is restored.
  void Finish();

  /// True when the last run went to its end.
  bool RunCompleted() const { return runCompleted_.load(); }
  /// What the main window refreshes (ChangeBit).
  unsigned ChangeMask() const { return changeMask_; }
  /// The account of the last steady solve (none before one ran): what the status line, the log
  /// and the batch runner report. Read it once the calculating thread has ended or waits.
  const std::optional<TSolveSummary>& SteadySummary() const { return steadySummary_; }
  /// True after the batch command EXIT: the main window closes.
  bool ExitRequested() const { return exitRequested_; }
  /// True when EVAL changed node coordinates: the extent is computed again and the map laid out.
  bool ExtentChanged() const { return extentChanged_; }
  /// True when EVAL changed marks: the map is redrawn.
  bool MarksChanged() const { return marksChanged_; }

  TRunControl& Control() override { return control_; }        ///< the request flags
  TCalcLog& Log() override { return log_; }                   ///< the log
  TCalcEngine& Engine() { return engine_; }                   ///< the engine (settings, time, phreatic state)
  TResultFiles& Results() override { return results_; }       ///< the result slots
  TBatchInterpreter& Interpreter() { return *interpreter_; }  ///< the batch interpreter and its state
  TModel& Model() override { return model_; }                 ///< the model
  TBestanden& Registry() override { return registry_; }       ///< the model's files
  TGlobalOptions& Options() { return options_; }              ///< the program settings
  TCalcHost& Host() { return host_; }                         ///< the host

  /// Runs call on the user-interface thread and waits for it; nothing once termination was
  /// requested. An exception of call is passed on to the caller.
  void Synchronise(const std::function<void()>& call);
  /// Seconds since an arbitrary fixed start (Clock, or a steady clock), without the time the run
  /// waited for the user's answer to a dialog or a pause: running times leave that out.
  double Now() const override;
  /// Gives every node a fresh connection-number array (after a model was loaded).
  void AllocConnectionNumbers();

private:
  // --- the batch services of the interpreter -------------------------------------------------
  TCalcOptions& CalcOptions() override;
  TSolverSettings& Settings() override { return engine_.Settings; }
  TPhreaticTopAquifer& Phreatic() override { return engine_.Phreatic(); }
  void SetModelTime(double days) override { engine_.CurrentTime = days; }
  void ReadModel(const std::filesystem::path& file) override;
  void ClearModel() override;
  void Refresh(TViewRefresh what) override;
  TStressPeriodResult RunStressPeriod(const TStressPeriod& period) override;
  TProgramResult RunProgram(const TProgramRequest& request,
                            const std::function<void(const std::string&)>& output) override;
  std::optional<std::string> ContinueFlowlines(const TPathRequest& request) override;
  void Beep() override { host_.Beep(); }
  void ShowBalanceColumn(bool shown) override { host_.ShowBalanceColumn(shown); }
  void PauseRun() override;
  void StopDialog(TStopDialogVariant variant, const std::string& logLine) override;
  /// Shows the PATH error dialog for the log line just written and applies the answer: skip
  /// raises SkipTimeStep and logs "\tCalculation skipped", stop raises StopProcess and logs
  /// "\tProcces stopped".
  void PathErrorDialog(const std::string& logLine) override;
  void MarkChanged(unsigned bits) override { changeMask_ |= bits; }
  void UnmarkChanged(unsigned bits) override { changeMask_ &= ~bits; }
  void SetExitRequested() override { exitRequested_ = true; }
  void SetExtentChanged() override { extentChanged_ = true; }
  void SetMarksChanged() override { marksChanged_ = true; }

  /// "Running time : " + seconds since start (2 decimals) + " seconds".
  std::string RunningTimeText(double start) const;

  TRunOutcome RunSteady();
  TRunOutcome RunTransient();
  /// Answers wait(), leaving the time it took out of Now.
  template <class Wait>
  auto WaitForUser(Wait wait);

  TModel& model_;
  TBestanden& registry_;
  TGlobalOptions& options_;
  TCalcHost& host_;
  TRunControl control_;
  TCalcLog log_;
  TCalcEngine engine_;
  TResultFiles results_;
  std::unique_ptr<TBatchInterpreter> interpreter_;
  std::unique_ptr<TStepObserver> drawObserver_;
  std::optional<TSolveSummary> steadySummary_;
  double waited_ = 0.0;  ///< seconds spent waiting for the user (calculating thread only)
  std::unique_ptr<TResultStepWriter> stepWriter_;

  std::atomic<bool> runCompleted_{false};
  std::atomic<bool> inStressPeriod_{false};
  unsigned changeMask_ = 0;
  bool exitRequested_ = false;
  bool extentChanged_ = false;
  bool marksChanged_ = false;
  int savedPhreatic_ = 0;
  bool prepared_ = false;

  std::mutex runMutex_;
  std::condition_variable runWake_;
  bool runRequested_ = false;
};

}  // namespace aquarond
