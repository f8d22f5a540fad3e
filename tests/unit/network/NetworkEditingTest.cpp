// Editing a network by hand: sequences of edits keep a consistent network and its area, refusals
// change nothing, and the shapes where each rule decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "../model/RecordingRegistry.h"
#include "NetworkBuilders.h"
#include "NetworkImage.h"
#include "model/Triangles.h"
#include "network/NetworkCheck.h"
#include "network/NetworkEditing.h"
#include "network/NetworkRefinement.h"

namespace aquarond::test {
namespace {

using TPlace = std::array<double, 2>;

/// One edit of a sequence, its nodes given by place so that renumbering does not matter.
struct TEditStep {
  const char* Op;          ///< swap, add, remove, removeBoundary, mark, unmarkAll, refine, removeMarked
  std::vector<TPlace> At;  ///< the nodes the edit works on
  const char* Refusal;     ///< "" when it is done, "beep" for a beep, else the exact text
  bool KeepsArea = true;   ///< the triangles cover the same area afterwards
};

TEditResult RunStep(TModel& model, const TEditStep& step) {
  std::vector<int> nodes;
  for (const TPlace& place : step.At) {
    nodes.push_back(NodeAt(model, place[0], place[1]));
    EXPECT_NE(nodes.back(), 0) << "no node at " << place[0] << ", " << place[1];
  }
  const std::string op = step.Op;
  if (op == "swap") return SwapConnection(model, nodes[0], nodes[1]);
  if (op == "add") return AddNode(model, nodes[0], nodes[1]);
  if (op == "remove") return RemoveNode(model, nodes[0], TRemoveMode::Full);
  if (op == "removeBoundary") return RemoveNode(model, nodes[0], TRemoveMode::BoundaryElements);
  if (op == "refine") return RefineMarkedArea(model);
  if (op == "removeMarked") return RemoveMarkedNodes(model, TRemoveMode::Full);
  TEditResult marking;
  marking.Done = true;
  if (op == "unmarkAll") model.SetMarks(0);
  for (int number : nodes) model.Node(number)->SetMarked(true);
  return marking;
}

bool NetworkMarkedModified(const std::vector<std::string>& calls) {
  return std::any_of(calls.begin(), calls.end(),
                     [](const std::string& call) { return call.starts_with("modified Model"); });
}

void RunSequence(TModel& model, const std::vector<TEditStep>& steps) {
  TRecordingRegistry registry;
  model.SetRegistryLink(&registry);
  const double area = TriangleArea(model);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const TEditStep& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + step.Op);
    const TModelImage before = ImageOf(model);
    const double areaBefore = TriangleArea(model);
    const TEditResult result = RunStep(model, step);
    const std::string refusal = step.Refusal;
    if (!refusal.empty()) {
      EXPECT_FALSE(result.Done);
      if (refusal == "beep") {
        EXPECT_EQ(result.Notice, TEditNotice::Beep);
      } else {
        EXPECT_EQ(result.Message, refusal);
      }
      EXPECT_TRUE(ImageOf(model) == before) << "a refused edit changed the model";
      EXPECT_EQ(registry.Take(), std::vector<std::string>{});
      continue;
    }
    ASSERT_TRUE(result.Done) << result.Message;
    const std::vector<std::string> calls = registry.Take();
    const bool marking = step.Op == std::string("mark") || step.Op == std::string("unmarkAll");
    EXPECT_EQ(NetworkMarkedModified(calls), !marking);
    ASSERT_EQ(FindingsText(CheckNetwork(model)), "");
    EXPECT_EQ(model.ElementCount, CountTriangles(model.Nodes));
    if (step.KeepsArea) {
      EXPECT_NEAR(TriangleArea(model), areaBefore, 1e-9 * area);
    }
  }
  model.SetRegistryLink(nullptr);
}

