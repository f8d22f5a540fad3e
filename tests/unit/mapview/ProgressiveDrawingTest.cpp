// The progressive drawing of the network outward from the current node, the view states it
// leaves behind, picking, and drawing in steps that can be stopped.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MapFixture.h"

namespace aquarond {
namespace {

using test::Black;
using test::BuildRectangle;
using test::Marking;
using test::TMapFixture;
using test::White;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(ProgressiveDrawing, DrawsEveryConnectionOnceOutwardFromTheCurrentNode) {
  TMapFixture map;
  map.ThreeByThree();
  map.view.Redraw(TRedrawKind::Network);

  EXPECT_EQ(map.canvas.Lines.front(), "clear " + Black);
  EXPECT_EQ(map.DrawnConnections(), map.AllConnections());
  EXPECT_THAT(map.States(), Each(ViewState::Drawn));
  // The first pass draws the current node's connections; each is a segment (end pixel too).
  const std::vector<std::string> lines = map.Recorded("line ");
  for (int i = 0; i < map.Node(5).Degree(); ++i)
    EXPECT_THAT(lines[static_cast<std::size_t>(i)], testing::StartsWith("line 50,50 "));
  EXPECT_EQ(map.canvas.Lines[1], "line 50,50 " + map.At(map.Node(5).NeighbourNumber(1)) + " " + White);
  EXPECT_EQ(map.canvas.Lines[2], "pixel " + map.At(map.Node(5).NeighbourNumber(1)) + " " + White);
  EXPECT_THAT(map.Recorded("line "), Each(HasSubstr(White)));
}

TEST(ProgressiveDrawing, ColoursFollowTheMarksTheBackgroundAndTheGenerator) {
  struct Row {
    int background;
    Tmode mode;
    std::string plain, marked;
  };
  // Yellow marks stand out on black; on white they are drawn dark yellow.
  const Row rows[] = {{0, moWalk, White, Marking}, {15, moWalk, Black, "#BBBB00"}, {15, moGrid, White, White}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "background " << row.background << " mode " << row.mode);
    TMapFixture map;
    map.ThreeByThree();
    map.options.MapBackGroundColorIndex = row.background;
    map.view.SetMode(row.mode);
    map.Node(1).SetMarked(true);
    map.Node(2).SetMarked(true);
    map.Node(9).SetMarked(true);  // no marked neighbour: its connections are plain
    map.view.Redraw(TRedrawKind::Network);
    for (const std::string& line : map.Recorded("line ")) {
      SCOPED_TRACE(line);
      const bool marked = line.rfind("line " + map.At(1) + " " + map.At(2) + " ", 0) == 0 ||
                          line.rfind("line " + map.At(2) + " " + map.At(1) + " ", 0) == 0;
      EXPECT_THAT(line, testing::EndsWith(marked ? row.marked : row.plain));
    }
  }
}

TEST(ProgressiveDrawing, ANodeOnTheCanvasBorderIsOutsideButItsConnectionsAreDrawn) {
  TMapFixture map;
  BuildRectangle(map.model, 3, 3, 10.0, 10.0);
  map.model.CurrentNode = 5;
  map.ShowAt(2.0, 25.0, 10.0);  // the left column (x = 0) lands on pixel column 0
  map.view.Redraw(TRedrawKind::Network);
  EXPECT_EQ(map.At(1), "0,70");
  EXPECT_THAT(map.States(), ElementsAre(ViewState::Outside, 5, 5, ViewState::Outside, 5, 5, ViewState::Outside, 5, 5));
  EXPECT_EQ(map.DrawnConnections().count("1-2"), 1u);
  EXPECT_EQ(map.DrawnConnections().count("1-4"), 1u);  // both ends outside: drawn as crossing the edge
}

TEST(ProgressiveDrawing, AVisiblePartNotReachedFromTheCurrentNodeIsFoundThroughItsBoundary) {
  TMapFixture map;
  BuildRectangle(map.model, 6, 3, 10.0, 10.0);           // x 0 .. 50
  map.model.CurrentNode = test::RectangleNode(6, 0, 1);  // (0, 10), far off the left edge
  map.ShowAt(2.0, 40.0, 10.0);                           // x = 20 at pixel 10, x = 10 at -10
  map.view.Redraw(TRedrawKind::Network);
  for (const Tnode* node : map.model.Nodes) {
    SCOPED_TRACE(node->Number);
    EXPECT_EQ(node->ViewState == ViewState::Drawn, node->X >= 20);
  }
  EXPECT_EQ(map.DrawnConnections().count(std::to_string(test::RectangleNode(6, 1, 1)) + "-" +
                                         std::to_string(test::RectangleNode(6, 2, 1))),
            1u);  // from x = 10 (outside) to x = 20: crosses the left edge
}

TEST(ProgressiveDrawing, RunsInStepsThatCanBeStopped) {
  TMapFixture map;
  BuildRectangle(map.model, 9, 9, 10.0, 10.0);
  map.model.CurrentNode = test::RectangleNode(9, 4, 4);
  map.ShowAt(1.0, 40.0, 40.0);
  map.view.StartRedraw(TRedrawKind::Network);
  EXPECT_TRUE(map.view.Drawing());
  ASSERT_TRUE(map.view.DrawStep());
  ASSERT_TRUE(map.view.DrawStep());
  const int linesAfterTwoPasses = map.canvas.Count("line ");
  EXPECT_GT(linesAfterTwoPasses, 0);
  EXPECT_LT(linesAfterTwoPasses, static_cast<int>(map.AllConnections().size()));

  map.view.StopDrawing();
  EXPECT_FALSE(map.view.Drawing());
  EXPECT_TRUE(map.view.Interrupted());
  EXPECT_FALSE(map.view.DrawStep());
  EXPECT_EQ(map.canvas.Count("line "), linesAfterTwoPasses);

  map.view.Redraw(TRedrawKind::Network);  // a new drawing forgets the interruption
  EXPECT_FALSE(map.view.Interrupted());
}

TEST(Pick, TheNearestDrawnNodeTheLowestNumberOnTies) {
  TMapFixture map;
  map.ThreeByThree();
  map.view.Redraw(TRedrawKind::Network);
  struct Row {
    int x, y, node;
  };
  const Row rows[] = {{50, 50, 5}, {31, 69, 1}, {60, 60, 2}, {1000, 1000, 3}, {-5000, -5000, 7}, {69, 31, 9}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.x << ", " << row.y);
    EXPECT_EQ(map.view.Pick(row.x, row.y), row.node);
  }

  map.Node(5).ViewState = ViewState::Outside;  // not drawn: not picked
  EXPECT_EQ(map.view.Pick(50, 50), 2);
  map.view.SetMode(moMesh);  // while a generator runs every node counts
  EXPECT_EQ(map.view.Pick(50, 50), 5);

  map.view.SetMode(moWalk);
  for (Tnode* node : map.model.Nodes) node->ViewState = ViewState::NotExamined;
  EXPECT_EQ(map.view.Pick(50, 50), 0);
}

TEST(Pick, ANodeTooFarToTransformCountsAsVeryFar) {
  TMapFixture map;
  test::BuildNetwork(map.model, {{0, 0, true}, {1e12, 0, true}, {0, 1e-3, true}}, {{1, 2}, {2, 3}, {1, 3}});
  for (Tnode* node : map.model.Nodes) node->ViewState = ViewState::Drawn;
  map.ShowAt(1000.0, 1e12, 0.0);
  EXPECT_EQ(map.view.Pick(50, 50), 2);
  map.ShowAt(1000.0, 0.0, 0.0);
  EXPECT_EQ(map.view.Pick(-1000000, 50), 1);  // an overflow is no position at the origin
}

}  // namespace
}  // namespace aquarond
