#pragma once
/// What a calculation needs from the program around it: the calculation window (log, progress,
/// buttons), the dialogs it asks, the user-interface thread, the views it refreshes and the
/// programs it starts. The window implements it with Qt; the batch runner answers inline.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/TCalcProgress.h"

namespace aquarond {

class TLogSink;
class TModel;
class TRunControl;

/// Which choices the stop dialog ("Stop calculation") offers.
enum class TStopDialogVariant {
  StopOnly = 0,          ///< "\tModel already exists": only "Stop batch-file process ?"
  SkipPeriodOrStop = 1,  ///< missing storativities, no stress period: skip the stress period or stop
  All = 2,               ///< the Stop button: skip the time step, skip the stress period or stop
};

/// What the stop dialog of a LOAD into a loaded model (StopOnly) advises under its text.
inline constexpr const char* ModelExistsAdvice =
    "LOAD in a batch file reads a model into an empty model only.\n"
    "Yes stops the batch file: clear the model (Files, Clear) and open the batch file again.\n"
    "No skips this LOAD and goes on with the model in use.";

/// The answer to the stop dialog.
enum class TStopChoice {
  None,              ///< "No": nothing changes
  SkipTimeStep,      ///< "Skip the current time step ?"
  SkipStressPeriod,  ///< "Skip the current stress period ?"
  StopProcess,       ///< "Stop batch-file process ?"
};

/// The answer to the PATH error dialog ("Error in PATH command").
enum class TPathErrorChoice {
  SkipCommand,  ///< "Skip the current PATH command ?"
  StopProcess,  ///< "Stop batch-file process ?"
};

/// Views the calculation asks the main window to refresh.
enum class TViewRefresh {
  ModelLoaded,     ///< a model was read (or a failed read cleared it): reset the map view with the
                   ///< layer "Node points" and refresh the main window
  ModelCleared,    ///< CLEAR: clear the map view
  StepViews,       ///< DRAW is on and a time step ended: the map, the profile and the section
  FlowlineLayers,  ///< PATH: mark the flowline layers of the map for redrawing
};

/// A program started by the batch command DOS.
struct TProgramRequest {
  std::vector<std::string> Arguments;  ///< the program (first) and its arguments; never passed to a shell
  std::filesystem::path Directory;     ///< the current directory the program runs in
};

/// How a program started by DOS ended.
struct TProgramResult {
  bool Started = false;  ///< the program could be started
  bool Stopped = false;  ///< it was ended because the batch process was asked to stop
  int ExitCode = -1;     ///< its exit status when it ended by itself
  std::string Error;     ///< why it could not be started, or how it ended abnormally
  /// True when the program ran and ended by itself with exit status 0.
  bool Ok() const { return Started && !Stopped && ExitCode == 0; }
};

/// A continuation of three-dimensional flowlines asked by the batch command PATH.
struct TPathRequest {
  std::filesystem::path StartFile;   ///< the flowline file to continue (exists)
  std::filesystem::path ResultFile;  ///< the file to write
  double Years = 0.0;                ///< extra travel time, years
  // Filled in by the calculation that asks (none owned):
  TModel* Model = nullptr;               ///< the model whose heads and layers drive the lines
  TLogSink* Log = nullptr;               ///< the calculation log
  const TRunControl* Control = nullptr;  ///< its stop request ends the continuation
};

/// The program around a calculation. Every call comes from the thread that runs the
/// calculation (a worker in the window, the main thread in the batch runner); an
/// implementation that touches windows passes the call on to the user-interface thread itself.
/// The progress calls (TCalcProgress) show the iteration numbers and the time of the step.
class TCalcHost : public TCalcProgress {
public:
  /// Appends one line to the log view (UTF-8, no line end; a leading tab where the log has one).
  /// May come from either thread and must not wait for the user-interface thread (queue the
  /// line): the log holds its lock while it calls this.
  virtual void LogLine(const std::string& line) = 0;
  /// Empties the log view (start of every transient run).
  virtual void ClearLog() = 0;
  /// The steady panel's "Running time : <s> seconds" at the end of a steady solve.
  virtual void ShowRunningTime(const std::string& text) = 0;
  /// Shows or hides the balance column of the progress display (M3ERROR > 0).
  virtual void ShowBalanceColumn(bool shown) { (void)shown; }
  /// A batch command failed and the run pauses: the window enables "&Run" and disables
  /// "&Pause ". Called after the run control's Pause flag was raised; when this returns the run
  /// waits at its poll point until Pause is cleared or termination is requested. A host without
  /// a user clears Pause itself (go on) or raises StopProcess (and clears Pause).
  virtual void Paused(TRunControl& control) = 0;
  /// The stop dialog: text is the triggering log line without its tab.
  virtual TStopChoice AskStop(TStopDialogVariant variant, const std::string& text) = 0;
  /// The PATH error dialog: text is the failure's log line without its tab.
  virtual TPathErrorChoice AskPathError(const std::string& text) = 0;
  /// Runs call on the user-interface thread and waits for it (the window's synchronised call;
  /// the batch runner calls it directly). Exceptions of call are the caller's: the calculation
  /// catches them inside call.
  virtual void RunOnUiThread(const std::function<void()>& call) = 0;
  /// Refreshes the named views; called through RunOnUiThread.
  virtual void Refresh(TViewRefresh what) = 0;
  /// A run has ended: close the window (closeWindow: StopProcess was raised or the window closes
  /// by itself), or enable "&Run", disable "&Pause " and enable "&Stop".
  virtual void RunEnded(bool closeWindow) = 0;
  /// The message of a failure that ended a steady run (a message box).
  virtual void ShowError(const std::string& message) = 0;
  /// A short sound.
  virtual void Beep() {}
  /// Starts the program of request and waits until it ends; ends it when the run control asks
  /// the process to stop or to terminate. Its output goes to the console (batch runner) or is
  /// passed to output line by line (window: appended to the log). Never uses a shell.
  virtual TProgramResult RunProgram(const TProgramRequest& request, const TRunControl& control,
                                    const std::function<void(const std::string&)>& output) = 0;
  /// Continues the three-dimensional flowlines of request (with the model, the log and the run
  /// control filled in); answers an error text on failure. Called on the calculation's thread,
  /// which waits: a host with a map hands the new flowline layer to the user-interface thread.
  /// A host without the flowline subsystem answers "Flowline continuation is not available".
  virtual std::optional<std::string> ContinueFlowlines(const TPathRequest& request) {
    (void)request;
    return std::string("Flowline continuation is not available");
  }
};

}  // namespace aquarond