TEST(NetworkEditing, SequencesKeepTheNetworkConsistent) {
  // Rectangle of 5 x 4 nodes 10 m apart; cells split from lower left to upper right.
  TModel rectangle;
  BuildRectangle(rectangle, 5, 4, 10.0, 10.0);
  RunSequence(rectangle, {
                             {"swap", {{10, 10}, {20, 20}}, ""},
                             {"swap", {{0, 0}, {10, 0}}, EditText::CannotSwap},
                             {"add", {{20, 10}, {30, 10}}, ""},
                             {"add", {{0, 0}, {0, 10}}, ""},
                             {"remove", {{20, 20}}, ""},
                             {"removeBoundary", {{10, 10}}, EditText::NoBoundaryNode},
                             {"removeBoundary", {{40, 30}}, "", false},
                             {"mark", {{10, 20}, {20, 30}, {10, 30}}, ""},
                             {"refine", {}, ""},
                             {"remove", {{20, 0}}, ""},
                             {"unmarkAll", {}, ""},
                             {"removeMarked", {}, EditText::NoMarkedNodes},
                             {"mark", {{30, 10}, {25, 10}, {30, 20}}, ""},
                             {"removeMarked", {}, "", false},  // (30, 20) lies on the boundary since step 7
                         });

  // Centre, rings of 8 nodes at 10, 20 and 30 m.
  TModel radial;
  BuildRadial(radial, 3, 8, 10.0);
  const double d1 = 10.0 * std::sqrt(0.5), d2 = 20.0 * std::sqrt(0.5), d3 = 30.0 * std::sqrt(0.5);
  RunSequence(radial, {
                          {"swap", {{0, 0}, {10, 0}}, ""},
                          {"swap", {{30, 0}, {d3, d3}}, EditText::CannotSwap},
                          {"add", {{10, 0}, {20, 0}}, ""},
                          {"remove", {{0, 0}}, ""},
                          {"removeBoundary", {{30, 0}}, "", false},
                          {"mark", {{20, 0}, {d2, d2}, {d3, d3}}, ""},
                          {"refine", {}, ""},
                          {"unmarkAll", {}, ""},
                          {"mark", {{-d1, d1}, {-10, 0}, {-d1, -d1}}, ""},
                          {"removeMarked", {}, ""},
                      });
}

TEST(NetworkEditing, SwapTakesTheOtherDiagonalOfAFairQuadrilateral) {
  struct TCase {
    const char* Name;
    TPlace P, Q;  // corners beside the diagonal from (0, 0) to (10, 0)
    bool Done;
  };
  const std::vector<TCase> cases{
      {"square", {5, 5}, {5, -5}, true},
      {"not convex", {12, 5}, {12, -1}, false},
      {"new triangle below 5 %", {0.2, 1}, {0.2, -1}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    // 1 = A, 2 = C, 3 = P (after C round A), 4 = Q.
    BuildNetwork(model, {{0, 0, true}, {10, 0, true}, {c.P[0], c.P[1], true}, {c.Q[0], c.Q[1], true}},
                 {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}});
    ASSERT_EQ(FindingsText(CheckNetwork(model)), "");
    const TModelImage before = ImageOf(model);
    const TEditResult result = SwapConnection(model, 1, 2);
    EXPECT_EQ(result.Done, c.Done);
    if (!c.Done) {
      EXPECT_EQ(result.Message, EditText::CannotSwap);
      EXPECT_TRUE(ImageOf(model) == before);
      continue;
    }
    EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
    EXPECT_TRUE(TModel::IsNeighbour(*model.Node(3), *model.Node(4)));
    EXPECT_FALSE(TModel::IsNeighbour(*model.Node(1), *model.Node(2)));
    EXPECT_EQ(result.CurrentNode, 3);
    EXPECT_EQ(result.SelectedNode, 4);
  }
}

TEST(NetworkEditing, AddedNodeTakesTheAverageNumberAndSplitsTheTriangles) {
  TModel model;
  BuildRectangle(model, 3, 3, 10.0, 10.0);  // interior node 5; diagonal 5 - 9
  model.Node(5)->Layers[1].H = 4.0;
  model.Node(9)->Layers[1].H = 8.0;
  // Interior connection 5 - 9, its triangles' third corners P = 6, Q = 8: (9 + 5) div 4 + (6 + 8) div 4 = 6.
  TEditResult result = AddNode(model, 5, 9);
  ASSERT_TRUE(result.Done);
  EXPECT_EQ(result.CurrentNode, 6);
  EXPECT_EQ(result.SelectedNode, 10);  // old 9 moved up
  const Tnode& added = *model.Node(6);
  EXPECT_EQ(added.Degree(), 4);
  EXPECT_FALSE(added.IsBoundary());
  EXPECT_DOUBLE_EQ(added.X, 15.0);
  EXPECT_DOUBLE_EQ(added.Layers[1].H, 6.0);
  EXPECT_EQ(model.ElementCount, 10);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");

  // The boundary connection 1 - 2: one triangle, a boundary node with three connections.
  result = AddNode(model, 1, 2);
  ASSERT_TRUE(result.Done);
  const Tnode& onBoundary = *model.Node(result.CurrentNode);
  EXPECT_TRUE(onBoundary.IsBoundary());
  EXPECT_EQ(onBoundary.Degree(), 3);
  EXPECT_EQ(model.ElementCount, 11);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
}

