// Contours: the geometry of one triangle in every mode, the rules for intervals, the layer on the
// map with its template and replace rules, and the legend's layout.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "MapFixture.h"
#include "mapview/ContourLegend.h"
#include "mapview/Contours.h"
#include "mapview/TParTekening.h"
#include "model/TParamLaag.h"

namespace aquarond::test {
namespace {

using TCorners = std::array<TContourCorner, 3>;

/// The triangle (0, 0), (10, 0), (0, 10) with the three values.
TCorners Triangle(double a, double b, double c) { return {{{0, 0, a}, {10, 0, b}, {0, 10, c}}}; }

TContourGeometry Contour(const TCorners& corners, TContourMode mode, double interval, bool automatic = true,
                         double rangeMin = 0, double rangeMax = 0) {
  TContourGeometry out;
  ContourTriangle(corners, mode, {interval, automatic, rangeMin, rangeMax}, out);
  return out;
}

std::vector<long long> SegmentLevels(const TContourGeometry& g) {
  std::vector<long long> levels;
  for (const auto& s : g.Segments) levels.push_back(s.Level);
  return levels;
}

TEST(ContoursTest, TriangleEdgeCases) {
  // 0, 10, 10 at interval 5: one line at 5 (the line along the edge at 10 belongs to the triangle
  // above that edge).
  EXPECT_EQ(SegmentLevels(Contour(Triangle(0, 10, 10), TContourMode::Lines, 5)), (std::vector<long long>{1}));
  // ... and that triangle draws it once: 10, 10 at its lowest edge.
  const auto above = Contour(Triangle(10, 10, 20), TContourMode::Lines, 5);
  EXPECT_EQ(SegmentLevels(above), (std::vector<long long>{3, 2}));
  EXPECT_EQ(above.Segments[1].A.Y, 0.0);
  EXPECT_EQ(above.Segments[1].B.Y, 0.0);
  EXPECT_EQ(above.Segments[1].A.X + above.Segments[1].B.X, 10.0);
  // A level equal to a corner value ends at that corner.
  const auto atCorner = Contour(Triangle(0, 5, 10), TContourMode::Lines, 5);
  ASSERT_EQ(SegmentLevels(atCorner), (std::vector<long long>{1}));
  EXPECT_EQ(atCorner.Segments[0].B, (TContourPoint{10, 0}));
  // A specified range narrower than the values: only its levels.
  EXPECT_EQ(SegmentLevels(Contour(Triangle(0, 0, 100), TContourMode::Lines, 10, false, 30, 60)),
            (std::vector<long long>{3, 4, 5, 6}));
  // Labels of three values: a star of three lines meeting at the centroid.
  const auto star = Contour(Triangle(1, 2, 3), TContourMode::Borders, 0);
  ASSERT_EQ(star.Segments.size(), 3u);
  for (const auto& s : star.Segments) {
    EXPECT_NEAR(s.A.X, 10.0 / 3, 1e-12);
    EXPECT_NEAR(s.A.Y, 10.0 / 3, 1e-12);
  }
  // Two equal labels: one line just above halfway across the odd corner's edges; equal: none.
  const auto border = Contour(Triangle(0, 4, 4), TContourMode::Borders, 0);
  ASSERT_EQ(border.Segments.size(), 1u);
  EXPECT_NEAR(border.Segments[0].A.X, 5.000010, 1e-9);
  EXPECT_TRUE(Contour(Triangle(2, 2, 2), TContourMode::Borders, 0).Segments.empty());

  // Full colour: 0, 3, 7 at 5 in two colours, c(5) below the level and c(10) above it.
  const auto bands = Contour(Triangle(0, 3, 7), TContourMode::FullColour, 5);
  ASSERT_EQ(bands.Pieces.size(), 2u);
  EXPECT_EQ(bands.Pieces[0].Count, 4);
  EXPECT_EQ(bands.Pieces[0].Color, ContourColor(1));
  EXPECT_EQ(bands.Pieces[1].Count, 3);
  EXPECT_EQ(bands.Pieces[1].Color, ContourColor(2));
  EXPECT_NE(ContourColor(1), ContourColor(2));
  // 1, 2, 3 at 5: the whole triangle in c(5).
  const auto whole = Contour(Triangle(1, 2, 3), TContourMode::FullColour, 5);
  ASSERT_EQ(whole.Pieces.size(), 1u);
  EXPECT_EQ(whole.Pieces[0].Level, 1);
}

/// Area of a polygon, m2 (positive counter-clockwise).
double Area(const TContourPoint* p, int count) {
  double twice = 0.0;
  for (int i = 0; i < count; ++i) {
    const TContourPoint& a = p[i];
    const TContourPoint& b = p[(i + 1) % count];
    twice += a.X * b.Y - b.X * a.Y;
  }
  return twice / 2.0;
}

TEST(ContoursTest, LinearFieldLinesLieOnTheirLevelsAndBandsTileEachTriangle) {
  struct TCase {
    const char* name;
    bool irregular;
    double interval;
  };
  const TCase cases[] = {{"rectangle", false, 0.7}, {"irregular network", true, 0.25}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TModel model;
    BuildRectangle(model, 8, 6, 10.0, 7.0);
    if (c.irregular) {
      std::mt19937 random(3);
      std::uniform_real_distribution<double> shake(-2.5, 2.5);
      for (Tnode* node : model.Nodes)
        if (!node->IsBoundary()) {
          node->X += shake(random);
          node->Y += shake(random);
        }
    }
    const auto field = [](double x, double y) { return 0.31 * x - 0.17 * y + 3.0; };
    int triangles = 0;
    ForEachTriangle(model.Nodes, [&](const Tnode& a, const Tnode& b, const Tnode& d) {
      ++triangles;
      const TCorners corners{{{a.X, a.Y, field(a.X, a.Y)}, {b.X, b.Y, field(b.X, b.Y)}, {d.X, d.Y, field(d.X, d.Y)}}};
      const auto lines = Contour(corners, TContourMode::Lines, c.interval);
      for (const auto& s : lines.Segments) {
        const double level = static_cast<double>(s.Level) * c.interval;
        EXPECT_NEAR(field(s.A.X, s.A.Y), level, 1e-9);
        EXPECT_NEAR(field(s.B.X, s.B.Y), level, 1e-9);
      }
      const auto bands = Contour(corners, TContourMode::FullColour, c.interval);
      const TContourPoint whole[] = {{a.X, a.Y}, {b.X, b.Y}, {d.X, d.Y}};
      double covered = 0.0;
      for (const auto& piece : bands.Pieces) {
        covered += std::fabs(Area(piece.Points.data(), piece.Count));
        // Every piece lies in the band below its level, so its colour follows the level.
        for (int i = 0; i < piece.Count; ++i) {
          const auto& p = piece.Points[static_cast<std::size_t>(i)];
          const double v = field(p.X, p.Y);
          EXPECT_LE(v, static_cast<double>(piece.Level) * c.interval + 1e-9);
          EXPECT_GE(v, static_cast<double>(piece.Level - 1) * c.interval - 1e-9);
        }
      }
      EXPECT_NEAR(covered, std::fabs(Area(whole, 3)), 1e-9 * std::fabs(Area(whole, 3)));
    });
    EXPECT_EQ(triangles, 70);
  }
}

TEST(ContoursTest, LevelsFarFromZeroKeepTheirNumbers) {
  // -1e12 at interval 1: the level numbers need more than 32 bits, the colours stay in range.
  const auto bands = Contour(Triangle(-1e12, -1e12 + 3, -1e12 + 7), TContourMode::FullColour, 1);
  ASSERT_FALSE(bands.Pieces.empty());
  EXPECT_EQ(bands.Pieces.front().Level, -999999999999LL);
  for (const auto& piece : bands.Pieces) {
    EXPECT_GE(piece.Color, 0);
    EXPECT_LT(piece.Color, 15);
  }
  EXPECT_EQ(ContourColorNumber(-999999999999LL), ((-999999999999LL + 16534) % 256 + 256) % 256);
  EXPECT_FALSE(DrawableRange(-1e12, -1e12 + 7, 1));
  EXPECT_EQ(IntervalRefusal(1, -1e12, -1e12 + 7, 2), "Interval is too large");
}

TEST(ContoursTest, AutomaticIntervalAndRefusals) {
  const std::pair<double, double> automatic[] = {{1, 0.1}, {7, 0.5}, {150, 10}, {0.5, 0.05}};
  for (const auto& [h, interval] : automatic) {
    SCOPED_TRACE(h);
    EXPECT_NEAR(AutomaticInterval(2.0, 2.0 + h), interval, 1e-12 * interval);
  }
  // A range far above 0 multiplies the interval by 10 until range minimum / interval fits.
  EXPECT_DOUBLE_EQ(AutomaticInterval(3e9, 3e9 + 1), 10.0);

  struct TCase {
    double interval, rangeMin, rangeMax;
    int kind;
    std::optional<std::string> message;
  };
  const TCase cases[] = {
      {-1, 0, 10, 2, "Interval must be positive"},
      {0, 0, 10, 2, std::nullopt},
      {1, 3e9, 3e9 + 10, 2, "Interval is too large"},
      {0.001, 0, 30, 2, "Interval is too small\nMinimum interval is 0.021"},
      {0.001, 0, 1.5e6, 2, "Interval is too small\nMinimum interval is 1000"},
      {0.1, 0, 3e5, 3, "Interval is too small\nMinimum interval is 200"},
      {0.02, 0, 30, 2, std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.message.value_or("accepted"));
    EXPECT_EQ(IntervalRefusal(c.interval, c.rangeMin, c.rangeMax, c.kind), c.message);
  }
  EXPECT_EQ(IntervalText(12.5, 0.05), "12.50");
  EXPECT_EQ(IntervalText(12.5, 10), " 12.5");
  EXPECT_EQ(ContourDialogText(-1.23456, 0.5, 2), "-1.235");
  EXPECT_EQ(ContourDialogText(1500, 100, 3), " 1500");
}

/// A 5 x 5 rectangle of 10 m cells with the heads h = x / 10 of aquifer 1, drawn on the map.
struct TContourMap : TMapFixture {
  TContourMap() : TMapFixture(200, 200) {
    BuildRectangle(model, 5, 5, 10.0, 10.0);
    for (Tnode* node : model.Nodes) node->Layers[1].H = node->X / 10.0;
    model.CurrentNode = 13;
    ShowAt(4.0, 20.0, 20.0);
    view.SetMode(moDraw);
  }
  TParTekening& Add(bool fullColor, double interval = 0.0) {
    view.FullColor = fullColor;
    auto layer = drawer.NewLayer(view, ParamKind::Head, 1, "H1");
    drawer.ChooseInterval(view, *layer);
    if (interval > 0) layer->Interval = interval;
    return drawer.AddLayer(view, std::move(layer));
  }
  TETekenContouren drawer;
};

TEST(ContoursTest, LayerDrawsInStepsAndFollowsTheTemplateAndReplaceRules) {
  TContourMap map;
  map.view.Redraw(TRedrawKind::Layers);  // view states of the whole network
  auto layer = map.drawer.NewLayer(map.view, ParamKind::Head, 1, "H1");
  EXPECT_EQ(layer->Minimum, 0.0);
  EXPECT_EQ(layer->Maximum, 4.0);
  EXPECT_FALSE(map.drawer.ChooseInterval(map.view, *layer));
  EXPECT_DOUBLE_EQ(layer->Interval, 0.5);
  layer->TrianglesPerStep = 5;
  TParTekening& first = map.drawer.AddLayer(map.view, std::move(layer));
  map.canvas.Take();
  map.view.StartRedraw(TRedrawKind::Layers);
  int steps = 0;
  while (map.view.DrawStep()) ++steps;
  EXPECT_GE(steps, 32 / 5);
  EXPECT_EQ(first.TrianglesDrawn(), 32u);
  // Levels 0.5, 1.5, 2.5 and 3.5 cross 8 triangles each; 1, 2 and 3 run along 4 edges each.
  EXPECT_EQ(map.canvas.Count("line "), 4 * 8 + 3 * 4);

  // An interrupted drawing stops in the middle.
  map.view.StartRedraw(TRedrawKind::Layers);
  map.view.DrawStep();
  map.view.DrawStep();
  map.view.StopDrawing();
  EXPECT_LT(first.TrianglesDrawn(), 32u);

  // The next layer of the same quantity takes its interval from the first (the template), which
  // then is no template any more; an automatic layer replaces one of the same quantity,
  // interval and colour mode.
  auto second = map.drawer.NewLayer(map.view, ParamKind::Head, 1, "H1");
  second->Interval = 1.0;
  map.drawer.ChooseInterval(map.view, *second);
  EXPECT_DOUBLE_EQ(second->Interval, 0.5);
  EXPECT_FALSE(first.Template);
  map.drawer.AddLayer(map.view, std::move(second));
  ASSERT_EQ(map.view.Layers().size(), 1u);
  EXPECT_NE(map.view.Layers()[0].get(), &first);
  EXPECT_EQ(map.view.Layers()[0]->IntervalText(), "  0.5");

  auto other = map.drawer.NewLayer(map.view, ParamKind::Head, 1, "H1");
  map.drawer.ChooseInterval(map.view, *other);  // the template is used up: chosen again
  other->Interval = 0.25;
  map.drawer.AddLayer(map.view, std::move(other));
  EXPECT_EQ(map.view.Layers().size(), 2u);
}

TEST(ContoursTest, FullColourLayerSetsTheLegendRangeAndCoversEarlierLayers) {
  TContourMap map;
  map.view.Redraw(TRedrawKind::Layers);
  TParTekening& lines = map.Add(false);
  TParTekening& full = map.Add(true, 1.0);
  EXPECT_FALSE(lines.CoversEarlierLayers());
  EXPECT_TRUE(full.CoversEarlierLayers());
  int legends = 0;
  full.OnLegend = [&](const TParTekening&) { ++legends; };
  map.canvas.Take();
  map.view.Redraw(TRedrawKind::Layers);
  EXPECT_EQ(map.canvas.Count("line "), 0);  // the earlier line layer is covered
  EXPECT_GT(map.canvas.Count("polygon "), 0);
  EXPECT_EQ(legends, 1);
  EXPECT_DOUBLE_EQ(full.LegendMin, 0.0);  // levels 1 .. 4 counted
  EXPECT_DOUBLE_EQ(full.LegendMax, 5.0);
  EXPECT_EQ(full.LegendColorNumber, ContourColorNumber(1));

  // A drawing that counts no level (the network off the canvas) keeps the legend range.
  map.ShowAt(4.0, 5000.0, 5000.0);
  map.view.Redraw(TRedrawKind::Layers);
  EXPECT_DOUBLE_EQ(full.LegendMin, 0.0);
  EXPECT_DOUBLE_EQ(full.LegendMax, 5.0);
}

TEST(ContoursTest, LegendLayoutNeverDividesByZero) {
  TRecordingCanvas canvas(85, 100);
  // 1500 bands in a 100-pixel window: boxes of one pixel, a tick every 25.
  const auto crowded = LayoutContourLegend(0, 1500, 1, 0, 85, 100, canvas);
  EXPECT_FALSE(crowded.Close);
  EXPECT_EQ(crowded.BoxHeight, 1);
  EXPECT_EQ(crowded.TickEvery, 2 * TRecordingCanvas::LineHeight + 1);
  EXPECT_EQ(crowded.Boxes.size(), 1500u);
  EXPECT_EQ(crowded.Ticks.size(), 61u);
  // No room, one band or none: the window closes.
  EXPECT_TRUE(LayoutContourLegend(0, 1, 1, 0, 85, 100, canvas).Close);
  EXPECT_TRUE(LayoutContourLegend(0, 0, 1, 0, 85, 100, canvas).Close);
  EXPECT_TRUE(LayoutContourLegend(0, 5, 0, 0, 85, 100, canvas).Close);

  // 4 bands of 10 m in 300 pixels: boxes of 60 pixels, every boundary ticked, colours from c0.
  const auto legend = LayoutContourLegend(-10, 30, 10, 20, 85, 300, canvas);
  EXPECT_EQ(legend.BoxHeight, 60);
  EXPECT_EQ(legend.TickEvery, 1);
  ASSERT_EQ(legend.Boxes.size(), 4u);
  EXPECT_EQ(legend.Boxes[0].Bottom, 250);
  EXPECT_EQ(legend.Boxes[0].Color, 20 % 15);
  EXPECT_EQ(legend.Boxes[3].Color, 23 % 15);
  ASSERT_EQ(legend.Ticks.size(), 5u);
  EXPECT_EQ(legend.Ticks[1].Text, "0");
  EXPECT_EQ(legend.Ticks[4].Y, 10);
  // A label wider than the window widens it to 10 pixels beyond the text.
  const auto wide = LayoutContourLegend(123456, 123496, 10, 0, 85, 300, canvas);
  EXPECT_EQ(wide.Ticks[0].Text, "1.2346e+05");
  EXPECT_EQ(wide.Width, 35 + 10 * TRecordingCanvas::CharWidth + 10);
  DrawContourLegend(canvas, legend, TGlobalOptions::DefaultPalette, 0xFFFFFF, 0);
  EXPECT_EQ(canvas.Count("polygon "), 4);
  EXPECT_EQ(canvas.Count("text "), 5);
}

}  // namespace
}  // namespace aquarond::test
