/// The fit of model parameters to observed heads.

#include "optimize/COptimizeController.h"

#include <Eigen/Dense>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>

#include "calc/TEquations.h"
#include "calc/TSolver.h"
#include "model/TModel.h"
#include "model/TRegistryLink.h"
#include "support/Errors.h"

namespace aquarond {

namespace K = ParamKind;

namespace {

/// Largest head change of a run that counts as diverging, m.
constexpr double DivergedChange = 1e12;
/// Failed trials in a row that end a regression with status 4.
constexpr int FailuresInARow = 16;

/// Passes the sweeps of one model run on to the fit's progress receiver while that run is the
/// one the status line names.
class TSweepRelay : public TCalcProgress {
public:
  TSweepRelay(TOptimizeProgress* progress, const std::atomic<int>& shown, int run)
      : progress_(progress), shown_(shown), run_(run) {}
  // With several workers, only the run whose number was last stored in shown reports its sweeps.
  // The relaxed load is enough because it only filters what is displayed.
  void IterationDone(const TIterationProgress& step) override {
    if (progress_ != nullptr && shown_.load(std::memory_order_relaxed) == run_)
      progress_->SweepDone(step.Iteration, step.MaxChange);
  }
  // Time-step notices are dropped, since the fit only calls SolveSteady.
  void ShowTimeStep(const std::string&) override {}
  void HideTimeStep() override {}

private:
  TOptimizeProgress* progress_;
  // Held by reference, so the counter must outlive the relay.
  const std::atomic<int>& shown_;
  int run_;
};

/// Run number of the base and trial runs in the sweep relay (sensitivity runs use their column).
constexpr int SequentialRun = -1;

}  // namespace

// --- heads kept for a discarded fit ------------------------------------------------------------

void TModelHeads::Take(const TModel& model) {
  nodeCount_ = model.NodeCount();
  layerCount_ = model.LayerCount();
  // The layout is (aquifer - 1) * N + node - 1, and Layers is indexed from 1. Example: with N =
  // 100, aquifer 2 at node 5 lands at 104.
  heads_.assign(static_cast<std::size_t>(nodeCount_) * static_cast<std::size_t>(layerCount_), 0.0);
  for (int a = 1; a <= layerCount_; ++a)
    for (int j = 1; j <= nodeCount_; ++j)
      heads_[static_cast<std::size_t>((a - 1) * nodeCount_ + j - 1)] =
          model.Node(j)->Layers[static_cast<std::size_t>(a)].H;
}

bool TModelHeads::PutBack(TModel& model) const {
  // A changed node or layer count refuses the restore. A model of zero nodes never counts as
  // Valid.
  if (!Valid() || model.NodeCount() != nodeCount_ || model.LayerCount() != layerCount_) return false;
  for (int a = 1; a <= layerCount_; ++a)
    for (int j = 1; j <= nodeCount_; ++j)
      model.Node(j)->Layers[static_cast<std::size_t>(a)].H =
          heads_[static_cast<std::size_t>((a - 1) * nodeCount_ + j - 1)];
  return true;
}

// --- the controller ------------------------------------------------------------------------------

/// A calculation copy of the model with its equations and solver; one per worker.
struct COptimizeController::TWorker {
  // Each worker owns its own copy, so threads never write to a shared model.
  TModel Copy;
  TEquations Equations;
  std::unique_ptr<TSolver> Solver;
  // One entry per observation, sized m in Run before any run.
  std::vector<double> Residuals;  ///< of the last run
  // Filled only by runs with keepHeads set.
  std::vector<double> Heads;      ///< of the last run that kept them
};

/// How a model run ended.
struct COptimizeController::TRunOutcome {
  bool Interrupted = false;
  bool Unstable = false;
  double Sum = 0.0;  ///< sum of squared residuals, m2
};

COptimizeController::COptimizeController(TModel& model, DtoOptimization& data) : model_(model), data_(data) {}

COptimizeController::~COptimizeController() = default;

void COptimizeController::Activity(const std::string& text) {
  if (progress_ != nullptr) progress_->ActivityChanged(text);
}

void COptimizeController::PrepareRun() {
  // Every per-row table is rebuilt, so rows edited since the last run are read afresh. The first
  // unusable row throws before the model is touched.
  rowNodes_.clear();
  parameterOfRow_.clear();
  observations_.clear();
  p_.clear();
  data_.RowOfParameter.clear();
  for (std::size_t r = 0; r < data_.Rows.size(); ++r) {
    TOptimizeRow& row = data_.Rows[r];
    const std::string where = "Parameter " + std::to_string(r + 1) + " (" + row.Code + ")";
    const auto code = ParseOptimizeCode(row.Code, model_);
    if (!code) throw TDataError(where + ": not a parameter of this model");
    if (row.Label.empty()) throw TDataError(where + ": no label or fragment");
    row.Kind = code->Kind;
    row.Layer = code->Index;
    // Only optimized rows with a logarithmic transform need a positive relative value, because
    // VariableOf would take its logarithm.
    if (row.Optimize && TransformOf(row.Kind) == TTransform::Logarithmic && !(row.RelativeValue > 0.0))
      throw TDataError(where + ": the relative value must be above 0");
    rowNodes_.push_back(ActingNodes(model_, row.Kind, row.Layer, row.Label));
    row.NodeCount = static_cast<int>(rowNodes_.back().size());
    // An optimized row that acts on no node gets no parameter, so n counts only rows that can
    // change the heads.
    if (row.Optimize && row.NodeCount >= 1) {
      parameterOfRow_.push_back(static_cast<int>(p_.size()));
      data_.RowOfParameter.push_back(static_cast<int>(r));
      p_.push_back(VariableOf(TransformOf(row.Kind), row.RelativeValue));
    } else {
      parameterOfRow_.push_back(-1);
    }
  }
  // Observed heads: the non-zero values of each aquifer's register, aquifer by aquifer.
  const int aquifers = std::min(model_.LayerCount(), MaxFieldDataAquifers);
  for (int k = 1; k <= MaxFieldDataAquifers; ++k) {
    TFieldData& field = data_.FieldData[static_cast<std::size_t>(k - 1)];
    field.Count = 0;
    // An aquifer beyond the model or a register outside 1 .. XtraCount contributes nothing, and
    // its Count stays 0.
    if (k > aquifers || field.Register < 1 || field.Register > model_.TopSystem.XtraCount()) continue;
    for (const Tnode* node : model_.Nodes) {
      // The cap counts across all aquifers. This break ends only the current aquifer's loop; each
      // later aquifer breaks at its first node.
      if (static_cast<int>(observations_.size()) >= MaxObservations) break;
      const double value = model_.TopSystem.GetTop(node->Number, field.Register, K::Xtra);
      // A register value of exactly 0 means no observation, so an observed head of 0 m cannot be
      // used.
      if (value == 0.0) continue;
      observations_.push_back({k, node->Number, value, 0.0});
      ++field.Count;
    }
  }
}

int COptimizeController::Run() {
  data_.ClearResults();
  PrepareRun();
  // Taken after PrepareRun, so a data error thrown there leaves the saved heads of the previous
  // run.
  savedHeads_.Take(model_);
  const int n = static_cast<int>(p_.size());
  const int m = static_cast<int>(observations_.size());
  // Example: 3 optimized parameters need at least 3 observations. With fewer, no worker is built
  // and no model run is made.
  if (m < n) {
    data_.Status = OptimizeStatus::TooFewData;
    return data_.Status;
  }

  // hardware_concurrency may report 0; the clamp lifts that to 1. The upper bound is n, because
  // each sensitivity run handles one parameter. Example: 8 threads and 3 parameters give 3
  // workers; 0 parameters give 1.
  int workers = workerCount_ > 0 ? workerCount_ : static_cast<int>(std::thread::hardware_concurrency());
  workers = std::clamp(workers, 1, std::max(n, 1));
  workers_.clear();
  workersUsed_ = workers;
  sensitivitySeconds_ = 0.0;
  for (int w = 0; w < workers; ++w) {
    auto worker = std::make_unique<TWorker>();
    worker->Copy.CopyForCalculation(model_);
    worker->Solver = std::make_unique<TSolver>(worker->Copy, worker->Equations);
    TSolverSettings& settings = worker->Solver->Settings;
    settings.ITMIN = data_.MinIterations;
    settings.ITMAX = data_.MaxIterations;
    settings.RELAX = data_.RelaxationFactor;
    settings.ERROR = data_.ImprovementOfHeads;
    settings.M3ERROR = 0.0;
    worker->Residuals.resize(static_cast<std::size_t>(m));
    workers_.push_back(std::move(worker));
  }
  // Zeroed so a column that is never filled (after an interrupt) holds no stale values.
  jacobian_.assign(static_cast<std::size_t>(m) * static_cast<std::size_t>(n), 0.0);
  baseHeads_.clear();
  lastDecrease_ = 0.0;
  failure_.clear();
  failureStatus_ = 0;

  int status = OptimizeStatus::Found;
  try {
    // Regression leaves p_, sum_ and baseHeads_ at the best vector reached, so the second call
    // resumes from there. Its damping starts over because firstIteration is local.
    status = Regression();
    // A regression that could not lower the sum of squares any more gets one more chance from
    // the best vector reached, with fresh damping.
    if (status == OptimizeStatus::LowPrecision) status = Regression();
  } catch (const TAssemblyError& error) {
    data_.Status = OptimizeStatus::AssemblyFailed;
    data_.ErrorMessage = error.what();
    // The workers and their copies are freed, the user's heads are left as they were, and the rows
    // keep their previous relative values.
    workers_.clear();
    return data_.Status;
  }
  workers_.clear();
  data_.Status = status;
  // An unstable run writes neither heads nor relative values to the model or rows.
  if (status == OptimizeStatus::Unstable) {
    data_.ErrorMessage = failure_;
    return status;
  }

  // The model and the rows take the heads and display values of the final vector.
  if (!baseHeads_.empty()) {
    const int nodes = model_.NodeCount();
    for (int a = 1; a <= model_.LayerCount(); ++a)
      for (int j = 1; j <= nodes; ++j) {
        Tnode& node = *model_.Node(j);
        if (!node.IsFixed(a))
          node.Layers[static_cast<std::size_t>(a)].H = baseHeads_[static_cast<std::size_t>((a - 1) * nodes + j - 1)];
      }
  }
  for (int i = 0; i < n; ++i) {
    TOptimizeRow& row = data_.Rows[static_cast<std::size_t>(data_.RowOfParameter[static_cast<std::size_t>(i)])];
    row.RelativeValue = DisplayValueOf(row.Kind, p_[static_cast<std::size_t>(i)]);
  }
  // A stopped fit keeps the values reached but gets no statistics, since its last sensitivity
  // matrix may be incomplete.
  if (status == OptimizeStatus::Stopped) return status;
  Statistics();
  return status;
}

COptimizeController::TRunOutcome COptimizeController::RunModel(TWorker& worker, const std::vector<double>& p,
                                                               bool fromBaseHeads, bool keepHeads,
                                                               TCalcProgress* progress) {
  TModel& copy = worker.Copy;
  // Reset to the model's values first, so the effects of earlier vectors never pile up on the
  // copy.
  copy.ResetCalculationValues(model_);
  const int nodes = copy.NodeCount();
  const int layers = copy.LayerCount();
  // The solver starts from the heads of the current vector rather than those of the model.
  if (fromBaseHeads && !baseHeads_.empty())
    for (int a = 1; a <= layers; ++a)
      for (int j = 1; j <= nodes; ++j) {
        Tnode& node = *copy.Node(j);
        if (!node.IsFixed(a))
          node.Layers[static_cast<std::size_t>(a)].H = baseHeads_[static_cast<std::size_t>((a - 1) * nodes + j - 1)];
      }
  // Every row is applied. Rows without a parameter get nullopt, so their effect comes from the row
  // itself.
  for (std::size_t r = 0; r < data_.Rows.size(); ++r) {
    const int i = parameterOfRow_[r];
    const std::optional<double> variable =
        i >= 0 ? std::optional<double>(p[static_cast<std::size_t>(i)]) : std::nullopt;
    ApplyEffect(copy, EffectOf(data_.Rows[r], variable), rowNodes_[r]);
  }
  AssembleEquations(copy, worker.Equations);
  worker.Solver->SetProgress(progress);
  worker.Solver->SetRunControl(control_);
  const TSolveResult result = worker.Solver->SolveSteady();

  TRunOutcome outcome;
  // Interruption is checked first, so a run stopped while diverging reports as stopped.
  if (result.Status == TSolveStatus::Interrupted || control_->Terminated()) {
    outcome.Interrupted = true;
    return outcome;
  }
  // Written as a negated comparison so that a NaN change also counts as unstable.
  if (result.Status == TSolveStatus::NonFinite || !(result.MaxChange < DivergedChange)) {
    outcome.Unstable = true;
    return outcome;
  }
  double sum = 0.0;
  for (std::size_t k = 0; k < observations_.size(); ++k) {
    const TObservation& observation = observations_[k];
    const double residual =
        copy.Node(observation.Node)->Layers[static_cast<std::size_t>(observation.Aquifer)].H - observation.Observed;
    worker.Residuals[k] = residual;
    sum += residual * residual;
  }
  outcome.Sum = sum;
  if (keepHeads) {
    worker.Heads.resize(static_cast<std::size_t>(nodes) * static_cast<std::size_t>(layers));
    for (int a = 1; a <= layers; ++a)
      for (int j = 1; j <= nodes; ++j)
        worker.Heads[static_cast<std::size_t>((a - 1) * nodes + j - 1)] =
            copy.Node(j)->Layers[static_cast<std::size_t>(a)].H;
  }
  return outcome;
}

// p is changed in place: directions are wrapped before display, so the same wrapped value is then
// run and, when accepted, kept in p_.
int COptimizeController::AddHistoryRow(int iteration, std::vector<double>& p) {
  THistoryRow row;
  row.Iteration = iteration;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int kind = data_.Rows[static_cast<std::size_t>(data_.RowOfParameter[i])].Kind;
    if (kind == K::AnisoDirection) p[i] = WrapDirection(p[i]);
    row.Values.push_back(DisplayValueOf(kind, p[i]));
  }
  data_.History.push_back(row);
  const int index = static_cast<int>(data_.History.size()) - 1;
  if (progress_ != nullptr) progress_->HistoryRowChanged(index, row);
  return index;
}

