// Flow vectors and circles on the map: the arrows and their heads, the factor that follows the
// zoom, the too long arrow, the refusals, and circles whose areas follow the values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapFixture.h"
#include "mapview/TCircleTekening.h"
#include "mapview/TETekenVectors.h"
#include "mapview/TStromingTekening.h"
#include "model/TParamLaag.h"

namespace aquarond {
namespace {

using test::TMapFixture;

TEST(Arrows, ShaftHalvesAndHeads) {
  struct TCase {
    const char* name;
    double w, h;
    TArrowPixels expected;
  };
  const std::vector<TCase> cases = {
      {"2 pixels: no head", 2, 0, {{49, 50}, {51, 50}, {51, 50}, {51, 50}, 0}},
      {"5 pixels: halves to even, head 1", 5, 0, {{48, 50}, {52, 50}, {52, 49}, {52, 51}, 1}},
      {"10 pixels: head Trunc(1.5)", 10, 0, {{45, 50}, {55, 50}, {53, 49}, {53, 51}, 1}},
      {"30 pixels: head 3", 30, 0, {{35, 50}, {65, 50}, {59, 47}, {59, 53}, 3}},
      {"30 pixels to the left", -30, 0, {{65, 50}, {35, 50}, {41, 47}, {41, 53}, 3}},
      {"straight up: angle 90 degrees", 0, 30, {{50, 65}, {50, 35}, {47, 41}, {53, 41}, 3}},
      {"length 0: a point", 0, 0, {{50, 50}, {50, 50}, {50, 50}, {50, 50}, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ArrowPixels(50, 50, c.w, c.h), c.expected);
  }
}

/// The 3 x 3 rectangle (10 m cells, 2 pixels per m, node 5 at pixel 50,50) with kD 100 and a
/// head rising by gradient along x, every node fixed: every flow vector is (100 gradient, 0).
struct TFlowMap : TMapFixture {
  explicit TFlowMap(double gradient = 0.01) {
    ThreeByThree();
    for (Tnode* node : model.Nodes) {
      node->Layers[1].T = 100.0;
      node->Layers[1].H = gradient * node->X;
      node->SetFixed(1, true);
    }
    view.Redraw(TRedrawKind::Network);
    canvas.Take();
  }
  /// Draws the layer alone and answers what was recorded.
  std::vector<std::string> DrawAlone(TTekening& layer) {
    canvas.Take();
    layer.Draw(view);
    return canvas.Take();
  }
  TETekenVectors drawer;
};

TEST(Vectors, ArrowsOfTheLongestLengthAtEveryDrawnNode) {
  TFlowMap map;
  const TSymbolOutcome outcome = map.drawer.Vectors(map.view, 1, 50, false, MakeColor(255, 0, 0));
  ASSERT_NE(outcome.Layer, nullptr);
  EXPECT_EQ(outcome.Warning, "");
  EXPECT_EQ(outcome.Status, "max. length  = 1.00 m/d");
  EXPECT_EQ(outcome.Layer->Name, "Flow vectors (layer 1)");
  EXPECT_EQ(outcome.Layer->Kind(), TTekeningKind::Vectors);

  const std::vector<std::string> drawn = map.DrawAlone(*outcome.Layer);
  // Nine nodes, three segments each (line and end pixel); the flow runs towards -x.
  EXPECT_EQ(drawn.size(), 9u * 3u * 2u);
  const std::vector<std::string> centre(drawn.begin() + 4 * 6, drawn.begin() + 5 * 6);
  EXPECT_EQ(centre,
            (std::vector<std::string>{"line 75,50 25,50 #FF0000", "pixel 25,50 #FF0000", "line 25,50 35,47 #FF0000",
                                      "pixel 35,47 #FF0000", "line 25,50 35,53 #FF0000", "pixel 35,53 #FF0000"}));

  // A zoom in by two: the arrows keep their length in metres, so they double on the screen.
  map.view.SetScale(map.view.Scale() / 2.0);
  map.view.Redraw(TRedrawKind::Network);
  const std::vector<std::string> zoomed = map.DrawAlone(*outcome.Layer);
  ASSERT_EQ(zoomed.size(), 9u * 3u * 2u);
  EXPECT_EQ(zoomed[4 * 6], "line 100,50 0,50 #FF0000");
}

TEST(Vectors, TheLayerOfAnAquiferIsUpdated) {
  TFlowMap map;
  TTekening* first = map.drawer.Vectors(map.view, 1, 50, false, MakeColor(255, 0, 0)).Layer;
  TTekening* second = map.drawer.Vectors(map.view, 1, 20, true, MakeColor(0, 0, 255)).Layer;
  EXPECT_EQ(first, second);
  ASSERT_EQ(map.view.Layers().size(), 1u);
  const auto& layer = static_cast<const TStromingTekening&>(*second);
  EXPECT_EQ(layer.Color, MakeColor(0, 0, 255));
  EXPECT_EQ(layer.MaxLength, 20);
  EXPECT_TRUE(layer.NonMarkedOnly);
  EXPECT_EQ(TETekenVectors::FindVectors(map.view, 2), nullptr);
}

TEST(Vectors, RefusalsAddNoLayer) {
  struct TCase {
    const char* name;
    double gradient;
    bool markAll;
    const char* warning;
  };
  const TCase cases[] = {
      {"no flow (vmax 0)", 0.0, false, "no flow in aquifer 1"},
      {"non-marked only with every node marked", 0.01, true, "No non-marked nodes found"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TFlowMap map(c.gradient);
    for (Tnode* node : map.model.Nodes) node->SetMarked(c.markAll);
    const TSymbolOutcome outcome = map.drawer.Vectors(map.view, 1, 50, true, 0);
    EXPECT_EQ(outcome.Layer, nullptr);
    EXPECT_EQ(outcome.Warning, c.warning);
    EXPECT_TRUE(map.view.Layers().empty());
  }
}

TEST(Vectors, LengthZeroGivesPointsAndATooLongArrowStopsWithABeep) {
  TFlowMap map;
  TTekening* points = map.drawer.Vectors(map.view, 1, 0, false, MakeColor(255, 255, 255)).Layer;
  const std::vector<std::string> dots = map.DrawAlone(*points);
  ASSERT_EQ(dots.size(), 9u * 2u);  // a segment of one pixel per node, no heads
  EXPECT_EQ(dots[8], "line 50,50 50,50 #FFFFFF");

  int beeps = 0;
  map.drawer.Beep = [&beeps] { ++beeps; };
  auto& layer = static_cast<TStromingTekening&>(*map.drawer.Vectors(map.view, 1, 50, false, 0).Layer);
  // 50 pixels at this scale; zoomed in 100 times an arrow is 5000 pixels, beyond ten diagonals
  // of the 100 x 100 canvas (1414 pixels).
  map.view.SetScale(map.view.Scale() / 100.0);
  map.view.Redraw(TRedrawKind::Network);
  EXPECT_TRUE(map.DrawAlone(layer).empty());
  EXPECT_TRUE(layer.StoppedTooLong());
  EXPECT_EQ(beeps, 1);
}

TEST(Vectors, OfferedForHeadsOfAquifersAndCirclesNotForLabels) {
  EXPECT_TRUE(TETekenVectors::VectorsOffered({ParamKind::Head, 1}));
  EXPECT_FALSE(TETekenVectors::VectorsOffered({ParamKind::Head, 0}));
  EXPECT_FALSE(TETekenVectors::VectorsOffered({ParamKind::Discharge, 1}));
  EXPECT_TRUE(TETekenVectors::CirclesOffered({ParamKind::Discharge, 1}));
  EXPECT_FALSE(TETekenVectors::CirclesOffered({ParamKind::Label, 1}));
}

TEST(Circles, AreasFollowTheValuesAndNegativesTakeTheirColour) {
  struct TCase {
    const char* name;
    int size;
    bool discs;
    std::vector<std::string> expected;  // nodes 1 (100), 2 (25) and 3 (-100) at 30,70 50,70 70,70
  };
  const std::string neg = ColorText(TGlobalOptions().NegativeDiscColor());
  const std::vector<TCase> cases = {
      {"outlined",
       40,
       false,
       {"ellipse 10,50 50,90 #FF0000", "ellipse 40,60 60,80 #FF0000", "ellipse 50,50 90,90 " + neg}},
      {"negative size draws as its magnitude",
       -40,
       false,
       {"ellipse 10,50 50,90 #FF0000", "ellipse 40,60 60,80 #FF0000", "ellipse 50,50 90,90 " + neg}},
      {"discs",
       40,
       true,
       {"ellipse 10,50 50,90 #FF0000 fill #FF0000 solid", "ellipse 40,60 60,80 #FF0000 fill #FF0000 solid",
        "ellipse 50,50 90,90 " + neg + " fill " + neg + " solid"}},
      {"size 0: a pixel", 0, false, {"pixel 30,70 #FF0000", "pixel 50,70 #FF0000", "pixel 70,70 " + neg}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TFlowMap map;
    map.model.Node(1)->Layers[1].Q = 100.0;
    map.model.Node(2)->Layers[1].Q = 25.0;
    map.model.Node(3)->Layers[1].Q = -100.0;
    const TSymbolOutcome outcome =
        map.drawer.Circles(map.view, {ParamKind::Discharge, 1}, "Q1", c.size, c.discs, false, MakeColor(255, 0, 0));
    ASSERT_NE(outcome.Layer, nullptr);
    EXPECT_EQ(outcome.Layer->Kind(), TTekeningKind::Circles);
    EXPECT_EQ(map.DrawAlone(*outcome.Layer), c.expected);
    // The same quantity again updates the one layer.
    EXPECT_EQ(map.drawer.Circles(map.view, {ParamKind::Discharge, 1}, "Q1", 10, false, false, 0).Layer, outcome.Layer);
    EXPECT_EQ(map.view.Layers().size(), 1u);
  }
}

TEST(Circles, RadiusRule) {
  EXPECT_EQ(CircleRadius(100, 100, 40), 20);
  EXPECT_EQ(CircleRadius(25, 100, 40), 10);
  EXPECT_EQ(CircleRadius(25, 100, 50), 12);  // 12.5, halves to even
  EXPECT_EQ(CircleRadius(5, 0, 50), 0);
}

}  // namespace
}  // namespace aquarond
