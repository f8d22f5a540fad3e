/// The result tables of a fit.

#include "optimize/OptimizeTables.h"

#include <cmath>

#include "model/TModel.h"
#include "optimize/OptimizeFormat.h"
#include "optimize/OptimizeParameters.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

const TOptimizeRow& RowOf(const DtoOptimization& data, int parameter) {
  // Maps optimized parameter i to its row through RowOfParameter, so i must be below
  // OptimizedCount and each stored row index must lie inside Rows.
  return data.Rows[static_cast<std::size_t>(data.RowOfParameter[static_cast<std::size_t>(parameter)])];
}

}  // namespace

TTextTable ModelInfoTable(const DtoOptimization& data) {
  TTextTable table;
  table.Rows.push_back({"Model filename", data.ModelFileName});
  table.Rows.push_back({"Number of layers", std::to_string(data.AquiferCount)});
  table.Rows.push_back({"Number of nodes", std::to_string(data.NodeCount)});
  table.Rows.push_back({"Calculation result", OptimizeStatusText(data.Status, data.MaxIterations)});
  return table;
}

TTextTable SumOfSquaresTable(const DtoOptimization& data) {
  // Without results or a first iteration every numeric cell is blank and the iteration count shows
  // 0.
  const bool ran = data.HasResults && data.Iteration >= 1;
  const auto cell = [ran](double value) { return ran ? FormatFourDecimals(value) : std::string(); };
  TTextTable table;
  table.Rows.push_back({"Initial sum of squares", cell(data.InitialSumOfSquares)});
  table.Rows.push_back({"Residual sum of squares", cell(data.FinalSumOfSquares)});
  table.Rows.push_back({"Mean residual sum of squares", cell(data.MeanSumOfSquares)});
  // LastImprovement is a difference of square roots; it is squared here, so 0.01 m shows as
  // 0.0001.
  table.Rows.push_back({"Improvement last iteration", cell(data.LastImprovement * data.LastImprovement)});
  table.Rows.push_back({"Number of iterations", std::to_string(ran ? data.Iteration : 0)});
  table.Rows.push_back({"Condition number", cell(data.ConditionNumber)});
  return table;
}

std::vector<std::string> ProgressRowCells(const THistoryRow& row, double absoluteCriterion) {
  std::vector<std::string> cells{std::to_string(row.Iteration),
                                 row.Evaluated ? FormatProgressSum(row.SumOfSquares, absoluteCriterion) : ""};
  for (double value : row.Values) cells.push_back(FormatProgressValue(value));
  return cells;
}

TTextTable IterationsTable(const DtoOptimization& data) {
  TTextTable table;
  std::vector<std::string> header{"No.", "Sum of sq"};
  // The header names the optimized rows in parameter order, which is the order of each history
  // row's Values.
  for (int i = 0; i < data.OptimizedCount(); ++i) header.push_back(RowOf(data, i).Code);
  table.Rows.push_back(header);
  for (const THistoryRow& row : data.History) table.Rows.push_back(ProgressRowCells(row, data.AbsoluteCriterion));
  return table;
}

TTextTable ParametersTable(const DtoOptimization& data) {
  TTextTable table;
  table.Rows.push_back({"Parameter", "Label", "Value", "Range (-/+ s.e.)", ""});
  if (!data.HasResults) return table;
  for (int i = 0; i < data.OptimizedCount(); ++i) {
    const TOptimizeRow& row = RowOf(data, i);
    const double p = data.FinalVector[static_cast<std::size_t>(i)];
    const double error = data.StandardErrors[static_cast<std::size_t>(i)];
    const bool logarithmic = TransformOf(row.Kind) == TTransform::Logarithmic;
    const auto end = [&](double sign) {
      const double q = p + sign * error;
      // Logarithmic rows take p - s.e. and p + s.e. back through the display transform. Example: p
      // = 100 and s.e. = 10 give about 90.48 and 110.52. Other rows show p -/+ s.e. directly.
      return logarithmic ? 100.0 * std::exp(q / 100.0 - 1.0) : q;
    };
    const double low = end(-1.0);
    const double high = end(1.0);
    // The value cell holds the row's RelativeValue, not a transform of FinalVector.
    std::vector<std::string> cells{row.Code, row.Label, FormatParameterValue(row.RelativeValue)};
    // A sum of magnitudes of p and its error at or above 8440, or a range end of exactly zero, is
    // replaced by the two "too large to report" cells.
    if (std::fabs(p) + std::fabs(error) >= 8440.0 || low == 0.0 || high == 0.0) {
      cells.push_back(RangeTooLargeLow);
      cells.push_back(RangeTooLargeHigh);
    } else {
      cells.push_back(FormatRangeEnd(low));
      cells.push_back(FormatRangeEnd(high));
    }
    table.Rows.push_back(cells);
  }
  return table;
}

