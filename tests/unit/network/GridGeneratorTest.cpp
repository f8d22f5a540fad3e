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
TGenerationReport RunToEnd(TGridGenerator& generator) {
  // The guard of 10 bounds the loop. The loop stops at the first failing or warning step, so that
  // step's report is the one returned; a generator already complete gives a default report.
  TGenerationReport report;
  for (int guard = 0; guard < 10 && generator.Step() != GenerationStep::Complete; ++guard) {
    report = generator.NextStep();
    if (report.Failed || report.Warning) break;
  }
  return report;
}

// Sums the cross-product area of each triangle, positive for counter-clockwise corners: (0,0),
// (1,0), (0,1) gives 0.5 × (1 × 1 − 0 × 0) = 0.5.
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
  const TGenerationReport report = RunToEnd(grid);
  ASSERT_EQ(grid.Step(), GenerationStep::Complete) << report.Message;
  EXPECT_EQ(report.Message, "The network has now been generated");
  // The network check needs the aquifer layer that this call creates, here one layer.
  grid.CreateAquifers(1);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  // The summed area of the triangles must match the example's enclosed area to within 1e-3 m².
  EXPECT_NEAR(TriangleArea(model), 73000000.0, 1e-3);
  EXPECT_EQ(model.LayerCount(), 1);
  EXPECT_EQ(model.Header[0], "Aqua-Rond  Finite  Element  Model    ");
  EXPECT_TRUE(model.Node(1)->IsBoundary());
}

// A row whose duplicate bit is set is skipped by the duplicate check until its bit is cleared.
TEST(GridGenerator, ExampleInputIsNotCheckedForDuplicates) {
  TModel model;
  TGrid grid(model);
  grid.ExampleInput();
  grid.FixedNodeRows[7] = grid.FixedNodeRows[0];  // as if typed in without the form's notice
  EXPECT_FALSE(grid.NextStep().Failed);
  grid.DuplicateChecked[7] = false;  // the form clears the bit of an edited row
  grid.FixedNodesChanged();
  // After FixedNodesChanged, the next step reads the fixed nodes again; row 8 is now checked
  // against the earlier rows and clashes with row 1.
  EXPECT_EQ(grid.NextStep().Message, "Error reading fixed node 8\nDuplicated nodes 1 and 8");
}

TEST(GridGenerator, HexagonsOfAnyRadiusGiveSevenNodesAndSixElements) {
  // The region's one row passes through the centre and the two side corners: the offsets of
  // the row and of the crossing test keep it from crossing the outline twice there.
  for (const double radius : {0.5, 1.0, 5000.0, 1e6}) {
    SCOPED_TRACE(radius);
    TModel model;
    TGrid grid(model);
    grid.Hexagon(100.0, -50.0, radius);
    const TGenerationReport report = RunToEnd(grid);
    ASSERT_EQ(grid.Step(), GenerationStep::Complete) << report.Message;
    // Six corners plus the centre give seven nodes and six triangles.
    EXPECT_EQ(model.NodeCount(), 7);
    EXPECT_EQ(model.ElementCount, 6);
    grid.CreateAquifers(2);
    EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
  }
  TModel model;
  TGrid grid(model);
  // A radius of 0.4 is refused.
  EXPECT_THROW(grid.Hexagon(0, 0, 0.4), TDataError);
}

}  // namespace
}  // namespace aquarond::test

