// A network from the grid generator carries the flow between two fixed heads exactly: its
// irregular interior triangles are linear elements, which hold a linear head.
#include <gtest/gtest.h>

#include "CalcModels.h"
#include "calc/TCalcEngine.h"
#include "model/TModel.h"
#include "network/NetworkCheck.h"
#include "network/TGrid.h"

namespace aquarond::test {
namespace {

TEST(GeneratedNetworkVerification, FlowBetweenTwoFixedHeadsIsLinear) {
  // A rectangle of 1000 m x 400 m at 90 m spacing (interior nodes relaxed off any row), kD
  // 100 m2/d, heads 10 m at x = 0 and 5 m at x = 1000 m. As the strip of the steady tests:
  // the iteration error only, 1e-6 m for ERROR 1e-9 m.
  TModel model;
  TGrid grid(model);
  grid.FixedNodeRows = {{"0", "0"}, {"1000", "0"}, {"1000", "400"}, {"0", "400"}};
  grid.SegmentRows = {{"90", "5", "1", "2", "3", "4", "1"}};
  grid.RegionRows = {{"90", "1", "1"}};
  for (int i = 0; i < 6; ++i) grid.NextStep();
  ASSERT_EQ(grid.Step(), GenerationStep::Complete);
  grid.CreateAquifers(1);
  ASSERT_EQ(FindingsText(CheckNetwork(model)), "");
  ASSERT_GT(model.NodeCount(), 60);
  SetAquifer(model, 1, 100.0, 0.0);
  int fixedNodes = 0;
  for (Tnode* node : model.Nodes) {
    if (node->X == 0.0 || node->X == 1000.0) {
      node->Layers[1].H = node->X == 0.0 ? 10.0 : 5.0;
      node->SetFixed(1, true);
      ++fixedNodes;
    }
  }
  ASSERT_EQ(fixedNodes, 2 * 6);  // 400 m at 90 m: four nodes between the corners
  TCalcEngine engine(model);
  engine.Settings.ERROR = 1e-9;
  ASSERT_EQ(engine.RunSteady().Status, TSolveStatus::Converged);
  for (const Tnode* node : model.Nodes) {
    SCOPED_TRACE(node->Number);
    EXPECT_NEAR(node->Layers[1].H, 10.0 - 5.0 * node->X / 1000.0, 1e-6);
  }
}

}  // namespace
}  // namespace aquarond::test
