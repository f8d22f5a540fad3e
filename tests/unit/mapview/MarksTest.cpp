// Marking and unmarking nodes, the line marker, the blinking overlays, the rubber band and the
// dotted water-balance areas.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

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
using ::testing::EndsWith;
using ::testing::IsEmpty;

TEST(Marks, MarkingDrawsTheConnectionsToMarkedNeighboursUnmarkingRestoresThem) {
  TMapFixture map;
  map.ThreeByThree();
  map.Node(2).SetMarked(true);
  map.Node(4).SetMarked(true);
  map.Node(9).SetMarked(true);  // not a neighbour of node 1

  EXPECT_TRUE(map.view.SetNodeMark(map.Node(1), true));
  EXPECT_TRUE(map.Node(1).IsMarked());
  EXPECT_EQ(map.DrawnConnections(), (std::multiset<std::string>{"1-2", "1-4"}));
  EXPECT_THAT(map.Recorded("line "), Each(EndsWith(Marking)));

  map.canvas.Lines.clear();
  EXPECT_FALSE(map.view.SetNodeMark(map.Node(1), true));  // already marked: nothing drawn
  EXPECT_THAT(map.canvas.Lines, IsEmpty());

  EXPECT_TRUE(map.view.SetNodeMark(map.Node(1), false));
  EXPECT_EQ(map.DrawnConnections(), (std::multiset<std::string>{"1-2", "1-4"}));
  EXPECT_THAT(map.Recorded("line "), Each(EndsWith(White)));
}

TEST(LineMarker, MarksTheRowBetweenTwoClicks) {
  TMapFixture map;
  BuildRectangle(map.model, 5, 5, 10.0, 10.0);
  map.view.StartLineMarker();
  const int from = test::RectangleNode(5, 0, 2), to = test::RectangleNode(5, 3, 2);

  const TLineMarkResult first = map.view.LineMarkTo(from);
  EXPECT_TRUE(first.Anchored);
  EXPECT_THAT(first.Marked, IsEmpty());
  EXPECT_EQ(map.model.CountMarked(), 0);
  EXPECT_EQ(map.view.LineMarkerAnchor(), from);

  const TLineMarkResult second = map.view.LineMarkTo(to);
  EXPECT_TRUE(second.ReachedTarget);
  EXPECT_THAT(second.Marked, ElementsAre(from, from + 1, from + 2, to));
  EXPECT_EQ(map.model.CountMarked(), 4);
  EXPECT_EQ(map.view.LineMarkerAnchor(), to);

  // Down the column from there: continues from the anchor.
  const TLineMarkResult third = map.view.LineMarkTo(test::RectangleNode(5, 3, 0));
  EXPECT_THAT(third.Marked, ElementsAre(to, test::RectangleNode(5, 3, 1), test::RectangleNode(5, 3, 0)));
}

TEST(LineMarker, AWalkThatHandsTheLineBackAndForthEnds) {
  // Nodes 1, 3 and 4 lie on one line, 1 - 4 passes over 3; from 2 the walk to 3 would go
  // 2, 1, 4, 1, 4, ... for ever.
  TMapFixture map;
  test::BuildNetwork(map.model, {{0, 1}, {1, 0}, {0, 2}, {0, 4}}, {{1, 2}, {1, 3}, {1, 4}, {2, 4}});
  map.view.StartLineMarker();
  map.view.LineMarkTo(2);
  const TLineMarkResult result = map.view.LineMarkTo(3);
  EXPECT_FALSE(result.ReachedTarget);
  EXPECT_EQ(result.Marked.back(), 3);
  EXPECT_LE(result.Marked.size(), 4u);
  EXPECT_TRUE(map.Node(3).IsMarked());
  EXPECT_EQ(map.view.LineMarkerAnchor(), 3);
}

TEST(Overlays, MarkerMarksAndRubberBand) {
  TMapFixture map;
  map.ThreeByThree();
  map.view.Redraw(TRedrawKind::Network);
  map.Node(1).SetMarked(true);
  map.Node(9).SetMarked(true);

  TRecordingCanvas screen(100, 100);
  map.view.SetMode(moDraw);
  map.view.DrawNodeMarker(screen);
  map.view.DrawMarks(screen, true);
  map.view.DrawMarks(screen, false);
  TNetwerk::DrawRubberBand(screen, {10, 20}, {40, 30});
  // The marker: a wide diamond in the mode's colour around a small one in the grid's colour.
  EXPECT_THAT(screen.Lines,
              ElementsAre("mark large diamond 50,50 #00FF00", "mark diamond 50,50 " + White,  //
                          "pixel 30,70 " + White, "pixel 70,30 " + White,  // marks colour: GenerateGridColor
                          "pixel 30,70 " + Black, "pixel 70,30 " + Black,  //
                          "xor on", "polyline 10,20 40,20 40,30 10,30 10,20 " + White, "xor off"));
  EXPECT_EQ(MarkPixels(TMarkShape::Diamond).size(), 13u);
  EXPECT_EQ(MarkPixels(TMarkShape::LargeDiamond).size(), 61u);

  map.model.CurrentNode = 0;  // no current node: no marker
  screen.Lines.clear();
  map.view.DrawNodeMarker(screen);
  EXPECT_THAT(screen.Lines, IsEmpty());
}

TEST(BalanceAreas, DotsTheAreaOfEachBalanceNodeInWalkingMode) {
  TMapFixture map;
  map.ThreeByThree();
  map.Node(5).SetBalanceNode(true);
  map.view.Redraw(TRedrawKind::Network);
  EXPECT_EQ(map.canvas.Count("pixel "), map.canvas.Count("line "));  // only the segments' end pixels

  map.view.ShowBalanceAreas = true;
  map.canvas.Lines.clear();
  map.view.Redraw(TRedrawKind::Network);
  // The network's pixels (segment ends) lie on even coordinates; the dots on odd ones.
  int dots = 0;
  for (const std::string& line : map.Recorded("pixel ")) {
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "pixel %d,%d", &x, &y), 2);
    if (x % 2 == 0 || y % 2 == 0) continue;
    SCOPED_TRACE(line);
    ++dots;
    EXPECT_EQ((x + y) % 4, 0);
    EXPECT_THAT(line, EndsWith(White));
    EXPECT_LE(std::abs(x - 50), 14);  // within the half-way points and centroids around node 5
    EXPECT_LE(std::abs(y - 50), 14);
  }
  // Node 5's area is a third of its six triangles of 200 square pixels: 400 square pixels, one
  // pixel in eight of them dotted.
  EXPECT_GE(dots, 40);
  EXPECT_LE(dots, 60);

  map.view.SetMode(moEnter);  // only in walking mode
  map.canvas.Lines.clear();
  map.view.Redraw(TRedrawKind::Network);
  EXPECT_EQ(map.canvas.Count("pixel "), map.canvas.Count("line "));
}

}  // namespace
}  // namespace aquarond
