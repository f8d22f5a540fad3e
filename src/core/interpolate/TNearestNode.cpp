#include "interpolate/TNearestNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/TModel.h"
#include "model/Tnode.h"

namespace aquarond {

TNearestNode::TNearestNode(const TModel& model) {
  x_.reserve(static_cast<std::size_t>(model.NodeCount()));
  y_.reserve(static_cast<std::size_t>(model.NodeCount()));
  for (const Tnode* node : model.Nodes) {
    x_.push_back(node->X);
    y_.push_back(node->Y);
  }
  Build();
}

TNearestNode::TNearestNode(std::vector<double> x, std::vector<double> y) : x_(std::move(x)), y_(std::move(y)) {
  y_.resize(x_.size());
  Build();
}

void TNearestNode::Build() {
  const std::size_t count = x_.size();
  if (count == 0) {
    start_.assign(2, 0);
    return;
  }
  const auto [minX, maxX] = std::minmax_element(x_.begin(), x_.end());
  const auto [minY, maxY] = std::minmax_element(y_.begin(), y_.end());
  originX_ = *minX;
  originY_ = *minY;
  const double width = *maxX - *minX;
  const double height = *maxY - *minY;
  // Square buckets of about one node each; a network along a line gets buckets along it.
  const double n = static_cast<double>(count);
  if (width > 0.0 && height > 0.0)
    cell_ = std::sqrt(width * height / n);
  else
    cell_ = std::max(width, height) / n;
  if (!(cell_ > 0.0) || !std::isfinite(cell_)) cell_ = 1.0;
  // A very long, narrow network would otherwise get a huge number of empty buckets.
  cell_ = std::max(cell_, std::max(width, height) / 4096.0);
  columns_ = static_cast<long long>(width / cell_) + 1;
  rows_ = static_cast<long long>(height / cell_) + 1;

  const auto bucketOf = [this](std::size_t i) {
    const long long column = std::clamp(CellOf(x_[i], originX_), 0LL, columns_ - 1);
    const long long row = std::clamp(CellOf(y_[i], originY_), 0LL, rows_ - 1);
    return static_cast<std::size_t>(row * columns_ + column);
  };
  start_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
  for (std::size_t i = 0; i < count; ++i) ++start_[bucketOf(i) + 1];
  for (std::size_t b = 1; b < start_.size(); ++b) start_[b] += start_[b - 1];
  nodes_.assign(count, 0);
  std::vector<int> fill(start_.begin(), start_.end() - 1);
  for (std::size_t i = 0; i < count; ++i) nodes_[static_cast<std::size_t>(fill[bucketOf(i)]++)] = static_cast<int>(i);
}

long long TNearestNode::CellOf(double value, double origin) const {
  const double cell = std::floor((value - origin) / cell_);
  // Far away points are clamped well outside the grid; the rings then start at the grid.
  constexpr double Far = 1e15;
  return static_cast<long long>(std::clamp(cell, -Far, Far));
}

int TNearestNode::Nearest(double x, double y) const {
  if (x_.empty() || !std::isfinite(x) || !std::isfinite(y)) return 0;
  const long long column = CellOf(x, originX_);
  const long long row = CellOf(y, originY_);
  // Rings nearer to the point than the grid hold no buckets.
  const long long outsideColumns = column < 0 ? -column : (column >= columns_ ? column - columns_ + 1 : 0);
  const long long outsideRows = row < 0 ? -row : (row >= rows_ ? row - rows_ + 1 : 0);
  const long long firstRing = std::max(outsideColumns, outsideRows);
  const long long lastRing = std::max({column, columns_ - 1 - column, row, rows_ - 1 - row});

  double best = std::numeric_limits<double>::infinity();  // squared distance, m2
  int bestIndex = -1;
  const auto visit = [&](long long c, long long r) {
    const auto bucket = static_cast<std::size_t>(r * columns_ + c);
    for (int k = start_[bucket]; k < start_[bucket + 1]; ++k) {
      const int i = nodes_[static_cast<std::size_t>(k)];
      const double dx = x_[static_cast<std::size_t>(i)] - x;
      const double dy = y_[static_cast<std::size_t>(i)] - y;
      const double d2 = dx * dx + dy * dy;
      if (d2 < best || (d2 == best && i < bestIndex)) {
        best = d2;
        bestIndex = i;
      }
    }
  };
  for (long long ring = firstRing; ring <= lastRing; ++ring) {
    const long long c0 = column - ring, c1 = column + ring, r0 = row - ring, r1 = row + ring;
    for (long long r = std::max(r0, 0LL); r <= std::min(r1, rows_ - 1); ++r) {
      if (r == r0 || r == r1) {
        for (long long c = std::max(c0, 0LL); c <= std::min(c1, columns_ - 1); ++c) visit(c, r);
      } else {
        if (c0 >= 0 && c0 < columns_) visit(c0, r);
        if (c1 >= 0 && c1 < columns_ && c1 != c0) visit(c1, r);
      }
    }
    // Every bucket of a later ring lies at least `ring` whole buckets away from the point. At an
    // equal distance a node further out could still have a lower number: look on.
    if (bestIndex >= 0) {
      const double reach = static_cast<double>(ring) * cell_;
      if (best < reach * reach) break;
    }
  }
  return bestIndex + 1;
}

}  // namespace aquarond
