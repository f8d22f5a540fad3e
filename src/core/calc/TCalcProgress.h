#pragma once
/// The progress interface of the solver: iteration numbers and the current time step.

#include <string>

namespace aquarond {

/// The numbers of one finished iteration (sweep) of the solver.
struct TIterationProgress {
  int Iteration = 0;          ///< iteration counter k of the current solve or time step, from 1
  double MaxChange = 0.0;     ///< largest head change M of the sweep (unrelaxed), m
  int MaxNode = 0;            ///< 1-based number of the node of M; 0 when no head changed
  int MaxAquifer = 0;         ///< 1-based aquifer of M; 0 when no head changed
  double MeanResidual = 0.0;  ///< mean absolute node residual R, m3/d (over all aquifers and nodes)
  double Omega = 1.0;         ///< relaxation factor used in this sweep, -
  double OmegaChange = 0.0;   ///< change of the factor at its last estimate (d omega), -
  bool operator==(const TIterationProgress&) const = default;
};

/// Receives the progress of a calculation. The calculation window shows it; the batch runner
/// may print it; tests record it. Calls come from the calculating thread; an implementation
/// that touches a window passes them on to the window's thread itself.
class TCalcProgress {
public:
  virtual ~TCalcProgress() = default;
  /// Called after every iteration of a steady solve or a time step.
  virtual void IterationDone(const TIterationProgress& progress) = 0;
  /// A time step begins: show the current model time (the time text, e.g. "2.5 days   ").
  virtual void ShowTimeStep(const std::string& timeText) = 0;
  /// The stress period has ended: hide the time-step display.
  virtual void HideTimeStep() = 0;
  /// How far the stress period has come: elapsed of its length (days), after each step and at
  /// its start. Shown as a progress bar; nothing by default.
  virtual void StressPeriodProgress(double elapsed, double length) {
    (void)elapsed;
    (void)length;
  }
};

}  // namespace aquarond
