// What the drawing layers draw on a 3 x 3 network, the order and visibility of the layer list,
// layers that cover the ones before them, invalid layers and the map options.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "mapview/MapOptions.h"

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

// The same red in two forms: the text the recording canvas appends to each drawn line, and the
// colour value given to the layers (210 is D2 in hex).
const std::string Red = "#D20000";
const TColor RedColor = MakeColor(210, 0, 0);

/// A layer that records that it was drawn and can cover or be invalid.
class TProbeLayer : public TTekening {
public:
  TProbeLayer(std::string name, TTekeningKind kind = TTekeningKind::Contours) : TTekening(std::move(name), 0, kind) {}
  // Each probe writes its own name at 0,0, so the recorded text lines show which probes were drawn
  // and in what order.
  void Draw(TNetwerk& view) override { view.Canvas()->Text(0, 0, Name); }
  bool CoversEarlierLayers() const override { return Covers; }
  // Set it before the layer is added to make CoversEarlierLayers report true.
  bool Covers = false;
};

// Only the probe layers write text, so this is the list of probes that were drawn.
std::vector<std::string> Texts(const TMapFixture& map) { return map.Recorded("text "); }

TEST(Layers, NodePointsDrawAPixelAtEveryDrawnNodeWithoutAGridLayer) {
  TMapFixture map;
  map.ThreeByThree();
  map.view.ShowNamedLayer(LayerName::NodePoints, RedColor);
  // At 2 pixels per metre around x = 10, X = 500 lands at pixel 50 + 2 * 490 = 1030, far off the
  // 100-pixel canvas.
  map.Node(3).X = 500;  // off the canvas: not drawn
  map.view.Redraw(TRedrawKind::Layers);
  EXPECT_EQ(map.canvas.Lines.front(), "clear " + Black);
  EXPECT_THAT(map.Recorded("line "), IsEmpty());
  // The pixels come in node number order, row by row from the bottom. Node 3 would be at 70,70 and
  // is left out.
  EXPECT_THAT(map.Recorded("pixel "),
              ElementsAre("pixel 30,70 " + Red, "pixel 50,70 " + Red, "pixel 30,50 " + Red, "pixel 50,50 " + Red,
                          "pixel 70,50 " + Red, "pixel 30,30 " + Red, "pixel 50,30 " + Red, "pixel 70,30 " + Red));
}

TEST(Layers, MarkedNodePointsAndConnectedMarkedNodes) {
  TMapFixture map;
  map.ThreeByThree();
  // Nodes 1, 2, 5 and 9 are marked. Of these, only the pairs 1-2, 1-5, 2-5 and 5-9 are connected
  // in the grid.
  for (int number : {1, 2, 5, 9}) map.Node(number).SetMarked(true);
  map.view.ShowNamedLayer(LayerName::MarkedNodePoints, RedColor);
  map.view.Redraw(TRedrawKind::Layers);
  EXPECT_THAT(map.Recorded("pixel "),
              ElementsAre("pixel 30,70 " + Red, "pixel 50,70 " + Red, "pixel 50,50 " + Red, "pixel 70,30 " + Red));
  EXPECT_EQ(map.view.MarksColor(), RedColor);  // the blinking marks take the layer's colour

  map.view.ClearLayers();
  map.view.ShowNamedLayer(LayerName::ConnectedMarkedNodes, RedColor);
  map.canvas.Lines.clear();
  map.view.Redraw(TRedrawKind::Layers);
  // Only connections with both ends marked are drawn, and each is drawn once, because the multiset
  // would keep a duplicate.
  EXPECT_EQ(map.DrawnConnections(), (std::multiset<std::string>{"1-2", "1-5", "2-5", "5-9"}));
  EXPECT_THAT(map.Recorded("line "), Each(EndsWith(Red)));
}

TEST(Layers, TheModelGridInItsOwnColourOrInTheDefaultColours) {
  TMapFixture map;
  map.ThreeByThree();
  map.Node(1).SetMarked(true);
  map.Node(2).SetMarked(true);
  map.view.ShowNamedLayer(LayerName::ModelGrid, RedColor);
  map.view.Redraw(TRedrawKind::Layers);
  // Comparing multisets checks that no connection is drawn twice and none is left out.
  EXPECT_EQ(map.DrawnConnections(), map.AllConnections());
  EXPECT_THAT(map.Recorded("line "), Each(EndsWith(Red)));

  map.view.ClearOwnColors();  // the marks changed: the default colours
  map.canvas.Lines.clear();
  map.view.Redraw(TRedrawKind::Layers);
  const std::vector<std::string> lines = map.Recorded("line ");
  EXPECT_EQ(lines.size(), map.AllConnections().size());
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    // Only 1-2 joins two marked nodes. It may be drawn from either end, so both directions are
    // accepted.
    const bool marked = line.starts_with("line 30,70 50,70 ") || line.starts_with("line 50,70 30,70 ");
    EXPECT_THAT(line, EndsWith(marked ? Marking : White));
  }
}

