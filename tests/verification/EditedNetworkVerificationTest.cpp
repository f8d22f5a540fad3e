// An edited network still carries the flow between two fixed heads exactly: linear elements hold
// a linear head, so any folded, overlapping or misordered triangle an edit left would show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CalcModels.h"
#include "NetworkImage.h"
#include "calc/TCalcEngine.h"
#include "model/TModel.h"
#include "model/Triangles.h"
#include "network/NetworkCheck.h"
#include "network/NetworkEditing.h"
#include "network/NetworkRefinement.h"
#include "network/TGrid.h"

namespace aquarond::test {
namespace {

constexpr double Length = 1000.0;  // m, fixed heads at x = 0 and x = Length

/// The grid generator's rectangle of 1000 m x 400 m at 90 m spacing (irregular interior).
void GenerateRectangle(TModel& model) {
  TGrid grid(model);
  grid.FixedNodeRows = {{"0", "0"}, {"1000", "0"}, {"1000", "400"}, {"0", "400"}};
  grid.SegmentRows = {{"90", "5", "1", "2", "3", "4", "1"}};
  grid.RegionRows = {{"90", "1", "1"}};
  for (int i = 0; i < 6; ++i) grid.NextStep();
  ASSERT_EQ(grid.Step(), GenerationStep::Complete);
  grid.CreateAquifers(1);
}

bool OnFixedSide(const Tnode& node) { return node.X == 0.0 || node.X == Length; }
bool Inner(const Tnode& node) { return !node.IsBoundary(); }

/// 1 for an edit that was done, after checking the network it left; 0 for a refused one.
int Checked(const TModel& model, const TEditResult& result) {
  if (!result.Done) return 0;
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  return 1;
}

/// Solves with heads 10 m at x = 0 and 5 m at x = 1000 m and compares with the straight line. As
/// the generated network's test: the iteration error only, 1e-6 m for ERROR 1e-9 m.
void ExpectLinearHeads(TModel& model) {
  SetAquifer(model, 1, 100.0, 0.0);
  for (Tnode* node : model.Nodes) {
    node->SetFixed(1, OnFixedSide(*node));
    if (OnFixedSide(*node)) node->Layers[1].H = node->X == 0.0 ? 10.0 : 5.0;
  }
  TCalcEngine engine(model);
  engine.Settings.ERROR = 1e-9;
  ASSERT_EQ(engine.RunSteady().Status, TSolveStatus::Converged);
  for (const Tnode* node : model.Nodes) {
    SCOPED_TRACE(node->Number);
    EXPECT_NEAR(node->Layers[1].H, 10.0 - 5.0 * node->X / Length, 1e-6);
  }
}

TEST(EditedNetworkVerification, FlowBetweenTwoFixedHeadsStaysLinear) {
  // Each sequence edits the generated network without moving its outline; the checker runs
  // after every edit and the covered area must stay 400 000 m2.
  struct TSequence {
    const char* Name;
    std::function<int(TModel&)> Edit;  // returns the number of edits done
  };
  const std::vector<TSequence> sequences{
      {"swaps",
       [](TModel& m) {
         int done = 0;
         for (int a = 1; a <= m.NodeCount(); a += 3) {
           const Tnode& node = *m.Node(a);
           if (Inner(node)) done += Checked(m, SwapConnection(m, a, node.Neighbours.Get(1)->Number));
         }
         return done;
       }},
      {"added nodes",
       [](TModel& m) {
         int done = 0;
         for (int a = 1; a <= m.NodeCount(); a += 7) {
           const Tnode& node = *m.Node(a);
           if (!OnFixedSide(node)) done += Checked(m, AddNode(m, a, node.Neighbours.Get(1)->Number));
         }
         return done;
       }},
      {"removed nodes",
       [](TModel& m) {
         int done = 0;
         for (int a = m.NodeCount(); a >= 1; a -= 4) {
           const Tnode& node = *m.Node(a);
           if (Inner(node)) done += Checked(m, RemoveNode(m, a, TRemoveMode::Full));
         }
         return done;
       }},
      {"refined and thinned",
       [](TModel& m) {
         for (Tnode* node : m.Nodes) node->SetMarked(node->X > 200.0 && node->X < 600.0);
         int done = Checked(m, RefineMarkedArea(m));
         m.SetMarks(0);
         for (Tnode* node : m.Nodes) node->SetMarked(Inner(*node) && node->X > 500.0 && node->X < 800.0);
         done += Checked(m, RemoveMarkedNodes(m, TRemoveMode::Full));
         return done;
       }},
  };
  for (const TSequence& sequence : sequences) {
    SCOPED_TRACE(sequence.Name);
    TModel model;
    GenerateRectangle(model);
    ASSERT_EQ(FindingsText(CheckNetwork(model)), "");
    EXPECT_GT(sequence.Edit(model), 1);
    ASSERT_EQ(FindingsText(CheckNetwork(model)), "");
    EXPECT_EQ(model.ElementCount, CountTriangles(model.Nodes));
    EXPECT_NEAR(TriangleArea(model), Length * 400.0, 1e-6);
    ExpectLinearHeads(model);
  }
}

}  // namespace
}  // namespace aquarond::test
