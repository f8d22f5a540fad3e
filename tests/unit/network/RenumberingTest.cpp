// Renumbering: a bijection of small bandwidth from a boundary node, the start node's tie rule,
// and the refusal of a network in two pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "NetworkBuilders.h"
#include "model/TModel.h"
#include "network/NetworkCheck.h"
#include "network/Renumbering.h"
#include "support/Errors.h"

namespace aquarond::test {
namespace {

TEST(Renumbering, ShuffledRectangleGetsABandOfItsShortSide) {
  const std::vector<std::pair<int, int>> sizes{{12, 5}, {5, 12}, {20, 20}, {30, 3}};
  for (const auto& [m, n] : sizes) {
    SCOPED_TRACE(std::to_string(m) + " x " + std::to_string(n));
    TModel model;
    BuildRectangle(model, m, n, 10.0, 10.0);
    std::vector<int> order(static_cast<std::size_t>(model.NodeCount()));
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    model.ApplyNodeOrder(order);
    std::vector<int> candidates;
    for (const Tnode* node : model.Nodes) {
      if (node->IsBoundary()) candidates.push_back(node->Number);
    }
    ASSERT_GT(Bandwidth(model), std::min(m, n) + 2);

    TRenumberArrays arrays;
    ComputeNodeNumbering(model, candidates, arrays);
    std::vector<int> sorted = arrays.OldOfNew;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(sorted.size());
    std::iota(identity.begin(), identity.end(), 1);
    EXPECT_EQ(sorted, identity);
    for (int k = 1; k <= model.NodeCount(); ++k)
      EXPECT_EQ(arrays.NewOfOld[static_cast<std::size_t>(arrays.OldOfNew[static_cast<std::size_t>(k - 1)] - 1)], k);

    model.ApplyNodeOrder(arrays.OldOfNew);
    EXPECT_LE(Bandwidth(model), std::min(m, n) + 2);
    EXPECT_TRUE(model.Node(1)->IsBoundary());
    EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  }
}

TEST(Renumbering, EqualDepthOverWidthKeepsTheFirstCandidate) {
  // The rectangle's lower left and upper right corners are alike under a half turn.
  TModel model;
  BuildRectangle(model, 6, 4);
  const int lowerLeft = RectangleNode(6, 0, 0);
  const int upperRight = RectangleNode(6, 5, 3);
  EXPECT_EQ(ChooseStartNode(model, {lowerLeft, upperRight}), lowerLeft);
  EXPECT_EQ(ChooseStartNode(model, {upperRight, lowerLeft}), upperRight);
  // A deeper structure wins: from the upper left corner the levels run along the anti-diagonals.
  EXPECT_EQ(ChooseStartNode(model, {lowerLeft, RectangleNode(6, 0, 3)}), RectangleNode(6, 0, 3));
}

TEST(Renumbering, ANetworkInTwoPiecesEndsInAnError) {
  TModel model;
  BuildNetwork(model, {{0, 0, true}, {1, 0, true}, {0, 1, true}, {5, 5, true}, {6, 5, true}, {5, 6, true}},
               {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}});
  TRenumberArrays arrays;
  try {
    ComputeNodeNumbering(model, {1}, arrays);
    FAIL() << "no error";
  } catch (const TDataError& error) {
    EXPECT_STREQ(error.what(), "Node 4 is not connected to node 1: the network falls apart, renumbering stopped");
  }
  EXPECT_EQ(arrays.OldOfNew, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace aquarond::test
