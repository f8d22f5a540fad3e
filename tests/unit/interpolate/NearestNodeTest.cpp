// The bucket search gives the same node as comparing every node: random networks, points far
// outside, nodes along a line or on one spot, and ties (the lowest number wins).

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "interpolate/TNearestNode.h"

namespace aquarond {
namespace {

/// The nearest node by comparing all of them; the lowest number of equals.
int BruteNearest(const std::vector<double>& x, const std::vector<double>& y, double px, double py) {
  int best = 0;
  double bestD2 = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double d2 = (x[i] - px) * (x[i] - px) + (y[i] - py) * (y[i] - py);
    if (best == 0 || d2 < bestD2) {
      best = static_cast<int>(i) + 1;
      bestD2 = d2;
    }
  }
  return best;
}

TEST(NearestNode, AgreesWithComparingEveryNode) {
  struct TCase {
    const char* Name;
    std::vector<double> X, Y;
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<double> spread(-500.0, 1500.0);
  TCase scattered{"scattered", {}, {}};
  for (int i = 0; i < 800; ++i) {
    scattered.X.push_back(spread(random));
    scattered.Y.push_back(spread(random) * 0.2);  // a wide, low network
  }
  TCase clustered{"clustered", {}, {}};  // most nodes in one corner, a few far away
  for (int i = 0; i < 300; ++i) {
    clustered.X.push_back(i < 290 ? spread(random) * 0.001 : spread(random) * 10.0);
    clustered.Y.push_back(i < 290 ? spread(random) * 0.001 : spread(random) * 10.0);
  }
  TCase line{"along a line", {}, {}};
  for (int i = 0; i < 50; ++i) {
    line.X.push_back(3.0 * i);
    line.Y.push_back(2.0);
  }
  TCase grid{"grid with ties", {}, {}};  // queries at cell centres are equally far from four nodes
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 10; ++i) {
      grid.X.push_back(i);
      grid.Y.push_back(j);
    }
  const TCase cases[] = {scattered, clustered, line, grid, {"one spot", {5, 5, 5}, {1, 1, 1}}, {"one node", {3}, {4}}};

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TNearestNode search(c.X, c.Y);
    std::vector<std::pair<double, double>> queries;
    for (int q = 0; q < 2000; ++q) queries.emplace_back(spread(random), spread(random));
    for (int q = 0; q < 50; ++q) queries.emplace_back(spread(random) * 1e4, spread(random) * -1e4);  // far outside
    for (double h = 0.5; h < 10.0; h += 1.0) queries.emplace_back(h, h);                             // ties
    for (std::size_t i = 0; i < c.X.size(); ++i) queries.emplace_back(c.X[i], c.Y[i]);               // on nodes
    for (const auto& [px, py] : queries) {
      ASSERT_EQ(search.Nearest(px, py), BruteNearest(c.X, c.Y, px, py)) << "point " << px << ", " << py;
    }
  }
}

TEST(NearestNode, NoNodesOrNoPointGiveNoNode) {
  EXPECT_EQ(TNearestNode({}, {}).Nearest(1.0, 2.0), 0);
  EXPECT_EQ(TNearestNode({1.0}, {1.0}).Nearest(std::nan(""), 2.0), 0);
}

}  // namespace
}  // namespace aquarond
