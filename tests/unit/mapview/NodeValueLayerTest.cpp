// The node-value layer: the current quantity's value at every drawn node on a colour ramp, over
// the network in walking and input mode.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "MapFixture.h"
#include "mapview/TNodeValueTekening.h"

namespace aquarond {
namespace {

using test::TMapFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string ColorOf(TColor color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
  return text;
}

TEST(NodeValueLayer, TheRampRunsFromBlueThroughGreenToRed) {
  const struct {
    double Fraction;
    std::string Color;
  } cases[] = {{-1.0, "#0000FF"}, {0.0, "#0000FF"},  {0.125, "#0080FF"}, {0.25, "#00FFFF"},
               {0.5, "#00FF00"},  {0.75, "#FFFF00"}, {1.0, "#FF0000"},   {7.0, "#FF0000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fraction);
    EXPECT_EQ(ColorOf(NodeValueColor(c.Fraction)), c.Color);
  }
}

/// The 3 x 3 network with T1 = the node number, node 3 moved off the canvas, and a layer of T1.
struct TValueMap : TMapFixture {
  TValueMap() {
    ThreeByThree();
    for (int number = 1; number <= 9; ++number) model.SetValue(Node(number), 1, number, ParamKind::Transmissivity);
    Node(3).X = 500;
    view.ValueLayer = std::make_unique<TNodeValueTekening>(TParamLaag{ParamKind::Transmissivity, 1}, "trans. 1");
  }
  TNodeValueTekening& Layer() { return static_cast<TNodeValueTekening&>(*view.ValueLayer); }
  /// The squares drawn, in node order: "x,y colour" for every drawn node whose 25 pixels around
  /// it were last drawn in one colour.
  std::vector<std::string> Squares() {
    std::map<std::pair<int, int>, std::string> last;  // pixel -> the colour drawn last
    for (const std::string& line : Recorded("pixel ")) {
      int x = 0, y = 0;
      std::sscanf(line.c_str(), "pixel %d,%d", &x, &y);
      last[{x, y}] = line.substr(line.rfind('#'));
    }
    std::vector<std::string> squares;
    for (int number = 1; number <= model.NodeCount(); ++number) {
      const Tnode& node = Node(number);
      std::set<std::string> colors;
      const int h = TNodeValueTekening::HalfSide;
      for (int dy = -h; dy <= h; ++dy)
        for (int dx = -h; dx <= h; ++dx) {
          const auto found = last.find({node.ScreenX + dx, node.ScreenY + dy});
          colors.insert(found == last.end() ? "none" : found->second);
        }
      if (colors.size() == 1 && *colors.begin() != "none")
        squares.push_back(std::to_string(node.ScreenX) + "," + std::to_string(node.ScreenY) + " " + *colors.begin());
    }
    return squares;
  }
};

TEST(NodeValueLayer, ColoursTheDrawnNodesBetweenTheirSmallestAndLargestValue) {
  TValueMap map;
  map.view.SetMode(moEnter);
  map.view.Redraw(TRedrawKind::Network);
  // Drawn nodes hold 1, 2, 4 .. 9: node 1 is blue, node 9 red, node 5 halfway (green), node 2 an
  // eighth of the way.
  EXPECT_THAT(map.Squares(), ElementsAre("30,70 #0000FF", "50,70 #0080FF", "30,50 #00FF80", "50,50 #00FF00",
                                         "70,50 #80FF00", "30,30 #FFFF00", "50,30 #FF8000", "70,30 #FF0000"));
  EXPECT_EQ(map.Layer().Minimum(), 1.0);
  EXPECT_EQ(map.Layer().Maximum(), 9.0);

  // Equal values: every node at the blue end.
  for (int number = 1; number <= 9; ++number) map.model.SetValue(map.Node(number), 1, 3.0, ParamKind::Transmissivity);
  map.canvas.Lines.clear();
  map.view.Redraw(TRedrawKind::Network);
  EXPECT_THAT(map.Squares(), ::testing::Each(::testing::EndsWith("#0000FF")));
}

TEST(NodeValueLayer, ShowsInWalkingAndInputModeOnly) {
  for (Tmode mode : {moWalk, moEnter, moDraw, moResize}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TValueMap map;
    map.view.SetMode(mode);
    map.view.Redraw(mode == moDraw ? TRedrawKind::Layers : TRedrawKind::Network);
    EXPECT_EQ(map.Squares().size(), mode == moWalk || mode == moEnter ? 8u : 0u);
  }
  TValueMap hidden;
  hidden.Layer().Visible = false;
  hidden.view.Redraw(TRedrawKind::Network);
  EXPECT_THAT(hidden.Squares(), IsEmpty());
}

}  // namespace
}  // namespace aquarond
