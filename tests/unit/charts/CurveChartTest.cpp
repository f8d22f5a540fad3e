/*
 * Tests TCurveChart, which draws time-head curves and distance-head profiles from a TTimeHeadFile
 * through a graph plotter. Charts are drawn onto a TRecordingCanvas that records each primitive as
 * text such as "polyline x,y x,y" or "text x,y # ...". The helpers parse those lines back into
 * pixel points, so tests can compare them with the chart's TGraphTransform and axes as left by the
 * last draw. The tests cover the order of Validate's messages, profile node sorting, curve and
 * label placement, axis scaling, time units, zoom history, and HPGL output that must match the
 * canvas stroke for stroke.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "HpglReader.h"
#include "charts/TCurveChart.h"
#include "charts/THpglPlotter.h"
#include "mapview/TRecordingCanvas.h"
#include "support/Errors.h"

namespace aquarond::test {
namespace {

/// Columns 1 .. 3 are nodes 5 at (0, 0), 6 at (30, 40) and 5 again; two layers; times 0, 1, 2
/// and 4 d. Layer 1 holds drawdowns (negative after the start), layer 2 positive heads.
TTimeHeadFile SmallFile() {
  TTimeHeadFile file;
  file.LayerNumbers = {1, 2};
  file.Columns = {{5, "PB-1", 0.0, 0.0}, {6, "", 30.0, 40.0}, {5, "PB-1", 0.0, 0.0}};
  const std::vector<double> times{0.0, 1.0, 2.0, 4.0};
  for (std::size_t t = 0; t < times.size(); ++t) {
    const double d = static_cast<double>(t);
    // Each record holds layer 1's three columns, then layer 2's. At time index d, layer 1 has
    // -0.5d, -0.2d, -0.5d and layer 2 has 10+d, 12-d, 10+d, so columns 1 and 3 always agree.
    const std::vector<double> record{-0.5 * d, -0.2 * d, -0.5 * d, 10.0 + d, 12.0 - d, 10.0 + d};
    file.AddRecord(times[t], record.data());
  }
  return file;
}

// Reads the "x,y" words after the kind prefix into pixel points. It stops at the end or at the
// first word starting with '#', where a text line's string begins.
std::vector<TPixelPoint> Points(const std::string& recorded, const std::string& kind) {
  std::istringstream words(recorded.substr(kind.size()));
  std::vector<TPixelPoint> points;
  std::string word;
  while (words >> word && word[0] != '#') {
    const std::size_t comma = word.find(',');
    points.push_back({std::stoi(word.substr(0, comma)), std::stoi(word.substr(comma + 1))});
  }
  return points;
}

// Each call uses a fresh canvas, so the lines returned belong to this draw alone. The chart keeps
// the transform and axes of this draw, and later checks read them.
std::vector<std::string> Recorded(TCurveChart& chart, int width = 600, int height = 400) {
  TRecordingCanvas canvas(width, height);
  TCanvasGraphPlotter plotter(canvas, {});
  chart.Draw(plotter, width, height);
  return canvas.Take();
}

// Keeps the lines starting with "polyline ", which are the curves; rfind at position 0 is a
// starts-with test.
std::vector<std::string> Polylines(const std::vector<std::string>& lines) {
  std::vector<std::string> polylines;
  for (const std::string& line : lines) {
    if (line.rfind("polyline ", 0) == 0) polylines.push_back(line);
  }
  return polylines;
}

// Each case changes one choice of a fully ticked chart and expects Validate's first message, or
// none. The last case shows the profile node count is checked before the layers. When a message is
// expected, Draw must throw TDataError before anything reaches the canvas.
TEST(CurveChart, ChecksInTheirOrder) {
  const TTimeHeadFile file = SmallFile();
  TTimeHeadFile fluxes = SmallFile();
  fluxes.Fluxes = true;
  struct TCase {
    const char* What;
    std::function<void(TCurveChart&)> Set;
    std::string Message;
    bool Fluxes = false;
  };
  // profile switches a chart to distance-head profiles. The cases chain it with other settings
  // through the comma operator.
  const auto profile = [](TCurveChart& c) { c.Options.Kind = TCurveKind::DistanceHead; };
  const std::vector<TCase> cases{
      {"everything ticked", [](TCurveChart&) {}, ""},
      {"a profile of one node twice",
       [&](TCurveChart& c) {
         profile(c), c.Columns = {true, false, true};
       },
       "The two selected nodes are the same"},
      {"a profile of one node",
       [&](TCurveChart& c) {
         profile(c), c.Columns = {false, true, false};
       },
       "To draw a profile you have to select 2 nodes at least"},
      {"no node",
       [](TCurveChart& c) {
         c.Columns = {false, false, false};
       },
       "To draw a TH-curve you have to select 1 node at least"},
      {"one time",
       [](TCurveChart& c) {
         c.Times = {false, true, false, false};
       },
       "To draw a TH-curve you have to select 2 times at least"},
      {"no layer",
       [](TCurveChart& c) {
         c.Layers = {false, false};
       },
       "No layers specified"},
      {"a logarithmic profile of two nodes",
       [&](TCurveChart& c) {
         // Two nodes pass the linear profile check but fail the logarithmic one, which needs
         // three.
         profile(c), c.Options.LogHorizontal = true, c.Columns = {true, true, false};
       },
       "To draw a logarithmic Distance-Head profile, you have to select three nodes at least"},
      {"a head scale upside down",
       [](TCurveChart& c) {
         c.Options.AutoHead = false, c.Options.HeadScale = {5.0, 4.0, 0.0};
       },
       "Higher scale value can not be lower than lower scale value"},
      {"a time interval of 1e-7",
       [](TCurveChart& c) {
         c.Options.AutoHorizontal = false, c.Options.TimeScale = {0.0, 1.0, 1e-7};
       },
       "Scale intervals have to be greater than 1E-6"},
      {"a negative interval",
       [](TCurveChart& c) {
         c.Options.AutoHead = false, c.Options.HeadScale = {0.0, 1.0, -1.0};
       },
       "Scale intervals have to be greater than 1E-6"},
      {"a logarithmic time scale from 0",
       [](TCurveChart& c) {
         c.Options.LogHorizontal = true, c.Options.AutoHorizontal = false, c.Options.TimeScale = {0.0, 4.0, 0.0};
       },
       "Horizontal scale values have to be positive"},
      {"a logarithmic head axis over drawdowns", [](TCurveChart& c) { c.Options.LogHead = true; },
       "Vertical scale values have to be positive"},
      {"a logarithmic head scale from 0",
       [](TCurveChart& c) {
         // Layer 2 holds only positive heads, so here it is the hand-set lower bound of 0 that
         // fails. The next case passes the same layer with automatic scaling.
         c.Options.LogHead = true, c.Layers = {false, true}, c.Options.AutoHead = false,
         c.Options.HeadScale = {0.0, 20.0, 0.0};
       },
       "Vertical scale values have to be positive"},
      {"a logarithmic head axis over positive heads",
       [](TCurveChart& c) {
         c.Options.LogHead = true, c.Layers = {false, true};
       },
       ""},
      {"a logarithmic profile whose second node is at the first's place",
       [&](TCurveChart& c) { profile(c), c.Options.LogHorizontal = true; },
       "On a logarithmic distance axis the nodes have to lie away from the first node"},
      {"a profile without a time",
       [&](TCurveChart& c) {
         profile(c), c.Times = {false, false, false, false};
       },
       "To draw a profile you have to select 1 time at least"},
      {"a profile of a flux file", profile, "A file of fluxes has no distances: draw Time - Head curves", true},
      {"precedence: a profile of one node and no layer",
       [&](TCurveChart& c) {
         profile(c), c.Columns = {true, false, false}, c.Layers = {false, false};
       },
       "To draw a profile you have to select 2 nodes at least"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Cases marked Fluxes use the copy flagged as fluxes, which cannot be drawn as a profile.
    TCurveChart chart(c.Fluxes ? fluxes : file);
    c.Set(chart);
    EXPECT_EQ(chart.Validate(), c.Message);
    if (c.Message.empty()) {
      EXPECT_NO_THROW(Recorded(chart));
    } else {
      TRecordingCanvas canvas(600, 400);
      TCanvasGraphPlotter plotter(canvas, {});
      // A separate canvas is used so the test can show that the throw leaves no recorded line.
      EXPECT_THROW(chart.Draw(plotter, 600, 400), TDataError);
      EXPECT_TRUE(canvas.Lines.empty()) << "nothing is drawn for choices that cannot be drawn";
    }
  }
}

// 1500 columns sit on a 3:4 line, so coordinates (0.6d, 0.8d) lie d from the origin. Column 1 is
// at the origin and every other column c lies 5 x (1501 - c) m away. Sorting by distance therefore
// reverses them after column 1, and no cap on the node count may cut the list.
TEST(CurveChart, ProfileNodesSortedByDistanceWithoutALimitOnTheirNumber) {
  TTimeHeadFile file;
  file.LayerNumbers = {1};
  const int count = 1500;
  for (int c = 1; c <= count; ++c) {
    // The first column at (0, 0); the others farther the lower their number, on a line at 3:4.
    const double d = c == 1 ? 0.0 : 5.0 * (count - c + 1);
    file.Columns.push_back({c, "", 0.6 * d, 0.8 * d});
  }
  const std::vector<double> record(static_cast<std::size_t>(count), 1.0);
  file.AddRecord(0.0, record.data());
  TCurveChart chart(file);
  // The first node comes with distance 0. Node i then has distance 5i m and column 1501 - i; for
  // example, i = 1 is column 1500 at 5 m.
  const std::vector<TProfileNode> nodes = chart.ProfileNodes();
  ASSERT_EQ(nodes.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(nodes.front(), (TProfileNode{1, 0.0}));
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i].Column, count + 1 - static_cast<int>(i)) << i;
    EXPECT_NEAR(nodes[i].Distance, 5.0 * static_cast<double>(i), 1e-9);
  }
}

// One curve (column 2, layer 2) is drawn on a linear and then a logarithmic time axis. Every
// vertex must be the rounded pixel of its time and value, so within half a pixel.
TEST(CurveChart, ACurveLandsOnItsValuesWithinHalfAPixel) {
  const TTimeHeadFile file = SmallFile();
  for (const bool logTime : {false, true}) {
    SCOPED_TRACE(logTime ? "logarithmic time axis" : "linear time axis");
    TCurveChart chart(file);
    chart.Columns = {false, true, false};
    chart.Layers = {false, true};
    chart.Options.LogHorizontal = logTime;
    const std::vector<std::string> polylines = Polylines(Recorded(chart));
    ASSERT_EQ(polylines.size(), 1u);
    const std::vector<TPixelPoint> vertices = Points(polylines[0], "polyline ");
    // On a logarithmic time axis the curve starts at the second time: the first is 0.
    const int first = logTime ? 2 : 1;
    // The linear axis gives four vertices and the logarithmic one gives three.
    ASSERT_EQ(vertices.size(), static_cast<std::size_t>(file.TimeCount() - first + 1));
    const TGraphTransform& t = chart.Transform();
    if (logTime) {
      // The logarithmic axis starts exactly at the second time, 1 d, so the first vertex lies on
      // the plot's left edge.
      EXPECT_EQ(chart.HorizontalAxis().Min, file.Time(2));
      EXPECT_EQ(vertices.front().X, t.Left);
    }
    for (int i = first; i <= file.TimeCount(); ++i) {
      const TPixelPoint& v = vertices[static_cast<std::size_t>(i - first)];
      EXPECT_NEAR(t.PixelX(file.Time(i)), v.X, 0.5) << i;
      EXPECT_NEAR(t.PixelY(file.Value(2, 2, i)), v.Y, 0.5) << i;
    }
    // The plot area must lie strictly inside the 600 by 400 canvas.
    EXPECT_GT(t.Left, 0);
    EXPECT_LT(t.Right, 600);
    EXPECT_GT(t.Top, 0);
    EXPECT_LT(t.Bottom, 400);
  }
}

// Times 3 and 4 (2 and 4 d) over columns 2 and 3 give one polyline per selected time. Each runs
// from distance 0 at column 2 to distance 50 at column 3, since (30, 40) lies 50 m from the
// origin.
TEST(CurveChart, ProfileAtEachTimeThroughTheSortedNodes) {
  const TTimeHeadFile file = SmallFile();
  TCurveChart chart(file);
  chart.Options.Kind = TCurveKind::DistanceHead;
  chart.Columns = {false, true, true};  // node 6 first: node 5 lies 50 m from it
  chart.Layers = {false, true};
  chart.Times = {false, false, true, true};
  const std::vector<std::string> lines = Recorded(chart);
  const std::vector<std::string> polylines = Polylines(lines);
  ASSERT_EQ(polylines.size(), 2u);
  const TGraphTransform& t = chart.Transform();
  for (int k = 0; k < 2; ++k) {
    const int time = 3 + k;
    const std::vector<TPixelPoint> vertices = Points(polylines[static_cast<std::size_t>(k)], "polyline ");
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_NEAR(t.PixelX(0.0), vertices[0].X, 0.5);
    EXPECT_NEAR(t.PixelX(50.0), vertices[1].X, 0.5);
    EXPECT_NEAR(t.PixelY(file.Value(2, 2, time)), vertices[0].Y, 0.5);
    EXPECT_NEAR(t.PixelY(file.Value(2, 3, time)), vertices[1].Y, 0.5);
    // Labelled with its time at its end (text height 13).
    const std::string label =
        "text " + std::to_string(vertices[1].X + 4) + "," + std::to_string(vertices[1].Y - 6) + " #";
    const std::string time_text = k == 0 ? " 2" : " 4";
    // The label's position is 4 pixels right of the last vertex and 6 pixels (half of 13) above
    // it. Its text ends with the time, and exactly one such line must exist per curve.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [&](const std::string& line) { return line.rfind(label, 0) == 0 && line.ends_with(time_text); }),
        1);
  }
}

// The two identical curves end at the same pixel. With node names as labels, the second label must
// drop one text height below the first instead of covering it.
TEST(CurveChart, LabelsOfCurvesEndingTogetherStackDownwards) {
  const TTimeHeadFile file = SmallFile();
  TCurveChart chart(file);
  chart.Columns = {true, false, true};  // one node twice: the same curve twice
  chart.Layers = {true, false};
  chart.Options.NodesAsLabels = true;
  std::vector<TPixelPoint> places;
  for (const std::string& line : Recorded(chart)) {
    if (line.rfind("text ", 0) == 0 && line.ends_with(" PB-1")) places.push_back(Points(line, "text ").front());
  }
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].X, places[1].X);
  EXPECT_EQ(places[1].Y - places[0].Y, 13) << "one text line apart";
  // The first label belongs to the curve's last point (layer 1, column 1, time 4), raised by 6
  // pixels.
  EXPECT_EQ(places[0].Y, static_cast<int>(std::lround(chart.Transform().PixelY(file.Value(1, 1, 4)))) - 6);
}

// Three equal values of 7.25 give a zero range. The head axis must still span at least
// MinimumAxisSpan and carry ticks.
TEST(CurveChart, AConstantCurveStillGetsAnAxis) {
  TTimeHeadFile file;
  file.LayerNumbers = {1};
  file.Columns = {{1, "", 0.0, 0.0}};
  for (double t : {0.0, 1.0, 2.0}) {
    const double value = 7.25;
    file.AddRecord(t, &value);
  }
  TCurveChart chart(file);
  ASSERT_EQ(Polylines(Recorded(chart)).size(), 1u);
  // Widened by 1.0001e-5, then rounded outwards at the exponent -5.
  EXPECT_LE(chart.HeadAxis().Min, 7.25);
  EXPECT_GE(chart.HeadAxis().Max, 7.25 + MinimumAxisSpan);
  EXPECT_LT(chart.HeadAxis().Max - chart.HeadAxis().Min, 3e-5);
  EXPECT_FALSE(chart.HeadAxis().Ticks.empty());
}

// For both automatic and hand-set time scales, switching to years changes the picture and
// switching back to days restores it exactly. In years, the axis maximum 4 d or 3.7 d becomes that
// value over 365.24.
TEST(CurveChart, TimeUnitsSwitchBackToTheSamePicture) {
  const TTimeHeadFile file = SmallFile();
  for (const bool manual : {false, true}) {
    SCOPED_TRACE(manual ? "hand-set time scale" : "automatic time scale");
    TCurveChart chart(file);
    if (manual) {
      chart.Options.AutoHorizontal = false;
      chart.Options.TimeScale = {0.3, 3.7, 0.5};
    }
    const std::vector<std::string> days = Recorded(chart);
    chart.Options.TimeUnit = TimeUnitYears;
    const std::vector<std::string> years = Recorded(chart);
    EXPECT_NE(years, days);
    EXPECT_NEAR(chart.HorizontalAxis().Max, (manual ? 3.7 : 4.0) / 365.24, 1e-3);
    chart.Options.TimeUnit = TimeUnitDays;
    EXPECT_EQ(Recorded(chart), days);
  }
  // Converting 1234.5678 days to seconds and back must return the very same double.
  EXPECT_EQ(TimeInDays(TimeInUnit(1234.5678, TimeUnitSeconds), TimeUnitSeconds), 1234.5678);
}

// ZoomIn refuses before any draw and for a rectangle of zero width. Otherwise it sets the axes to
// the data values of the rectangle under the last transform.
TEST(CurveChart, ZoomInOutAndAutoScale) {
  const TTimeHeadFile file = SmallFile();
  TCurveChart chart(file);
  EXPECT_FALSE(chart.ZoomIn(10, 10, 100, 100)) << "nothing drawn yet";
  const std::vector<std::string> whole = Recorded(chart);
  const TGraphTransform before = chart.Transform();
  const int x1 = before.Left + 100;
  const int x2 = before.Left + 300;
  const int y1 = before.Top + 50;
  const int y2 = before.Top + 200;
  EXPECT_FALSE(chart.ZoomIn(x1, y1, x1, y2)) << "a rectangle without width";
  // The corners are given bottom-right first, so the corner order does not matter. Because pixel y
  // grows downwards, the lower head bound comes from row y2.
  ASSERT_TRUE(chart.ZoomIn(x2, y2, x1, y1));
  Recorded(chart);
  EXPECT_NEAR(chart.HorizontalAxis().Min, before.DataX(x1), 1e-12);
  EXPECT_NEAR(chart.HorizontalAxis().Max, before.DataX(x2), 1e-12);
  EXPECT_NEAR(chart.HeadAxis().Min, before.DataY(y2), 1e-12);
  EXPECT_NEAR(chart.HeadAxis().Max, before.DataY(y1), 1e-12);
  ASSERT_TRUE(chart.ZoomIn(before.Left + 10, before.Top + 10, before.Left + 50, before.Top + 50));
  // Two zooms are stacked, so two ZoomOut calls succeed and a third finds nothing left. The
  // picture is then the unzoomed one again.
  ASSERT_TRUE(chart.ZoomOut());
  ASSERT_TRUE(chart.ZoomOut());
  EXPECT_FALSE(chart.ZoomOut());
  EXPECT_EQ(Recorded(chart), whole);

  ASSERT_TRUE(chart.ZoomIn(x1, y1, x2, y2));
  // A zoomed curve is cut at the plot area: no vertex outside it.
  for (const std::string& line : Polylines(Recorded(chart))) {
    for (const TPixelPoint& p : Points(line, "polyline ")) {
      EXPECT_GE(p.X, chart.Transform().Left);
      EXPECT_LE(p.X, chart.Transform().Right);
      EXPECT_GE(p.Y, chart.Transform().Top);
      EXPECT_LE(p.Y, chart.Transform().Bottom);
    }
  }
  // AutoScale drops the zoom and restores the automatic picture.
  chart.AutoScale();
  EXPECT_EQ(Recorded(chart), whole);
}

// The same chart drawn by THpglPlotter must give the canvas strokes and labels in the same order.
// HPGL units are divided by the plotter's scale and y is flipped from the 7200-unit height, and
// each point must land within a pixel of its canvas vertex.
TEST(CurveChart, HpglOfAGraphDrawsTheCanvasStrokes) {
  const TTimeHeadFile file = SmallFile();
  TCurveChart chart(file);
  chart.Columns = {true, true, false};
  const int width = 640;
  const int height = 400;
  const std::vector<std::string> lines = Recorded(chart, width, height);
  THpglPlotter hpgl({});
  chart.Draw(hpgl, width, height);
  const std::string& bytes = hpgl.Bytes();
  // The output opens with IN and an IP frame of 10800 by 7200 units, and closes by lifting the pen
  // and selecting pen 0.
  EXPECT_EQ(bytes.rfind("IN;IP0,0,10800,7200;\r\n", 0), 0u);
  EXPECT_TRUE(bytes.ends_with("PU;SP0;\r\n"));
  const THpglDrawing drawing = ReadHpgl(bytes);

  std::vector<std::vector<TPixelPoint>> strokes;
  std::vector<std::pair<TPixelPoint, std::string>> texts;
  for (const std::string& line : lines) {
    if (line.rfind("polyline ", 0) == 0) strokes.push_back(Points(line, "polyline "));
    if (line.rfind("line ", 0) == 0) strokes.push_back(Points(line, "line "));
    if (line.rfind("text ", 0) == 0) {
      // A text line splits into words: the second is "x,y" and the label string is everything
      // after the third word and its blank.
      const std::vector<std::string> parts = [&] {
        std::vector<std::string> p;
        std::istringstream words(line);
        for (std::string w; words >> w;) p.push_back(w);
        return p;
      }();
      const std::size_t comma = parts[1].find(',');
      texts.push_back({{std::stoi(parts[1].substr(0, comma)), std::stoi(parts[1].substr(comma + 1))},
                       line.substr(line.find(parts[2]) + parts[2].size() + 1)});
    }
  }
  const double scale = hpgl.Scale();
  const auto pixel = [&](const std::pair<long long, long long>& p) {
    return std::pair<double, double>{p.first / scale, (7200 - p.second) / scale};
  };
  ASSERT_EQ(drawing.Strokes.size(), strokes.size());
  std::vector<int> pens;
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    SCOPED_TRACE("stroke " + std::to_string(i));
    ASSERT_EQ(drawing.Strokes[i].Points.size(), strokes[i].size());
    for (std::size_t j = 0; j < strokes[i].size(); ++j) {
      const auto [x, y] = pixel(drawing.Strokes[i].Points[j]);
      EXPECT_NEAR(x, strokes[i][j].X, 1.0);
      EXPECT_NEAR(y, strokes[i][j].Y, 1.0);
    }
    pens.push_back(drawing.Strokes[i].Pen);
  }
  // Axes with pen 1; the curves of layer 1 with pen 2, of layer 2 with pen 3.
  EXPECT_EQ(pens.front(), 1);
  // Columns 1 and 2 in both layers give two curves per layer, so two strokes in each of pens 2 and
  // 3.
  EXPECT_EQ(std::count(pens.begin(), pens.end(), 2), 2);
  EXPECT_EQ(std::count(pens.begin(), pens.end(), 3), 2);
  ASSERT_EQ(drawing.Labels.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(drawing.Labels[i].Text, texts[i].second);
    const auto [x, y] = pixel({drawing.Labels[i].X, drawing.Labels[i].Y});
    EXPECT_NEAR(x, texts[i].first.X, 1.0);
    // Each HPGL label position lies one text height, 13 pixels, below its canvas text position.
    EXPECT_NEAR(y - 13, texts[i].first.Y, 1.0);
  }
}

}  // namespace
}  // namespace aquarond::test