TEST(Layers, TheModelBoundary) {
  TMapFixture map;
  map.ThreeByThree();
  map.view.ShowNamedLayer(LayerName::ModelBoundary, RedColor);
  map.view.Redraw(TRedrawKind::Layers);
  // These are the eight outer edges. The diagonals and every connection to node 5 are left out.
  const std::multiset<std::string> ring{"1-2", "2-3", "3-6", "6-9", "8-9", "7-8", "4-7", "1-4"};
  EXPECT_EQ(map.DrawnConnections(), ring);
  EXPECT_THAT(map.Recorded("line "), Each(EndsWith(Red)));

  map.view.ClearOwnColors();  // default colours: the marking colour, only where an end is drawn
  // With 3, 6 and 9 off the canvas, 3-6 and 6-9 have no drawn end and go. 2-3 and 8-9 still show
  // because one end is on the canvas.
  map.Node(3).X = map.Node(6).X = map.Node(9).X = 500;
  map.canvas.Lines.clear();
  map.view.Redraw(TRedrawKind::Layers);
  EXPECT_EQ(map.DrawnConnections(), (std::multiset<std::string>{"1-2", "2-3", "8-9", "7-8", "4-7", "1-4"}));
  EXPECT_THAT(map.Recorded("line "), Each(EndsWith(Marking)));
}

TEST(Layers, ABoundaryWalkThatNeverReturnsEnds) {
  // Node 1 is a boundary node whose first neighbours lead into the loop 2 - 3 - 2.
  TMapFixture map;
  map.model.CreateAquifers(1);
  for (int i = 0; i < 3; ++i) {
    Tnode& node = map.model.AppendNode();
    node.X = 10.0 * i;
    node.SetBoundary(i == 0);
  }
  test::ConnectBoth(map.Node(1), map.Node(2));
  test::ConnectBoth(map.Node(2), map.Node(3));
  // Overwriting the neighbour list makes node 2 offer 3 before 1, so a walk that takes the first
  // neighbour bounces between 2 and 3.
  map.Node(2).Neighbours.Put(1, &map.Node(3));  // 2 lists 3 first
  map.Node(2).Neighbours.Put(2, &map.Node(1));
  map.model.ComputeExtent();
  map.model.CurrentNode = 1;
  map.ShowAt(2.0, 10.0, 0.0);
  // Both paths of DrawBoundary are checked: the one with its own colour and the one with the
  // default colours.
  for (bool ownColor : {true, false}) {
    SCOPED_TRACE(ownColor);
    map.view.Place();
    map.view.DrawBoundary(ownColor, RedColor);
    // Three nodes give at most six lines. More lines would mean the walk did not stop.
    EXPECT_LE(map.canvas.Count("line "), map.model.NodeCount() * 2);
  }
}

TEST(Layers, AreDrawnInListOrderSkippingTheInvisibleOnes) {
  TMapFixture map;
  map.ThreeByThree();
  map.view.AddLayer(std::make_unique<TProbeLayer>("a"));
  // The layer stays in the list but is skipped when drawing.
  map.view.AddLayer(std::make_unique<TProbeLayer>("b")).Visible = false;
  map.view.AddLayer(std::make_unique<TProbeLayer>("c"));
  map.view.Redraw(TRedrawKind::Layers);
  EXPECT_THAT(Texts(map), ElementsAre("text 0,0 #000000 a", "text 0,0 #000000 c"));

  // An existing named layer gets the colour and moves to the end.
  map.view.ShowNamedLayer(LayerName::NodePoints, RedColor);
  map.view.AddLayer(std::make_unique<TProbeLayer>("d"));
  // The list is a, b, c, NodePoints, d. Showing NodePoints again moves it behind d, to zero-based
  // index 4, and replaces its red with green.
  TTekening& again = map.view.ShowNamedLayer(LayerName::NodePoints, 0x00FF00);
  EXPECT_EQ(map.view.LayerIndex(&again), 4);
  EXPECT_EQ(again.Color, 0x00FF00u);
}

