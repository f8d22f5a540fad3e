// Counter-clockwise neighbour order, boundary edges and the triangles that follow from it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "NetworkBuilders.h"
#include "model/NeighbourOrder.h"
#include "model/TModel.h"
#include "model/Triangles.h"

namespace aquarond {
namespace {

using test::TPoint;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr double Pi = std::numbers::pi;

/// Angles (degrees, rounded) of the node's neighbours in list order.
std::vector<int> NeighbourAngles(const Tnode& node) {
  std::vector<int> angles;
  for (const Tnode* n : node.Neighbours)
    angles.push_back(static_cast<int>(std::lround(Direction(n->Y - node.Y, n->X - node.X) * 180.0 / Pi)) % 360);
  return angles;
}

/// A star: node 1 at the origin and one neighbour per angle (degrees) at distance 1, listed in
/// the given order; boundary flags per neighbour.
std::vector<int> OrderStar(TModel& model, bool centreOnBoundary, const std::vector<double>& degrees,
                           const std::vector<bool>& boundary, bool* valid = nullptr) {
  // The centre is node 1, so the neighbour for degrees[i] becomes node i + 2.
  std::vector<TPoint> points{{0.0, 0.0, centreOnBoundary}};
  std::vector<std::pair<int, int>> edges;
  for (std::size_t i = 0; i < degrees.size(); ++i) {
    const double angle = degrees[i] * Pi / 180.0;
    points.push_back({std::cos(angle), std::sin(angle), boundary[i]});
    edges.emplace_back(1, static_cast<int>(i) + 2);
  }
  model.CreateAquifers(1);
  for (const TPoint& p : points) {
    Tnode& node = model.AppendNode();
    node.X = p.X;
    node.Y = p.Y;
    node.SetBoundary(p.Boundary);
  }
  // ConnectBoth puts each node in the other's list, so the centre's list starts in the order the
  // degrees were given.
  for (const auto& [a, b] : edges) test::ConnectBoth(*model.Node(a), *model.Node(b));
  const bool ordered = OrderNeighbours(*model.Node(1));
  if (valid) *valid = ordered;
  // The angles are returned even when ordering failed, so the caller can check the order that was
  // left.
  return NeighbourAngles(*model.Node(1));
}

TEST(Direction, QuadrantsAndAxes) {
  struct TCase {
    double Dy, Dx, Expected;
  };
  for (const TCase& c : std::vector<TCase>{{0, 1, 0},
                                           {1, 0, Pi / 2},
                                           {0, -1, Pi},
                                           {-1, 0, 3 * Pi / 2},
                                           {1, -1, 3 * Pi / 4},
                                           {-1, 1, 7 * Pi / 4},
                                           {-1, -1, 5 * Pi / 4},
                                           {0, 0, 3 * Pi / 2}}) {
    SCOPED_TRACE(testing::Message() << "dy " << c.Dy << " dx " << c.Dx);
    EXPECT_NEAR(Direction(c.Dy, c.Dx), c.Expected, 1e-12);
  }
}

TEST(IsLeftOf, SideOfADirectedLine) {
  // With a at the origin, b at (1, 0) and c at (0, 1), c lies left of the line from a to b and
  // right of the line from b to a.
  Tnode a(1), b(2), c(3);
  b.X = 1.0;
  c.Y = 1.0;
  EXPECT_TRUE(IsLeftOf(a, b, c));
  EXPECT_FALSE(IsLeftOf(b, a, c));
  c.Y = 0.0;
  c.X = 2.0;
  EXPECT_FALSE(IsLeftOf(a, b, c)) << "on the line is not left";
}

TEST(OrderNeighbours, InteriorNodeTurnsCounterClockwiseAndClosesTheRing) {
  TModel model;
  bool valid = false;
  // The list is given as 90, 0, 270, 180 and comes back sorted counter-clockwise, starting at
  // direction 0.
  EXPECT_THAT(OrderStar(model, false, {90, 0, 270, 180}, {false, false, false, false}, &valid),
              ElementsAre(0, 90, 180, 270));
  EXPECT_TRUE(valid);
  const Tnode& centre = *model.Node(1);
  const std::vector<TTriangle> triangles = NodeTriangles(centre);
  // An interior node with four neighbours has one triangle per consecutive pair, including the
  // pair that wraps from the last neighbour to the first.
  ASSERT_EQ(triangles.size(), 4u);
  EXPECT_EQ(triangles.back(), (TTriangle{&centre, centre.Neighbours.Get(4), centre.Neighbours.Get(1)}));
}

TEST(OrderNeighbours, BoundaryNodes) {
  struct TCase {
    const char* What;
    std::vector<double> Degrees;
    std::vector<bool> Boundary;
    std::vector<int> Order;
    std::size_t Triangles;
  };
  // In each case the order runs counter-clockwise from one boundary neighbour to another, with no
  // wrap, so the triangle count is one less than the neighbour count. In the last case the sorted
  // order is 0, 180, 270, 300, and the result starts at the boundary neighbour at 270.
  const std::vector<TCase> cases = {
      {"two neighbours across the zero direction", {10, 350}, {true, true}, {350, 10}, 1},
      {"two neighbours less than half a turn apart", {120, 30}, {true, true}, {30, 120}, 1},
      {"corner with one interior neighbour", {90, 0, 45}, {true, true, false}, {0, 45, 90}, 2},
      {"sorted list starts inside: rotated twice",
       {270, 0, 180, 300},
       {true, false, true, false},
       {270, 300, 0, 180},
       3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TModel model;
    bool valid = false;
    EXPECT_THAT(OrderStar(model, true, c.Degrees, c.Boundary, &valid), ElementsAreArray(c.Order));
    EXPECT_TRUE(valid);
    EXPECT_EQ(NodeTriangles(*model.Node(1)).size(), c.Triangles);
  }
}

// When no boundary pair is found, ordering reports false and leaves the list in plain
// counter-clockwise order from direction 0.
TEST(OrderNeighbours, BoundaryNodeWithoutABoundaryPairStopsAndIsReported) {
  struct TCase {
    const char* What;
    std::vector<double> Degrees;
    std::vector<bool> Boundary;
    std::vector<int> Sorted;
  };
  const std::vector<TCase> cases = {
      {"no boundary neighbour", {240, 0, 120}, {false, false, false}, {0, 120, 240}},
      {"one boundary neighbour", {240, 0, 120}, {false, true, false}, {0, 120, 240}},
      {"single interior neighbour", {45}, {false}, {45}},
      {"boundary neighbours without boundary edges", {180, 90, 0}, {true, true, true}, {0, 90, 180}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TModel model;
    // Starts as true, so the false checked below shows OrderStar wrote the result.
    bool valid = true;
    EXPECT_THAT(OrderStar(model, true, c.Degrees, c.Boundary, &valid), ElementsAreArray(c.Sorted));
    EXPECT_FALSE(valid);
    // OrderAllNeighbours returns the numbers of the nodes it could not order; here that is node 1
    // alone.
    EXPECT_THAT(model.OrderAllNeighbours(), ElementsAre(1));
  }
}

TEST(IsBoundaryEdge, EdgesOfASmallRectangle) {
  TModel model;
  test::BuildRectangle(model, 3, 3);  // 7 8 9 / 4 5 6 / 1 2 3, diagonals 1-5, 2-6, 4-8, 5-9
  struct TCase {
    int A, B;
    bool Boundary;
  };
  // Rim edges count as boundary in either direction; diagonals and edges that touch the inner node
  // 5 do not.
  for (const TCase& c : std::vector<TCase>{{1, 2, true},
                                           {2, 1, true},
                                           {3, 6, true},
                                           {7, 8, true},
                                           {1, 5, false},
                                           {2, 5, false},
                                           {5, 6, false},
                                           {4, 5, false}}) {
    SCOPED_TRACE(testing::Message() << c.A << "-" << c.B);
    EXPECT_EQ(IsBoundaryEdge(*model.Node(c.A), *model.Node(c.B)), c.Boundary);
  }
}

/// Checks the triangles of a finished network: each once from its lowest corner, counter-
/// clockwise, and present (rotated) in the lists of all three corners.
void ExpectConsistentTriangles(const TModel& model, int expectedCount) {
  const std::vector<TTriangle> triangles = NetworkTriangles(model.Nodes);
  EXPECT_EQ(static_cast<int>(triangles.size()), expectedCount);
  // CountTriangles must agree with the length of the list.
  EXPECT_EQ(CountTriangles(model.Nodes), expectedCount);
  for (const TTriangle& t : triangles) {
    SCOPED_TRACE(testing::Message() << t.A->Number << " " << t.B->Number << " " << t.C->Number);
    // Each triangle is listed once, starting from its lowest-numbered corner.
    EXPECT_LT(t.A->Number, t.B->Number);
    EXPECT_LT(t.A->Number, t.C->Number);
    // DoubleAreaXY is negative for a counter-clockwise triangle.
    EXPECT_LT(TModel::DoubleAreaXY(t.A->X, t.A->Y, t.B->X, t.B->Y, t.C->X, t.C->Y), 0.0) << "counter-clockwise";
    // Each rotation must appear in the list of its own first corner, so all three corners share
    // the triangle.
    for (const TTriangle& rotated : {TTriangle{t.B, t.C, t.A}, TTriangle{t.C, t.A, t.B}}) {
      const std::vector<TTriangle> around = NodeTriangles(*rotated.A);
      EXPECT_NE(std::find(around.begin(), around.end(), rotated), around.end());
    }
  }
}

TEST(OrderAllNeighbours, RestoresScrambledRectangles) {
  struct TCase {
    int Nx, Ny;
  };
  for (const TCase& c : std::vector<TCase>{{2, 2}, {3, 2}, {2, 4}, {5, 4}}) {
    SCOPED_TRACE(testing::Message() << c.Nx << " x " << c.Ny);
    TModel model;
    test::BuildRectangle(model, c.Nx, c.Ny);
    // Keeps each builder order in the slot for Number - 1, which assumes Nodes is in number order.
    std::vector<std::vector<Tnode*>> ordered;
    for (Tnode* node : model.Nodes) {
      ordered.emplace_back(node->Neighbours.begin(), node->Neighbours.end());
      std::vector<Tnode*> reversed(ordered.back().rbegin(), ordered.back().rend());
      // Reverses each list in place; Put is 1-based, while the vector is 0-based.
      for (int i = 1; i <= node->Degree(); ++i) node->Neighbours.Put(i, reversed[static_cast<std::size_t>(i - 1)]);
    }
    // An empty result means every node was ordered, and each list must then match the builder's
    // order exactly.
    EXPECT_THAT(model.OrderAllNeighbours(), IsEmpty());
    for (Tnode* node : model.Nodes) {
      SCOPED_TRACE(node->Number);
      EXPECT_THAT(std::vector<Tnode*>(node->Neighbours.begin(), node->Neighbours.end()),
                  ElementsAreArray(ordered[static_cast<std::size_t>(node->Number - 1)]));
    }
    // Two triangles per grid cell; for example, 5 × 4 gives 2 × 4 × 3 = 24.
    ExpectConsistentTriangles(model, 2 * (c.Nx - 1) * (c.Ny - 1));
  }
}

TEST(OrderAllNeighbours, TopRowNodeOfAStripRunsFromLeftToRight) {
  TModel model;
  test::BuildRectangle(model, 3, 2);  // 4 5 6 / 1 2 3
  // Node 5's neighbours are 4, 1 (through the diagonal 1-5), 2 and 6. The list starts at boundary
  // neighbour 4 and turns counter-clockwise through the bottom row to 6.
  EXPECT_THAT(NeighbourAngles(*model.Node(5)), ElementsAre(180, 225, 270, 0));
}

TEST(OrderAllNeighbours, RadialNetwork) {
  TModel model;
  test::BuildRadial(model, 3, 8);
  EXPECT_THAT(model.OrderAllNeighbours(), IsEmpty());
  EXPECT_EQ(model.Node(1)->Degree(), 8);
  // The centre, node 1, has eight neighbours, and the network is expected to hold 8 × 5 triangles.
  ExpectConsistentTriangles(model, 8 * 5);
}

}  // namespace
}  // namespace aquarond
