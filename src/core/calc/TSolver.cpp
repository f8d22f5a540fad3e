#include "calc/TSolver.h"

#include <cmath>

#include "calc/TRunControl.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "options/TCalcOptions.h"
#include "support/Index.h"

namespace aquarond {
namespace {

/// Change sums below this count as no change at all (m).
constexpr double NoChange = 1e-12;
/// A largest change of this size or more is divergence (m).
constexpr double Divergence = 1e12;
/// Above this time weight the right-hand side is taken fully implicit.
constexpr double ImplicitTheta = 0.99999;
/// The relaxation factor from the second iteration on, before the first estimate.
constexpr double SteadyStartOmega = 1.375;
constexpr double TransientStartOmega = 1.3;
/// The relaxation factor is estimated again every this many iterations (at k = 2, 14, 26, ...).
constexpr int OmegaPeriod = 12;

/// Next relaxation factor from the ratio lambda = S(k-1) / S(k-2) of the last two change sums
/// and the factor omega that produced them.
double EstimateOmega(double lambda, double omega) {
  const double e = 1.0 - (lambda + omega - 1.0) * (lambda + omega - 1.0) / (lambda * omega * omega);
  if (e <= 0.0004) return 1.95;
  return 2.5 / (1.0 + std::sqrt(e)) - 0.5;
}

}  // namespace

TSolverSettings TSolverSettings::FromOptions(const TCalcOptions& options) {
  return {options.ITMIN, options.ITMAX, options.RELAX, options.ERROR, options.M3ERROR};
}

TSolver::TSolver(TModel& model, const TEquations& equations) : model_(model), equations_(equations) {}

void TSolver::LoadState() {
  nodeCount_ = equations_.NodeCount();
  layerCount_ = equations_.LayerCount();
  const auto size = static_cast<std::size_t>(nodeCount_) * static_cast<std::size_t>(layerCount_);
  head_.resize(size);
  start_.resize(size);
  leak_.resize(size);
  discharge_.resize(size);
  storage_.resize(size);
  startFlux_.resize(size);
  fixed_.resize(size);
  topHead_.resize(static_cast<std::size_t>(nodeCount_));
  const bool storativity = model_.HasStorativity();
  for (int j = 1; j <= nodeCount_; ++j) {
    const Tnode& node = *model_.Node(j);
    const double area = equations_.Area[ZeroBased(j)];  // A, m2
    topHead_[ZeroBased(j)] = node.Layers[0].H;
    for (int n = 1; n <= layerCount_; ++n) {
      const std::size_t i = equations_.DiagIndex(n, j);
      const TLayerRecord& layer = node.Layers[static_cast<std::size_t>(n)];
      head_[i] = layer.H;
      leak_[i] = layer.C != 0.0 ? area / std::fabs(layer.C) : 0.0;
      discharge_[i] = layer.Q;
      storage_[i] = storativity ? node.GetValue(ParamKind::Storativity, n) * area : 0.0;
      fixed_[i] = node.IsFixed(n) ? 1 : 0;
    }
  }
  top_.Gather(model_);
}

void TSolver::UseSteadyEquations() { transient_ = false; }

void TSolver::UseTransientEquations(double dt, double theta) {
  transient_ = true;
  dt_ = dt;
  theta_ = theta;
  implicit_ = theta > ImplicitTheta;
  if (implicit_) return;
  // K° of every node: the lateral outflow at the heads of the start of the step, m3/d.
  for (int n = 0; n < layerCount_; ++n) {
    const std::size_t base = static_cast<std::size_t>(n) * static_cast<std::size_t>(nodeCount_);
    const double* conn =
        equations_.Conn.data() + static_cast<std::size_t>(n) * static_cast<std::size_t>(equations_.ConnectionCount());
    for (int j = 0; j < nodeCount_; ++j) {
      double flux = equations_.Diag[base + static_cast<std::size_t>(j)] * start_[base + static_cast<std::size_t>(j)];
      for (int s = equations_.RowStart[static_cast<std::size_t>(j)];
           s < equations_.RowStart[static_cast<std::size_t>(j) + 1]; ++s)
        flux += conn[equations_.Connection[static_cast<std::size_t>(s)]] *
                start_[base + static_cast<std::size_t>(equations_.Neighbour[static_cast<std::size_t>(s)])];
      startFlux_[base + static_cast<std::size_t>(j)] = flux;
    }
  }
}

void TSolver::CopyStartHeads() { start_ = head_; }

void TSolver::StoreHeads() const {
  for (int j = 1; j <= nodeCount_; ++j) {
    Tnode& node = *model_.Node(j);
    for (int n = 1; n <= layerCount_; ++n)
      node.Layers[static_cast<std::size_t>(n)].H = head_[equations_.DiagIndex(n, j)];
  }
}

TNodeEquation TSolver::NodeEquation(int aquifer, int node) const { return Equation(aquifer - 1, node - 1); }

TNodeEquation TSolver::Equation(int aquifer0, int j) const {
  const auto n = static_cast<std::size_t>(aquifer0);
  const auto N = static_cast<std::size_t>(nodeCount_);
  const auto uj = static_cast<std::size_t>(j);
  const std::size_t i = n * N + uj;
  const bool hasBelow = aquifer0 + 1 < layerCount_;

  // Lateral outflow at the current heads: K* = sum of ConnCoef h(neighbour), m3/d.
  const double* h = head_.data() + n * N;
  const double* conn = equations_.Conn.data() + n * static_cast<std::size_t>(equations_.ConnectionCount());
  double lateral = 0.0;
  for (int s = equations_.RowStart[uj]; s < equations_.RowStart[uj + 1]; ++s)
    lateral +=
        conn[equations_.Connection[static_cast<std::size_t>(s)]] * h[equations_.Neighbour[static_cast<std::size_t>(s)]];

  const double area = equations_.Area[uj];         // A, m2
  const double a = leak_[i];                       // leakage conductance above, m2/d
  const double b = hasBelow ? leak_[i + N] : 0.0;  // leakage conductance below, m2/d
  const double diag = equations_.Diag[i];          // DiagCoef, m2/d
  const double theta = transient_ ? theta_ : 1.0;
  const bool weighted = transient_ && !implicit_;  // levels at theta-weighted heads
  const auto atTheta = [&](std::size_t k) {
    return weighted ? theta * head_[k] + (1.0 - theta) * start_[k] : head_[k];
  };

  // Head-dependent top systems: Ct (m2/d) and St (m3/d) at the reference head, and the
  // precipitation P A (m3/d). The reference head is the theta-weighted head in a time step.
  double ct = 0.0;
  double st = 0.0;
  double recharge = 0.0;
  if (aquifer0 == 0) {
    const double reference = transient_ ? theta * head_[i] + (1.0 - theta) * start_[i] : head_[i];
    const TTopSums sums = top_.Aquifer1(j, area, reference);
    ct = sums.Ct;
    st = sums.St;
    recharge = top_.Precipitation(j) * area;
  } else if (aquifer0 == 1 && top_.River2OnAquifer2()) {
    const double reference = transient_ ? theta * head_[i] + (1.0 - theta) * start_[i] : head_[i];
    const THeadTerm river = top_.River(2, j, area, reference);
    ct = river.Cond;
    st = river.Cond * river.Level;
  }

  // Levels above and below: H0 over aquifer 1, else the neighbouring aquifer's head, m.
  const double above = aquifer0 == 0 ? topHead_[uj] : atTheta(i - N);
  const double below = hasBelow ? atTheta(i + N) : 0.0;
  // E0: inflow from leakage and sources; the top-system levels enter only through St, m3/d.
  const double e0 = a * above + b * below - discharge_[i] + st + recharge;
  if (!transient_) return {e0 - lateral, diag + a + b + ct};

  const double s = storage_[i] / dt_;  // storage conductance S A / dt, m2/d
  const double aTotal = a + ct;        // the top systems act like leakage above
  const double start = start_[i];      // h°, m
  const double f = (diag + aTotal + b) * theta + s;
  if (implicit_) return {start * s + e0 - lateral, f};
  return {start * (s - (1.0 - theta) * (aTotal + b)) + e0 - (1.0 - theta) * startFlux_[i] - theta * lateral, f};
}

TSolveResult TSolver::Iterate() {
  const bool fixedOmega = Settings.FixedRelaxation();
  const double errorCriterion = Settings.ERROR;
  TSolveResult result;
  double omega = 1.0;
  double omegaChange = 0.0;   // d omega: restarts at 0 with every solve and every time step
  double sumPrevious2 = 0.0;  // S(k - 2)
  double sumPrevious = 1.0;   // S(k - 1); S(0) = 1
  const auto N = static_cast<std::size_t>(nodeCount_);
  const double cellCount = static_cast<double>(layerCount_) * static_cast<double>(nodeCount_);

  for (int k = 1;; ++k) {
    if (fixedOmega) {
      omega = Settings.RELAX;
    } else if (k % OmegaPeriod == 2) {
      if (k == 2) {
        omega = transient_ ? TransientStartOmega : SteadyStartOmega;
      } else if (sumPrevious2 >= NoChange && sumPrevious >= NoChange) {
        const double next = EstimateOmega(sumPrevious / sumPrevious2, omega);
        omegaChange = std::fabs(omega - next);
        omega = next;
      }
    }

    // One sweep: aquifers outside, nodes in node order inside.
    double changeSum = 0.0;    // S(k), m
    double residualSum = 0.0;  // m3/d
    double maxChange = 0.0;    // M, m
    int maxNode = 0;
    int maxAquifer = 0;
    bool interrupted = false;
    for (int n = 0; n < layerCount_ && !interrupted; ++n) {
      for (int j = 0; j < nodeCount_; ++j) {
        if (control_ != nullptr && !control_->Poll()) {
          interrupted = true;
          break;
        }
        const std::size_t i = static_cast<std::size_t>(n) * N + static_cast<std::size_t>(j);
        if (fixed_[i] != 0) continue;
        const TNodeEquation eq = Equation(n, j);
        const double h = head_[i];
        const double next = eq.F != 0.0 ? h + omega * (eq.E / eq.F - h) : h;
        residualSum += std::fabs(h * eq.F - eq.E);
        const double change = std::fabs(next - h) / omega;
        changeSum += change;
        if (change > maxChange) {
          maxChange = change;
          maxNode = j + 1;
          maxAquifer = n + 1;
        }
        head_[i] = next;
      }
    }

    const double meanResidual = cellCount > 0.0 ? residualSum / cellCount : 0.0;
    result = {TSolveStatus::Stopped, k, maxChange, maxNode, maxAquifer, meanResidual};
    if (progress_ != nullptr)
      progress_->IterationDone({k, maxChange, maxNode, maxAquifer, meanResidual, omega, omegaChange});

    if (!std::isfinite(changeSum) || !std::isfinite(residualSum)) {
      result.Status = TSolveStatus::NonFinite;
      return result;
    }
    if (interrupted || (control_ != nullptr && !control_->Poll())) {
      result.Status = TSolveStatus::Interrupted;
      return result;
    }
    if (transient_ && !(maxChange < Divergence)) {
      result.Status = TSolveStatus::Unstable;
      return result;
    }
    const bool converged = k >= Settings.ITMIN && maxChange <= errorCriterion &&
                           (omegaChange < 0.01 || maxChange < 0.2 * errorCriterion) &&
                           (Settings.M3ERROR == 0.0 || meanResidual < Settings.M3ERROR);
    if (converged) {
      result.Status = TSolveStatus::Converged;
      return result;
    }
    if (transient_ && control_ != nullptr && control_->SkipTimeStep.load()) {
      result.Status = TSolveStatus::StepSkipped;
      return result;
    }
    const bool goOn =
        sumPrevious >= NoChange && changeSum != 0.0 && k < Settings.ITMAX && (transient_ || maxChange < Divergence);
    if (!goOn) return result;  // Stopped
    sumPrevious2 = sumPrevious;
    sumPrevious = changeSum;
  }
}

TSolveResult TSolver::SolveSteady() {
  LoadState();
  UseSteadyEquations();
  const TSolveResult result = Iterate();
  if (result.Status != TSolveStatus::NonFinite) StoreHeads();
  return result;
}

TSolveResult TSolver::SolveTimeStep(double dt, double theta) {
  LoadState();
  CopyStartHeads();
  UseTransientEquations(dt, theta);
  const TSolveResult result = Iterate();
  // A step that diverged leaves the heads of its start on the nodes, so that later stress
  // periods and the files saved after it start from heads that mean something.
  if (result.Status != TSolveStatus::NonFinite && result.Status != TSolveStatus::Unstable) StoreHeads();
  return result;
}

}  // namespace aquarond