TEST(NetworkEditing, AddNodeBeepsAtTheLimits) {
  TModel model;
  BuildRadial(model, 1, 20, 10.0);  // the centre has 20 connections
  const TModelImage before = ImageOf(model);
  // Connection 2 - 3 on the ring: its inner triangle's third corner is the centre.
  const TEditResult result = AddNode(model, 2, 3);
  EXPECT_EQ(result.Notice, TEditNotice::Beep);
  EXPECT_FALSE(result.Done);
  EXPECT_TRUE(ImageOf(model) == before);
}

TEST(NetworkEditing, RemovingAnInteriorNodeOfSixAddsThreeConnections) {
  TModel model;
  BuildRectangle(model, 3, 3, 10.0, 10.0);
  model.CurrentNode = 5;
  const TEditResult result = RemoveNode(model, 5, TRemoveMode::Full);
  ASSERT_TRUE(result.Done);
  EXPECT_EQ(result.Connections.size(), 3u);
  EXPECT_EQ(model.ElementCount, 6);
  EXPECT_EQ(model.NodeCount(), 8);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  EXPECT_DOUBLE_EQ(TriangleArea(model), 400.0);
  EXPECT_EQ(result.CurrentNode, model.CurrentNode);  // its first neighbour
}

/// A node p at (0, 1) whose hole is a pentagon in which node q at (0, 0) takes both new
/// connections; q has fanCount more neighbours on a half circle below it.
void BuildFanHole(TModel& model, int fanCount) {
  std::vector<TPoint> points{{0, 1}, {0, 0}, {2, 0.1, true}, {1, 2, true}, {-1, 2, true}, {-2, 0.1, true}};
  std::vector<std::pair<int, int>> edges{{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6},
                                         {2, 3}, {2, 6}, {3, 4}, {4, 5}, {5, 6}};
  const double pi = std::acos(-1.0);
  for (int k = 0; k < fanCount; ++k) {
    const double angle = pi * (1.0 + (k + 1.0) / (fanCount + 1.0));
    points.push_back({3 * std::cos(angle), 3 * std::sin(angle), true});
    const int number = static_cast<int>(points.size());
    edges.emplace_back(2, number);
    edges.emplace_back(number, k == 0 ? 6 : number - 1);
  }
  edges.emplace_back(static_cast<int>(points.size()), 3);
  BuildNetwork(model, points, edges);
}

TEST(NetworkEditing, RemovalRespectsTheConnectionLimitOfTheHole) {
  for (const int fan : {16, 17}) {  // q ends with 20, or would end with 21, connections
    SCOPED_TRACE(fan);
    TModel model;
    BuildFanHole(model, fan);
    ASSERT_EQ(FindingsText(CheckNetwork(model)), "");
    ASSERT_EQ(model.Node(2)->Degree(), fan + 3);
    const TModelImage before = ImageOf(model);
    const TEditResult result = RemoveNode(model, 1, TRemoveMode::Full);
    if (fan == 16) {
      ASSERT_TRUE(result.Done);
      EXPECT_EQ(model.Node(1)->Degree(), MaxNeighbours);  // q moved down to 1
      EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
    } else {
      EXPECT_EQ(result.Message, EditText::CannotRemove);
      EXPECT_TRUE(ImageOf(model) == before);
    }
  }
}

/// Corners round (0, 0) of a hole where cutting by the angles alone folds a triangle.
std::vector<THolePoint> StarHole() { return {{0, -9}, {1, -3}, {6, -2}, {5, 5}, {3, 4}, {-5, 9}}; }