void COptimizeController::SetHistorySum(int index, double sum) {
  THistoryRow& row = data_.History[static_cast<std::size_t>(index)];
  row.SumOfSquares = sum;
  // Rows of unstable trials never reach this call, so they stay unevaluated in the history.
  row.Evaluated = true;
  if (progress_ != nullptr) progress_->HistoryRowChanged(index, row);
}

void COptimizeController::Sensitivities(const std::vector<double>& p, std::vector<double>& jacobian) {
  const int n = static_cast<int>(p.size());
  const std::size_t m = observations_.size();
  std::vector<TRunOutcome> outcomes(static_cast<std::size_t>(n));
  std::vector<std::string> errors(static_cast<std::size_t>(n));
  // A shared counter hands out parameter indices. Each worker keeps taking the next index until n
  // is reached, so faster workers do more columns.
  std::atomic<int> next{0};
  std::atomic<int> shown{0};

  const auto work = [&](TWorker& worker) {
    std::vector<double> perturbed(p);
    for (int i = next.fetch_add(1); i < n; i = next.fetch_add(1)) {
      // After a Terminate request, the remaining columns are marked interrupted without a model
      // run.
      if (control_->Terminated()) {
        outcomes[static_cast<std::size_t>(i)].Interrupted = true;
        continue;
      }
      const TOptimizeRow& row = data_.Rows[static_cast<std::size_t>(data_.RowOfParameter[static_cast<std::size_t>(i)])];
      shown.store(i, std::memory_order_relaxed);
      Activity(SensitivityText(row.Code, row.Label));
      // Reset on each pass so that only component i differs from p.
      perturbed = p;
      perturbed[static_cast<std::size_t>(i)] = PerturbedVariable(row.Kind, p[static_cast<std::size_t>(i)]);
      // The step is taken from the actual difference, because PerturbedVariable chooses the
      // perturbation by kind.
      const double step = perturbed[static_cast<std::size_t>(i)] - p[static_cast<std::size_t>(i)];
      TSweepRelay relay(progress_, shown, i);
      try {
        outcomes[static_cast<std::size_t>(i)] = RunModel(worker, perturbed, true, false, &relay);
      } catch (const TAssemblyError& error) {
        errors[static_cast<std::size_t>(i)] = error.what();
        continue;
      }
      // Column i starts at i * m. Each index goes to one worker only, so threads write disjoint
      // columns.
      double* column = jacobian.data() + static_cast<std::size_t>(i) * m;
      for (std::size_t k = 0; k < m; ++k) column[k] = (worker.Residuals[k] - baseResiduals_[k]) / step;
    }
  };

  // The calling thread works too, on worker 0. Example: 4 workers and 3 parameters start 2 extra
  // threads.
  const std::size_t count = std::min(workers_.size(), static_cast<std::size_t>(n));
  if (count <= 1) {
    work(*workers_.front());
  } else {
    std::vector<std::thread> threads;
    for (std::size_t w = 1; w < count; ++w) threads.emplace_back(work, std::ref(*workers_[w]));
    work(*workers_.front());
    for (std::thread& thread : threads) thread.join();
  }

  // The first column that failed decides, whatever the order in which the workers met it.
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!errors[k].empty()) throw TAssemblyError(errors[k]);
    if (outcomes[k].Interrupted) {
      failureStatus_ = OptimizeStatus::Stopped;
      return;
    }
    if (outcomes[k].Unstable) {
      const TOptimizeRow& row = data_.Rows[static_cast<std::size_t>(data_.RowOfParameter[k])];
      failure_ = UnstableRunText + std::string(" (sensitivity for ") + row.Code + " " + row.Label + ")";
      failureStatus_ = OptimizeStatus::Unstable;
      return;
    }
  }
}

