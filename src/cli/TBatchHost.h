#pragma once
/// The calculation host of the batch runner: the log goes to standard output, a progress line
/// to a terminal, and the questions a user would be asked get fixed answers.

#include <cstdio>
#include <string>

#include "calc/run/TCalcHost.h"

namespace aquarond {

/// How the batch runner answers where a user would be asked.
struct TBatchAnswers {
  /// --keep-going: a pause goes on and the stop dialog answers its skip choice; otherwise both
  /// stop the batch process.
  bool KeepGoing = false;
};

/// The host of a headless calculation. Log lines are printed to standard output as they come.
/// When standard error is a terminal, a progress line (time of the step, iteration, largest
/// change) is kept on it and rewritten at most ten times a second; it is wiped before every log
/// line and at the end. Everything that would need the user is answered by TBatchAnswers and
/// reported on standard error.
class TBatchHost final : public TCalcHost {
public:
  explicit TBatchHost(TBatchAnswers answers);
  ~TBatchHost() override;

  /// Number of failures passed over with --keep-going.
  int PassedOver() const { return passedOver_; }
  /// True when a pause or a dialog was answered with stop.
  bool StoppedByAnswer() const { return stoppedByAnswer_; }
  /// Prints the steady panel: iterations, largest change, mean residual and the running time.
  void PrintSteadySummary(const std::string& headUnit) const;
  /// Wipes the progress line, if shown.
  void EndProgress();

  // --- TCalcProgress ---------------------------------------------------------------------------
  void IterationDone(const TIterationProgress& progress) override;
  void ShowTimeStep(const std::string& timeText) override;
  void HideTimeStep() override;

  // --- TCalcHost -------------------------------------------------------------------------------
  void LogLine(const std::string& line) override;
  void ClearLog() override {}
  void ShowRunningTime(const std::string& text) override { runningTime_ = text; }
  void Paused(TRunControl& control) override;
  TStopChoice AskStop(TStopDialogVariant variant, const std::string& text) override;
  TPathErrorChoice AskPathError(const std::string& text) override;
  void RunOnUiThread(const std::function<void()>& call) override { call(); }
  void Refresh(TViewRefresh) override {}
  void RunEnded(bool) override {}
  void ShowError(const std::string& message) override;
  TProgramResult RunProgram(const TProgramRequest& request, const TRunControl& control,
                            const std::function<void(const std::string&)>& output) override;
  /// Continues the flowlines at once, without a map.
  std::optional<std::string> ContinueFlowlines(const TPathRequest& request) override;

private:
  void Notice(const std::string& text);
  void DrawProgress();

  TBatchAnswers answers_;
  bool terminal_ = false;       ///< standard error is a terminal: show the progress line
  bool progressShown_ = false;  ///< a progress line stands on the terminal
  double lastDraw_ = 0.0;       ///< when the progress line was last drawn, s
  std::string timeText_;        ///< time text of the current step, empty in a steady solve
  TIterationProgress last_;     ///< numbers of the last iteration
  std::string runningTime_;     ///< the steady panel's running-time text
  std::string lastLine_;        ///< the last log line that was not blank, without its tab
  int passedOver_ = 0;
  bool stoppedByAnswer_ = false;
};

}  // namespace aquarond
