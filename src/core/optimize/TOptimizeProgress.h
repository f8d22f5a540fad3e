#pragma once
/// What a fit reports while it runs: the history table and the status line.

#include <string>
#include <vector>

#include "optimize/DtoOptimization.h"

namespace aquarond {

/// Receives the progress of a fit. Calls come from the thread that runs the fit and, during the
/// sensitivity runs, from its workers (SweepDone, ActivityChanged); an implementation that
/// touches a window passes them on to the window's thread itself and must be thread-safe.
class TOptimizeProgress {
public:
  virtual ~TOptimizeProgress() = default;
  /// A regression begins: the codes and labels of the optimized parameters (the two header rows).
  virtual void RunStarted(const std::vector<std::string>& codes, const std::vector<std::string>& labels) = 0;
  /// History row `index` (0-based in DtoOptimization::History) was made or got its sum of squares.
  virtual void HistoryRowChanged(int index, const THistoryRow& row) = 0;
  /// The model run under way: "Sensitivity for " with a parameter's code and label, or
  /// "Calculating sum of squares".
  virtual void ActivityChanged(const std::string& text) = 0;
  /// A sweep of the head solver finished: its number and the largest head change (m).
  virtual void SweepDone(int sweep, double maxChange) = 0;
};

/// The status-line text of a sensitivity run.
inline std::string SensitivityText(const std::string& code, const std::string& label) {
  return "Sensitivity for " + code + " " + label;
}
/// The status-line text of a base or trial run.
inline constexpr const char* SumOfSquaresText = "Calculating sum of squares";

}  // namespace aquarond
