// Element generation by the advancing front: the choice of the third corner, the shapes of the
// results and the failures with their result codes.
#include <gtest/gtest.h>

#include "GeneratorTestNetworks.h"
#include "model/TModel.h"
#include "model/Triangles.h"
#include "network/NetworkCheck.h"

namespace aquarond::test {
namespace {

/// Orders the neighbours as "Create aquifers" does and checks the result.
std::string CheckGenerated(TModel& model) {
  model.CreateAquifers(1);
  model.OrderAllNeighbours();
  return FindingsText(CheckNetwork(model));
}

TEST(ElementGeneration, CocircularSquareGetsTheSameDiagonalWhateverTheNodeOrder) {
  // Both free corners see the edge under a right angle and give triangles of equal quality: the
  // tie goes to the corner farther along the edge's direction, (1, 1), from either numbering.
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped);
    TModel model;
    TElementRun run;
    if (!swapped)
      MakeFront(model, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 2, 3, 4});
    else
      MakeFront(model, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {1, 2, 4, 3});
    ASSERT_EQ(run.Run(model, 1, 4.0), StepResult::Success);
    EXPECT_EQ(model.ElementCount, 2);
    const Tnode& corner = *model.Node(swapped ? 4 : 3);
    EXPECT_TRUE(TModel::IsNeighbour(*model.Node(1), corner));
    EXPECT_EQ(CheckGenerated(model), "");
  }
}

TEST(ElementGeneration, ConvexPolygonWithInteriorNodesIsTriangulatedWhole) {
  // A triangulation of N nodes, Nb of them on a convex boundary, has 2N - Nb - 2 triangles.
  std::vector<std::pair<double, double>> points = PolygonPoints(12, 100.0);
  const std::vector<std::pair<double, double>> inside{{0, 0}, {40, 10}, {-35, 30}, {10, -50}, {-20, -30}, {55, -35}};
  points.insert(points.end(), inside.begin(), inside.end());
  TModel model;
  TElementRun run;
  MakeFront(model, points, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  ASSERT_EQ(run.Run(model, 1, 120.0), StepResult::Success);
  EXPECT_EQ(model.ElementCount, 2 * 18 - 12 - 2);
  for (const Tnode* node : model.Nodes) EXPECT_EQ(node->FrontLink, -1) << node->Number;
  EXPECT_EQ(CheckGenerated(model), "");
  // The element arrays hold the same triangles the lists give.
  EXPECT_EQ(CountTriangles(model.Nodes), model.ElementCount);
  EXPECT_NE(run.Elements.Third[static_cast<std::size_t>(model.ElementCount - 1)], 0);
}

TEST(ElementGeneration, FailuresEndWithTheirResultCodes) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<double, double>> Points;
    std::vector<int> Chain;
    int Result;
  };
  std::vector<TCase> cases{
      // The free node on the line from node 1 to node 2 is never a candidate for that edge, nor
      // for any other: it is left outside the front.
      {"node on the edge a-b", {{0, 0}, {10, 0}, {5, 8}, {5, 0}}, {1, 2, 3}, StepResult::NodesOutside},
      {"node outside the boundary", {{0, 0}, {10, 0}, {5, 8}, {20, 20}}, {1, 2, 3}, StepResult::NodesOutside},
      // A clockwise chain has its area on the right: no candidates anywhere.
      {"clockwise chain", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 4, 3, 2}, StepResult::IllConditioned},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    TElementRun run;
    MakeFront(model, c.Points, c.Chain);
    EXPECT_EQ(run.Run(model, 1, 30.0), c.Result);
  }
}

TEST(ElementGeneration, AFanBeyondTwentyConnectionsStopsAtItsCentre) {
  // 24 boundary nodes around a single free centre: every element takes the centre.
  std::vector<std::pair<double, double>> points = PolygonPoints(24, 10.0);
  points.emplace_back(0.0, 0.0);
  std::vector<int> chain;
  for (int i = 1; i <= 24; ++i) chain.push_back(i);
  TModel model;
  TElementRun run;
  MakeFront(model, points, chain);
  EXPECT_EQ(run.Run(model, 1, 30.0), StepResult::SpacingContrast);
  EXPECT_EQ(run.Step.FailingNode, 25);
  EXPECT_EQ(model.Node(25)->Degree(), 20);
}

TEST(ElementGeneration, InterruptEndsTheStep) {
  struct TInterrupting : TGenerationProgress {
    int Calls = 0;
    bool Yield() override { return ++Calls == 3; }
  } progress;
  TModel model;
  TElementArrays elements;
  TElementStep step{elements, progress, GridElementRules};
  MakeFront(model, PolygonPoints(12, 100.0), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(GenerateElements(model, step, 1, 120.0), StepResult::Interrupted);
  EXPECT_EQ(progress.Calls, 3);
}

}  // namespace
}  // namespace aquarond::test
