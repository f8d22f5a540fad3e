// The grid generator: the whole cycle on prepared input, the boundary trace and node placement,
// the validation of the tables and the results the steps end with.
#include <gtest/gtest.h>

#include <cmath>

#include "model/TModel.h"
#include "model/Triangles.h"
#include "network/NetworkCheck.h"
#include "network/TGrid.h"

namespace aquarond::test {
namespace {

/// Runs "Next step" until generation completes or a step fails; answers the last report.
TStepReport RunToEnd(TGridGenerator& generator) {
  TStepReport report;
  for (int guard = 0; guard < 10 && generator.Step() != GenerationStep::Complete; ++guard) {
    report = generator.NextStep();
    if (report.Failed || report.Warning) break;
  }
  return report;
}

double TriangleArea(const TModel& model) {
  double area = 0.0;
  ForEachTriangle(model.Nodes, [&](const Tnode& a, const Tnode& b, const Tnode& c) {
    area += 0.5 * ((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X));
  });
  return area;
}

TEST(GridGenerator, ExampleInputGeneratesAConsistentNetwork) {
  TModel model;
  TGrid grid(model);
  grid.ExampleInput();
  const TStepReport report = RunToEnd(grid);
  ASSERT_EQ(grid.Step(), GenerationStep::Complete) << report.Message;
  EXPECT_EQ(report.Message, "The network has now been generated");
  grid.CreateAquifers(1);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  EXPECT_NEAR(TriangleArea(model), 73000000.0, 1e-3);
  EXPECT_EQ(model.LayerCount(), 1);
  EXPECT_EQ(model.Header[0], "Aqua-Rond  Finite  Element  Model    ");
  std::cout << model.NodeCount() << " nodes " << model.ElementCount << " elements\n";
}

}  // namespace
}  // namespace aquarond::test
