#pragma once
/// Point sets with a front for the element and renumbering tests.

#include <cmath>
#include <numbers>
#include <vector>

#include "model/TModel.h"
#include "network/ElementGeneration.h"

namespace aquarond::test {

/// Appends nodes at the points to an empty model (numbers 1, 2, ... in order), links the
/// front along chain (1-based numbers, closed: the last links to the first) and leaves every
/// other node free (link 0). The chain nodes are flagged as boundary nodes.
inline void MakeFront(TModel& model, const std::vector<std::pair<double, double>>& points,
                      const std::vector<int>& chain) {
  for (const auto& [x, y] : points) {
    Tnode& node = model.AppendNode();
    node.X = x;
    node.Y = y;
  }
  for (std::size_t i = 0; i < chain.size(); ++i) {
    Tnode& node = *model.Node(chain[i]);
    node.FrontLink = chain[(i + 1) % chain.size()];
    node.SetBoundary(true);
  }
}

/// Points of a regular polygon of n corners, radius r (m) around (cx, cy), counter-clockwise
/// from angle 0.
inline std::vector<std::pair<double, double>> PolygonPoints(int n, double r, double cx = 0.0, double cy = 0.0) {
  std::vector<std::pair<double, double>> points;
  for (int k = 0; k < n; ++k) {
    const double angle = 2.0 * std::numbers::pi * k / n;
    points.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  return points;
}

/// The element step with the grid generator's rules and no drawing.
struct TElementRun {
  TElementArrays Elements;
  TGenerationProgress Progress;
  TElementStep Step{Elements, Progress, GridElementRules};
  int Run(TModel& model, int start, double range) { return GenerateElements(model, Step, start, range); }
};

}  // namespace aquarond::test
