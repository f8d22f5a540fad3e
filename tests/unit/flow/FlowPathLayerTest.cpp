// The flow-path layer and the tracer's host on the map, drawn on a recording canvas.

#include <gtest/gtest.h>

#include "NetworkBuilders.h"
#include "flow/ProfileLineLayer.h"
#include "flow/TFlowLineTekening.h"
#include "flow/Tsectie.h"
#include "mapview/MapScale.h"
#include "mapview/TNetwerk.h"
#include "mapview/TRecordingCanvas.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

namespace aquarond::test {
namespace {

/// A map of 100 x 100 pixels at 1 pixel per metre with (50, 50) in the middle: model (x, y) is
/// pixel (x, 100 - y).
struct TFlowMap {
  // Centring on (50, 50) with 100 x 100 pixels at the unit scale gives the rule above, so model
  // (10, 10) lands on pixel (10, 90).
  TFlowMap() {
    view.AttachCanvas(&canvas);
    view.SetCanvasSize(100, 100);
    view.SetScale(PixelsPerUnitAtOne);
    view.SetWorldCenter(50, 50);
  }
  TModel model;
  TGlobalOptions options;
  TRecordingCanvas canvas{100, 100};
  // Declared last because members are built in declaration order, and the view is constructed from
  // the model and options above it.
  TNetwerk view{model, options};
};

TEST(FlowPathLayerTest, DrawsLinesWithTheirLastPixelAndMarks) {
  TFlowMap map;
  // The colour 0x0000FF is recorded as #FF0000 below, so the canvas text has its first and last
  // bytes swapped; the host's 0x00FF00 reads the same either way.
  TFlowLineTekening layer("run.#01", 0x0000FF, false);
  layer.Path.StartLine({10, 10, 0, 1});
  layer.Path.AddPoint({20, 10, 0, 1});
  layer.Path.AddPoint({30, 20, 0, 1});
  layer.Path.StartLine({50, 50, 0, 1});
  layer.Path.AddPoint({60, 50, 0, 1});
  layer.Path.AddMark({20, 30, 0, 1});
  EXPECT_EQ(layer.Kind(), TTekeningKind::FlowPath);
  // Each polyline is followed by a pixel on its last vertex, so the end point is drawn too. The
  // mark at model (20, 30), which is pixel (20, 70), becomes four short lines around that pixel,
  // each again followed by its last pixel.
  layer.Draw(map.view);
  EXPECT_EQ(map.canvas.Lines, (std::vector<std::string>{
                                  "polyline 10,90 20,90 30,80 #FF0000",
                                  "pixel 30,80 #FF0000",
                                  "polyline 50,50 60,50 #FF0000",
                                  "pixel 60,50 #FF0000",
                                  "line 19,69 21,69 #FF0000",
                                  "pixel 21,69 #FF0000",
                                  "line 18,70 22,70 #FF0000",
                                  "pixel 22,70 #FF0000",
                                  "line 20,68 20,72 #FF0000",
                                  "pixel 20,72 #FF0000",
                                  "line 19,71 21,71 #FF0000",
                                  "pixel 21,71 #FF0000",
                              }));
}

TEST(FlowPathLayerTest, MapHostDrawsInItsColourAndSeesTheCanvas) {
  TFlowMap map;
  TMapFlowlineHost host(map.view, 0x00FF00);
  int stops = 0;
  // The first call makes stops 1 and returns false, and every later call returns true; the two
  // StopRequested checks at the end rely on that order.
  host.OnStopRequest = [&] { return ++stops > 1; };
  host.Segment(10, 10, 20, 10);
  host.Mark(99, 50);  // its corner pixel (100, 51) is off the canvas: not drawn
  host.Mark(50, 50);
  EXPECT_EQ(map.canvas.Count("line 10,90 20,90 #00FF00"), 1);
  // One line comes from the segment and four from the mark at (50, 50). The mark at (99, 50) adds
  // none, so a mark is drawn whole or not at all.
  EXPECT_EQ(map.canvas.Count("line "), 1 + 4);
  EXPECT_TRUE(host.Visible(50, 50));
  EXPECT_FALSE(host.Visible(100, 50));  // the border counts as outside
  EXPECT_FALSE(host.StopRequested());
  EXPECT_TRUE(host.StopRequested());
}

TEST(FlowPathLayerTest, ProfileLineIsYellowInXorWithARedBandBesideThreeDimensionalLayers) {
  TFlowMap map;
  Tsectie line;
  line.AX = 10, line.AY = 20, line.BX = 70, line.BY = 20;
  // At 1 pixel per metre the band of 5.0 would lie on pixel rows 75 and 85, either side of row 80.
  // It is drawn only once a layer built with its last argument true is on the map.
  DrawProfileLine(map.view, line, 5.0);
  EXPECT_EQ(map.canvas.Lines, (std::vector<std::string>{"xor on", "line 10,80 70,80 #FFFF00", "xor off"}));

  map.view.AddLayer(std::make_unique<TFlowLineTekening>("flat.#01", 0x0000FF, false));
  map.canvas.Lines.clear();
  DrawProfileLine(map.view, line, 5.0);
  // Counting "line" skips the "xor on" and "xor off" entries, which do not contain it.
  EXPECT_EQ(map.canvas.Count("line"), 1) << "a 2-dimensional layer has no band";

  map.view.AddLayer(std::make_unique<TFlowLineTekening>("deep.#02", 0x0000FF, true));
  map.canvas.Lines.clear();
  DrawProfileLine(map.view, line, 5.0);
  EXPECT_EQ(map.canvas.Lines,
            (std::vector<std::string>{"xor on", "line 10,80 70,80 #FFFF00", "line 10,75 70,75 #FF0000",
                                      "line 10,85 70,85 #FF0000", "xor off"}));
}

}  // namespace
}  // namespace aquarond::test
