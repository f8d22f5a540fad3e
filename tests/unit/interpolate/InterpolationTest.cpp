// Inverse distance weighting of the zero-valued nodes: the weights of each power on a chain
// worked by hand, the maximum radius, a constant border reproduced over a large enclosed area,
// the non-marked-only setting with its counts, and a stop request.

#include <gtest/gtest.h>

#include <cmath>

#include "NetworkBuilders.h"
#include "calc/TRunControl.h"
#include "interpolate/Interpolation.h"
#include "model/TModel.h"

namespace aquarond {
namespace {

constexpr TParamLaag T1{ParamKind::Transmissivity, 1};

/// A chain of five nodes along the x axis, T1 by node:
///   node   1    2    3    4    5
///   x      0    1    3    4    6
///   T1    10    0    0   40    7
/// Nodes 1 and 4 border the zero area (data); node 5 has no zero-valued neighbour.
void BuildChain(TModel& model) {
  model.CreateAquifers(1);
  const double x[] = {0, 1, 3, 4, 6};
  const double t[] = {10, 0, 0, 40, 7};
  for (int i = 0; i < 5; ++i) {
    Tnode& node = model.AppendNode();
    node.X = x[i];
    node.Layers[1].T = t[i];
  }
  for (int n = 1; n < 5; ++n) test::ConnectBoth(*model.Node(n), *model.Node(n + 1));
}

double T(const TModel& model, int number) { return model.Node(number)->Layers[1].T; }

/// Interpolates T1 of model with options; true when it ran to its end.
bool Interpolate(TModel& model, const TInterpolateOptions& options) {
  const TInterpolationColumn column = TakeInterpolationColumn(model, T1, options.NonMarkedOnly);
  const TRunControl control;
  const TInterpolationResult result = InterpolateColumn(column, options, control);
  if (!result.Stopped) ApplyInterpolation(model, column, result);
  return !result.Stopped;
}

TEST(Interpolation, WeightsOfEachPowerAndRadius) {
  // Node 2 lies 1 m from node 1 and 3 m from node 4, node 3 the other way round. Node 5 (7)
  // and the value node 2 receives must not enter node 3's mean.
  const double r3 = 1.0 / std::sqrt(3.0);  // 3^(-1/2)
  struct TCase {
    const char* Name;
    TInterpolateOptions Options;
    double Node2, Node3;
  };
  const TCase cases[] = {
      {"power 0: the plain mean", {0.0}, 25.0, 25.0},
      {"negative power: the plain mean", {-1.0}, 25.0, 25.0},
      {"power 0.5", {0.5}, (10 + 40 * r3) / (1 + r3), (10 * r3 + 40) / (1 + r3)},
      {"power 1", {1.0}, (10 + 40 / 3.0) / (1 + 1 / 3.0), 32.5},
      {"power 2", {2.0}, 13.0, 37.0},
      {"power 3 weighs as 2", {3.0}, 13.0, 37.0},
      {"radius below every distance", {2.0, true, 0.5}, 0.0, 0.0},
      {"radius reaching the near data node only", {1.0, true, 2.0}, 10.0, 40.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    BuildChain(model);
    ASSERT_TRUE(Interpolate(model, c.Options));
    EXPECT_NEAR(T(model, 2), c.Node2, 1e-12);
    EXPECT_NEAR(T(model, 3), c.Node3, 1e-12);
    EXPECT_EQ(T(model, 1), 10.0);
    EXPECT_EQ(T(model, 4), 40.0);
    EXPECT_EQ(T(model, 5), 7.0);
  }
}

TEST(Interpolation, ConstantBorderFillsAnEnclosedAreaHoweverFar) {
  // A 15 x 15 rectangle: the outer ring 5, everything inside 0. The centre lies 7 m from the
  // nearest data node.
  const auto build = [](TModel& model) {
    test::BuildRectangle(model, 15, 15);
    for (Tnode* node : model.Nodes) node->Layers[1].T = node->IsBoundary() ? 5.0 : 0.0;
  };
  TModel model;
  build(model);
  const TInterpolationCounts counts = CountInterpolationNodes(model, T1);
  // Every ring node but the two corners off the diagonals, whose neighbours all lie on the ring.
  EXPECT_EQ(counts.DataNodes, 15 * 4 - 4 - 2);
  EXPECT_EQ(counts.ZeroNodes, 13 * 13);
  for (const double power : {0.0, 0.7, 2.0}) {
    SCOPED_TRACE(power);
    TModel filled;
    build(filled);
    ASSERT_TRUE(Interpolate(filled, {power}));
    for (const Tnode* node : filled.Nodes) ASSERT_NEAR(node->Layers[1].T, 5.0, 1e-12) << "node " << node->Number;
  }
}

TEST(Interpolation, DistanceZeroTakesTheDataNodesValue) {
  // Node 2 lies on node 1: its value is node 1's, not a division by zero.
  TModel model;
  BuildChain(model);
  model.Node(2)->X = 0.0;
  ASSERT_TRUE(Interpolate(model, {1.0}));
  EXPECT_EQ(T(model, 2), 10.0);
  EXPECT_NEAR(T(model, 3), 32.5, 1e-12);
}

TEST(Interpolation, NonMarkedOnlyLeavesMarkedNodesOutAndTheCountsFollow) {
  TModel model;
  BuildChain(model);
  model.Node(1)->SetMarked(true);  // a data node
  model.Node(3)->SetMarked(true);  // a node to fill
  const TInterpolationCounts counts = CountInterpolationNodes(model, T1);
  EXPECT_EQ(counts, (TInterpolationCounts{2, 1, 2, 1}));

  ASSERT_TRUE(Interpolate(model, {2.0, false, 0.0, true}));
  EXPECT_DOUBLE_EQ(T(model, 2), 40.0);  // from node 4 alone: node 1 is not used
  EXPECT_EQ(T(model, 3), 0.0);          // marked: unchanged
  EXPECT_EQ(T(model, 1), 10.0);
}

TEST(Interpolation, AStopLeavesTheModelUntouched) {
  TModel model;
  BuildChain(model);
  const TInterpolationColumn column = TakeInterpolationColumn(model, T1, false);
  TRunControl control;
  control.RequestTerminate();
  const TInterpolationResult result = InterpolateColumn(column, {}, control);
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(result.Filled, 0);
  EXPECT_EQ(T(model, 2), 0.0);
  EXPECT_EQ(T(model, 3), 0.0);
}

}  // namespace
}  // namespace aquarond
