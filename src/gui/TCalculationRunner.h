#pragma once
/// The calculation worker of the calculation window: the QThread that runs the run controller
/// and the Qt answer to the controller's host calls.

#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "calc/run/TCalcHost.h"

namespace aquarond {

class TECalculate;
class TStroomBaan;

/// What the worker has gathered for the window since the window last looked: new log lines,
/// the latest iteration, the time text. Taken as a whole by the window's update timer, so that a
/// fast calculation never floods the user-interface thread.
struct TCalcProgressSnapshot {
  bool ClearLog = false;                        ///< the log was emptied before Lines
  QStringList Lines;                            ///< log lines to append, in order
  std::optional<TIterationProgress> Iteration;  ///< the latest finished iteration
  std::vector<QPointF> Changes;                 ///< (iteration, largest change) since the last look, thinned
  std::optional<double> PeriodFraction;         ///< how far the stress period has come, 0 .. 1
  std::optional<QString> TimeText;              ///< the latest time-step text
  bool HideTimeStep = false;                    ///< the stress period ended after TimeText
  std::optional<QString> RunningTime;           ///< the steady panel's running-time text
};

/// The window's side of a calculation, as the run controller sees it. Progress, log lines and
/// the running time are collected under a lock and fetched by the window (TakeProgress); calls
/// that need the user (dialogs, messages, the end of a run, a pause) are passed to the
/// user-interface thread as queued calls, blocking where the controller waits for an answer.
/// Lives on the user-interface thread; its host calls come from the worker thread.
class TCalculationRunner : public QObject, public TCalcHost {
  Q_OBJECT
public:
  /// A runner that answers on the thread it is created on (the user-interface thread).
  explicit TCalculationRunner(QObject* parent = nullptr);
  ~TCalculationRunner() override;

  /// Starts calc.Execute() on a new worker thread. The controller must outlive the thread.
  void Start(TECalculate& calc);
  /// True while the worker thread runs.
  bool Running() const;
  /// Waits for the worker thread to end while the user-interface thread keeps handling events, so
  /// that a call the worker is waiting on can complete. Termination must have been requested.
  void WaitForEnd();
  /// Takes what was gathered since the last call.
  TCalcProgressSnapshot TakeProgress();

  /// Answers the stop dialog on the user-interface thread (the window sets it).
  std::function<TStopChoice(TStopDialogVariant, const QString&)> StopDialog;
  /// Answers the PATH error dialog on the user-interface thread (the window sets it).
  std::function<TPathErrorChoice(const QString&)> PathErrorDialog;
  /// Shows a failure message on the user-interface thread (the window sets it).
  std::function<void(const QString&)> ErrorMessage;
  /// Refreshes views on the user-interface thread; may be empty.
  std::function<void(TViewRefresh)> RefreshViews;
  /// Takes the lines of a continued flowline file (named without its folder) as a layer of the
  /// map, on the user-interface thread; empty without a map.
  std::function<void(const std::string&, TStroomBaan&)> FlowlinesContinued;

  // --- TCalcHost -------------------------------------------------------------------------------
  /// Queues one log line for the window.
  void LogLine(const std::string& line) override;
  /// Queues the emptying of the log.
  void ClearLog() override;
  /// Queues the running-time text.
  void ShowRunningTime(const std::string& text) override;
  /// Tells the window (queued) that the run waits for "&Run".
  void Paused(TRunControl& control) override;
  /// The stop dialog, on the user-interface thread; the worker waits for the answer.
  TStopChoice AskStop(TStopDialogVariant variant, const std::string& text) override;
  /// The PATH error dialog, on the user-interface thread; the worker waits for the answer.
  TPathErrorChoice AskPathError(const std::string& text) override;
  /// Runs call on the user-interface thread and waits for it.
  void RunOnUiThread(const std::function<void()>& call) override;
  /// Passes the refresh to RefreshViews.
  void Refresh(TViewRefresh what) override;
  /// Tells the window (queued) that a run has ended.
  void RunEnded(bool closeWindow) override;
  /// The failure message box, on the user-interface thread.
  void ShowError(const std::string& message) override;
  /// Starts the program directly; its output lines go to the log.
  TProgramResult RunProgram(const TProgramRequest& request, const TRunControl& control,
                            const std::function<void(const std::string&)>& output) override;
  /// Continues the flowlines on the worker thread; then hands the lines to FlowlinesContinued.
  std::optional<std::string> ContinueFlowlines(const TPathRequest& request) override;
  /// Keeps the latest iteration.
  void IterationDone(const TIterationProgress& progress) override;
  /// Keeps the time text of the step that begins.
  void ShowTimeStep(const std::string& timeText) override;
  /// Notes that the stress period ended.
  void HideTimeStep() override;
  /// Keeps how far the stress period has come.
  void StressPeriodProgress(double elapsed, double length) override;

signals:
  /// A run has ended; closeWindow as in RunEnded.
  void runEnded(bool closeWindow);
  /// A failed batch command paused the run.
  void runPaused();

private:
  mutable std::mutex mutex_;
  TCalcProgressSnapshot pending_;
  QThread* thread_ = nullptr;
};

}  // namespace aquarond
