// Moving a node by hand: the 60 % rule on the signed smallest triangle, Ctrl, snapping and Escape.
#include <gtest/gtest.h>

#include <vector>

#include "NetworkBuilders.h"
#include "NetworkImage.h"
#include "network/NetworkCheck.h"
#include "network/TNodeDrag.h"

namespace aquarond::test {
namespace {

TEST(NodeDrag, SnapGoesToTheNearestMultipleAndHalvesTowardsZero) {
  struct TCase {
    double Value, Spacing, Expected;
  };
  const std::vector<TCase> cases{
      {12.4, 5.0, 10.0},   {12.6, 5.0, 15.0}, {12.5, 5.0, 10.0}, {-12.5, 5.0, -10.0},
      {-12.6, 5.0, -15.0}, {0.4, 1.0, 0.0},   {7.3, 0.0, 7.3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_DOUBLE_EQ(SnapToSpacing(c.Value, c.Spacing), c.Expected);
  }
}

TEST(NodeDrag, MovesKeepingTheSmallestTriangle) {
  TModel model;
  BuildRectangle(model, 3, 3, 10.0, 10.0);  // node 5 at (10, 10), its smallest triangles 100 m2 (twice)
  TNodeDrag drag(model, 5);
  EXPECT_DOUBLE_EQ(SmallestTriangleArea(*model.Node(5)), 100.0);
  struct TStep {
    double X, Y;
    bool Ctrl, Inside, Accepted;
    double AtX, AtY;  // where the node is afterwards
  };
  const std::vector<TStep> steps{
      {12, 11, false, true, true, 12, 11},      // smallest triangle 80 % of before
      {16, 11, false, true, false, 12, 11},     // 40 / 80 of the last accepted
      {15, 11, false, true, true, 15, 11},      // 50 / 80
      {12, 11, false, true, true, 12, 11},      // back: 80 / 50
      {12, 11.5, false, false, false, 12, 11},  // the pointer left the view
      {25, 10, false, true, false, 12, 11},     // folded: a negative area is never enough
      {25, 10, true, true, true, 25, 10},       // Ctrl: any place
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const TStep& s = steps[i];
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(drag.MoveTo(s.X, s.Y, s.Ctrl, s.Inside), s.Accepted);
    EXPECT_DOUBLE_EQ(model.Node(5)->X, s.AtX);
    EXPECT_DOUBLE_EQ(model.Node(5)->Y, s.AtY);
  }
  EXPECT_DOUBLE_EQ(model.XMax, 25.0);
}

TEST(NodeDrag, CtrlCarriesANodeAcrossItsNeighbourAndBack) {
  // Node 5 pulled with Ctrl beyond its neighbour 6 and back again: every list, its neighbours'
  // too, stays in angular order, so the network is consistent again afterwards.
  TModel model;
  BuildRectangle(model, 3, 3, 10.0, 10.0);
  TNodeDrag drag(model, 5);
  ASSERT_TRUE(drag.MoveTo(25.0, 10.0, true, true));
  ASSERT_TRUE(drag.MoveTo(11.0, 9.0, true, true));
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  // Escape brings it back to where the drag started.
  drag.Cancel();
  EXPECT_DOUBLE_EQ(model.Node(5)->X, 10.0);
  EXPECT_DOUBLE_EQ(model.Node(5)->Y, 10.0);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  EXPECT_DOUBLE_EQ(model.XMax, 20.0);
}

TEST(NodeDrag, SnappedMoves) {
  TModel model;
  BuildRectangle(model, 3, 3, 10.0, 10.0);
  TNodeDrag drag(model, 5, TSnapGrid{true, 2.0, 5.0});
  EXPECT_TRUE(drag.MoveTo(11.2, 12.4, false, true));
  EXPECT_DOUBLE_EQ(model.Node(5)->X, 12.0);
  EXPECT_DOUBLE_EQ(model.Node(5)->Y, 10.0);
}

}  // namespace
}  // namespace aquarond::test
