#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CalcModels.h"
#include "ResultFileText.h"
#include "TestSupport.h"
#include "calc/results/TBalanceFluxSource.h"
#include "calc/results/TResultFiles.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {
namespace {

/// A strip of 3 x 2 nodes 10 m apart (20 m long, 10 m wide), one aquifer of kD 100 m2/d and
/// storativity 0.01, heads 10 m at x = 0, 5 m at x = 10 and 0 at x = 20: a uniform gradient of
/// 0.5 carries 100 * 0.5 * 10 = 500 m3/d through the strip. Precipitation 0.001 m/d everywhere.
/// The middle column (label "MID", 100 m2 of the strip) is the group.
void Strip(TModel& model) {
  BuildRectangle(model, 3, 2, 10.0, 10.0, 1);
  SetAquifer(model, 1, 100.0, 0.0);
  model.CreateStorativity();
  model.EnsureDataSet(ParamKind::Precipitation, 1);
  model.AddLabelSet();
  for (Tnode* node : model.Nodes) {
    node->Layers[1].H = 10.0 - 0.5 * node->X;
    node->SetFixed(1, node->X != 10.0);
    node->SetValue(ParamKind::Storativity, 1, 0.01);
    model.SetValue(*node, 1, 0.001, ParamKind::Precipitation);
    if (node->X == 10.0) model.SetLabelByName(*node, 1, "MID");
  }
}

TEST(FluxFileBalance, ColumnsCarryTheFlowsOfAHandMadeStrip) {
  TModel model;
  Strip(model);
  TTempDir dir;
  TResultFiles files(model, nullptr);
  TBalanceFluxSource source;
  // The step raised every head by 0.1 m.
  source.SetStartHeads(
      [&model](int aquifer, int node) { return model.Node(node)->Layers[static_cast<std::size_t>(aquifer)].H - 0.1; });
  files.SetFluxSource(&source);
  files.Open(TResultKind::Fluxes, "MID", (dir / "mid.flx").generic_string());
  files.PeriodStarted(0.0, 1e-4);
  files.WriteStep(1.0, 1.0);
  files.CloseAll();

  const std::string bytes = ReadBytes(dir / "mid.flx");
  EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")),
            "Aquarond  Transient Flow  -  File of Times & Fluxes  -  Label = MID  (2 nodes)");
  const std::vector<std::map<std::string, double>> records = ReadFluxRecords(bytes);
  ASSERT_EQ(records.size(), 2u);
  ASSERT_EQ(records[0].size(), 24u);  // 21 aquifer columns and the three of precipitation

  struct TCase {
    const char* Column;
    double Start;  ///< record at the start of the period: no storage
    double Step;   ///< record of the step of 1 day
  };
  const TCase cases[] = {
      {"   Lateral", 0.0, 0.0},     {" Later-Out", 500.0, 500.0},
      {"  Later-In", 500.0, 500.0}, {"  Prec-Tot", -0.1, -0.1},
      {"  Prec-Out", 0.0, 0.0},     {"   Prec-In", 0.1, 0.1},
      {" TopSystem", -0.1, -0.1},   {" TopSys-In", 0.1, 0.1},
      {"  Boundary", 0.0, 0.0},     {" Well-flow", 0.0, 0.0},
      {"   Leakage", 0.0, 0.0},     {"   Storage", 0.0, 0.1},  // S A dh / dt = 0.01 * 100 * 0.1 / 1
      {" Stora-Inc", 0.0, 0.1},     {" Stora-Dec", 0.0, 0.0},
      {" Total-Out", 500.0, 500.1}, {"  Total-In", 500.0, 500.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Column);
    ASSERT_EQ(records[0].count(c.Column), 1u);
    EXPECT_NEAR(records[0].at(c.Column), c.Start, 1e-6);
    EXPECT_NEAR(records[1].at(c.Column), c.Step, 1e-6);
  }
}

}  // namespace
}  // namespace aquarond::test
