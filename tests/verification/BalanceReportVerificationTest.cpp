// The balance table of a hand-made model, computed by hand, and its export and clipboard texts
// to the character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "TestSupport.h"
#include "calc/balance/TBalanceReport.h"
#include "calc/balance/TWaterBalance.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {
namespace {

/// One triangle 1 (0, 0), 2 (3, 0), 3 (0, 2) of two aquifers: every node has an area of 1 m2.
void Triangle(TModel& model) {
  ASSERT_TRUE(BuildNetwork(model, {{0, 0, true}, {3, 0, true}, {0, 2, true}}, {{1, 2}, {2, 3}, {3, 1}}, 2).empty());
}

void SetEverywhere(TModel& model, int kind, int index, double value) {
  for (Tnode* node : model.Nodes) model.SetValue(*node, index, value, kind);
}

}  // namespace

TEST(BalanceReportVerification, MarkedNodesOfAHandMadeModel) {
  // Nodes 1 and 2 are marked. H0 = 2.5 m; aquifer 1: kD 30, c1 = 50 d, heads 2.0, 1.4, 2.6 m
  // (gradient (-0.2, 0.3)), node 1 fixed, a well of 6.0306 m3/d at node 2; aquifer 2: no kD,
  // c2 = 100 d, heads 1.0 and 1.2 m at nodes 1 and 2, node 1 fixed, a well of 0.005 m3/d at 2.
  // Top systems: precipitation 0.001 m/d; drain 1 at 1.5 m, 20 d; river 1 at 1.8 m, RC 10 d,
  // RI 40 d; evaporation from 1.0 m, maximal 0.002 m/d from 3.0 m.
  //
  //   node 1 (h1 = 2.0): precipitation -0.001, drain 0.5 / 20 = 0.025, river 0.2 / 10 = 0.02,
  //                      evaporation 0.002 * 1.0 / 2.0 = 0.001: top total 0.045
  //   node 2 (h1 = 1.4): precipitation -0.001, drain 0, river -0.4 / 40 = -0.01,
  //                      evaporation 0.002 * 0.4 / 2.0 = 0.0004: top total -0.0106
  //   triangle flux F(n) = kD / 2 (b_n gx + c_n gy): F(1) = -7.5, F(2) = -6, F(3) = 13.5; the
  //   set's edge runs through the triangle, so node 3 brings in 13.5 (lateral in).
  //   leakage up: aquifer 1 (h1 - 2.5) / 50 = -0.01, -0.022; aquifer 2 (h2 - h1) / 100 = -0.01,
  //   -0.002 (both in).
  //   node 1 aquifer 1: N = -0.01 + 0.01 - 7.5 = -7.5, boundary -N - 0.045 = 7.455 (out);
  //   node 2 aquifer 1: well 6.0306 = -N - top = 6.02 + 0.0106: it balances.
  //   node 1 aquifer 2: boundary 0.01 (out); node 2 aquifer 2: well 0.005 against 0.002 in:
  //   an imbalance of 0.003.
  //   totals aquifer 1: in 0.032 + 13.5 + 0.012 (top) = 13.544, out 7.455 + 6.0306 + 0.012
  //   (down to aquifer 2) + 0.0464 (top) = 13.544; aquifer 2: in 0.012, out 0.015.
  //   S = 13.556 m3/d: 3 decimals.
  TModel model;
  Triangle(model);
  const double heads1[] = {2.0, 1.4, 2.6};
  const double heads2[] = {1.0, 1.2, 1.0};
  for (Tnode* node : model.Nodes) {
    const auto j = static_cast<std::size_t>(node->Number - 1);
    node->Layers[0].H = 2.5;
    node->Layers[1] = {heads1[j], 30.0, 50.0, node->Number == 2 ? 6.0306 : 0.0};
    node->Layers[2] = {heads2[j], 0.0, 100.0, node->Number == 2 ? 0.005 : 0.0};
    node->SetMarked(node->Number <= 2);
  }
  model.Node(1)->SetFixed(1, true);
  model.Node(1)->SetFixed(2, true);
  TTopSystem& top = model.TopSystem;
  top.CreatePrecipitation(3);
  top.AddDrainSystem(3);
  top.AddRiverSystem(3);
  top.CreateEvaporation(3);
  SetEverywhere(model, ParamKind::Precipitation, 0, 0.001);
  SetEverywhere(model, ParamKind::DrainLevel, 1, 1.5);
  SetEverywhere(model, ParamKind::DrainResistance, 1, 20.0);
  SetEverywhere(model, ParamKind::RiverLevel, 1, 1.8);
  SetEverywhere(model, ParamKind::RiverResistance, 1, 10.0);
  SetEverywhere(model, ParamKind::RiverInfiltration, 1, 40.0);
  SetEverywhere(model, ParamKind::EvaporationL, 1, 1.0);
  SetEverywhere(model, ParamKind::EvaporationH, 1, 3.0);
  SetEverywhere(model, ParamKind::EvaporationM, 1, 0.002);

  SelectBalanceNodes(model, TBalanceNodeSet::Marked, 0);
  TWaterBalance balance;
  ASSERT_TRUE(balance.Compute(model));
  const TBalanceReport report = MakeBalanceReport(balance, "m");

  const std::vector<std::string> expected{
      R"x("","        Inflow","       Outflow","       In - Out")x",
      R"x("Precipitation",0.002,,0.002)x",
      R"x("Drain system 1",,0.025,-0.025)x",
      R"x("River system 1",0.010,0.020,-0.010)x",
      R"x("Evapo system",,0.001,-0.001)x",
      R"x("Sum topsystems",0.012,0.046,-0.034)x",
      R"x("",,,)x",
      R"x("      Leakage",0.032,,0.032)x",
      R"x(" 1   Lateral flow",13.500,,13.500)x",
      R"x("      Boundary flow",,7.455,-7.455)x",
      R"x("      Well flow",,6.031,-6.031)x",
      R"x("      Total (error)",13.544,13.544,)x",
      R"x("",,,)x",
      R"x("      Leakage",0.012,,0.012)x",
      R"x(" 2   Lateral flow",,,)x",
      R"x("      Boundary flow",,0.010,-0.010)x",
      R"x("      Well flow",,0.005,-0.005)x",
      R"x("      Total (error)",0.012,0.015,-0.003)x",
  };
  EXPECT_EQ(report.ExportLines(), expected);

  std::string clipboard = "Aquarond Water balance\nTotal Area : 2.00 m\xC2\xB2\nFlow units  : m\xC2\xB3/day\n";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The same rows with tabs for the commas and without the quotes.
    std::string row;
    for (char ch : expected[i])
      if (ch != '"') row += ch == ',' ? '\t' : ch;
    clipboard += row + (i + 1 < expected.size() ? "\n" : "");
  }
  EXPECT_EQ(report.ClipboardText(), clipboard);

  // The file: Windows-1252 lines ending in CR LF.
  TTempDir folder;
  report.SaveExport(folder / "balance.txt");
  std::string bytes;
  for (const std::string& line : expected) bytes += line + "\r\n";
  EXPECT_EQ(ReadBytes(folder / "balance.txt"), bytes);
}

