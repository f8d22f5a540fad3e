#pragma once
/// What the batch interpreter needs from the calculation that runs it: the data its commands
/// work on, the services that reach the program around the run (views, dialogs, programs) and
/// the stress-period solve.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "calc/TCalcEngine.h"
#include "calc/run/TCalcHost.h"

namespace aquarond {

class TBestanden;
class TCalcOptions;
class TLogSink;
class TModel;
class TPhreaticTopAquifer;
class TResultFiles;
class TRunControl;

/// Bits of the change mask: what the main window refreshes after a calculation.
namespace ChangeBit {
inline constexpr unsigned Model = 1u << 0;          ///< model reloaded or cleared
inline constexpr unsigned Thickness = 1u << 1;      ///< thickness data
inline constexpr unsigned Anisotropy = 1u << 2;     ///< anisotropy data
inline constexpr unsigned Storativity = 1u << 3;    ///< storativity data
inline constexpr unsigned Xtra = 1u << 4;           ///< extra registers
inline constexpr unsigned Precipitation = 1u << 5;  ///< precipitation
inline constexpr unsigned Labels = 1u << 6;         ///< label sets
inline constexpr unsigned Drains = 1u << 7;         ///< drain systems
inline constexpr unsigned Rivers = 1u << 8;         ///< river systems
inline constexpr unsigned Evaporation = 1u << 9;    ///< evaporation
inline constexpr unsigned Wadi = 1u << 10;          ///< wadi recharge
inline constexpr unsigned All = (1u << 11) - 1;     ///< every view
/// The bit of the data set that holds the quantity of parameter kind `kind`; 0 for the kinds of
/// the model file.
unsigned OfKind(int kind);
}  // namespace ChangeBit

/// The services of one batch run. TECalculate provides them to its interpreter; tests provide
/// a small fake. Every call comes from the thread that runs the batch text; an implementation
/// passes the calls that belong to the user-interface thread on itself.
class TBatchServices {
public:
  virtual ~TBatchServices() = default;

  // --- what the commands work on -------------------------------------------------------------
  virtual TModel& Model() = 0;                  ///< the model
  virtual TBestanden& Registry() = 0;           ///< the model's files
  virtual TCalcOptions& CalcOptions() = 0;      ///< the calculation options (quantity codes, ERROR)
  virtual TRunControl& Control() = 0;           ///< the request flags of the run
  virtual TLogSink& Log() = 0;                  ///< the calculation log
  virtual TResultFiles& Results() = 0;          ///< the result slots of OPEN-H, OPEN, OPEN-Q and CLOSE
  virtual TSolverSettings& Settings() = 0;      ///< the iteration settings of the next stress periods
  virtual TPhreaticTopAquifer& Phreatic() = 0;  ///< the phreatic top aquifer of the run
  /// Sets the model time t (days) the next stress period starts from.
  virtual void SetModelTime(double days) = 0;
  /// Seconds since an arbitrary fixed start (the running-time lines).
  virtual double Now() const = 0;

  // --- services ------------------------------------------------------------------------------
  /// Reads the model file on the user-interface thread and gives every node a fresh
  /// connection-number array; the reader's exception is passed on (the model is then empty).
  virtual void ReadModel(const std::filesystem::path& file) = 0;
  /// Empties the model and clears the map view, in one call on the user-interface thread.
  virtual void ClearModel() = 0;
  /// Refreshes views of the main window, on the user-interface thread.
  virtual void Refresh(TViewRefresh what) = 0;
  /// Calculates one stress period from the heads on the nodes; the Stop button may ask while it
  /// runs. Throws TAssemblyError.
  virtual TStressPeriodResult RunStressPeriod(const TStressPeriod& period) = 0;
  /// Runs the program of the command DOS and waits until it ends (a stop request ends it); its
  /// output lines go to output where the host passes them on.
  virtual TProgramResult RunProgram(const TProgramRequest& request,
                                    const std::function<void(const std::string&)>& output) = 0;
  /// Continues the flowlines of the command PATH on the user-interface thread; an error text on
  /// failure.
  virtual std::optional<std::string> ContinueFlowlines(const TPathRequest& request) = 0;
  /// A short sound.
  virtual void Beep() = 0;
  /// Shows or hides the balance column of the progress display (M3ERROR > 0).
  virtual void ShowBalanceColumn(bool shown) = 0;

  // --- a command failed ----------------------------------------------------------------------
  /// Raises Pause, tells the host and waits until the pause is released (or the host stopped
  /// the process).
  virtual void PauseRun() = 0;
  /// Shows the stop dialog for the log line just written and applies the answer.
  virtual void StopDialog(TStopDialogVariant variant, const std::string& logLine) = 0;
  /// Shows the PATH error dialog for the log line just written and applies the answer.
  virtual void PathErrorDialog(const std::string& logLine) = 0;

  // --- what the main window picks up after the run ------------------------------------------
  virtual void MarkChanged(unsigned bits) = 0;    ///< adds bits (ChangeBit) to the change mask
  virtual void UnmarkChanged(unsigned bits) = 0;  ///< clears bits of the change mask
  virtual void SetExitRequested() = 0;            ///< EXIT was read: the main window closes
  virtual void SetExtentChanged() = 0;            ///< EVAL changed node coordinates
  virtual void SetMarksChanged() = 0;             ///< EVAL changed marks
};

}  // namespace aquarond
