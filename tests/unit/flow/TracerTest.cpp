// The flowline tracer's rules: start nodes, start points, the element walk, the refusals, the
// pieces of a run, and what it writes.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "FlowModels.h"
#include "TestSupport.h"
#include "flow/FlowlineFile.h"
#include "flow/TEDrawFlowlines.h"
#include "flow/TStroomBaan.h"
#include "model/TModel.h"
#include "model/Triangles.h"
#include "support/Errors.h"

namespace aquarond::test {
namespace {

// Each case is worked on a 3 x 2 rectangle. In case one all six nodes share label 2, so the list
// starts at node 4 and wraps round to 4, 5, 6, 1, 2, 3. In case two node 2 has label 2, nodes 1
// and 3 carry label 1 and undrawn node 5 drops out, which leaves 2, 4, 6. In case three node 5's
// label 0 does not pull it in, because the current node has -1. In case four label 0 is shared,
// but undrawn node 1 itself is left out.
TEST(TracerTest, StartNodesFollowTheCurrentNodeTheMapAndTheLabel) {
  struct TCase {
    const char* name;
    int current;
    std::vector<int> labels;   // label set 1 of nodes 1 .. 6
    std::vector<int> undrawn;  // nodes not drawn on the map
    std::vector<int> expected;
  };
  const TCase cases[] = {
      {"cyclic from the current node", 4, {2, 2, 2, 2, 2, 2}, {}, {4, 5, 6, 1, 2, 3}},
      {"other labels and undrawn nodes left out", 2, {1, 2, 1, 2, 2, 2}, {5}, {2, 4, 6}},
      {"no label: only the current node", 3, {-1, -1, -1, -1, 0, -1}, {}, {3}},
      {"an undrawn current node is no start node", 1, {0, 0, 0, 0, 0, 0}, {1}, {2, 3, 4, 5, 6}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TModel model;
    BuildRectangle(model, 3, 2);
    AllDrawn(model);
    // Labels are set in label set 1, the same set passed as the last argument to
    // FlowlineStartNodes below.
    for (int i = 1; i <= 6; ++i) model.Node(i)->SetLabelIndex(1, c.labels[static_cast<std::size_t>(i - 1)]);
    // ViewState 2 is how this test takes a node off the map after AllDrawn drew every node.
    for (int i : c.undrawn) model.Node(i)->ViewState = 2;
    EXPECT_EQ(FlowlineStartNodes(model, c.current, 1), c.expected);
  }
}

// With no file started, proposals come from the model's own name with number 01: ".#01" in mode 2
// and ".A01" in mode 1. After a started name the number goes up by one and keeps its leading
// character. A non-numeric number restarts at 01, and 99 wraps to 00.
TEST(TracerTest, FileNameProposalsCountUpFromTheNameUsed) {
  struct TCase {
    const char* name;
    std::string used;  // name of the file last started ("" for none)
    int mode;
    std::string expected;
  };
  const TCase cases[] = {
      {"first flowline file", "", 2, "/m/polder.#01"},
      {"first short file", "", 1, "/m/polder.A01"},
      {"after .#01", "/m/polder.#01", 2, "/m/polder.#02"},
      {"after a short file .B07", "/m/polder.B07", 1, "/m/polder.B08"},
      {"letters where the number stands", "/m/polder.#ab", 2, "/m/polder.#01"},
      {"after .#99 the number wraps", "/m/polder.#99", 2, "/m/polder.#00"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TFlowlineFileNames names;
    // Started is skipped for the empty case, so names keeps its default state and NameToChoose
    // decides which base is proposed from.
    if (!c.used.empty()) names.Started(c.used, c.mode);
    // The base is the model file "/m/polder.fem" while a name is still to be chosen, otherwise the
    // FileName recorded by Started.
    EXPECT_EQ(names.Propose(names.NameToChoose ? "/m/polder.fem" : names.FileName, c.mode), c.expected);
  }
}

TEST(TracerTest, ElementWalkFindsTheTriangleThatBruteForceFinds) {
  // A 9 x 7 rectangle with its interior nodes shaken, so that the triangles are irregular.
  TModel model;
  // 9 columns and 7 rows at spacing 10 give a model of 80 by 60, which matches the ranges drawn in
  // the loop below.
  BuildRectangle(model, 9, 7, 10.0, 10.0);
  // The fixed seed 7 makes both the shaking and the test points repeat from run to run.
  std::mt19937 random(7);
  // Since inside starts at 0.01, no test point lies on the left or bottom edge, where no triangle
  // would contain it strictly.
  std::uniform_real_distribution<double> shake(-3.0, 3.0), inside(0.01, 1.0);
  for (Tnode* node : model.Nodes)
    if (!node->IsBoundary()) {
      node->X += shake(random);
      node->Y += shake(random);
    }
  // The neighbours are reordered after the coordinates move, before any walk uses them.
  model.OrderAllNeighbours();
  // One element is reused for all 300 points, so each walk starts from the triangle the previous
  // point ended in.
  TFlowElement element{model.Node(1), 1};
  for (int k = 0; k < 300; ++k) {
    const double x = 80.0 * inside(random), y = 60.0 * inside(random);
    std::set<int> found;
    // This is the brute-force reference. A point counts as inside only if the cross product is
    // positive on all three edges. That needs ForEachTriangle to give counterclockwise corners;
    // otherwise found stays empty and the assertion below fails.
    ForEachTriangle(model.Nodes, [&](const Tnode& a, const Tnode& b, const Tnode& c) {
      const auto side = [&](const Tnode& p, const Tnode& q) {
        return (q.X - p.X) * (y - p.Y) - (x - p.X) * (q.Y - p.Y);
      };
      if (side(a, b) > 0 && side(b, c) > 0 && side(c, a) > 0) found = {a.Number, b.Number, c.Number};
    });
    ASSERT_EQ(found.size(), 3u);
    ASSERT_TRUE(WalkToElement(element, x, y, 1000)) << x << ", " << y;
    const auto corners = ElementCorners(element);
    // Corners are compared as sets because the walk may report them in any rotation.
    EXPECT_EQ((std::set<int>{corners[0]->Number, corners[1]->Number, corners[2]->Number}), found) << x << ", " << y;
  }
  // Beyond the edge of the model the walk ends.
  EXPECT_FALSE(WalkToElement(element, 85.0, 30.0, 1000));
}

// The triangles are 1-2-5, 2-3-6, 1-4-5, 2-5-6, 4-5-8 and 4-7-8. No edge joins 6 and 8, so (1.3,
// 1.3) lies in no triangle. (0.7, 1.2) lies in 4-5-8 because it has x ≤ 1, y ≥ 1 and y ≤ x + 1.
TEST(TracerTest, StartPointInTheNotchOfAConcaveCornerIsOutsideTheModel) {
  // An L of 8 nodes: the square (1, 1) - (2, 2) is missing, node 5 at (1, 1) is the concave
  // corner. The pair of its last and first neighbour would close its ring across the notch.
  TModel model;
  ASSERT_TRUE(
      BuildNetwork(
          model,
          {{0, 0, true},
           {1, 0, true},
           {2, 0, true},
           {0, 1, true},
           {1, 1, true},
           {2, 1, true},
           {0, 2, true},
           {1, 2, true}},
          {{1, 2}, {2, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 5}, {5, 6}, {4, 7}, {5, 8}, {7, 8}, {1, 5}, {2, 6}, {4, 8}})
          .empty());
  const Tnode& corner = *model.Node(5);
  TFlowElement element;
  EXPECT_FALSE(LocateStartElement(corner, 1.3, 1.3, element));
  ASSERT_TRUE(LocateStartElement(corner, 0.7, 1.2, element));
  const auto corners = ElementCorners(element);
  EXPECT_EQ((std::set<int>{corners[0]->Number, corners[1]->Number, corners[2]->Number}), (std::set<int>{4, 5, 8}));

  // A well there spreads its lines over the interior angle: every line starts inside.
  for (Tnode* node : model.Nodes) {
    // A uniform T with H = X + Y gives the same head gradient in every triangle.
    node->Layers[1].T = 10.0;
    node->Layers[1].H = node->X + node->Y;
  }
  model.Node(5)->Layers[1].Q = 100.0;
  AllDrawn(model);
  TEDrawFlowlines tracer;
  tracer.Settings.Direction = 1.0;
  TRecordingFlowHost host;
  tracer.Begin(model, 1, 5, {5}, host);
  tracer.Run();
  // Eight lines come out although no LinesPerWell is set here.
  ASSERT_EQ(tracer.Lines().size(), 8u);
  for (const TTracedLine& line : tracer.Lines()) {
    SCOPED_TRACE(line.Number);
    // A start with both x and y above 1 would lie in the notch, outside the model.
    EXPECT_FALSE(line.StartX > 1.0 && line.StartY > 1.0) << line.StartX << ", " << line.StartY;
    EXPECT_GT(line.TimeDays, 0.0);
  }
}

TEST(TracerTest, BoundaryWellStartsEveryLineInsideTheModel) {
  TModel model;
  UniformFlow(model, 11, 6, 10.0, 100.0, 0.01);
  AllDrawn(model);
  // Column 5, row 0 of an 11-wide grid sits on y = 0.
  const int well = RectangleNode(11, 5, 0);  // on the bottom edge
  model.Node(well)->Layers[1].Q = 500.0;
  TEDrawFlowlines tracer;
  tracer.Settings.Direction = 1.0;
  tracer.Settings.LinesPerWell = 6;
  TRecordingFlowHost host;
  tracer.Begin(model, 1, well, {well}, host);
  tracer.Run();
  ASSERT_EQ(tracer.Lines().size(), 6u);
  for (const TTracedLine& line : tracer.Lines()) {
    SCOPED_TRACE(line.Number);
    // StartY must be strictly positive, so no line may start on the boundary edge itself or below
    // it.
    EXPECT_GT(line.StartY, 0.0);
    EXPECT_GT(line.TimeDays, 0.0);
  }
}

// Every case needs a fresh tracer, and Begin must throw TDataError with exactly the expected text.
// If Begin returns normally, the case is reported as accepted.
TEST(TracerTest, RefusesThicknessAndPorosityThatAreNotPositive) {
  struct TCase {
    double thickness, porosity;
    const char* message;
  };
  const TCase cases[] = {{0.0, 0.3, "No valid thickness"},
                         {-50.0, 0.3, "No valid thickness"},
                         {50.0, 0.0, "No valid porosity"},
                         {50.0, -0.3, "No valid porosity"}};
  TModel model;
  UniformFlow(model, 5, 5, 10.0, 100.0, 0.01);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.message + std::to_string(c.thickness) + " " + std::to_string(c.porosity));
    TEDrawFlowlines tracer;
    tracer.Settings.Thickness = c.thickness;
    tracer.Settings.Porosity = c.porosity;
    TSilentFlowlineHost host;
    try {
      tracer.Begin(model, 1, 13, {13}, host);
      ADD_FAILURE() << "accepted";
    } catch (const TDataError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// Aquifer 0 is passed to Begin. Record 0 carries Q = 777 and T = 5 at every node, yet only one
// line comes out, even with LinesPerWell 8.
TEST(TracerTest, TopHeadRunStartsOneLineDownstreamInAquiferOne) {
  // Record 0 of a node holds scratch values in T and Q: they must count for nothing.
  TModel model;
  UniformFlow(model, 11, 11, 10.0, 100.0, 0.01);
  AllDrawn(model);
  const int node = RectangleNode(11, 5, 5);
  for (Tnode* n : model.Nodes) {
    n->Layers[0].Q = 777.0;
    n->Layers[0].T = 5.0;
  }
  TEDrawFlowlines tracer;
  tracer.Settings.LinesPerWell = 8;
  TSilentFlowlineHost host;
  tracer.Begin(model, 0, node, {node}, host);
  tracer.Run();
  ASSERT_EQ(tracer.Lines().size(), 1u);
  EXPECT_GT(tracer.Lines()[0].StartX, 50.0);  // downstream of the node, in +x
  // The start stays on the node's row, y = 50, because the flow has no y component.
  EXPECT_NEAR(tracer.Lines()[0].StartY, 50.0, 1e-9);
  EXPECT_GT(tracer.Lines()[0].EndX, 90.0);
}

TEST(TracerTest, RunsInPiecesAndStopsAtARequest) {
  TModel model;
  UniformFlow(model, 21, 11, 10.0, 100.0, 0.01);
  AllDrawn(model);
  const std::vector<int> starts{RectangleNode(21, 2, 3), RectangleNode(21, 2, 5), RectangleNode(21, 2, 7)};

  TEDrawFlowlines whole;
  TRecordingFlowHost wholeHost;
  whole.Begin(model, 1, starts[0], starts, wholeHost);
  whole.Run();
  ASSERT_EQ(whole.Lines().size(), 3u);

  TEDrawFlowlines pieces;
  TRecordingFlowHost piecesHost;
  pieces.Begin(model, 1, starts[0], starts, piecesHost);
  int calls = 0;
  while (pieces.Continue(7)) ++calls;
  EXPECT_GT(calls, 50);
  EXPECT_FALSE(pieces.Running());
  ASSERT_EQ(pieces.Lines().size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    // Exact equality is required, not nearness: splitting the run into pieces must not change a
    // single number.
    EXPECT_EQ(pieces.Lines()[k].EndX, whole.Lines()[k].EndX);
    EXPECT_EQ(pieces.Lines()[k].TimeDays, whole.Lines()[k].TimeDays);
  }
  EXPECT_EQ(piecesHost.Segments.size(), wholeHost.Segments.size());

  // A stop request ends the line in hand and the run.
  TEDrawFlowlines stopped;
  TRecordingFlowHost stopHost;
  // The recording host asks for a stop after 40 segments. That comes during the first line, so the
  // run ends with that one line kept.
  stopHost.StopAfterSegments = 40;
  stopped.Begin(model, 1, starts[0], starts, stopHost);
  stopped.Run();
  ASSERT_EQ(stopped.Lines().size(), 1u);
  EXPECT_EQ(stopped.LastStop(), TFlowStop::KeyboardInterrupt);
  EXPECT_EQ(stopHost.StatusTexts.back(), "Keyboard interrupt");

  // Leaving the visible part of the map ends a line; a step cap ends one that never arrives.
  TEDrawFlowlines offScreen;
  TRecordingFlowHost smallMap;
  // Only the host's visible x range is narrowed. The line ends on the segment that crosses x = 60,
  // so its end lies past 60.
  smallMap.VisibleXMax = 60.0;
  offScreen.Begin(model, 1, starts[0], {starts[0]}, smallMap);
  offScreen.Run();
  EXPECT_EQ(offScreen.LastStop(), TFlowStop::OffScreen);
  // The status text is padded with blanks to 18 characters, as the next test requires for every
  // stop reason.
  EXPECT_EQ(smallMap.StatusTexts.back(), "Off screen        ");
  EXPECT_GT(offScreen.Lines()[0].EndX, 60.0);

  TEDrawFlowlines capped;
  // Hitting the step cap is reported as NoHeadGradient, and exactly 50 segments reach the host.
  capped.MaxStepsPerLine = 50;
  TRecordingFlowHost cappedHost;
  capped.Begin(model, 1, starts[0], {starts[0]}, cappedHost);
  capped.Run();
  EXPECT_EQ(capped.LastStop(), TFlowStop::NoHeadGradient);
  EXPECT_EQ(cappedHost.Segments.size(), 50u);
}

// Every stop reason but None gives a text of exactly 18 characters, and None gives a single blank.
TEST(TracerTest, StopTextsAreEighteenCharacters) {
  for (TFlowStop stop : {TFlowStop::NoHeadGradient, TFlowStop::IntoMarkedArea, TFlowStop::OutsideModel,
                         TFlowStop::KeyboardInterrupt, TFlowStop::OffScreen, TFlowStop::MaxTravelTime})
    EXPECT_EQ(FlowStopText(stop).size(), 18u) << FlowStopText(stop);
  EXPECT_EQ(FlowStopText(TFlowStop::None), " ");
}

TEST(TracerTest, FlowlineFileReadsBackAsTheTracedPath) {
  // Two start nodes, marks every year, a maximum time: the file holds node lines, marks and each
  // line's last point, and reads back as the path filled while tracing.
  TModel model;
  UniformFlow(model, 21, 11, 10.0, 100.0, 0.01);
  AllDrawn(model);
  // A negative Q makes this node an injection well, and it gets LinesPerWell = 3 lines. The
  // current node carries no Q and gets one line, so the run has 4 lines in all.
  model.Node(RectangleNode(21, 2, 7))->Layers[1].Q = -50.0;  // an injection well: 3 lines
  TTempDir dir;
  const auto target = dir / "uniform.#01";
  TEDrawFlowlines tracer;
  tracer.Settings.TimeStep = 1.0;
  // A time step of 1 day up to 4.1 days gives marks at days 1 to 4. That is 4 marks on each of the
  // 4 lines, 16 in all.
  tracer.Settings.MaxTime = 4.1;
  tracer.Settings.LinesPerWell = 3;
  const int current = RectangleNode(21, 2, 3);
  // The header is built from the current node and aquifer 1 before Begin runs.
  TFlowlineFileWriter writer(target, tracer.Header(current, 1));
  TStroomBaan traced;
  TSilentFlowlineHost host;
  // The writer and the path store are optional extras to Begin. Both are filled during the same
  // run, so they can be compared afterwards.
  tracer.Begin(model, 1, current, {current, RectangleNode(21, 2, 7)}, host, &writer, &traced);
  tracer.Run();
  // Finish runs before the file is read back.
  writer.Finish();

  const std::string bytes = ReadBytes(target);
  // Lines in the file end in CR LF, and the well's node line gives its count of lines.
  const std::string nodeLine = "\r\n\r\nNode No.: " + std::to_string(RectangleNode(21, 2, 7)) + "   3 line(s)\r\nma ";
  EXPECT_NE(bytes.find(nodeLine), std::string::npos);
  TStroomBaan read;
  ASSERT_EQ(ReadFlowlineFile(target, read), TFlowlineKind::TwoD);
  ASSERT_EQ(read.LineCount(), 4);
  ASSERT_EQ(traced.LineCount(), 4);
  EXPECT_EQ(read.MarkCount(), 16);
  EXPECT_EQ(traced.MarkCount(), 16);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(read.PointCount(i), traced.PointCount(i));
    for (int j = 1; j <= read.PointCount(i); ++j) {
      // Points read back may differ from the traced ones by up to 0.005 in each coordinate.
      EXPECT_NEAR(read.X(i, j), traced.X(i, j), 0.005);
      EXPECT_NEAR(read.Y(i, j), traced.Y(i, j), 0.005);
    }
    // The stored line ends where the traced one ended.
    const TTracedLine& line = tracer.Lines()[static_cast<std::size_t>(i - 1)];
    // The last stored point of each line matches that line's reported end.
    EXPECT_NEAR(read.X(i, read.PointCount(i)), line.EndX, 0.005);
    EXPECT_NEAR(read.Y(i, read.PointCount(i)), line.EndY, 0.005);
  }
}

}  // namespace
}  // namespace aquarond::test
