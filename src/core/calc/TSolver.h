#pragma once
/// The iterative solution of the node equations: point successive over-relaxation with a
/// Gauss-Seidel sweep, for a steady solve and for one time step of a transient run.

#include <cstdint>
#include <vector>

#include "calc/TCalcProgress.h"
#include "calc/TEquations.h"
#include "calc/TopSystemTerms.h"

namespace aquarond {

class TModel;
class TCalcOptions;
class TRunControl;

/// The settings of the iteration (names as in the batch language).
struct TSolverSettings {
  int ITMIN = 20;        ///< no convergence is accepted before this many iterations
  int ITMAX = 5000;      ///< the iteration stops after this many iterations
  double RELAX = 0.0;    ///< fixed relaxation factor when 0.5 <= RELAX < 2, else the factor adapts
  double ERROR = 1e-4;   ///< largest accepted head change of an iteration, m
  double M3ERROR = 0.0;  ///< largest accepted mean absolute node residual, m3/d; 0 switches it off
  bool operator==(const TSolverSettings&) const = default;

  /// The settings of the calculation options.
  static TSolverSettings FromOptions(const TCalcOptions& options);
  /// True when RELAX selects a fixed factor (0.5 <= RELAX < 2).
  bool FixedRelaxation() const { return RELAX >= 0.5 && RELAX < 2.0; }
};

/// How a solve or a time step ended.
enum class TSolveStatus {
  Converged,    ///< all four stopping rules hold
  Stopped,      ///< ended by a limit: ITMAX, no change left, or (steady) a change of 1e12 or more
  Unstable,     ///< transient: a change of 1e12 or more (the step is to be abandoned)
  NonFinite,    ///< a head became infinite or not a number; the heads were not written back
  Interrupted,  ///< termination was requested
  StepSkipped,  ///< transient: SkipTimeStep was raised
};

/// Outcome of a solve or a time step: its status and the numbers of its last iteration.
struct TSolveResult {
  TSolveStatus Status = TSolveStatus::Stopped;
  int Iterations = 0;         ///< iterations done
  double MaxChange = 0.0;     ///< M of the last iteration, m
  int MaxNode = 0;            ///< 1-based node of M (0 when nothing changed)
  int MaxAquifer = 0;         ///< 1-based aquifer of M (0 when nothing changed)
  double MeanResidual = 0.0;  ///< R of the last iteration, m3/d
  /// True for a solve that ended normally: converged or stopped by the limits.
  bool EndedNormally() const { return Status == TSolveStatus::Converged || Status == TSolveStatus::Stopped; }
};

/// Right-hand side E (m3/d) and diagonal F (m2/d) of one node's equation F h = E.
struct TNodeEquation {
  double E = 0.0;  ///< m3/d
  double F = 0.0;  ///< m2/d
};

/// Solves the node equations of a model for the heads of all aquifers by point SOR.
///
/// The solver works on a copy of the node data taken by LoadState (heads, top heads, leakage
/// conductances, discharges, storage, fixed flags, top systems) in flat arrays indexed as the
/// equations' Diag (aquifer by aquifer, nodes in node order). StoreHeads writes the heads back
/// to the nodes. A solve that makes a head non-finite does not write back, so the nodes keep the
/// heads they had before it.
///
/// The model and the equations are referred to, not owned; both must outlive the solver, and
/// the equations must have been assembled for the model's current network. A sweep allocates
/// nothing.
class TSolver {
public:
  TSolver(TModel& model, const TEquations& equations);

  TSolverSettings Settings;  ///< the iteration settings used by the next solve

  /// Progress receiver (not owned, may be null): called after every iteration.
  void SetProgress(TCalcProgress* progress) { progress_ = progress; }
  /// Request flags (not owned, may be null): polled at every node and every iteration.
  void SetRunControl(TRunControl* control) { control_ = control; }

  /// Steady solve from the heads on the nodes: LoadState, the steady equations, Iterate, and
  /// StoreHeads unless the status is NonFinite. Writes nothing else.
  TSolveResult SolveSteady();
  /// One time step of length dt (days, not 0) with time weight theta (0 .. 1), starting from the
  /// heads on the nodes: LoadState, CopyStartHeads, the transient equations, Iterate, and
  /// StoreHeads unless the status is NonFinite or Unstable (the nodes then keep the heads of the
  /// start of the step).
  TSolveResult SolveTimeStep(double dt, double theta);

  // --- the steps of a solve, for callers that need them one by one ---------------------------
  /// Copies the node data and the heads of the model into the working arrays.
  void LoadState();
  /// Selects the steady equations.
  void UseSteadyEquations();
  /// Selects the transient equations of a step of dt days (not 0) with weight theta and
  /// evaluates the start-of-step terms; call after CopyStartHeads.
  void UseTransientEquations(double dt, double theta);
  /// StartHead := the working heads.
  void CopyStartHeads();
  /// Runs iterations on the working heads until a stopping rule ends them.
  TSolveResult Iterate();
  /// Writes the working heads of every aquifer to the nodes.
  void StoreHeads() const;

  /// E and F of node (1-based) in aquifer (1-based) from the current working state, as the
  /// sweep evaluates them; the node's fixed state is not looked at.
  TNodeEquation NodeEquation(int aquifer, int node) const;
  /// Working head of node in aquifer (both 1-based), m.
  double Head(int aquifer, int node) const { return head_[equations_.DiagIndex(aquifer, node)]; }
  /// Head at the start of the current time step (StartHead), m; aquifer and node 1-based.
  double StartHead(int aquifer, int node) const { return start_[equations_.DiagIndex(aquifer, node)]; }
  /// The top-system parameters of the working state.
  const TTopSystemField& TopSystems() const { return top_; }

private:
  TNodeEquation Equation(int aquifer0, int j) const;

  TModel& model_;
  const TEquations& equations_;
  TCalcProgress* progress_ = nullptr;
  TRunControl* control_ = nullptr;

  int nodeCount_ = 0;
  int layerCount_ = 0;
  bool transient_ = false;
  double dt_ = 1.0;       ///< time step, d
  double theta_ = 1.0;    ///< time weight, -
  bool implicit_ = true;  ///< theta > 0.99999: fully implicit right-hand side

  std::vector<double> head_;         ///< working heads, m
  std::vector<double> start_;        ///< StartHead, m
  std::vector<double> topHead_;      ///< H0 per node, m
  std::vector<double> leak_;         ///< A / |C<n>| per aquifer and node (0 for C = 0), m2/d
  std::vector<double> discharge_;    ///< Q<n>, m3/d, positive = abstraction
  std::vector<double> storage_;      ///< S<n> A per aquifer and node, m2
  std::vector<double> startFlux_;    ///< K° = DiagCoef h° + sum ConnCoef h°(neighbour), m3/d
  std::vector<std::uint8_t> fixed_;  ///< 1 where the head is prescribed
  TTopSystemField top_;
};

}  // namespace aquarond