int COptimizeController::Regression() {
  const int n = static_cast<int>(p_.size());
  const int m = static_cast<int>(observations_.size());
  // True only in the first of the two calls Run can make, so InitialSumOfSquares keeps the sum of
  // the very first vector.
  const bool firstRegression = data_.History.empty();
  if (progress_ != nullptr) {
    std::vector<std::string> codes, labels;
    for (int r : data_.RowOfParameter) {
      codes.push_back(data_.Rows[static_cast<std::size_t>(r)].Code);
      labels.push_back(data_.Rows[static_cast<std::size_t>(r)].Label);
    }
    progress_->RunStarted(codes, labels);
  }

  // The base run.
  TWorker& main = *workers_.front();
  Activity(SumOfSquaresText);
  const int baseRow = AddHistoryRow(data_.Iteration, p_);
  // A counter fixed at SequentialRun makes this relay forward every sweep of the base and trial
  // runs.
  const std::atomic<int> sequential{SequentialRun};
  TSweepRelay relay(progress_, sequential, SequentialRun);
  const TRunOutcome base = RunModel(main, p_, true, true, &relay);
  if (base.Interrupted) return OptimizeStatus::Stopped;
  if (base.Unstable) {
    failure_ = UnstableRunText;
    return OptimizeStatus::Unstable;
  }
  baseHeads_ = main.Heads;
  baseResiduals_ = main.Residuals;
  sum_ = base.Sum;
  SetHistorySum(baseRow, sum_);
  if (firstRegression) data_.InitialSumOfSquares = sum_;
  // Without optimized parameters, the base run alone gives the result.
  if (n == 0) return OptimizeStatus::HeadsOnly;

  const double absoluteSquared = data_.AbsoluteCriterion * data_.AbsoluteCriterion;
  // Counts trial runs, starting at 1. Example: with MaxIterations 10, the ninth trial returns
  // IterationLimit before it is run, so at most 8 trials are run.
  int trialCounter = 1;
  bool firstIteration = true;
  bool firstTrialAccepted = false;
  double lambda = 0.0;
  std::vector<double> trial(p_.size());
  Eigen::VectorXd z(n), w(n), s(n);
  for (;;) {
    ++data_.Iteration;
    const auto started = std::chrono::steady_clock::now();
    Sensitivities(p_, jacobian_);
    sensitivitySeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Set by Sensitivities on a stopped or unstable column.
    if (failureStatus_ != 0) return failureStatus_;

    const Eigen::Map<const Eigen::MatrixXd> jacobian(jacobian_.data(), m, n);
    // m >= n is guaranteed by Run, so the thin U is m x n and V is n x n.
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(jacobian, Eigen::ComputeThinU | Eigen::ComputeThinV);
    // Singular values below 1e-12 times the largest absolute row sum of J count as 0.
    const double tolerance = 1e-12 * jacobian.cwiseAbs().rowwise().sum().maxCoeff();
    s = svd.singularValues();
    for (int i = 0; i < n; ++i)
      if (s[i] < tolerance) s[i] = 0.0;
    const Eigen::Map<const Eigen::VectorXd> residuals(baseResiduals_.data(), m);
    // z is J-transpose times the residuals, expressed in the basis of V.
    z = s.cwiseProduct(svd.matrixU().transpose() * residuals);
    // The sum of squared singular values, used as the scale for the damping lambda.
    const double sumSquares = s.squaredNorm();
    singular_.assign(s.data(), s.data() + n);
    // V is kept column-major for Statistics.
    vectors_.assign(svd.matrixV().data(), svd.matrixV().data() + static_cast<std::ptrdiff_t>(n) * n);
    const Eigen::Map<const Eigen::MatrixXd> v(vectors_.data(), n, n);

    // The first iteration starts at 1 % of that scale. After an iteration whose first trial was
    // accepted, lambda is halved; otherwise it keeps the value that finally worked.
    if (firstIteration)
      lambda = 0.01 * sumSquares;
    else if (firstTrialAccepted)
      lambda *= 0.5;
    int failures = 0;
    bool firstTrial = true;
    double decrease = 0.0;
    for (;;) {
      for (int i = 0; i < n; ++i) {
        const double denominator = s[i] * s[i] + lambda;
        // The damped step in the V basis. Example: s = 2, z = 4, lambda = 0 give w = 1. A zeroed s
        // with lambda 0 gives 0 instead of a division by zero.
        w[i] = denominator > 0.0 ? z[i] / denominator : 0.0;
      }
      const Eigen::VectorXd step = v * w;
      // Subtracted, because residuals are computed minus observed.
      for (int i = 0; i < n; ++i) trial[static_cast<std::size_t>(i)] = p_[static_cast<std::size_t>(i)] - step[i];
      if (++trialCounter >= data_.MaxIterations) return OptimizeStatus::IterationLimit;

      const int row = AddHistoryRow(data_.Iteration, trial);
      Activity(SumOfSquaresText);
      const TRunOutcome outcome = RunModel(main, trial, true, true, &relay);
      if (outcome.Interrupted) return OptimizeStatus::Stopped;
      // A trial whose heads diverge is a failed trial.
      const double trialSum = outcome.Unstable ? std::numeric_limits<double>::infinity() : outcome.Sum;
      if (!outcome.Unstable) SetHistorySum(row, trialSum);
      decrease = sum_ - trialSum;
      // The decrease must reach 1 % of z·w. Example: z·w = 50 requires S to fall by at least 0.5
      // m2. An unstable trial has an infinite sum and fails.
      if (!outcome.Unstable && decrease >= 0.01 * z.dot(w)) {
        p_ = trial;
        sum_ = trialSum;
        // Swapped rather than copied. The next run with keepHeads overwrites main.Heads anyway.
        baseHeads_.swap(main.Heads);
        baseResiduals_ = main.Residuals;
        lastDecrease_ = decrease;
        firstTrialAccepted = firstTrial;
        break;
      }
      lambda *= 10.0;
      // The first failure also lifts lambda to at least 0.1 % of the scale, so a lambda too small
      // to grow by tenfold factors still gets a usable value.
      if (++failures == 1 && lambda < 0.001 * sumSquares) lambda = 0.001 * sumSquares;
      if (failures >= FailuresInARow) return OptimizeStatus::LowPrecision;
      firstTrial = false;
    }
    firstIteration = false;
    // Iteration goes on only while S is above the absolute criterion squared and the last decrease
    // beats that value plus RelativeCriterion times S. Example: criterion 0.01 and relative 0.001
    // with S = 2 need a decrease above 0.0021.
    if (!(sum_ > absoluteSquared && decrease > absoluteSquared + data_.RelativeCriterion * sum_))
      return OptimizeStatus::Found;
  }
}

