#pragma once
/// The result tables and progress rows of a fit, as the cells a window shows.

#include <string>
#include <vector>

#include "optimize/DtoOptimization.h"

namespace aquarond {

class TModel;

/// A table of text cells: Rows[0] is the header row when the table has one.
struct TTextTable {
  std::vector<std::vector<std::string>> Rows;
  bool operator==(const TTextTable&) const = default;
};

/// "Model info": file name, layers, nodes and the status message.
TTextTable ModelInfoTable(const DtoOptimization& data);
/// "Sum of squares": initial, residual and mean sums, the squared improvement of the last
/// iteration, the number of iterations (the iterations begun, DtoOptimization::Iteration) and
/// the condition number; empty cells and 0 iterations when no iteration ran.
TTextTable SumOfSquaresTable(const DtoOptimization& data);
/// "Iterations": the history rows as in the progress window, under the header "No.",
/// "Sum of sq" and the codes of the optimized parameters.
TTextTable IterationsTable(const DtoOptimization& data);
/// "Parameters": code, label, value and the two ends of the range -/+ one standard error.
TTextTable ParametersTable(const DtoOptimization& data);
/// "Residuals": one row per observation with its label in label set 1 (read from the model).
TTextTable ResidualsTable(const DtoOptimization& data, const TModel& model);
/// "Correlation matrix": per parameter its code, label and the correlations (%) with the
/// parameters up to itself.
TTextTable CorrelationTable(const DtoOptimization& data);
/// "Eigenvectors": the condition ratios, then the singular vectors one column each.
TTextTable EigenvectorsTable(const DtoOptimization& data);

/// The cells of one history row in the progress window: number, sum of squares (empty until
/// evaluated) and the parameter values.
std::vector<std::string> ProgressRowCells(const THistoryRow& row, double absoluteCriterion);

/// A table as tab-separated lines (CR LF), for the clipboard.
std::string TableText(const TTextTable& table);

}  // namespace aquarond
