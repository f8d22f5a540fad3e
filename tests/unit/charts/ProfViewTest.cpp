// The profile picture: the interval rule, tick numbers and tick positions, the layout, the head
// lines and their numbers, and zooming, drawn on a recording canvas.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "NetworkBuilders.h"
#include "charts/TProfView.h"
#include "flow/Tsectie.h"
#include "mapview/TRecordingCanvas.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

namespace aquarond::test {
namespace {

TEST(ProfViewTest, AutomaticIntervalIsThePowerOfTenNotBelowTheWantedSpacing) {
  struct TCase {
    double v;
    double interval;
    int exponent;
  };
  const TCase cases[] = {
      {1.0, 10.0, 1},   {0.05, 0.1, -1},  {0.5, 1.0, 0},    {0.1, 0.1, -1},        {10.0, 10.0, 1},
      {10.5, 100.0, 2}, {250.0, 1000, 3}, {3e-5, 1e-4, -4}, {1e-7, 1.0001e-5, -5}, {0.011, 0.1, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.v);
    const TProfTickStep step = ProfAutomaticStep(c.v);
    EXPECT_DOUBLE_EQ(step.Interval, c.interval);
    EXPECT_EQ(step.Exponent, c.exponent);
  }
}

TEST(ProfViewTest, TickNumbersWorkedOutByHand) {
  struct TCase {
    double value;
    int exponent;
    const char* text;
  };
  const TCase cases[] = {
      {0.0, 0, "0"},
      {4e-8, -2, "0"},  // below 1e-7 counts as zero
      {2.5, -1, "2.5"},
      {3.0, -1, "3"},        // "3.0" loses its zero and point
      {10.0, 1, "10"},       // "10.0"
      {1000.0, 0, "1E3"},    // ends in "000"
      {-2000.0, 3, "-2E3"},  // "-2000.000" -> "-2000"
      {12000.0, 3, "1.2E4"},
      {0.05, -2, "5E-2"},  // begins with "0.0"
      {0.0125, -4, "1.25E-2"},
      {0.00012345, -8, "1.234E-4"},  // mantissa digits dropped (not rounded) to 8 characters
      {-0.05, -2, "-0.05"},          // a minus sign in front: no exponent form
      {123456.789, -3, "123456.7"},  // cut to 8 characters
      {1234567.0, 0, "1234567"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ProfTickText(c.value, c.exponent), c.text);
  }
}

TEST(ProfViewTest, TicksStartBelowTheMinimumAndKeepTheIntervalsDecimals) {
  struct TCase {
    const char* name;
    double min, max, interval;
    std::vector<double> ticks;
  };
  const TCase cases[] = {
      {"quarter steps inside", 0.35, 1.2, 0.25, {0.5, 0.75, 1.0}},
      {"ends on ticks", -1.0, 1.0, 0.5, {-1.0, -0.5, 0.0, 0.5, 1.0}},
      {"tenths without drift", 0.1, 0.3, 0.1, {0.1, 0.2, 0.3}},
      {"no interval", 0.0, 1.0, 0.0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> ticks = ProfTicks(c.min, c.max, c.interval);
    ASSERT_EQ(ticks.size(), c.ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], c.ticks[i]);
  }
}

/// A 5 x 3 network 40 m by 20 m with two aquifers and heads linear in x; the default line runs
/// along y = 10 from x = 0 to 40.
class ProfViewPicture : public ::testing::Test {
protected:
  void SetUp() override {
    BuildRectangle(model, 5, 3, 10.0, 10.0, 2);
    SetHeads([](int k, double x) { return 5.0 + k - 0.1 * x; });
    line.SetDefault(model);
  }
  template <typename Head>
  void SetHeads(Head&& head) {
    for (Tnode* node : model.Nodes)
      for (int k = 0; k <= 2; ++k) node->Layers[static_cast<std::size_t>(k)].H = head(k, node->X);
  }
  void Draw() {
    canvas.Lines.clear();
    view.Draw(plotter, canvas.Width(), canvas.Height(), model, palette);
  }
  /// The recorded polylines in the colour of palette index.
  std::vector<std::vector<TPixelPoint>> Polylines(int index) const {
    std::vector<std::vector<TPixelPoint>> lines;
    for (const std::string& recorded : canvas.Lines) {
      if (recorded.rfind("polyline ", 0) != 0 || recorded.find(ColorText(palette[index])) == std::string::npos)
        continue;
      std::istringstream words(recorded.substr(9));
      std::vector<TPixelPoint> points;
      std::string word;
      while (words >> word && word[0] != '#') {
        const std::size_t comma = word.find(',');
        points.push_back({std::stoi(word.substr(0, comma)), std::stoi(word.substr(comma + 1))});
      }
      lines.push_back(points);
    }
    return lines;
  }
  /// The texts written, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const std::string& recorded : canvas.Lines)
      if (recorded.rfind("text ", 0) == 0) texts.push_back(recorded.substr(recorded.find('#') + 8));
    return texts;
  }