void COptimizeController::Statistics() {
  const int n = static_cast<int>(p_.size());
  const int m = static_cast<int>(observations_.size());
  data_.HasResults = true;
  data_.FinalVector = p_;
  data_.Observations = observations_;
  for (std::size_t k = 0; k < observations_.size(); ++k) data_.Observations[k].Residual = baseResiduals_[k];
  data_.FinalSumOfSquares = sum_;
  data_.MeanSumOfSquares = m > 0 ? sum_ / m : 0.0;
  // The improvement in root-sum-square terms. Example: S = 4 after a decrease of 5 gives 3 - 2 =
  // 1.
  data_.LastImprovement = lastDecrease_ > 0.0 ? std::sqrt(sum_ + lastDecrease_) - std::sqrt(sum_) : 0.0;
  data_.StandardErrors.assign(static_cast<std::size_t>(n), 0.0);
  // Without an SVD of size n, the standard errors stay 0.
  if (n == 0 || static_cast<int>(singular_.size()) != n) return;

  constexpr double Small = 1e-12;
  const Eigen::Map<const Eigen::VectorXd> singular(singular_.data(), n);
  const Eigen::Map<const Eigen::MatrixXd> vectors(vectors_.data(), n, n);
  const double largest = singular.maxCoeff();
  // Adding 1e-12 keeps a zeroed singular value finite: its factor becomes 1e24 instead of
  // infinity.
  const Eigen::VectorXd inverse = (singular.array() + Small).square().inverse().matrix();
  // V diag(1/s²) V-transpose approximates the inverse of J-transpose J.
  const Eigen::MatrixXd covariance = vectors * inverse.asDiagonal() * vectors.transpose();
  data_.Covariance.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  data_.SingularVectors.resize(data_.Covariance.size());
  data_.SingularValues.resize(static_cast<std::size_t>(n));
  data_.ConditionRatios.resize(static_cast<std::size_t>(n));
  // Both matrices are stored row by row (i * n + j), unlike vectors_.
  for (int i = 0; i < n; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    data_.SingularValues[ui] = singular[i];
    // Squared, so that it expresses the conditioning of J-transpose J rather than of J.
    const double ratio = largest / (singular[i] + Small);
    data_.ConditionRatios[ui] = ratio * ratio;
    for (int j = 0; j < n; ++j) {
      const std::size_t at = ui * static_cast<std::size_t>(n) + static_cast<std::size_t>(j);
      data_.Covariance[at] = covariance(i, j);
      data_.SingularVectors[at] = vectors(i, j);
    }
  }
  const double condition = largest / (singular.minCoeff() + Small);
  data_.ConditionNumber = condition * condition;
  // m = n leaves no degrees of freedom, so the standard errors stay 0. Example: S = 0.5, m = 12, n
  // = 2 give sigma = sqrt(0.05).
  if (m > n) {
    const double sigma = std::sqrt(sum_ / (m - n));
    for (int i = 0; i < n; ++i) data_.StandardErrors[static_cast<std::size_t>(i)] = sigma * std::sqrt(covariance(i, i));
  }
}