TTextTable ResidualsTable(const DtoOptimization& data, const TModel& model) {
  TTextTable table;
  table.Rows.push_back({"Aquifer", "Label", "Node number", "Calculated", "Observed", "Residuals"});
  if (!data.HasResults) return table;
  for (const TObservation& observation : data.Observations) {
    const Tnode* node = model.Node(observation.Node);
    // The label comes from label set 1, and is empty when the model has no label sets or no node
    // with that number.
    const std::string label = node != nullptr && model.LabelSetCount() >= 1 ? model.LabelText(*node, 1) : "";
    // The calculated head is rebuilt as observed plus residual, since the residual is computed
    // minus observed.
    table.Rows.push_back({std::to_string(observation.Aquifer), label, std::to_string(observation.Node),
                          FormatFixedField(observation.Observed + observation.Residual, 17, 3),
                          FormatFixedField(observation.Observed, 13, 3),
                          FormatFixedField(observation.Residual, 12, 3)});
  }
  return table;
}

TTextTable CorrelationTable(const DtoOptimization& data) {
  TTextTable table;
  const int n = data.OptimizedCount();
  std::vector<std::string> header{"", ""};
  for (int i = 0; i < n; ++i) header.push_back(RowOf(data, i).Code);
  table.Rows.push_back(header);
  // A covariance that is not n x n leaves just the header row.
  if (!data.HasResults || static_cast<int>(data.Covariance.size()) != n * n) return table;
  const auto c = [&](int i, int j) { return data.Covariance[static_cast<std::size_t>(i * n + j)]; };
  for (int i = 0; i < n; ++i) {
    std::vector<std::string> cells{RowOf(data, i).Code, RowOf(data, i).Label};
    for (int j = 0; j <= i; ++j)
      cells.push_back(FormatFixedField(100.0 * c(i, j) / std::sqrt(c(i, i) * c(j, j)), 6, 0));
    table.Rows.push_back(cells);
  }
  return table;
}

TTextTable EigenvectorsTable(const DtoOptimization& data) {
  TTextTable table;
  const int n = data.OptimizedCount();
  // Without results or an n x n matrix the table is empty, not even a header row.
  if (!data.HasResults || static_cast<int>(data.SingularVectors.size()) != n * n) return table;
  std::vector<std::string> ratios{"Eigenvalues"};
  for (double ratio : data.ConditionRatios) ratios.push_back(FormatFixedField(ratio, 8, 0));
  table.Rows.push_back(ratios);
  for (int i = 0; i < n; ++i) {
    std::vector<std::string> cells{i == 0 ? "Eigenvectors" : ""};
    for (int k = 0; k < n; ++k)
      cells.push_back(FormatFixedField(data.SingularVectors[static_cast<std::size_t>(i * n + k)], 9, 4));
    table.Rows.push_back(cells);
  }
  return table;
}

std::string TableText(const TTextTable& table) {
  std::string text;
  for (const auto& row : table.Rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      // Cells are separated by tabs, with none after the last cell, and each row ends with CR LF.
      if (c > 0) text += '\t';
      text += row[c];
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace aquarond