TEST(NetworkEditing, HoleClosingChoices) {
  const double r3 = std::sqrt(3.0);
  struct TCase {
    const char* Name;
    std::vector<THolePoint> Polygon;
    bool Complete;
    std::vector<std::pair<int, int>> Diagonals;
  };
  const std::vector<TCase> cases{
      {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true, {}},
      {"convex hexagon", {{2, 0}, {1, r3}, {-1, r3}, {-2, 0}, {-1, -r3}, {1, -r3}}, true, {{0, 4}, {1, 4}, {2, 4}}},
      {"quadrilateral with a reflex corner", {{0, 0}, {4, 0}, {1, 1}, {0, 4}}, true, {{2, 0}}},
      // Both triangles at the widest corner are slivers: the closing gives up at once.
      {"flat quadrilateral", {{0, 0}, {9.96, -0.87}, {20, 0}, {-9.66, 2.59}}, false, {}},
      {"clockwise triangle", {{0, 0}, {0, 1}, {1, 0}}, false, {}},
      {"L shape", {{0, 0}, {6, 0}, {6, 1}, {1, 1}, {1, 5}, {0, 5}}, true, {{3, 5}, {3, 0}, {3, 1}}},
      // The hole of the next test: cut by the angles alone, the second triangle would fold.
      {"star", StarHole(), true, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const THoleClosing closing = CloseHole(c.Polygon);
    EXPECT_EQ(closing.Complete, c.Complete);
    if (!c.Complete) continue;
    EXPECT_EQ(closing.Diagonals.size(), c.Polygon.size() - 3);
    if (!c.Diagonals.empty()) {
      EXPECT_EQ(closing.Diagonals, c.Diagonals);
    }
  }
}

TEST(NetworkEditing, RemovalNeverFoldsATriangle) {
  std::vector<TPoint> points{{0, 0}};
  std::vector<std::pair<int, int>> edges;
  const std::vector<THolePoint> hole = StarHole();
  for (std::size_t k = 0; k < hole.size(); ++k) {
    points.push_back({hole[k].X, hole[k].Y, true});
    edges.emplace_back(1, static_cast<int>(k) + 2);
    edges.emplace_back(static_cast<int>(k) + 2, static_cast<int>((k + 1) % hole.size()) + 2);
  }
  TModel model;
  BuildNetwork(model, points, edges);
  ASSERT_EQ(FindingsText(CheckNetwork(model)), "");
  const double area = TriangleArea(model);
  ASSERT_TRUE(RemoveNode(model, 1, TRemoveMode::Full).Done);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  EXPECT_DOUBLE_EQ(TriangleArea(model), area);
}

TEST(NetworkEditing, AHoleThatDoesNotCloseKeepsItsNode) {
  // Node 1 inside the flat quadrilateral of the hole-closing table.
  TModel model;
  BuildNetwork(model, {{5, 0}, {0, 0, true}, {9.96, -0.87, true}, {20, 0, true}, {-9.66, 2.59, true}},
               {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 3}, {3, 4}, {4, 5}, {5, 2}});
  ASSERT_EQ(FindingsText(CheckNetwork(model)), "");
  const TModelImage before = ImageOf(model);
  EXPECT_EQ(RemoveNode(model, 1, TRemoveMode::Full).Message, EditText::CannotRemove);
  EXPECT_TRUE(ImageOf(model) == before);

  model.Node(1)->SetMarked(true);
  const TEditResult result = RemoveMarkedNodes(model, TRemoveMode::Full);
  EXPECT_FALSE(result.Done);
  EXPECT_EQ(result.Skipped, std::vector<int>{1});
  EXPECT_EQ(result.Notice, TEditNotice::Warning);
  EXPECT_EQ(result.Message, "Cannot remove node 1");
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
}

TEST(NetworkEditing, BoundaryElementRemoval) {
  TModel model;
  BuildRectangle(model, 3, 3, 10.0, 10.0);
  // Corner 3 (20, 0): neighbours 6 and 2 (on the boundary), no inner one: one element goes.
  TEditResult result = RemoveNode(model, 3, TRemoveMode::BoundaryElements);
  ASSERT_TRUE(result.Done);
  EXPECT_EQ(model.ElementCount, 7);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  // Side node 2 (10, 0) now: neighbours 1, 5, (old 6); node 5 becomes a boundary node.
  result = RemoveNode(model, 2, TRemoveMode::BoundaryElements);
  ASSERT_TRUE(result.Done);
  EXPECT_TRUE(model.Node(NodeAt(model, 10, 10))->IsBoundary());
  EXPECT_EQ(model.ElementCount, CountTriangles(model.Nodes));
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  // The interior node is now a boundary node whose neighbours are all on the boundary.
  const TModelImage before = ImageOf(model);
  EXPECT_EQ(RemoveNode(model, NodeAt(model, 10, 10), TRemoveMode::BoundaryElements).Notice, TEditNotice::Beep);
  EXPECT_TRUE(ImageOf(model) == before);
}

