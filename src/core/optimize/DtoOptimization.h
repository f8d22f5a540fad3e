#pragma once
/// The data of one fit of parameters to observed heads: what the user entered (parameter rows,
/// field data, stopping criteria, solver settings) and everything a run gives back (history,
/// final vector, statistics).

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace aquarond {

/// Most parameter rows of a fit.
inline constexpr int MaxOptimizeRows = 40;
/// Most observed heads a fit uses.
inline constexpr int MaxObservations = 2000;
/// Most aquifers that can hold field data.
inline constexpr int MaxFieldDataAquifers = 2;

/// Status codes of a fit.
namespace OptimizeStatus {
inline constexpr int Found = 0;             ///< the stopping criteria were met
inline constexpr int IterationLimit = 1;    ///< the trial counter reached the maximum number of iterations
inline constexpr int LowPrecision = 4;      ///< 16 trials in a row failed to lower the sum of squares
inline constexpr int Stopped = 27;          ///< the user stopped the run
inline constexpr int HeadsOnly = 101;       ///< nothing to optimize: the heads were only computed
inline constexpr int TooFewData = 102;      ///< more optimized parameters than observations
inline constexpr int AssemblyFailed = 103;  ///< the network gave no equations (ErrorMessage holds why)
inline constexpr int Unstable = 104;        ///< a base or sensitivity run gave infinite or diverging heads
inline constexpr int NotRun = -1;           ///< no run yet
}  // namespace OptimizeStatus

/// How the optimization variable p of a parameter relates to its relative value and its effect.
enum class TTransform {
  Logarithmic,  ///< p = 100 (1 + ln(r / 100)); factor exp(p / 100 - 1); shown as 100 factor
  Linear,       ///< p = r; factor p / 100; shown as p
  Shift,        ///< p = r (length unit, degrees for AD); added to the quantity; shown as p
};

/// One parameter row as the user entered it.
struct TOptimizeRow {
  std::string Code;            ///< quantity code as entered ("T1", "PPN", "DC2")
  int Kind = -1;               ///< ParamKind of the code, -1 when the code is not one of the fit's
  int Layer = 0;               ///< aquifer or top-system number of the code (0 for H0 and PPN)
  std::string Label;           ///< label text or fragment; "All Nodes" (any case) for every node
  int NodeCount = 0;           ///< nodes of the set where the parameter acts
  double RelativeValue = 0.0;  ///< percent for factors, length unit (degrees for AD) for shifts
  bool Optimize = false;       ///< the row's variable is fitted
  bool operator==(const TOptimizeRow&) const = default;
};

/// Observed heads of one aquifer: an extra register and the number of its values used.
struct TFieldData {
  int Register = 0;  ///< 1-based extra register holding the observed heads; 0 = no data
  int Count = 0;     ///< observations taken from it by the last run
  bool operator==(const TFieldData&) const = default;
};

/// One evaluated (or about to be evaluated) parameter vector.
struct THistoryRow {
  int Iteration = 0;           ///< iteration it belongs to (0 = the base run)
  std::vector<double> Values;  ///< display values of the optimized parameters, in their order
  double SumOfSquares = 0.0;   ///< m2; meaningful when Evaluated
  bool Evaluated = false;      ///< the sum of squares has been computed
  bool operator==(const THistoryRow&) const = default;
};

/// One observed head and its residual.
struct TObservation {
  int Aquifer = 0;        ///< 1-based
  int Node = 0;           ///< 1-based node number
  double Observed = 0.0;  ///< m
  double Residual = 0.0;  ///< computed minus observed head, m
  bool operator==(const TObservation&) const = default;
};

/// The data object of a fit. The set-up window fills the input part; COptimizeController::Run
/// fills the rest.
class DtoOptimization {
public:
  // --- for the report ------------------------------------------------------------------------
  std::string ModelFileName;  ///< name of the model file
  int AquiferCount = 0;       ///< aquifers of the model
  int NodeCount = 0;          ///< nodes of the model

  // --- input -----------------------------------------------------------------------------------
  std::vector<TOptimizeRow> Rows;                            ///< 1 .. 40 parameter rows
  std::array<TFieldData, MaxFieldDataAquifers> FieldData{};  ///< field data of aquifers 1 and 2
  double RelativeCriterion = 0.0001;                         ///< regression stops below this relative gain, -
  double AbsoluteCriterion = 0.001;                          ///< regression stops when sqrt(S) is below this, m
  double ImprovementOfHeads = 0.00001;                       ///< ERROR of the head solver, m
  double RelaxationFactor = 0.0;                             ///< RELAX of the head solver; 0 = automatic
  int MinIterations = 25;                                    ///< ITMIN of the head solver
  int MaxIterations = 5000;                                  ///< ITMAX; also limits the regression's trials

  // --- progress and result -----------------------------------------------------------------
  int Iteration = 0;  ///< regression iterations begun (sensitivities computed); "Number of iterations"
  int Status = OptimizeStatus::NotRun;  ///< OptimizeStatus
  std::string ErrorMessage;             ///< the error that ended the run (AssemblyFailed), else ""
  std::vector<THistoryRow> History;     ///< every evaluated vector of the run, in order

  bool HasResults = false;                 ///< the result fields below belong to the last run
  std::vector<int> RowOfParameter;         ///< 0-based row of optimized parameter i
  std::vector<double> FinalVector;         ///< optimization variables p of the final vector
  std::vector<double> StandardErrors;      ///< of p, per optimized parameter (0 when m <= n)
  std::vector<TObservation> Observations;  ///< aquifer by aquifer, node by node
  std::vector<double> Covariance;          ///< n x n, row-major
  std::vector<double> SingularValues;      ///< n, descending
  std::vector<double> ConditionRatios;     ///< (s_max / (s_i + 1e-12))^2 per singular value
  std::vector<double> SingularVectors;     ///< V, n x n, row-major (column k = vector k)
  double InitialSumOfSquares = 0.0;        ///< S of the start vector, m2
  double FinalSumOfSquares = 0.0;          ///< S of the final vector, m2
  double MeanSumOfSquares = 0.0;           ///< S / m, m2
  double LastImprovement = 0.0;            ///< sqrt(S + dS) - sqrt(S) of the last accepted step, m
  double ConditionNumber = 0.0;            ///< (s_max / (s_min + 1e-12))^2

  /// Number of optimized parameters n of the last run.
  int OptimizedCount() const { return static_cast<int>(RowOfParameter.size()); }
  /// Clears status, history and every result (the input stays).
  void ClearResults();
};

/// The message of a fit ended by a base or sensitivity run whose heads became infinite or
/// diverged (status Unstable).
inline constexpr const char* UnstableRunText = "Calculation halted; the heads became infinite or diverged";

/// The message shown for a status ("" for NotRun and AssemblyFailed); maxIterations is the
/// maximum number of iterations named by status 1.
std::string OptimizeStatusText(int status, int maxIterations);

}  // namespace aquarond