std::vector<TParamLaag> AcceptOptimization(TModel& model, const DtoOptimization& data) {
  std::vector<TParamLaag> changed;
  if (!data.HasResults) return changed;
  for (std::size_t r = 0; r < data.Rows.size(); ++r) {
    const TOptimizeRow& row = data.Rows[r];
    // Codes are parsed again against the model passed in, and a row that no longer parses is
    // skipped.
    const auto code = ParseOptimizeCode(row.Code, model);
    if (!code) continue;
    TOptimizeRow applied = row;
    applied.Kind = code->Kind;
    applied.Layer = code->Index;
    std::optional<double> variable;
    // Rows without an entry in RowOfParameter keep nullopt and so use their own value.
    for (std::size_t i = 0; i < data.RowOfParameter.size(); ++i)
      if (data.RowOfParameter[i] == static_cast<int>(r)) variable = data.FinalVector[i];
    const TRowEffect effect = EffectOf(applied, variable);
    const std::vector<int> nodes = ActingNodes(model, applied.Kind, applied.Layer, applied.Label);
    if (effect.IsIdentity() || nodes.empty()) continue;
    ApplyEffect(model, effect, nodes);
    const TParamLaag quantity{static_cast<std::uint8_t>(applied.Kind),
                              applied.Kind == K::Precipitation ? 0 : applied.Layer};
    if (std::find(changed.begin(), changed.end(), quantity) == changed.end()) changed.push_back(quantity);
  }
  // Each file once: the quantities' files, then the model file for the heads.
  std::vector<std::pair<int, int>> marks;
  std::vector<TFileRef> files;
  for (const TParamLaag& quantity : changed) marks.emplace_back(quantity.Kind, quantity.Index);
  // The heads are always marked, after the changed quantities.
  marks.emplace_back(K::Head, 1);
  for (auto [kind, index] : marks) {
    const auto file = FileOfQuantity(kind, index);
    // A file shared by several quantities is marked only once, for the first quantity that maps to
    // it.
    if (!file || std::find(files.begin(), files.end(), *file) != files.end()) continue;
    files.push_back(*file);
    model.MarkModified(kind, index);
  }
  return changed;
}