TEST(NetworkEditing, MarkedRemovalRefusals) {
  struct TCase {
    const char* Name;
    int MarkMode;  // SetMarks mode applied before: -1 none
    TRemoveMode Mode;
    const char* Text;
  };
  const std::vector<TCase> cases{
      {"nothing marked", -1, TRemoveMode::Full, EditText::NoMarkedNodes},
      {"everything marked", 1, TRemoveMode::Full, EditText::CannotDeleteAll},
      {"no marked boundary node", 3, TRemoveMode::BoundaryElements, EditText::NoMarkedBoundary},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    BuildRectangle(model, 3, 3, 10.0, 10.0);
    if (c.MarkMode == 1) model.SetMarks(1);
    if (c.MarkMode == 3) model.Node(5)->SetMarked(true);
    const TModelImage before = ImageOf(model);
    const TEditResult result = RemoveMarkedNodes(model, c.Mode);
    EXPECT_FALSE(result.Done);
    EXPECT_EQ(result.Message, c.Text);
    EXPECT_TRUE(ImageOf(model) == before);
  }
}

TEST(NetworkEditing, MarkedRemovalRunsInPasses) {
  // Every interior node of a 6 x 6 rectangle marked: neighbouring holes may refuse until their
  // neighbours went, the passes go on until none goes; what stays closes consistently.
  TModel model;
  BuildRectangle(model, 6, 6, 10.0, 10.0);
  for (Tnode* node : model.Nodes)
    if (!node->IsBoundary()) node->SetMarked(true);
  const TEditResult result = RemoveMarkedNodes(model, TRemoveMode::Full);
  ASSERT_TRUE(result.Done);
  EXPECT_LT(model.NodeCount(), 36 - 8);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  EXPECT_EQ(model.ElementCount, CountTriangles(model.Nodes));
  EXPECT_DOUBLE_EQ(TriangleArea(model), 2500.0);

  // The marked boundary nodes of the bottom row, with their elements.
  TModel strip;
  BuildRectangle(strip, 5, 3, 10.0, 10.0);
  for (int i = 2; i <= 4; ++i) strip.Node(i)->SetMarked(true);
  ASSERT_TRUE(RemoveMarkedNodes(strip, TRemoveMode::BoundaryElements).Done);
  EXPECT_EQ(FindingsText(CheckNetwork(strip)), "");
  EXPECT_EQ(strip.ElementCount, CountTriangles(strip.Nodes));
}

TEST(NetworkEditing, RefiningATriangle) {
  // Three marked corners forming one triangle: alone, 3 nodes and 3 elements more; inside a
  // network, each of its sides also splits the triangle beyond it: 6 elements more.
  struct TCase {
    const char* Name;
    bool Interior;
    int AddedElements;
  };
  for (const TCase& c : {TCase{"one-triangle network", false, 3}, TCase{"interior triangle", true, 6}}) {
    SCOPED_TRACE(c.Name);
    TModel model;
    std::vector<int> marked;
    if (c.Interior) {
      BuildRectangle(model, 4, 4, 10.0, 10.0);
      marked = {6, 7, 11};  // (10, 10), (20, 10), (20, 20)
    } else {
      BuildNetwork(model, {{0, 0, true}, {10, 0, true}, {0, 10, true}}, {{1, 2}, {2, 3}, {3, 1}});
      marked = {1, 2, 3};
    }
    for (int number : marked) model.Node(number)->SetMarked(true);
    const int nodes = model.NodeCount(), elements = model.ElementCount;
    const double area = TriangleArea(model);
    ASSERT_TRUE(RefineMarkedArea(model).Done);
    EXPECT_EQ(model.NodeCount(), nodes + 3);
    EXPECT_EQ(model.ElementCount, elements + c.AddedElements);
    EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
    EXPECT_DOUBLE_EQ(TriangleArea(model), area);
  }
}

