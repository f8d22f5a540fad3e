// A network from the grid generator carries the flow between two fixed heads exactly: its
// irregular interior triangles are linear elements, which hold a linear head.
#include <gtest/gtest.h>

#include "CalcModels.h"
#include "calc/TCalcEngine.h"
#include "model/TModel.h"
#include "network/NetworkCheck.h"
#include "network/TGrid.h"
#include "network/TMesh.h"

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

TEST(GeneratedNetworkVerification, FlowAcrossGradedMeshesIsLinear) {
  // Meshes of the mesh generator between fixed heads on two opposite sides: graded triangles,
  // quadrangles split either way, filled holes. Linear elements hold the linear head on any
  // triangulation, so only the iteration error remains (ERROR 1e-10 m for lengths up to 10 km:
  // 1e-6 m); a folded or misordered triangle would bend the heads far beyond that.
  struct TCase {
    const char* Name;
    double Width;  // m, heads fixed at x = 0 and x = Width
    std::vector<TCellRow> Fixed;
    std::vector<TCellRow> Triangles;
    std::vector<TCellRow> Quadrangles;
  };
  const std::vector<TCase> cases{
      {"the example input", 10000.0, {}, {}, {}},
      {"a rectangle of graded triangles",
       1000.0,
       {{"0", "0", "20"}, {"1000", "0", "100"}, {"1000", "400", "60"}, {"0", "400", "100"}, {"300", "200", "10"}},
       {{"1", "2", "5"}, {"2", "3", "5"}, {"3", "4", "5"}, {"4", "1", "5"}},
       {}},
      {"two quadrangles",
       600.0,
       {{"0", "0", "15"},
        {"300", "0", "40"},
        {"600", "0", "15"},
        {"600", "300", "40"},
        {"300", "300", "15"},
        {"0", "300", "40"}},
       {},
       {{"1", "2", "5", "6"}, {"2", "3", "4", "5"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    TMesh mesh(model);
    mesh.ExampleInput();
    if (!c.Fixed.empty()) {
      mesh.FixedNodeRows = c.Fixed;
      mesh.TriangleRows = c.Triangles;
      mesh.QuadrangleRows = c.Quadrangles;
    }
    for (int i = 0; i < 6; ++i) mesh.NextStep();
    ASSERT_EQ(mesh.Step(), GenerationStep::Complete);
    mesh.CreateAquifers(1);
    ASSERT_EQ(FindingsText(CheckNetwork(model)), "");
    SetAquifer(model, 1, 100.0, 0.0);
    int fixedNodes = 0;
    for (Tnode* node : model.Nodes) {
      if (node->X == 0.0 || node->X == c.Width) {
        node->Layers[1].H = node->X == 0.0 ? 10.0 : 5.0;
        node->SetFixed(1, true);
        ++fixedNodes;
      }
    }
    ASSERT_GT(fixedNodes, 4);
    TCalcEngine engine(model);
    engine.Settings.ERROR = 1e-10;
    ASSERT_EQ(engine.RunSteady().Status, TSolveStatus::Converged);
    for (const Tnode* node : model.Nodes) {
      SCOPED_TRACE(node->Number);
      EXPECT_NEAR(node->Layers[1].H, 10.0 - 5.0 * node->X / c.Width, 1e-6);
    }
  }
}

}  // namespace
}  // namespace aquarond::test
