#pragma once
/// The exact nearest node of a point: a grid of buckets over the network's nodes.

#include <vector>

namespace aquarond {

class TModel;

/// Finds the node nearest to a point, exactly, among the nodes of a model as they were when the
/// search was built (a copy of their coordinates is kept; the model is not referred to). The
/// nodes are sorted into a grid of square buckets of about one node each; a query looks at the
/// buckets ring by ring around the point's bucket until no closer node can lie further out.
/// Of nodes at the same distance the lowest number wins.
class TNearestNode {
public:
  /// The search over the nodes of model (1-based numbers as in the model).
  explicit TNearestNode(const TModel& model);
  /// The search over points given by coordinates: node number i + 1 is at (x[i], y[i]), m.
  TNearestNode(std::vector<double> x, std::vector<double> y);

  /// Number (1-based) of the node nearest to (x, y), m; 0 when there are no nodes or a coordinate
  /// is not finite.
  int Nearest(double x, double y) const;
  /// Number of nodes searched.
  int NodeCount() const { return static_cast<int>(x_.size()); }

private:
  void Build();
  /// Bucket column or row of a coordinate, not clamped to the grid.
  long long CellOf(double value, double origin) const;

  std::vector<double> x_, y_;             ///< per node (index number - 1), m
  double originX_ = 0.0, originY_ = 0.0;  ///< lower left corner of the grid, m
  double cell_ = 1.0;                     ///< side of a bucket, m
  long long columns_ = 1, rows_ = 1;      ///< size of the grid in buckets
  std::vector<int> start_;                ///< per bucket (row by row) its first entry in nodes_; one more at the end
  std::vector<int> nodes_;                ///< node indices (number - 1), bucket by bucket, ascending in each
};

}  // namespace aquarond