// --- the data object ----------------------------------------------------------------------------

void DtoOptimization::ClearResults() {
  // Resets every result without touching the rows, the settings or the field data.
  Iteration = 0;
  Status = OptimizeStatus::NotRun;
  ErrorMessage.clear();
  History.clear();
  HasResults = false;
  RowOfParameter.clear();
  FinalVector.clear();
  StandardErrors.clear();
  Observations.clear();
  Covariance.clear();
  SingularValues.clear();
  ConditionRatios.clear();
  SingularVectors.clear();
  InitialSumOfSquares = FinalSumOfSquares = MeanSumOfSquares = LastImprovement = ConditionNumber = 0.0;
}

std::string OptimizeStatusText(int status, int maxIterations) {
  switch (status) {
    case OptimizeStatus::Found: return "Parameters found";
    case OptimizeStatus::IterationLimit:
      return "Calculation broken off after " + std::to_string(maxIterations) + " iterations";
    case OptimizeStatus::LowPrecision: return "Calculation halted; sor-iteration too low precision";
    case OptimizeStatus::Stopped: return "Calculation broken off by user";
    case OptimizeStatus::HeadsOnly: return "Hydraulic heads calculated";
    case OptimizeStatus::TooFewData: return "More unknown parameters than field data";
    case OptimizeStatus::Unstable: return UnstableRunText;
    // Any other status, such as an assembly failure, gets no text here.
    default: return "";
  }
}

}  // namespace aquarond