TEST(Layers, ACoveringLayerSkipsAllButTheMapGridsBeforeIt) {
  TMapFixture map;
  map.ThreeByThree();
  map.view.AddLayer(std::make_unique<TProbeLayer>("grid", TTekeningKind::MapGrid));
  map.view.AddLayer(std::make_unique<TProbeLayer>("before"));
  auto cover = std::make_unique<TProbeLayer>("cover");
  cover->Covers = true;
  map.view.AddLayer(std::move(cover));
  map.view.AddLayer(std::make_unique<TProbeLayer>("after"));
  map.view.Redraw(TRedrawKind::Layers);
  // The MapGrid probe before the cover is still drawn, "before" is dropped, and layers after the
  // cover are drawn as usual.
  EXPECT_THAT(Texts(map), ElementsAre("text 0,0 #000000 grid", "text 0,0 #000000 cover", "text 0,0 #000000 after"));
}

TEST(Layers, InvalidLayersGoAndTheProfileLineFollowsInDrawingMode) {
  TMapFixture map;
  map.ThreeByThree();
  int profileLines = 0, editStates = 0;
  // Counters record how often each callback runs during the redraws below.
  map.view.AfterLayers = [&] { ++profileLines; };
  map.view.DrawEditState = [&] { ++editStates; };
  map.view.AddLayer(std::make_unique<TProbeLayer>("keep"));
  // An invalid layer is removed from the list during the next redraw, not just skipped.
  map.view.AddLayer(std::make_unique<TProbeLayer>("failed")).Invalid = true;

  map.view.Redraw(TRedrawKind::Layers);  // walking mode: no profile line
  EXPECT_EQ(profileLines, 0);
  EXPECT_EQ(editStates, 1);
  ASSERT_EQ(map.view.Layers().size(), 1u);
  EXPECT_EQ(map.view.Layers()[0]->Name, "keep");

  map.view.SetMode(moDraw);
  map.view.Redraw(TRedrawKind::Layers);
  EXPECT_EQ(profileLines, 1);
  map.view.StartRedraw(TRedrawKind::Layers);
  map.view.StopDrawing();  // interrupted: no profile line
  EXPECT_EQ(profileLines, 1);
  // Three redraws were started, and each drew the edit state once, including the one that was
  // stopped. Only the profile line depends on finishing the redraw in drawing mode.
  EXPECT_EQ(editStates, 3);
}

TEST(MapOptions, TheDialogsChoiceIsStoredInTheMapAndTheOptions) {
  TMapFixture map;
  TTekening& a = map.view.AddLayer(std::make_unique<TProbeLayer>("a"));
  TTekening& b = map.view.AddLayer(std::make_unique<TProbeLayer>("b"));
  TTekening& c = map.view.AddLayer(std::make_unique<TProbeLayer>("c"));
  // Reading the options gives every layer in list order, all visible, and brightness 50.
  TMapOptionsChoice choice = ReadMapOptions(map.view, map.options);
  EXPECT_EQ(choice.Layers, (std::vector<TMapOptionsLayer>{{&a, true}, {&b, true}, {&c, true}}));
  EXPECT_EQ(choice.Brightness, 50);
  EXPECT_FALSE(HasPictureLayer(map.view));

  choice.Layers = {{&c, false}, {&a, true}};  // b deleted, c moved down and hidden
  choice.Brightness = 70;
  choice.Snap = true;
  choice.SnapX = 0.5;
  choice.SnapY = 2;
  choice.BackgroundIndex = 15;
  choice.DrawingIndex = 2;
  choice.MarkingIndex = 16;  // not a palette colour: kept
  choice.FlowLineIndex = {1, 2, 3};
  ApplyMapOptions(map.view, map.options, choice);

  ASSERT_EQ(map.view.Layers().size(), 2u);
  EXPECT_EQ(map.view.Layers()[0]->Name, "c");
  EXPECT_FALSE(map.view.Layers()[0]->Visible);
  EXPECT_EQ(map.view.Layers()[1]->Name, "a");
  // The blend is 100 minus the brightness: 100 - 70 = 30.
  EXPECT_EQ(map.view.ImageBlend, 30);
  EXPECT_TRUE(map.view.Snap);
  EXPECT_EQ(map.view.SnapX, 0.5);
  EXPECT_EQ(map.view.SnapY, 2);
  EXPECT_EQ(map.options.MapBackGroundColorIndex, 15);
  EXPECT_EQ(map.options.GenerateGridColorIndex, 2);
  // Index 16 is refused, so the default marking index 10 stays.
  EXPECT_EQ(map.options.MarkingGridColorIndex, 10);
  EXPECT_EQ(map.options.FlowLineOptions.ColorIndexLayer, (std::array<int, 3>{1, 2, 3}));
  // The drawing colour is looked up from palette entry 2. Background index 15 of the default
  // palette gives the white checked next.
  EXPECT_EQ(map.view.DrawingColor, map.options.Palette(2));
  EXPECT_EQ(map.view.BackgroundColor(), 0xFFFFFFu);
}

}  // namespace
}  // namespace aquarond
