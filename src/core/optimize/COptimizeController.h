#pragma once
/// The fit of model parameters to observed heads by non-linear least squares.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/TRunControl.h"
#include "optimize/DtoOptimization.h"
#include "optimize/OptimizeParameters.h"
#include "optimize/TOptimizeProgress.h"

namespace aquarond {

class TModel;
class TCalcProgress;

/// The heads of aquifers 1 .. L of every node of a model, to be put back later.
class TModelHeads {
public:
  /// Takes the heads of the model.
  void Take(const TModel& model);
  /// Writes the heads back when the model still has the nodes and aquifers they were taken
  /// from; returns false (writing nothing) otherwise or when nothing was taken.
  bool PutBack(TModel& model) const;
  /// True when heads were taken.
  bool Valid() const { return nodeCount_ > 0; }
  /// Forgets the heads.
  void Clear() {
    heads_.clear();
    nodeCount_ = layerCount_ = 0;
  }

private:
  std::vector<double> heads_;  ///< (aquifer - 1) * N + node - 1, m
  int nodeCount_ = 0;
  int layerCount_ = 0;
};

/// Fits the parameter rows of a DtoOptimization to the observed heads of a model.
///
/// The method is a Levenberg-Marquardt iteration whose steps come from the singular value
/// decomposition of the sensitivity matrix J (forward differences, one model run per optimized
/// parameter). Every model run works on a calculation copy of the model (TModel::
/// CopyForCalculation): the copy is reset to the model's values, the parameter vector applied,
/// the equations assembled and the heads solved by the engine's steady solver from the heads of
/// the current vector. The user's model is only written at the end of a run (the heads of the
/// final vector, at the nodes whose head is not fixed) and by Accept.
///
/// The sensitivity runs of one iteration run on a pool of workers, one copy each; the columns
/// of J are filled by index, so the outcome does not depend on the number of workers.
///
/// The model and the data object are referred to, not owned; both must outlive the controller.
class COptimizeController {
public:
  COptimizeController(TModel& model, DtoOptimization& data);
  ~COptimizeController();
  COptimizeController(const COptimizeController&) = delete;
  COptimizeController& operator=(const COptimizeController&) = delete;

  /// Progress receiver (not owned, may be null).
  void SetProgress(TOptimizeProgress* progress) { progress_ = progress; }
  /// Request flags polled by the solver (not owned; null selects the controller's own). A
  /// Terminate request ends the run with status 27.
  void SetRunControl(TRunControl* control) { control_ = control != nullptr ? control : &ownControl_; }
  /// The request flags in use.
  TRunControl& RunControl() { return *control_; }
  /// Number of workers for the sensitivity runs: 0 (the default) = the hardware threads, 1 =
  /// serial.
  void SetWorkerCount(int count) { workerCount_ = count; }

  /// The whole fit: observations, parameters, regression, statistics; the data object then holds
  /// the status and, for 0, 1, 4 and 101, every result. The heads of the model before the run
  /// are kept (SavedHeads) and the heads of the final vector written to the model. Throws
  /// TDataError for a row whose code or relative value cannot be used (nothing changed then).
  int Run();

  /// The sensitivity matrix of the last iteration: m x n, column-major (column i at i * m), in
  /// residual metres per unit of the variable.
  const std::vector<double>& Jacobian() const { return jacobian_; }
  /// Wall-clock time of the sensitivity runs of the last Run, s (for measurements).
  double SensitivitySeconds() const { return sensitivitySeconds_; }
  /// Number of workers the last Run used.
  int WorkersUsed() const { return workersUsed_; }

  /// The heads of the model when the last Run started.
  const TModelHeads& SavedHeads() const { return savedHeads_; }
  /// Writes the heads taken at the start of the last run back to the model (a discarded fit).
  bool RestoreHeads() { return savedHeads_.PutBack(model_); }

private:
  struct TWorker;
  struct TRunOutcome;

  void PrepareRun();
  int Regression();
  void Sensitivities(const std::vector<double>& p, std::vector<double>& jacobian);
  TRunOutcome RunModel(TWorker& worker, const std::vector<double>& p, bool fromBaseHeads, bool keepHeads,
                       TCalcProgress* progress);
  double Evaluate(const std::vector<double>& p, bool& interrupted, bool& unstable);
  int AddHistoryRow(int iteration, std::vector<double>& p);
  void SetHistorySum(int index, double sum);
  void Statistics();
  void Activity(const std::string& text);

  TModel& model_;
  DtoOptimization& data_;
  TOptimizeProgress* progress_ = nullptr;
  TRunControl ownControl_;
  TRunControl* control_ = &ownControl_;
  int workerCount_ = 0;

  // --- the state of a run ----------------------------------------------------------------------
  std::vector<std::unique_ptr<TWorker>> workers_;
  std::vector<std::vector<int>> rowNodes_;  ///< per row the nodes where it acts
  std::vector<int> parameterOfRow_;         ///< per row its optimized parameter or -1
  std::vector<TObservation> observations_;  ///< the observed heads
  std::vector<double> baseHeads_;           ///< heads of the current vector, (aquifer - 1) N + node - 1
  std::vector<double> baseResiduals_;       ///< residuals of the current vector
  std::vector<double> trialHeads_;          ///< heads of the last trial
  std::vector<double> trialResiduals_;      ///< residuals of the last trial
  std::vector<double> jacobian_;            ///< m x n, column-major (column i at i * m)
  std::vector<double> p_;                   ///< current vector
  std::vector<double> singular_;            ///< singular values of the last J (small ones 0)
  std::vector<double> vectors_;             ///< V of the last J, n x n, column-major
  double sum_ = 0.0;                        ///< S of the current vector
  double lastDecrease_ = 0.0;               ///< dS of the last accepted trial
  std::string failure_;                     ///< message of a run that could not be done
  int failureStatus_ = 0;
  int workersUsed_ = 0;
  double sensitivitySeconds_ = 0.0;
  TModelHeads savedHeads_;
};

/// Applies the final vector of a fit with results to the model for good: every row with its
/// effect (optimized rows from the final vector, the others from their relative values) at the
/// nodes where it acts. Marks the file of every quantity that changed and the model file (the
/// heads) as modified, and returns the quantities that changed.
std::vector<TParamLaag> AcceptOptimization(TModel& model, const DtoOptimization& data);

}  // namespace aquarond