TEST(NetworkEditing, RefinedNodesFollowTheLowerEnd) {
  TModel model;
  BuildRectangle(model, 3, 2, 10.0, 10.0);  // 1 2 3 / 4 5 6
  model.Node(1)->SetMarked(true);
  model.Node(2)->SetMarked(true);
  model.Node(5)->SetMarked(true);
  model.CurrentNode = 4;
  ASSERT_TRUE(RefineMarkedArea(model).Done);
  // Edges 2 - 5 (processed first), 1 - 2 and 1 - 5: each new node directly after its lower end.
  EXPECT_EQ(NodeAt(model, 15, 5), 0);
  EXPECT_EQ(NodeAt(model, 10, 5), 5);  // middle of 2 - 5, after 2 (moved to 4)
  EXPECT_EQ(NodeAt(model, 5, 0), 3);   // middle of 1 - 2 or 1 - 5: inserted at 2, then pushed
  EXPECT_EQ(NodeAt(model, 5, 5), 2);
  EXPECT_TRUE(model.Node(3)->IsBoundary());
  EXPECT_FALSE(model.Node(2)->IsBoundary());
  EXPECT_EQ(model.Node(model.CurrentNode)->X, 0.0);  // the current node is the same node
  EXPECT_EQ(model.Node(model.CurrentNode)->Y, 10.0);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
}

TEST(NetworkEditing, RefinementRefusalsChangeNothing) {
  struct TCase {
    const char* Name;
    std::function<void(TModel&)> Prepare;
    std::string Text;
    int Current;
  };
  const std::vector<TCase> cases{
      {"nothing marked", [](TModel&) {}, EditText::NoMarkedNodes, 0},
      {"too many nodes",
       [](TModel& m) {
         while (m.NodeCount() < MaxNodes) m.AppendNode();
         m.Node(2)->SetMarked(true);
         m.Node(3)->SetMarked(true);
       },
       RefineText::TooManyNodes, 0},
      // The centre of a radial network of 11 gains one connection per marked pair round it.
      {"too many neighbours",
       [](TModel& m) {
         for (int k = 2; k <= 12; ++k) m.Node(k)->SetMarked(true);
       },
       std::string(RefineText::TooManyNeighbours) + "1", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    BuildRadial(model, 2, 11, 10.0);
    c.Prepare(model);
    const TModelImage before = ImageOf(model);
    const TEditResult result = RefineMarkedArea(model);
    EXPECT_FALSE(result.Done);
    EXPECT_EQ(result.Message, c.Text);
    EXPECT_EQ(result.CurrentNode, c.Current);
    EXPECT_TRUE(ImageOf(model) == before);
  }
}

TEST(NetworkEditing, RefinementOutOfMemoryIsAllOrNothing) {
  TModel model;
  BuildRectangle(model, 4, 4, 10.0, 10.0);
  for (int number : {6, 7, 10, 11}) model.Node(number)->SetMarked(true);
  model.CurrentNode = 12;
  const TModelImage before = ImageOf(model);
  const TEditResult result = RefineMarkedArea(model, [](int inserted) {
    if (inserted == 3) throw std::bad_alloc();
  });
  EXPECT_FALSE(result.Done);
  EXPECT_EQ(result.Message, "Out of memory. 3 Nodes will be inserted");
  EXPECT_TRUE(ImageOf(model) == before);
}

TEST(NetworkEditing, MarkingBadlyShapedPlaces) {
  TModel grid;
  BuildRectangle(grid, 5, 5, 10.0, 10.0);
  EXPECT_FALSE(MarkNodesByAngle(grid, 90.0).Done);  // the widest gap anywhere is 90 degrees
  EXPECT_EQ(grid.CountMarked(), 0);
  EXPECT_TRUE(MarkNodesByAngle(grid, 80.0).Done);
  EXPECT_TRUE(grid.Node(13)->IsMarked());
  grid.SetMarks(0);
  EXPECT_FALSE(MarkNodesByCount(grid, 7).Done);
  EXPECT_TRUE(MarkNodesByCount(grid, 6).Done);
  EXPECT_EQ(grid.CountMarked(), 9);  // the interior nodes

  // A node dragged across its neighbour leaves a gap of more than 180 degrees there.
  TModel folded;
  BuildRectangle(folded, 3, 3, 10.0, 10.0);
  folded.Node(5)->X = 22.0;
  const TEditResult result = MarkNodesByAngle(folded, 170.0);
  EXPECT_EQ(result.Notice, TEditNotice::Warning);
  EXPECT_EQ(result.Message, "Grid error at node: " + std::to_string(result.CurrentNode) +
                                "\nFirst activate Relocate node (Ins)\nThen replace node with Ctrl pressed");
  EXPECT_NE(result.CurrentNode, 0);
}

}  // namespace
}  // namespace aquarond::test
