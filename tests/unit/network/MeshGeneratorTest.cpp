// The mesh generator: the graded division, nodes on shared and boundary sides, how triangles
// and quadrangles are split, the example input and hexagons through the whole cycle, the
// front's start node, the validation of the tables and the data file.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "model/TModel.h"
#include "model/Triangles.h"
#include "network/NetworkCheck.h"
#include "network/TMesh.h"
#include "support/Errors.h"

namespace aquarond::test {
namespace {

// Advances the generator until it reports Complete and returns the report of the last step run. It
// stops early on a failure or a warning so the caller sees that report. The guard caps the loop at
// 10 steps, so a generator that never completes cannot hang the test. If the generator is already
// complete, the default report comes back.
TGenerationReport RunToEnd(TGridGenerator& generator) {
  TGenerationReport report;
  for (int guard = 0; guard < 10 && generator.Step() != GenerationStep::Complete; ++guard) {
    report = generator.NextStep();
    if (report.Failed || report.Warning) break;
  }
  return report;
}

// Adds half the cross product of each triangle, which is positive for a counter-clockwise corner
// order. Folded or overlapping triangles therefore make the total differ from the outline's area.
// For example, (0, 0), (10, 0), (0, 10) gives 0.5 * (10 * 10 - 0 * 0) = 50.
double TriangleArea(const TModel& model) {
  double area = 0.0;
  ForEachTriangle(model.Nodes, [&](const Tnode& a, const Tnode& b, const Tnode& c) {
    area += 0.5 * ((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X));
  });
  return area;
}

/// Mean length of the connections of node n, m.
double MeanConnection(const TModel& model, int n) {
  // Averages the straight-line distance to each neighbour. A node with no neighbours gives 0
  // rather than dividing by zero.
  const Tnode& node = *model.Node(n);
  double sum = 0.0;
  for (const Tnode* other : node.Neighbours) sum += std::hypot(other->X - node.X, other->Y - node.Y);
  return node.Degree() > 0 ? sum / node.Degree() : 0.0;
}

/// A mesh generator with these tables, at step 2 (fixed nodes read).
struct TMeshAtSides {
  TModel Model;
  // Mesh is built on Model, so Model must be declared first: members are constructed in
  // declaration order.
  TMesh Mesh{Model};
  // Fills the three tables, marks fixed nodes and edges ready and runs one step, which reads the
  // fixed nodes. A failure there is reported without stopping the test, so the later checks still
  // run.
  TMeshAtSides(std::vector<TCellRow> fixed, std::vector<TCellRow> triangles, std::vector<TCellRow> quadrangles) {
    Mesh.FixedNodeRows = std::move(fixed);
    Mesh.TriangleRows = std::move(triangles);
    Mesh.QuadrangleRows = std::move(quadrangles);
    Mesh.SetFixedNodeReady(true);
    Mesh.SetEdgeReady(true);
    const TGenerationReport report = Mesh.NextStep();
    EXPECT_FALSE(report.Failed) << report.Message;
  }
};

TEST(GradedDivision, PointsIntervalsAndRatio) {
  struct TCase {
    double L, s0, s1;
    int Points;            // -1: not checked
    double FirstInterval;  // 0: not checked
    double Ratio;          // 0: not checked
  };
  const std::vector<TCase> cases{
      {100, 100, 150, 0, 100, 1},    // both spacings reach the length
      {100, 200, 100, 0, 200, 1},    //
      {100, 30, 30, 3, 25, 1},       // Trunc(100/30) points, four intervals of 25
      {100, 25, 25, 4, 20, 1},       // exactly divisible: Trunc((L + 1e-5)/s)
      {100, 10, 20, -1, 0, 0},       // graded up
      {100, 20, 10, -1, 0, 0},       // graded down
      {1000, 1, 900, -1, 0, 2},      // the ratio would be 9.9: capped at 2
      {1000, 900, 1, -1, 0, 0.5},    // 1/9.9: capped at 0.5
      {100, 1, 1000, -1, 0, 2},      // far spacing beyond the length: ratio 3, capped
      {10000, 100, 1000, -1, 0, 0},  //
      {0.01, 0.003, 0.004, -1, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "L " << c.L << " s0 " << c.s0 << " s1 " << c.s1);
    const TGradedDivision d = GradedDivision(c.L, c.s0, c.s1);
    if (c.Points >= 0) {
      EXPECT_EQ(d.Points, c.Points);
    }
    if (c.FirstInterval > 0) {
      EXPECT_NEAR(d.FirstInterval, c.FirstInterval, 1e-9);
    }
    if (c.Ratio > 0) {
      // A ratio of 1 must be exact. For the capped cases, 2 and 0.5 must be matched to within
      // 0.35.
      EXPECT_NEAR(d.Ratio, c.Ratio, c.Ratio == 1 ? 0 : 0.35);
    }
    // Every case, including those with no points, needs a positive first interval.
    ASSERT_GT(d.FirstInterval, 0.0);
    // With no points the single interval is the whole line, as in the cases where a spacing
    // reaches the length.
    if (d.Points == 0) continue;
    // The n + 1 intervals fill the line, each q times the one before.
    double sum = 0.0, interval = d.FirstInterval;
    // Adds the n + 1 intervals of the geometric series. For 100 with spacings 30 and 30, that is 3
    // points and 4 intervals of 25, adding up to 100.
    for (int i = 0; i <= d.Points; ++i, interval *= d.Ratio) sum += interval;
    EXPECT_NEAR(sum, c.L, 1e-9 * c.L);
    if (d.Ratio != 1.0) {
      // The closed form a (q^(n+1) - 1) / (q - 1) of the same series must also give the length.
      EXPECT_NEAR(d.FirstInterval * (std::pow(d.Ratio, d.Points + 1) - 1) / (d.Ratio - 1), c.L, 1e-9 * c.L);
      EXPECT_GE(d.Ratio, 0.5 - 1e-12);
      EXPECT_LE(d.Ratio, 2.0 + 1e-12);
    } else {
      // Uniform division comes out at or below the smaller spacing, e.g. 25 < 30, or 20 < 25 when
      // 100 / 25 divides exactly and still yields 4 points.
      EXPECT_LT(d.FirstInterval, std::min(c.s0, c.s1) + 1e-12);
    }
    // Grading goes the way the spacings go.
    if (c.s0 < c.s1) {
      EXPECT_GT(d.Ratio, 1.0);
    } else if (c.s0 > c.s1) {
      EXPECT_LT(d.Ratio, 1.0);
    }
  }
}

TEST(MeshGenerator, ASharedSideIsPlacedOnceWithoutLinks) {
  // Two triangles making a square of 100 m; spacing 10 everywhere.
  TMeshAtSides at({{"0", "0", "10"}, {"100", "0", "10"}, {"100", "100", "10"}, {"0", "100", "10"}},
                  {{"1", "2", "3"}, {"1", "3", "4"}}, {});
  // The second step places nodes on the sides. Nodes 1 to 4 are the fixed corners and are skipped
  // below.
  const TGenerationReport report = at.Mesh.NextStep();
  ASSERT_EQ(report.Message, "");
  ASSERT_EQ(report.Result, StepResult::Success);
  int onDiagonal = 0, boundary = 0;
  for (const Tnode* node : at.Model.Nodes) {
    if (node->Number <= 4) continue;
    // X equal to Y means the node lies on the diagonal 1 - 3, the side both triangles share.
    if (std::abs(node->X - node->Y) < 1e-9) {
      ++onDiagonal;
      // A node on the shared side carries no front link and is not a boundary node. Counted once,
      // this shows it was placed only once.
      EXPECT_EQ(node->FrontLink, 0);
      EXPECT_FALSE(node->IsBoundary());
    } else {
      ++boundary;
      EXPECT_TRUE(node->IsBoundary());
    }
  }
  // 141.4 / 10 = 14.14, truncated to 14 nodes.
  EXPECT_EQ(onDiagonal, 14);    // 141.4 m at 10 m
  EXPECT_EQ(boundary, 4 * 10);  // 100 m at 10 m: Trunc(100/10) a side, intervals of 9.09 m
  // The front starts at fixed node 1.
  EXPECT_EQ(at.Mesh.StartNode(), 1);
  const TGenerationReport end = RunToEnd(at.Mesh);
  ASSERT_EQ(at.Mesh.Step(), GenerationStep::Complete) << end.Message;
  // Aquifers are created before the network is checked and measured.
  at.Mesh.CreateAquifers(1);
  EXPECT_EQ(FindingsText(CheckNetwork(at.Model)), "");
  EXPECT_NEAR(TriangleArea(at.Model), 10000.0, 1e-6);
}

TEST(MeshGenerator, TrianglesAreSplitWhereTheirSpacingsSay) {
  TMeshAtSides at({{"0", "0", "10"},
                   {"100", "0", "10.5"},
                   {"40", "90", "10.2"},
                   {"0", "0.1", "1"},
                   {"100", "0.1", "1"},
                   {"50", "86.6", "100"}},
                  {}, {});
  TMesh& mesh = at.Mesh;
  // Spacings within 10 %: the midpoint of the longest side (1 - 2 is not the longest: 2 - 3 is).
  mesh.FillTriangle(1, 2, 3, TShapeFill::Examine);
  const TMeshSplit& split = mesh.LastSplit();
  EXPECT_EQ(split.B, 1);
  EXPECT_DOUBLE_EQ(split.TX, 70.0);
  EXPECT_DOUBLE_EQ(split.TY, 45.0);
  // Examine mode only records the split in LastSplit. The count stays at the 6 fixed nodes.
  EXPECT_EQ(at.Model.NodeCount(), 6);  // examining places nothing
  // Graded: B's spacing equals A's and T falls on A, the split line along the base 4 - 6.
  mesh.FillTriangle(4, 6, 5, TShapeFill::Examine);
  EXPECT_EQ(mesh.LastSplit().A, 4);
  EXPECT_EQ(mesh.LastSplit().B, 5);
  EXPECT_EQ(mesh.LastSplit().T, 0.0);
  EXPECT_TRUE(mesh.LastSplit().AlongBase);  // k2 = 6 is C: B - T is the base 4 - 5
  // The same triangle with its last two corners swapped turns AlongBase to false, so that flag
  // depends on the order in which the corners are given.
  mesh.FillTriangle(4, 5, 6, TShapeFill::Examine);
  EXPECT_FALSE(mesh.LastSplit().AlongBase);
}

TEST(MeshGenerator, QuadrangleDiagonals) {
  struct TCase {
    const char* Name;
    std::vector<TCellRow> Fixed;
    // 13 means the diagonal 1 - 3, and 24 means 2 - 4.
    int Diagonal;
  };
  const std::vector<TCase> cases{
      {"square, equal spacings: a tie",
       {{"0", "0", "10"}, {"100", "0", "10"}, {"100", "100", "10"}, {"0", "100", "10"}},
       13},
      {"square, 2 and 4 coarser than 1",
       {{"0", "0", "10"}, {"100", "0", "20"}, {"100", "100", "10"}, {"0", "100", "20"}},
       24},
      {"long along 2 - 4", {{"0", "0", "10"}, {"100", "-20", "10"}, {"200", "0", "10"}, {"100", "20", "10"}}, 24},
      {"reflex corner 3", {{"0", "0", "10"}, {"400", "0", "10"}, {"100", "100", "10"}, {"0", "400", "10"}}, 13},
      {"reflex corner 4", {{"0", "0", "10"}, {"400", "0", "10"}, {"400", "400", "10"}, {"300", "100", "10"}}, 24},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMeshAtSides at(c.Fixed, {}, {{"1", "2", "3", "4"}});
    // The choice is checked before the full run, and the run then has to complete whichever
    // diagonal was taken.
    EXPECT_EQ(at.Mesh.ChooseDiagonal({1, 2, 3, 4}), c.Diagonal);
    const TGenerationReport report = RunToEnd(at.Mesh);
    ASSERT_EQ(at.Mesh.Step(), GenerationStep::Complete) << report.Message;
    at.Mesh.CreateAquifers(1);
    EXPECT_EQ(FindingsText(CheckNetwork(at.Model)), "");
    // Shoelace area of the quadrangle, read from the text of its fixed rows. For the reflex corner
    // 3 case: 0.5 * (0 + 40000 + 40000 + 0) = 40000.
    double area = 0.0;
    for (int i = 0; i < 4; ++i) {
      const TCellRow& p = c.Fixed[static_cast<std::size_t>(i)];
      const TCellRow& q = c.Fixed[static_cast<std::size_t>((i + 1) % 4)];
      area += 0.5 * (std::stod(p[0]) * std::stod(q[1]) - std::stod(q[0]) * std::stod(p[1]));
    }
    // The relative tolerance keeps the check scale-free across the cases.
    EXPECT_NEAR(TriangleArea(at.Model), area, 1e-6 * area);
  }
}

TEST(MeshGenerator, ExampleInputGradesFromTheStripToTheEdge) {
  TModel model;
  TMesh mesh(model);
  mesh.ExampleInput();
  const TGenerationReport report = RunToEnd(mesh);
  ASSERT_EQ(mesh.Step(), GenerationStep::Complete) << report.Message;
  EXPECT_EQ(report.Result, StepResult::Success);
  EXPECT_EQ(report.Message, "The network has now been generated");
  // Maps fixed node i (1-based) to its number after renumbering, through NewOfOld at index i - 1.
  const auto nodeOfFixed = [&](int i) { return mesh.Numbering().NewOfOld[static_cast<std::size_t>(i - 1)]; };
  // The mesh must be finer around fixed node 5 (connections 50 to 200) than around fixed node 2
  // (500 to 2000).
  const double near5 = MeanConnection(model, nodeOfFixed(5));
  const double near2 = MeanConnection(model, nodeOfFixed(2));
  EXPECT_GT(near5, 50.0);
  EXPECT_LT(near5, 200.0);
  EXPECT_GT(near2, 500.0);
  EXPECT_LT(near2, 2000.0);
  // Two aquifers are requested here, so the layer count below is 2.
  mesh.CreateAquifers(2);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  EXPECT_NEAR(TriangleArea(model), 100000000.0, 1e-3);
  EXPECT_EQ(model.LayerCount(), 2);
  // VX holds a node's spacing while the tables are read, as the clamped-spacing check shows. After
  // completion every node must have it back at 0.
  for (const Tnode* node : model.Nodes) EXPECT_EQ(node->VX, 0.0) << node->Number;  // no spacing left as a vector
}

TEST(MeshGenerator, HexagonsGiveAGradedMesh) {
  // The radii span from 0.5 to 1e6, so the generator is exercised at very different scales.
  for (const double radius : {0.5, 100.0, 5000.0, 1e6}) {
    SCOPED_TRACE(radius);
    TModel model;
    TMesh mesh(model);
    mesh.Hexagon(10.0, -20.0, radius);
    // Seven fixed rows: the row at index 3 is the centre, as the checks below show.
    ASSERT_EQ(mesh.FixedNodeRows.size(), 7u);
    const TGenerationReport report = RunToEnd(mesh);
    ASSERT_EQ(mesh.Step(), GenerationStep::Complete) << report.Message;
    mesh.CreateAquifers(1);
    EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
    // A regular hexagon of radius r covers 1.5 * sqrt(3) * r²; for r = 100 that is about 25980.8.
    EXPECT_NEAR(TriangleArea(model), 1.5 * std::sqrt(3.0) * radius * radius, 1e-4 * radius * radius);
    EXPECT_GT(model.NodeCount(), 50);
  }
  TModel model;
  TMesh mesh(model);
  mesh.Hexagon(0.0, 0.0, 5000.0);
  // At radius 5000 the centre gets spacing 50 and a corner gets 1000, so the mesh is graded from
  // the centre outwards.
  EXPECT_EQ(mesh.FixedNodeRows[3], (TCellRow{"0.000", "0.000", "50"}));
  EXPECT_EQ(mesh.FixedNodeRows[0], (TCellRow{"-5000.000", "0.000", "1000"}));
  // Radius 0.5 is accepted above, while 0.4 throws.
  EXPECT_THROW(mesh.Hexagon(0, 0, 0.4), TDataError);
}

TEST(MeshGenerator, AShapeListedTwiceLeavesNodesOutside) {
  // A square of 1000 m around an inner square of 200 m, four quadrangles between them.
  const std::vector<TCellRow> fixed{{"0", "0", "100"},    {"1000", "0", "100"}, {"1000", "1000", "100"},
                                    {"0", "1000", "100"}, {"400", "400", "50"}, {"600", "400", "50"},
                                    {"600", "600", "50"}, {"400", "600", "50"}};
  const std::vector<TCellRow> ring{
      {"1", "2", "6", "5"}, {"2", "3", "7", "6"}, {"3", "4", "8", "7"}, {"4", "1", "5", "8"}};
  // The inner square 5 - 6 - 7 - 8 is listed once, or twice in the failing case. It is appended
  // after construction, so the step already run saw only the ring.
  for (const int inner : {1, 2}) {
    SCOPED_TRACE(inner);
    TMeshAtSides at(fixed, {}, ring);
    for (int i = 0; i < inner; ++i) at.Mesh.QuadrangleRows.push_back({"5", "6", "7", "8"});
    const TGenerationReport report = RunToEnd(at.Mesh);
    if (inner == 1) {
      ASSERT_EQ(at.Mesh.Step(), GenerationStep::Complete) << report.Message;
      at.Mesh.CreateAquifers(1);
      EXPECT_EQ(FindingsText(CheckNetwork(at.Model)), "");
      // An area of 1000000 means the inner square is meshed along with the ring.
      EXPECT_NEAR(TriangleArea(at.Model), 1000000.0, 1e-3);
    } else {
      EXPECT_TRUE(report.Failed);
      EXPECT_EQ(report.Result, StepResult::NodesOutside);
      EXPECT_EQ(report.Message, "nodes found outside model boundary !\nOne or more tri/quadrangles defined twice");
    }
  }
}

TEST(MeshGenerator, AnUnusedFixedNodeFurthestLeftIsNamedAndTheFrontStartsOnTheOutline) {
  TMeshAtSides at({{"-50", "50", "10"},
                   {"0", "0", "10"},
                   {"100", "0", "10"},
                   {"100", "100", "10"},
                   {"0", "100", "10"},
                   {"50", "50", "10"}},
                  {}, {{"2", "3", "4", "5"}});
  // Third step in all: fixed nodes 1 and 6 are named in the notice, but the step still succeeds.
  const TGenerationReport report = at.Mesh.NextStep();
  EXPECT_EQ(report.Result, StepResult::Success);
  EXPECT_EQ(report.Message, "");
  EXPECT_EQ(report.Notice, "Fixed nodes used by no triangle or quadrangle (left as free nodes): 1 6");
  // The front starts at 2, on the quadrangle's outline, not at the unused node 1 that lies further
  // left.
  EXPECT_EQ(at.Mesh.StartNode(), 2);
  EXPECT_EQ(at.Mesh.UnusedFixedNodes(), (std::vector<int>{1, 6}));
  EXPECT_EQ(at.Mesh.Step(), GenerationStep::NodesInRegions);
}

TEST(MeshGenerator, NearlyFlatShapesPlaceFiniteNodes) {
  // A sliver triangle and a quadrangle folded onto a line: whatever is placed is finite and
  // nothing loops or overflows (the sanitizer pass runs this too).
  TMeshAtSides at({{"0", "0", "1"},
                   {"1000", "0", "100"},
                   {"500", "1e-9", "0.003"},
                   {"2000", "0", "5"},
                   {"3000", "0", "5"},
                   {"2500", "0.000001", "5"}},
                  {{"1", "2", "3"}}, {{"4", "6", "5", "6"}});
  // The quadrangle lists 6 twice: refused before any node is placed.
  EXPECT_EQ(at.Mesh.NextStep().Message, "Duplicated nodes in quadrangle 1");
  // Clearing the duplicated quadrangle lets the next step proceed. Its report is not checked.
  at.Mesh.QuadrangleRows.clear();
  at.Mesh.NextStep();
  // Each fill mode is run on the sliver 1 - 2 - 3 (height 1e-9), on the flat triangle 4 - 6 - 5
  // and on a quadrangle across both.
  for (TShapeFill mode : {TShapeFill::Normal, TShapeFill::BaseHalved, TShapeFill::BaseDivided}) {
    at.Mesh.FillTriangle(1, 2, 3, mode);
    at.Mesh.FillTriangle(4, 6, 5, mode);
    at.Mesh.FillQuadrangle({4, 5, 6, 1});
  }
  for (const Tnode* node : at.Model.Nodes) {
    EXPECT_TRUE(std::isfinite(node->X) && std::isfinite(node->Y)) << node->Number;
  }
  // Repeated fills must not push the node count past MaxNodes.
  EXPECT_LE(at.Model.NodeCount(), MaxNodes);
}

TEST(MeshGenerator, TablesAreValidated) {
  struct TCase {
    const char* Name;
    std::vector<TCellRow> Triangles;
    std::vector<TCellRow> Quadrangles;
    const char* Message;
  };
  const std::vector<TCase> cases{
      {"node 0", {{"1", "0", "2"}}, {}, "Node 2 of triangle 1 is out of range (0)"},
      {"node beyond", {{"1", "2", "3"}, {"1", "2", "5"}}, {}, "Node 3 of triangle 2 is out of range (5)"},
      {"twice in a triangle", {{"1", "3", "1"}}, {}, "Duplicated nodes in triangle 1"},
      {"not a number", {{"1", "x", "3"}}, {}, "Error reading node 2 of triangle 1\n\"x\" is not a valid whole number"},
      {"quadrangle out of range", {}, {{"1", "2", "3", "9"}}, "Node 4 of quadrangle 1 is out of range (9)"},
      {"twice in a quadrangle", {}, {{"1", "2", "2", "4"}}, "Duplicated nodes in quadrangle 1"},
      {"quadrangle blank",
       {},
       {{"1", "2", "", "4"}},
       "Error reading node 3 of quadrangle 1\n\"\" is not a valid whole number"},
  };
  const std::vector<TCellRow> square{{"0", "0", "10"}, {"100", "0", "10"}, {"100", "100", "10"}, {"0", "100", "10"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMeshAtSides at(square, c.Triangles, c.Quadrangles);
    const TGenerationReport report = at.Mesh.NextStep();
    EXPECT_TRUE(report.Failed);
    EXPECT_EQ(report.Message, c.Message);
    // A refused table keeps the generator at NodesOnSegments, so the table can be corrected and
    // the step retried.
    EXPECT_EQ(at.Mesh.Step(), GenerationStep::NodesOnSegments);
  }
  // Spacings: a bad cell names its row; a small one becomes 0.003 in the cell.
  TModel model;
  TMesh mesh(model);
  mesh.FixedNodeRows = {{"0", "0", "10"}, {"100", "0", "abc"}, {"0", "100", "10"}};
  mesh.SetFixedNodeReady(true);
  TGenerationReport report = mesh.NextStep();
  // The bad cell is named by its 1-based row, which is also given in FixedNodeRow.
  EXPECT_EQ(report.Message, "Error reading fixed node 2\n\"abc\" is not a valid number");
  EXPECT_EQ(report.FixedNodeRow, 2);
  // A negative spacing is not an error: it is rewritten in the cell as 0.003, listed in
  // ClampedSpacings and given to the node's VX.
  mesh.FixedNodeRows[1][2] = "-1";
  report = mesh.NextStep();
  EXPECT_FALSE(report.Failed) << report.Message;
  EXPECT_EQ(mesh.FixedNodeRows[1][2], "0.003");
  EXPECT_EQ(mesh.ClampedSpacings, std::vector<int>{2});
  EXPECT_EQ(model.Node(2)->VX, 0.003);
}

TEST(MeshGenerator, ResultTexts) {
  TModel model;
  TMesh mesh(model);
  EXPECT_EQ(mesh.ResultMessage(StepResult::OpenBoundary), "Incomplete boundary !");
  // TooManyElements has no text of its own.
  EXPECT_EQ(mesh.ResultMessage(StepResult::TooManyElements), "");
  EXPECT_EQ(mesh.ResultMessage(StepResult::IllConditioned), "ill-conditioned or erroneous data set !");
  // A side missing from the outline: the front stops.
  TMeshAtSides at({{"0", "0", "10"}, {"100", "0", "10"}, {"100", "100", "10"}, {"0", "100", "10"}},
                  {{"1", "2", "3"}, {"1", "3", "4"}, {"1", "3", "4"}}, {});
  const TGenerationReport report = at.Mesh.NextStep();
  // This is a warning rather than a failure, and the generator waits at Blocked.
  EXPECT_TRUE(report.Warning);
  EXPECT_EQ(report.Message, "Incomplete boundary !");
  EXPECT_EQ(at.Mesh.Step(), GenerationStep::Blocked);
}

/// Line n (1-based) of a file's text, without its line end.
std::string LineOf(const std::string& text, int n) {
  std::size_t start = 0;
  // Skips n - 1 line ends, each "\r\n" being 2 characters.
  for (int i = 1; i < n; ++i) start = text.find("\r\n", start) + 2;
  // On a last line without "\r\n", the substring takes the rest of the text.
  return text.substr(start, text.find("\r\n", start) - start);
}

TEST(MeshDataFile, RoundTripsAndOtherGeneratorsFiles) {
  TTempDir dir;
  TModel model;
  TMesh mesh(model);
  mesh.ExampleInput();
  // Only the triangle table is replaced, and it is written as it stands.
  mesh.TriangleRows = {{"1", "2", "5"}};  // not a sensible mesh; written as it stands
  mesh.SaveDataFile(dir / "example.fen");
  const std::string text = ReadBytes(dir / "example.fen");
  // Lines at fixed positions pin the file's layout, including the trailing space after each row of
  // node numbers.
  EXPECT_EQ(LineOf(text, 16), "4 2 4 1 8");
  EXPECT_EQ(LineOf(text, 17), "      0.000       0.000     400.000");
  EXPECT_EQ(LineOf(text, 25), "1 2 5 ");
  EXPECT_EQ(LineOf(text, 26), "1 2 6 5 ");
  EXPECT_EQ(LineOf(text, 30), "0 320 0");

  TModel other;
  TMesh opened(other);
  // An empty result means the file opened without a notice.
  EXPECT_EQ(opened.OpenDataFile(dir / "example.fen"), "");
  EXPECT_EQ(opened.FixedNodeRows[4], (TCellRow{"2000.000", "3000.000", "100"}));
  EXPECT_EQ(opened.TriangleRows, mesh.TriangleRows);
  EXPECT_EQ(opened.QuadrangleRows, mesh.QuadrangleRows);
  // Opening also puts the 8 fixed nodes into the model, with each spacing in VX.
  EXPECT_EQ(other.NodeCount(), 8);
  EXPECT_EQ(other.Node(2)->VX, 1000.0);
  opened.SaveDataFile(dir / "again.fen");
  // Saving what was opened reproduces the file byte for byte.
  EXPECT_EQ(ReadBytes(dir / "again.fen"), text);

  // A grid generator's file: its fixed nodes only, spacing 1000 for the missing column.
  std::string grid = text;
  // The header is rewritten and the text is cut after the first fixed node. A second node with
  // only two columns and a closing line are appended.
  const std::size_t at16 = grid.find("4 2 4 1 8");
  grid.replace(at16, 9, "3 2 0 0 2");
  grid = grid.substr(0, grid.find("\r\n", grid.find("      0.000       0.000     400.000")) + 2) +
         "  10000.000       0.000\r\n0 320.000 0 \r\n";
  WriteBytes(dir / "grid.fen", grid);
  EXPECT_EQ(opened.OpenDataFile(dir / "grid.fen"), "This is a VerEvev file !\nOnly fixed nodes are loaded");
  // The two-column node gets spacing 1000, and no quadrangles are loaded.
  EXPECT_EQ(opened.FixedNodeRows, (std::vector<TCellRow>{{"0.000", "0.000", "400"}, {"10000.000", "0.000", "1000"}}));
  EXPECT_TRUE(opened.QuadrangleRows.empty());

  std::string damaged = text;
  // Corner 5 of the quadrangle becomes 9, outside the 8 fixed nodes.
  damaged.replace(damaged.find("1 2 6 5 "), 8, "1 2 6 9 ");
  WriteBytes(dir / "damaged.fen", damaged);
  try {
    opened.OpenDataFile(dir / "damaged.fen");
    // Reached only if opening the damaged file did not throw.
    FAIL();
  } catch (const TFileError& error) {
    EXPECT_NE(std::string(error.what()).find("Incompatible Data File \nNode 9 of quadrangle 1 out of 1..8"),
              std::string::npos)
        << error.what();
  }
  // The two rows from the grid file are still there after the refusal.
  EXPECT_EQ(opened.FixedNodeRows.size(), 2u);  // refused: what was loaded stays
}

TEST(MeshDataFile, TheRectangleExampleRegenerates) {
  TModel model;
  TMesh mesh(model);
  // The example file is only opened here. Both ready flags are then set so that the run can start.
  EXPECT_EQ(mesh.OpenDataFile(FixturePath("../../examples/rectangle/rectangle.fen")), "");
  mesh.SetFixedNodeReady(true);
  mesh.SetEdgeReady(true);
  const TGenerationReport report = RunToEnd(mesh);
  ASSERT_EQ(mesh.Step(), GenerationStep::Complete) << report.Message;
  mesh.CreateAquifers(1);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  EXPECT_NEAR(TriangleArea(model), 2000000.0, 1e-3);
}

}  // namespace
}  // namespace aquarond::test