TEST(BalanceReportVerification, RowsOfEverySystemAndTheSecondRiverOnAquiferTwo) {
  // All nodes of the triangle in feet: a third drain, a second river acting on aquifer 2 and a
  // wadi; the river's row is "River system V" and its flow belongs to aquifer 2's total. River 2
  // lies at 3 ft with RI = 10 d under h2 = 1 ft at every node: (1 - 3) / 10 per ft2 = 0.2
  // ft3/d in over 3 ft2 = 0.6 ft3/d (no other flow: kD, resistances and the other systems 0).
  TModel model;
  Triangle(model);
  model.ModelOption = true;
  TTopSystem& top = model.TopSystem;
  top.CreatePrecipitation(3);
  for (int k = 0; k < 3; ++k) top.AddDrainSystem(3);
  top.AddRiverSystem(3);
  top.AddRiverSystem(3);
  top.CreateEvaporation(3);
  top.CreateWadiRecharge(3);
  for (Tnode* node : model.Nodes) node->Layers[2].H = 1.0;
  SetEverywhere(model, ParamKind::RiverLevel, 2, 3.0);
  SetEverywhere(model, ParamKind::RiverInfiltration, 2, 10.0);
  SelectBalanceNodes(model, TBalanceNodeSet::All, 0);
  TWaterBalance balance;
  ASSERT_TRUE(balance.Compute(model));
  const TBalanceReport report = MakeBalanceReport(balance, "ft");
  EXPECT_EQ(report.AreaLabel, "Total Area : 3.00 ft\xC2\xB2");
  EXPECT_EQ(report.FlowUnitLabel, "Flow units  : ft\xC2\xB3/day");
  std::vector<std::string> names;
  for (const TBalanceReportRow& row : report.Rows) names.push_back(row.Name);
  const std::vector<std::string> expected{"Precipitation",       "Drain system 1",
                                          "Drain system 2",      "Drain system 3",
                                          "River system 1",      "River system V",
                                          "Evapo system",        "Wadi system",
                                          "Sum topsystems",      "",
                                          "      Leakage",       " 1   Lateral flow",
                                          "      Boundary flow", "      Well flow",
                                          "      Total (error)", "",
                                          "      Leakage",       " 2   Lateral flow",
                                          "      Boundary flow", "      Well flow",
                                          "      Total (error)"};
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(report.Rows[9].Hidden);
  const std::array<std::string, 3> river{"0.600", "", "0.600"};
  EXPECT_EQ(report.Rows[5].Cells, river);
  EXPECT_EQ(report.Rows[8].Cells, river);                         // the sum includes it
  const std::array<std::string, 3> total2{"0.600", "", "0.600"};  // unbalanced: nothing takes it
  EXPECT_EQ(report.Rows[20].Cells, total2);
  const std::array<std::string, 3> total1{"", "", ""};
  EXPECT_EQ(report.Rows[14].Cells, total1);
}

}  // namespace aquarond::test