  TModel model;
  Tsectie line;
  TPersistentProfile settings;
  TPalette palette = TGlobalOptions::DefaultPalette;
  TRecordingCanvas canvas{400, 200};
  TCanvasGraphPlotter plotter{canvas, {[](const std::string& text) { return 6 * static_cast<int>(text.size()); }, 12}};
  TProfileView view{line, settings};
};

TEST_F(ProfViewPicture, MarginsScalesAndHeadLines) {
  Draw();
  const TProfLayout& layout = view.Layout();
  EXPECT_EQ(layout.Top, 4);
  EXPECT_EQ(layout.Bottom, 200 - 21);  // distance numbers below the plot
  EXPECT_EQ(layout.Right, 400 - 19);   // one-digit layer numbers at the right
  // Heads 1 .. 7 m over 175 pixels: v = 16 / 29.2 = 0.55 gives steps of 1 m, numbers "1" .. "7".
  EXPECT_EQ(layout.Value.Min, 1.0);
  EXPECT_EQ(layout.Value.Max, 7.0);
  EXPECT_EQ(layout.Value.Interval, 1.0);
  EXPECT_EQ(layout.Left, 1 + 6 + 13);
  // 0 .. 40 m over 380 pixels (before the left margin is known): v = 32 / 9.5 = 3.4 gives 10 m.
  EXPECT_EQ(layout.Distance.Max, 40.0);
  EXPECT_EQ(layout.Distance.Ticks, (std::vector<double>{0, 10, 20, 30, 40}));
  EXPECT_EQ(settings.VerticalMin, 1.0) << "automatic scales are kept in the settings";

  EXPECT_EQ(canvas.Lines.front(), "clear " + ColorText(palette[settings.BackgroundColorIndex]));
  for (int head = 0; head <= 2; ++head) {
    SCOPED_TRACE(head);
    const auto lines = Polylines(view.HeadColorIndex(head));
    ASSERT_EQ(lines.size(), 1u);
    // Records at x = 0, 10, .., 40: five points from the left edge to the right end of the line.
    ASSERT_EQ(lines[0].size(), 5u);
    EXPECT_EQ(lines[0].front().X, layout.Left);
    EXPECT_EQ(lines[0].back().X, layout.Right);
    EXPECT_EQ(lines[0].front().Y, static_cast<int>(std::lround(layout.Bottom - (5.0 + head - 1.0) * 175.0 / 6.0)));
  }
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"0", "1", "2", "1", "2", "3", "4", "5", "6", "7", "0", "10", "20", "30", "40"}));

  settings.SetHeadShown(1, false);
  settings.LayerLabels = false;
  view.DataChanged();
  Draw();
  EXPECT_TRUE(Polylines(view.HeadColorIndex(1)).empty());
  EXPECT_EQ(view.Layout().Right, 400 - 3);
  EXPECT_EQ(Texts().front(), "1") << "no layer numbers";
}

TEST_F(ProfViewPicture, GridsLieUnderTheLinesAndTheMarginsClipThem) {
  settings.HorizontalGrid = settings.VerticalGrid = true;
  Draw();
  const TProfLayout& layout = view.Layout();
  const auto first = [&](const std::string& prefix) {
    for (std::size_t i = 0; i < canvas.Lines.size(); ++i)
      if (canvas.Lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  };
  const int grid = first("pixel "), line = first("polyline "), margin = first("polygon "), label = first("text ");
  EXPECT_LT(grid, line);
  EXPECT_LT(line, margin);
  EXPECT_LT(margin, label) << "the layer numbers are written beside the plot after the clearing";
  EXPECT_EQ(canvas.Count("polygon "), 3) << "left, bottom and right margins";
  // The dotted vertical line of the distance tick 40 m, the right edge: every other pixel from the
  // top to the bottom.
  const int column = layout.Right;
  int dots = 0;
  for (const std::string& recorded : canvas.Lines)
    dots += recorded.rfind("pixel " + std::to_string(column) + ",", 0) == 0 ? 1 : 0;
  EXPECT_GE(dots, (layout.Bottom - layout.Top) / 2);
}

TEST_F(ProfViewPicture, LinesEndAtTheHorizontalMaximumByInterpolation) {
  settings.AutoHorizontal = false;
  settings.HorizontalMin = 5.0;
  settings.HorizontalMax = 25.0;
  settings.HorizontalInterval = 5.0;
  Draw();
  const TProfLayout& layout = view.Layout();
  const auto lines = Polylines(view.HeadColorIndex(1));
  ASSERT_EQ(lines.size(), 1u);
  // From the record at 0 (the one before the first in view) through 10 and 20, ended at 25.
  ASSERT_EQ(lines[0].size(), 4u);
  EXPECT_EQ(lines[0].back().X, layout.Right);
  const double head25 = 6.0 - 0.1 * 25.0;
  EXPECT_EQ(lines[0].back().Y,
            static_cast<int>(std::lround(layout.Bottom - (head25 - layout.Value.Min) * layout.Value.PixelsPerUnit)));
  EXPECT_EQ(layout.Distance.Ticks, (std::vector<double>{5, 10, 15, 20, 25}));
}

TEST_F(ProfViewPicture, LayerNumbersThatWouldOverlapAreLeftOut) {
  SetHeads([](int k, double x) { return k == 2 ? 9.0 : 5.0 - 0.1 * x; });  // heads 0 and 1 coincide
  Draw();
  std::vector<std::string> labels;
  for (const std::string& text : Texts())
    if (text.size() == 1 && text[0] <= '2') labels.push_back(text);
  // "0" and "2" beside the lines; "1" would lie on "0". (The value numbers start at "1" further on.)
  EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 2), (std::vector<std::string>{"0", "2"}));
}