namespace aquarond::test {
namespace {

/// A grid generator at step 2 with these tables (step 0 done).
struct TGridAtSegments {
  // The constructor runs step 0 only. A fatal assertion cannot be used in a constructor, so a
  // failed step is recorded and the fixture is still built.
  TModel Model;
  TGrid Grid{Model};
  TGridAtSegments(std::vector<TCellRow> fixed, std::vector<TCellRow> segments, std::vector<TCellRow> regions) {
    Grid.FixedNodeRows = std::move(fixed);
    Grid.SegmentRows = std::move(segments);
    Grid.RegionRows = std::move(regions);
    const TGenerationReport report = Grid.NextStep();
    EXPECT_FALSE(report.Failed) << report.Message;
  }
};

// A 100 m square, corners counter-clockwise from the origin.
const std::vector<TCellRow> Square{{"0", "0"}, {"100", "0"}, {"100", "100"}, {"0", "100"}};

/// Signed area enclosed by the front, walked from node start along the links, m2.
double FrontArea(const TModel& model, int start) {
  // Shoelace sum along the front links. For Square, the edges from (100,0) and from (100,100) give
  // 5000 each and the others 0, so the area is 10000. A chain that does not return to start within
  // NodeCount + 1 links gives 0.
  double area = 0.0;
  int node = start;
  for (int guard = 0; guard <= model.NodeCount(); ++guard) {
    const Tnode& a = *model.Node(node);
    const Tnode& b = *model.Node(a.FrontLink);
    area += 0.5 * (a.X * b.Y - b.X * a.Y);
    node = b.Number;
    if (node == start) return area;
  }
  return 0.0;
}

// Whatever the order or direction of the segments, the traced front must close and enclose +10000
// m², so a clockwise input is turned counter-clockwise.
TEST(GridGenerator, SegmentsInAnyOrderAndDirectionTraceOneCounterClockwiseChain) {
  struct TCase {
    const char* Name;
    std::vector<TCellRow> Segments;
    std::vector<TCellRow> Regions;
  };
  const std::vector<TCase> cases{
      {"in order",
       {{"30", "2", "1", "2"}, {"30", "2", "2", "3"}, {"30", "2", "3", "4"}, {"30", "2", "4", "1"}},
       {{"30", "4", "1", "2", "3", "4"}}},
      {"reversed",
       {{"30", "2", "2", "1"}, {"30", "2", "3", "2"}, {"30", "2", "4", "3"}, {"30", "2", "1", "4"}},
       {{"30", "4", "4", "3", "2", "1"}}},
      {"shuffled, mixed",
       {{"30", "2", "3", "4"}, {"30", "2", "1", "2"}, {"30", "2", "1", "4"}, {"30", "2", "3", "2"}},
       {{"30", "4", "3", "1", "4", "2"}}},
      {"one closed segment", {{"30", "5", "1", "2", "3", "4", "1"}}, {{"30", "1", "1"}}},
      {"one closed segment, clockwise", {{"30", "5", "1", "4", "3", "2", "1"}}, {{"30", "1", "1"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TGridAtSegments at(Square, c.Segments, c.Regions);
    ASSERT_EQ(at.Grid.NextStep().Message, "");
    const TModel& model = at.Model;
    EXPECT_EQ(model.NodeCount(), 4 + 4 * 3);  // 100 m at 30 m: three nodes a side
    EXPECT_NEAR(FrontArea(model, at.Grid.StartNode()), 10000.0, 1e-6);
    for (const Tnode* node : model.Nodes) EXPECT_TRUE(node->IsBoundary()) << node->Number;
    // The region keeps every segment it listed.
    EXPECT_EQ(at.Grid.Regions()[0].Segments.size(), c.Segments.size());
  }
}

TEST(GridGenerator, SegmentNodesAreSpacedEvenly) {
  // A triangle whose long sides are too short for their spacing.
  const std::vector<TCellRow> triangle{{"0", "0"}, {"100", "0"}, {"50", "80"}};
  struct TCase {
    const char* Spacing;
    int Nodes;  // placed on the bottom side, 100 m long
  };
  // The spacings lie near the points where the count of placed nodes changes. The other sides have
  // spacing 1000, so they add no nodes, and the bottom side's nodes are numbered from 4.
  for (const TCase& c : std::vector<TCase>{{"10", 9}, {"99.95", 0}, {"99.85", 1}, {"33.31", 2}}) {
    SCOPED_TRACE(c.Spacing);
    TGridAtSegments at(triangle, {{c.Spacing, "2", "1", "2"}, {"1000", "3", "2", "3", "1"}}, {{"1000", "2", "1", "2"}});
    ASSERT_EQ(at.Grid.NextStep().Message, "");
    ASSERT_EQ(at.Model.NodeCount(), 3 + c.Nodes);
    for (int i = 1; i <= c.Nodes; ++i) {
      // Placed nodes divide the side evenly: with 2 nodes they sit at 33.33 m and 66.67 m.
      EXPECT_NEAR(at.Model.Node(3 + i)->X, 100.0 * i / (c.Nodes + 1), 1e-9);
      EXPECT_EQ(at.Model.Node(3 + i)->Y, 0.0);
    }
  }
}

TEST(GridGenerator, ASharedSegmentIsInteriorAndGetsNoFrontLinks) {
  // Two squares side by side, regions of different spacing, sharing the segment x = 100.
  const std::vector<TCellRow> fixed{{"0", "0"},     {"100", "0"},   {"200", "0"},
                                    {"200", "100"}, {"100", "100"}, {"0", "100"}};
  // Segment 2 (nodes 2 and 5) is listed by both regions.
  TGridAtSegments at(fixed, {{"20", "4", "5", "6", "1", "2"}, {"20", "2", "2", "5"}, {"40", "4", "2", "3", "4", "5"}},
                     {{"20", "2", "1", "2"}, {"40", "2", "2", "3"}});
  ASSERT_EQ(at.Grid.NextStep().Message, "");
  // The shared segment is marked with status 1.
  EXPECT_EQ(at.Grid.Segments()[1].Status, 1);
  for (const Tnode* node : at.Model.Nodes) {
    // The corners at y = 0 and y = 100 lie on the outer boundary and are left out.
    const bool onShared = node->X == 100.0 && node->Y > 0.0 && node->Y < 100.0;
    if (onShared) {
      EXPECT_EQ(node->FrontLink, 0);
      EXPECT_FALSE(node->IsBoundary());
    }
  }
  const TGenerationReport report = RunToEnd(at.Grid);
  ASSERT_EQ(at.Grid.Step(), GenerationStep::Complete) << report.Message;
  at.Grid.CreateAquifers(1);
  EXPECT_EQ(FindingsText(CheckNetwork(at.Model)), "");
  // The two 100 m squares together cover 20000 m².
  EXPECT_NEAR(TriangleArea(at.Model), 20000.0, 1e-6);
}

// Segment 4 runs 5 to 1 rather than 4 to 1, so the chain cannot close at node 4.
TEST(GridGenerator, AGapInTheOutlineBlocksWithTheChainListed) {
  const std::vector<TCellRow> fixed{{"0", "0"}, {"100", "0"}, {"100", "100"}, {"0", "100"}, {"0", "50"}};
  TGridAtSegments at(fixed,
                     {{"30", "2", "1", "2"}, {"30", "2", "2", "3"}, {"30", "2", "3", "4"}, {"30", "2", "5", "1"}},
                     {{"30", "4", "1", "2", "3", "4"}});
  const TGenerationReport report = at.Grid.NextStep();
  EXPECT_TRUE(report.Warning);
  // The warning lists the segments the trace did link, starting from segment 4.
  EXPECT_EQ(report.Message, "Open outer boundary or overlapping segments !\nModel boundary segments : 4 1 2 3 ");
  EXPECT_EQ(at.Grid.Step(), GenerationStep::Blocked);
  // A blocked generator does nothing more and answers with an empty message.
  EXPECT_TRUE(at.Grid.NextStep().Message.empty());
}

// Table is 2 for segments and 3 for regions. Row is 1-based, and Cell indexes the row, where 0 is
// the spacing, 1 the count and entries follow. Step 0 passes and the second step fails, staying at
// NodesOnSegments.
TEST(GridGenerator, EdgeTablesAreValidated) {
  struct TCase {
    const char* Name;
    int Table;  // 2 segments, 3 regions
    int Row;
    int Cell;
    const char* Text;
    std::string Message;
  };
  // The messages show the ranges: 2 to 200 nodes per segment, 1 to 100 segments per region, fixed
  // nodes 1 to 8 and segments 1 to 6.
  const std::vector<TCase> cases{
      {"too few nodes", 2, 2, 1, "1", "Number of nodes of segment 2\n is out of range (1)"},
      {"too many nodes", 2, 2, 1, "201", "Number of nodes of segment 2\n is out of range (201)"},
      {"no segments", 3, 1, 1, "0", "Number of segments of region 1\n is out of range (0)"},
      {"too many segments", 3, 1, 1, "101", "Number of segments of region 1\n is out of range (101)"},
      {"node beyond the fixed nodes", 2, 2, 3, "9", "Node 2 of segment 2 is out of range (9)"},
      {"node 0", 2, 2, 2, "0", "Node 1 of segment 2 is out of range (0)"},
      {"a node twice", 2, 1, 3, "8", "Duplicated nodes in segment 1"},
      {"segment beyond the segments", 3, 1, 4, "7", "Segment 3 of region 1 is out of range (7)"},
      {"a segment twice", 3, 1, 4, "5", "Duplicated segments in region 1"},
      {"a node that is no number", 2, 3, 2, "x",
       "Error reading node 1 of segment 3\n\"x\" is not a valid whole number"},
      {"a segment that is no number", 3, 3, 3, "",
       "Error reading segment 2 of region 3\n\"\" is not a valid whole number"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    TGrid grid(model);
    grid.ExampleInput();
    std::vector<TCellRow>& table = c.Table == 2 ? grid.SegmentRows : grid.RegionRows;
    table[static_cast<std::size_t>(c.Row - 1)][static_cast<std::size_t>(c.Cell)] = c.Text;
    ASSERT_FALSE(grid.NextStep().Failed);
    const TGenerationReport report = grid.NextStep();
    EXPECT_TRUE(report.Failed);
    EXPECT_EQ(report.Message, c.Message);
    EXPECT_EQ(grid.Step(), GenerationStep::NodesOnSegments);
  }
  // A first and last node alike close a segment; a spacing below 0.01 becomes 0.01.
  TModel model;
  TGrid grid(model);
  grid.ExampleInput();
  // Segment 1 starts and ends at node 8, which closes it rather than counting as a duplicate.
  grid.SegmentRows[0] = {"0.001", "5", "8", "4", "1", "5", "8"};
  grid.NextStep();
  grid.ReadSegmentsAndRegions();
  // The clamped spacing is written back into the cell as text.
  EXPECT_EQ(grid.SegmentRows[0][0], "0.01");
  EXPECT_EQ(grid.Segments()[0].Spacing, 0.01);
  // The pair follows the case numbering above: table 2 (segments), row 1.
  EXPECT_EQ(grid.ClampedSpacings, (std::vector<std::pair<int, int>>{{2, 1}}));
}

// Fixed node 9 lies outside the outline; this is found only at the element step, and the generator
// falls back to FixedNodes.
TEST(GridGenerator, AFixedNodeOutsideTheOutlineIsNamed) {
  TModel model;
  TGrid grid(model);
  grid.ExampleInput();
  grid.FixedNodeRows.push_back({"20000", "5000"});
  const TGenerationReport report = RunToEnd(grid);
  EXPECT_TRUE(report.Failed);
  EXPECT_EQ(report.Step, GenerationStep::Elements);
  EXPECT_EQ(report.Message, "Node 9 found outside model boundary !");
  EXPECT_EQ(grid.Step(), GenerationStep::FixedNodes);
}

/// Counts yields and interrupts at the one given (0: never).
struct TCountingProgress : TGenerationProgress {
  // Yield returns true only when the incremented count equals InterruptAt. Counts start at 1, so
  // an InterruptAt of 0 never interrupts.
  int Yields = 0;
  int InterruptAt = 0;
  double Scale = 1.0;
  bool Yield() override { return ++Yields == InterruptAt; }
  double PixelsPerUnit() const override { return Scale; }
};

TEST(GridGenerator, AnInterruptedStepRunsAgainFromWhereItStarted) {
  TCountingProgress progress;
  TModel model;
  TGrid grid(model, &progress);
  grid.ExampleInput();
  grid.NextStep();
  grid.NextStep();
  ASSERT_EQ(grid.Step(), GenerationStep::NodesInRegions);
  // Resetting the count makes InterruptAt relative to this step.
  progress.Yields = 0;
  progress.InterruptAt = 1;
  TGenerationReport report = grid.NextStep();
  EXPECT_EQ(report.Message, "Interruption by escape key");
  EXPECT_TRUE(report.Warning);
  EXPECT_EQ(grid.Step(), GenerationStep::NodesInRegions);
  progress.InterruptAt = 0;
  report = RunToEnd(grid);
  ASSERT_EQ(grid.Step(), GenerationStep::Complete) << report.Message;
  // The rerun gives the same 108 nodes, so the interrupted attempt left nothing behind.
  EXPECT_EQ(model.NodeCount(), 108);  // as without the interrupt
  grid.CreateAquifers(1);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
}

TEST(GridGenerator, RelaxationMovesOnlyInsideNodesAndUsesTheSweepsNewPositions) {
  TCountingProgress progress;
  progress.Scale = 1e9;  // no early stop
  TModel model;
  TGrid grid(model, &progress);
  grid.ExampleInput();
  grid.FixedNodeRows.push_back({"6000", "5000"});  // on no segment: it holds its neighbours
  // Four steps reach RelaxGrid.
  for (int i = 0; i < 4; ++i) grid.NextStep();
  ASSERT_EQ(grid.Step(), GenerationStep::RelaxGrid);
  const int segmentNodes = grid.SegmentNodeCount();
  std::vector<std::pair<double, double>> before;
  for (const Tnode* node : model.Nodes) before.emplace_back(node->X, node->Y);
  // Held: the input-line nodes and the neighbours of those with at most one held neighbour.
  std::vector<bool> held(before.size(), false);
  for (int i = 1; i <= model.NodeCount(); ++i) held[static_cast<std::size_t>(i - 1)] = i <= segmentNodes;
  // A segment node with at most one held neighbour holds all of its neighbours.
  for (int i = 1; i <= segmentNodes; ++i) {
    int heldNeighbours = 0;
    for (const Tnode* n : model.Node(i)->Neighbours) heldNeighbours += n->Number <= segmentNodes;
    if (heldNeighbours <= 1) {
      for (const Tnode* n : model.Node(i)->Neighbours) held[static_cast<std::size_t>(n->Number - 1)] = true;
    }
  }
  int heldInside = 0;
  for (int i = segmentNodes + 1; i <= model.NodeCount(); ++i) heldInside += held[static_cast<std::size_t>(i - 1)];
  // The second rule must hold at least three inside nodes, so the test covers it.
  EXPECT_GE(heldInside, 3);
  // One sweep by hand, in number order, each node from its neighbours' latest positions.
  std::vector<std::pair<double, double>> expected = before;
  // Nodes are updated in number order, and expected is changed in place, so later nodes use the
  // new positions of earlier ones. Each free node moves 1.2 times its distance to the neighbours'
  // mean: at x 0 with a mean of 10 it goes to 12.
  for (int i = 1; i <= model.NodeCount(); ++i) {
    if (held[static_cast<std::size_t>(i - 1)]) continue;
    double mx = 0.0, my = 0.0;
    for (const Tnode* n : model.Node(i)->Neighbours) {
      mx += expected[static_cast<std::size_t>(n->Number - 1)].first;
      my += expected[static_cast<std::size_t>(n->Number - 1)].second;
    }
    auto& [x, y] = expected[static_cast<std::size_t>(i - 1)];
    const int degree = model.Node(i)->Degree();
    x += 1.2 * (mx / degree - x);
    y += 1.2 * (my / degree - y);
  }
  progress.Yields = 0;
  progress.InterruptAt = 1;  // ends the relaxation after its first sweep
  ASSERT_FALSE(grid.NextStep().Failed);
  // A single yield at which the one-sweep positions match shows that the relaxation yields after
  // each sweep.
  EXPECT_EQ(progress.Yields, 1);
  int moved = 0;
  for (int i = 1; i <= model.NodeCount(); ++i) {
    SCOPED_TRACE(i);
    const auto [x, y] = expected[static_cast<std::size_t>(i - 1)];
    EXPECT_NEAR(model.Node(i)->X, x, 1e-9);
    EXPECT_NEAR(model.Node(i)->Y, y, 1e-9);
    moved += x != before[static_cast<std::size_t>(i - 1)].first;
  }
  // More than ten nodes must move, so the comparison is not trivially met by unmoved nodes.
  EXPECT_GT(moved, 10);

  // Without an interrupt and without the early stop: three sweeps.
  TCountingProgress full;
  full.Scale = 1e9;
  TModel other;
  TGrid again(other, &full);
  again.ExampleInput();
  for (int i = 0; i < 4; ++i) again.NextStep();
  full.Yields = 0;
  again.NextStep();
  EXPECT_EQ(full.Yields, 3);
}

}  // namespace
}  // namespace aquarond::test
