// Fit, zoom steps, zoom to a rectangle, the previous view, panning, framing and keeping the
// current node inside.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MapFixture.h"

namespace aquarond {
namespace {

using test::BuildRectangle;
using test::TMapFixture;

/// A layer that only has an extent, as background pictures have.
class TExtentLayer : public TTekening {
public:
  // Only Extent is overridden, so Fit reads the given rectangle from this layer whenever the layer
  // is visible.
  explicit TExtentLayer(TModelRect box) : TTekening("picture", 0, TTekeningKind::Image), box_(box) {}
  std::optional<TModelRect> Extent() const override { return box_; }

private:
  TModelRect box_;
};

/// Screen edges of the model's extent: left, right, bottom, top.
struct TEdges {
  // Screen y grows downward, so B, the row of YMin, is larger than T, as in the Framing row (238,
  // -138).
  int L, R, B, T;
};
TEdges Edges(const TMapFixture& map) {
  const TModel& m = map.model;
  return {map.view.ScreenX(m.XMin), map.view.ScreenX(m.XMax), map.view.ScreenY(m.YMin), map.view.ScreenY(m.YMax)};
}

TEST(Fit, CentresTheNetworkAtTheLargestScaleOnTheSequenceThatShowsIt) {
  TMapFixture map(200, 100);
  BuildRectangle(map.model, 3, 3, 100.0, 100.0);  // 200 m square
  map.view.Fit();
  EXPECT_EQ(map.model.CurrentNode, 5);  // the node nearest to the centre
  // At 1:10000 the 200 m square spans about 75 pixels (0.3762 per metre); at 1:7500 it would span
  // about 100 pixels and reach the 100 pixel border, so the next scale number is taken.
  EXPECT_EQ(map.view.Scale(), 10000);   // 1 : 7500 puts the top edge on the border
  const TEdges e = Edges(map);
  EXPECT_TRUE(map.view.IsInside(e.L, e.B) && map.view.IsInside(e.R, e.T));
  EXPECT_LE(std::abs((e.L + e.R) - 200), 1);
  EXPECT_LE(std::abs((e.B + e.T) - 100), 1);
}

TEST(Fit, WithoutAnExtentTheScaleFallsBackTo1To10000) {
  {
    SCOPED_TRACE("one node");
    TMapFixture map(200, 100);
    test::BuildNetwork(map.model, {{5, 7, true}}, {});
    map.view.Fit();
    EXPECT_EQ(map.view.Scale(), DefaultScaleNumber);
    EXPECT_TRUE(std::isfinite(map.view.PixelsPerUnit()));
    EXPECT_EQ(map.At(1), "100,50");
  }
  {
    SCOPED_TRACE("nothing to fit");
    TMapFixture map(200, 100);
    map.view.SetScale(5);
    map.view.AddLayer(std::make_unique<TExtentLayer>(TModelRect{0, 0, 1000, 500})).Visible = false;
    map.view.Fit();
    EXPECT_EQ(map.view.Scale(), DefaultScaleNumber);
  }
  {
    SCOPED_TRACE("a canvas of no size");
    TMapFixture map(0, 0);
    BuildRectangle(map.model, 3, 3, 100.0, 100.0);
    map.view.Fit();
    EXPECT_LE(map.view.Scale(), TNetwerk::MaxScaleNumber);
  }
}

TEST(Fit, WithoutNodesTheVisibleLayerExtentsAreFitted) {
  TMapFixture map(200, 100);
  map.view.AddLayer(std::make_unique<TExtentLayer>(TModelRect{0, 0, 600, 500}));
  map.view.AddLayer(std::make_unique<TExtentLayer>(TModelRect{400, 0, 1000, 200}));
  map.view.Fit();
  // The two extents join to x 0..1000, y 0..500, centred at (500, 250); at 1:20000 (about 0.188
  // pixels per metre) that is 188 by 94 pixels and fits, while 1:15000 would make it 251 pixels
  // wide.
  EXPECT_EQ(map.view.Scale(), 20000);
  EXPECT_EQ(map.view.Frame().X0, 500);
  EXPECT_EQ(map.view.Frame().Y0, 250);
}

TEST(Zoom, KeepsTheCurrentNodeInPlace) {
  TMapFixture map(200, 100);
  BuildRectangle(map.model, 11, 11, 100.0, 100.0);        // 1000 m: cut off on every side
  map.model.CurrentNode = test::RectangleNode(11, 6, 5);  // (600, 500)
  map.view.SetWorldCenter(500, 500);
  // (600, 500) is 100 m right of the centre: 100 + 100 x 0.3762 = 137.6, rounded to 138.
  EXPECT_EQ(map.At(map.model.CurrentNode), "138,50");
  ASSERT_TRUE(map.view.ZoomIn());
  // The scale sequence here runs 7500, 10000, 15000, as this zoom in and the two zooms out below
  // show.
  EXPECT_EQ(map.view.Scale(), 7500);
  EXPECT_EQ(map.At(map.model.CurrentNode), "138,50");
  ASSERT_TRUE(map.view.ZoomOut());
  ASSERT_TRUE(map.view.ZoomOut());
  EXPECT_EQ(map.view.Scale(), 15000);
}

TEST(Zoom, ANarrowModelIsCentredAfterAZoomStep) {
  TMapFixture map(200, 100);
  BuildRectangle(map.model, 3, 3, 10.0, 10.0);
  map.model.CurrentNode = 1;
  map.view.SetWorldCenter(0, 0);  // the model sits right of and above the middle
  ASSERT_TRUE(map.view.ZoomIn());
  const TEdges e = Edges(map);
  EXPECT_LE(std::abs((e.L + e.R) - 200), 1);
  EXPECT_LE(std::abs((e.B + e.T) - 100), 1);
}

TEST(Zoom, IsRefusedTooCloseAndTooFar) {
  TMapFixture map(200, 100);
  test::BuildNetwork(map.model, {{0, 0, true}, {1, 0, true}, {0, 1, true}}, {{1, 2}, {2, 3}, {1, 3}});
  map.model.CurrentNode = 1;
  map.view.SetScale(0.004);  // the first neighbour 1 m away lies 940 500 pixels off
  const TViewFrame before = map.view.Frame();
  EXPECT_FALSE(map.view.ZoomIn());  // 1 : 0.0025 would put it 1 504 800 pixels off
  EXPECT_EQ(map.view.Frame(), before);
  EXPECT_TRUE(map.view.ZoomOut());

  map.view.SetScale(1e9);
  EXPECT_FALSE(map.view.ZoomOut());
  EXPECT_EQ(map.view.Scale(), 1e9);
  EXPECT_TRUE(map.view.ZoomIn());
}

TEST(ZoomToRectangle, ShowsTheRectangleAndKeepsThePreviousView) {
  TMapFixture map(200, 100);
  BuildRectangle(map.model, 11, 11, 100.0, 100.0);
  map.model.CurrentNode = 1;
  map.view.SetWorldCenter(500, 500);
  const TViewFrame before = map.view.Frame();

  // 40 x 20 pixels of a 200 x 100 canvas: five times closer, centred on the rectangle.
  ASSERT_TRUE(map.view.ZoomToRectangle({140, 60}, {100, 40}));
  EXPECT_TRUE(map.view.PreviousViewAvailable());
  // The rectangle is 40 of the canvas's 200 pixels wide, a factor 5, so the 0.3762 pixels per
  // metre of 1:10000 becomes 1.881.
  EXPECT_NEAR(map.view.PixelsPerUnit(), 5 * 0.3762, 1e-9);
  // The rectangle's centre (120, 50) lies 20 pixels right of the canvas centre (100, 50) at the
  // old scale, so the world centre moves 20 / 0.3762 = 53.2 m in x and not at all in y.
  EXPECT_NEAR(map.view.Frame().X0, 500 + 20 / 0.3762, 1e-9);
  EXPECT_NEAR(map.view.Frame().Y0, 500, 1e-9);
  EXPECT_EQ(map.model.CurrentNode, test::RectangleNode(11, 6, 5));  // (600, 500) is nearest the middle

  ASSERT_TRUE(map.view.PreviousView());
  EXPECT_EQ(map.view.Frame(), before);
  EXPECT_FALSE(map.view.PreviousViewAvailable());
  EXPECT_FALSE(map.view.PreviousView());
}

TEST(ZoomToRectangle, AnEmptyRectangleIsRefused) {
  TMapFixture map(200, 100);
  BuildRectangle(map.model, 3, 3, 10.0, 10.0);
  const TViewFrame before = map.view.Frame();
  // A rectangle of zero width (x 10 to 10) or zero height (y 40 to 40) is refused, leaving the
  // frame as it was and storing no previous view.
  EXPECT_FALSE(map.view.ZoomToRectangle({10, 10}, {10, 40}));
  EXPECT_FALSE(map.view.ZoomToRectangle({10, 40}, {60, 40}));
  EXPECT_EQ(map.view.Frame(), before);
  EXPECT_FALSE(map.view.PreviousViewAvailable());
}

TEST(ZoomToRectangle, ZoomsOutUntilTheNearestNodeShows) {
  TMapFixture map(200, 100);
  BuildRectangle(map.model, 3, 3, 10.0, 10.0);
  // At one pixel per metre around (1000, 1000), the network, which ends at (20, 20), lies far off
  // the canvas.
  map.ShowAt(1.0, 1000.0, 1000.0);  // far from the network
  ASSERT_TRUE(map.view.ZoomToRectangle({90, 45}, {110, 55}));
  EXPECT_EQ(map.model.CurrentNode, 9);  // (20, 20)
  const Tnode& current = map.Node(9);
  EXPECT_TRUE(map.view.IsInside(map.view.ScreenX(current.X), map.view.ScreenY(current.Y)));
  EXPECT_TRUE(OnScaleSequence(map.view.Scale()));
  EXPECT_NEAR(map.view.Frame().X0, 1000.0, 1e-9);
}

TEST(Pan, MovesTheWorldCentreByTheDragAndKeepsTheCurrentNodeInside) {
  TMapFixture map(200, 100);
  BuildRectangle(map.model, 11, 11, 100.0, 100.0);
  map.model.CurrentNode = test::RectangleNode(11, 5, 5);  // (500, 500), in the middle
  map.view.SetWorldCenter(500, 500);
  const double k = map.view.PixelsPerUnit();
  map.view.Pan(20, -10);
  // Dragging 20 pixels right moves the world centre 20 / k metres left, so the middle node lands
  // at column 120; a drag of -10 lowers Y0 by 10 / k and lifts the node to row 40.
  EXPECT_DOUBLE_EQ(map.view.Frame().X0, 500 - 20 / k);
  EXPECT_DOUBLE_EQ(map.view.Frame().Y0, 500 - 10 / k);
  EXPECT_EQ(map.At(map.model.CurrentNode), "120,40");

  struct Row {
    int dx, dy;
    std::string at;
  };
  // A drag that would push the node off the canvas leaves it 3 pixels inside the border instead:
  // 150 pixels right would put it at 250, shown at 197 on the 200 wide canvas.
  const Row rows[] = {{150, 0, "197,50"}, {-150, 0, "3,50"}, {0, 80, "100,97"}, {0, -80, "100,3"}, {-300, 300, "3,97"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.dx << ", " << row.dy);
    map.view.SetWorldCenter(500, 500);
    map.view.Pan(row.dx, row.dy);
    EXPECT_EQ(map.At(map.model.CurrentNode), row.at);
  }
}

TEST(Framing, MovesTheScreenCentreAsTheModelIsCutOff) {
  // 1000 m at 1 : 10000 is 376 pixels on a 200 x 100 canvas; 10 m is 4 pixels.
  constexpr int Any = std::numeric_limits<int>::min();
  struct Row {
    const char* name;
    double size, x0, y0;
    TEdges expected;  // Any: not checked
  };
  // With x0 = 750 the edges would be at about -182 and 194; the visible right edge is moved to
  // 197, 3 pixels inside, carrying the left to -179. Cut off on both sides nothing moves: 100 -
  // 500 x 0.3762 = -88.
  const Row rows[] = {
      {"narrow model centred", 10, 30, 30, {99, 102, 51, 48}},
      {"cut off on the right only", 1000, 250, 500, {3, 379, Any, Any}},
      {"cut off on the left only", 1000, 750, 500, {-179, 197, Any, Any}},
      {"cut off on both sides", 1000, 500, 500, {-88, 288, 238, -138}},
      {"cut off at the bottom only", 1000, 500, 900, {Any, Any, 380, 3}},
      {"cut off at the top only", 1000, 500, 100, {Any, Any, 97, -280}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TMapFixture map(200, 100);
    BuildRectangle(map.model, 3, 3, row.size / 2, row.size / 2);
    map.view.SetWorldCenter(row.x0, row.y0);
    map.view.FrameModel();
    const TEdges e = Edges(map);
    if (row.expected.L != Any) {
      EXPECT_EQ(e.L, row.expected.L);
    }
    if (row.expected.R != Any) {
      EXPECT_EQ(e.R, row.expected.R);
    }
    if (row.expected.B != Any) {
      EXPECT_EQ(e.B, row.expected.B);
    }
    if (row.expected.T != Any) {
      EXPECT_EQ(e.T, row.expected.T);
    }
  }
}

TEST(Framing, ANodeThatIsNotDrawnBringsTheMapToItWhenMadeCurrent) {
  TMapFixture map(200, 100);
  BuildRectangle(map.model, 11, 11, 100.0, 100.0);
  map.model.CurrentNode = test::RectangleNode(11, 5, 5);
  map.view.SetWorldCenter(500, 500);
  map.view.Redraw(TRedrawKind::Network);
  // MakeCurrent answers whether the map moved: the drawn middle node, node 0 and node 122 (past
  // the 121 nodes of 11 x 11) each give false.
  EXPECT_FALSE(map.view.MakeCurrent(test::RectangleNode(11, 5, 5)));  // drawn: nothing moves
  EXPECT_FALSE(map.view.MakeCurrent(0));
  EXPECT_FALSE(map.view.MakeCurrent(122));

  const int far = test::RectangleNode(11, 10, 5);  // (1000, 500), off the right edge
  ASSERT_TRUE(map.view.MakeCurrent(far));
  EXPECT_EQ(map.model.CurrentNode, far);
  // (1000, 500) would sit at 100 + 500 x 0.3762 = 288, past the 200 pixel width, so the map shifts
  // to leave it 3 pixels inside.
  EXPECT_EQ(map.At(far), "197,50");
}

TEST(Framing, AResizeKeepsTheCurrentNodeInsideWhenTheCanvasShrinks) {
  TMapFixture map(200, 100);
  BuildRectangle(map.model, 11, 11, 100.0, 100.0);
  map.model.CurrentNode = test::RectangleNode(11, 7, 5);  // (700, 500)
  map.view.SetWorldCenter(500, 500);
  EXPECT_EQ(map.At(map.model.CurrentNode), "175,50");
  map.view.Resize(120, 100);
  EXPECT_EQ(map.view.Frame().CX, 60);
  // On the 120 pixel canvas the node would be at 60 + 75 = 135, beyond the right border, so it is
  // pulled to 117, 3 pixels inside.
  EXPECT_EQ(map.At(map.model.CurrentNode), "117,50");
  map.view.Resize(400, 100);  // larger: the model now fits across and is centred
  // The 1000 m model takes 376 of 400 pixels, so its centre x 500 goes to column 200 and the node,
  // 75 pixels further, to 275.
  EXPECT_EQ(map.At(map.model.CurrentNode), "275,50");
}

}  // namespace
}  // namespace aquarond