TEST_F(ProfViewPicture, FlatFieldsAndZeroLengthLinesGiveSaneScales) {
  SetHeads([](int, double) { return 3.0; });
  Draw();
  const TProfLayout& layout = view.Layout();
  EXPECT_GE(layout.Value.Max - layout.Value.Min, 1.0001e-5);
  EXPECT_TRUE(std::isfinite(layout.Value.PixelsPerUnit));

  // A model without x extent: the default line has no length, the picture only its background.
  TModel column;
  BuildRectangle(column, 1, 3, 10.0, 10.0, 2);
  line.SetDefault(column);
  view.DataChanged();
  canvas.Lines.clear();
  view.Draw(plotter, 400, 200, column, palette);
  EXPECT_EQ(canvas.Lines, (std::vector<std::string>{"clear " + ColorText(palette[settings.BackgroundColorIndex])}));
  EXPECT_FALSE(view.HasRecords());
}

TEST_F(ProfViewPicture, ZoomInOutAndFit) {
  Draw();
  const TProfLayout before = view.Layout();
  EXPECT_FALSE(view.ZoomIn(100, 50, 100, 120)) << "a rectangle without width";
  EXPECT_FALSE(view.CanZoomOut());

  const int x1 = before.Left + 90, x2 = before.Left + 170, y1 = 54, y2 = 154;
  const double h1 = view.DataX(x1), h2 = view.DataX(x2), v1 = view.DataY(y1), v2 = view.DataY(y2);
  ASSERT_TRUE(view.ZoomIn(x2, y2, x1, y1));
  EXPECT_FALSE(settings.AutoHorizontal);
  EXPECT_FALSE(settings.AutoVertical);
  EXPECT_DOUBLE_EQ(settings.HorizontalMin, h1);
  EXPECT_DOUBLE_EQ(settings.HorizontalMax, h2);
  EXPECT_DOUBLE_EQ(settings.VerticalMin, v2);
  EXPECT_DOUBLE_EQ(settings.VerticalMax, v1);
  EXPECT_NEAR(h1, 9.97, 0.01);
  EXPECT_DOUBLE_EQ(settings.HorizontalInterval, 1.0) << "10 m is not below the new range of 8.9 m";
  EXPECT_DOUBLE_EQ(settings.VerticalInterval, 1.0) << "1 m is below the new range of 3.4 m";
  Draw();
  EXPECT_EQ(view.Layout().Distance.Ticks.front(), 10.0);

  ASSERT_TRUE(view.ZoomOut());
  EXPECT_TRUE(settings.AutoHorizontal);
  EXPECT_FALSE(view.ZoomOut()) << "one level only";

  view.ZoomIn(x1, y1, x2, y2);
  view.FitToScale();
  Draw();
  EXPECT_EQ(view.Layout().Distance.Max, before.Distance.Max);
  EXPECT_EQ(view.Layout().Value.Min, before.Value.Min);

  // A flat field gives a value axis of 1e-5 m: ten pixels span far less than 0.0001 m.
  SetHeads([](int, double) { return 3.0; });
  view.DataChanged();
  Draw();
  const TPersistentProfile unchanged = settings;
  EXPECT_FALSE(view.ZoomIn(before.Left + 10, 50, before.Left + 200, 60));
  EXPECT_EQ(settings, unchanged);
}

}  // namespace
}  // namespace aquarond::test
