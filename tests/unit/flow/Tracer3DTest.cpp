// The tracer through the layer stack: how lines end, what they write to flowline and short
// files, and the stop texts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "FlowModels.h"
#include "TestSupport.h"
#include "flow/FlowlineFile.h"
#include "flow/TEDrawFlowlines.h"
#include "flow/TLine3D.h"
#include "flow/TStroomBaan.h"
#include "model/TModel.h"
#include "support/NumberText.h"

namespace aquarond::test {
namespace {

/// One aquifer below TOP 0 (MC1 3 m, MT1 20 m) on a 41 x 11 rectangle of 10 m cells, kD 100,
/// heads of uniform flow with gradient i in +x, aquifer 0 one metre below aquifer 1.
void Layered(TModel& model, double gradient) {
  // With top 0, MC1 3 and MT1 20, aquifer 1 runs from z = -3 to z = -23 below a 3 m aquitard.
  // Aquifer 0 above it has a head one metre lower, which drives any leak through that aquitard
  // upwards.
  UniformFlow(model, 41, 11, 10.0, 100.0, gradient);
  SetLayers(model, 0.0, {{3.0, 20.0}});
  for (Tnode* node : model.Nodes) node->Layers[0].H = node->Layers[1].H - 1.0;
  AllDrawn(model);
}

// Each case sets up the model and settings, traces one line from one start node, and checks the
// stop reason and where the line ended.
TEST(Tracer3DTest, HowLinesEnd) {
  const int middle = RectangleNode(41, 5, 5);
  struct TCase {
    const char* name;
    std::function<void(TModel&, TFlowlineSettings&)> setUp;
    int aquifer;
    TFlowStop stop;
    std::function<void(const TModel&, const TTracedLine&)> check;
  };
  const TCase cases[] = {
      {"recharge on slow flow: the deepest aquifer holds the particle above its bottom",
       [](TModel& model, TFlowlineSettings&) {
         Layered(model, 0.0001);
         SetPrecipitation(model, 0.1);
       },
       1, TFlowStop::OutsideModel,
       [](const TModel&, const TTracedLine& line) {
         // EndDepth stays between DeepestHold and 1, and EndZ no lower than -23, the bottom of
         // aquifer 1; the 41 nodes at 10 m put the edge at x = 400.
         EXPECT_GE(line.EndDepth, DeepestHold);
         EXPECT_LT(line.EndDepth, 1.0);
         EXPECT_GE(line.EndZ, -23.0);
         EXPECT_GT(line.EndX, 390.0);  // it went on sideways to the edge
       }},
      {"seepage upwards: the line leaves aquifer 1 at the surface",
       [](TModel& model, TFlowlineSettings&) {
         Layered(model, 0.01);
         // One metre of head difference over a resistance of 100 days gives 1 / 100 = 0.01 m/d.
         for (Tnode* node : model.Nodes) node->Layers[1].C = 100.0;  // 0.01 m/d upwards
       },
       1, TFlowStop::StopNearNode,
       [](const TModel&, const TTracedLine& line) {
         EXPECT_EQ(line.EndAquifer, 1);
         EXPECT_EQ(line.EndDepth, 0.0);
         EXPECT_NEAR(line.EndZ, -3.0, 1e-9);
         EXPECT_GT(line.EndNode, 0);
       }},
      {"an extracting well takes the line forward",
       [](TModel& model, TFlowlineSettings&) {
         Layered(model, 0.0);
         const int well = RectangleNode(41, 8, 5);
         const double q = 500.0;
         const Tnode& centre = *model.Node(well);
         for (Tnode* node : model.Nodes) {
           const double r = std::max(0.5, std::hypot(node->X - centre.X, node->Y - centre.Y));
           // The head rises with the logarithm of the distance from the well, by q / (2 pi kD) =
           // 500 / 628.3, about 0.80 m per unit of ln r. The 0.5 m floor on r keeps the log finite
           // at the well node itself.
           node->Layers[1].H = 20.0 + q / (2.0 * std::numbers::pi * 100.0) * std::log(r / 300.0);
         }
         model.Node(well)->Layers[1].Q = q;
       },
       1, TFlowStop::IntoWell,
       [](const TModel&, const TTracedLine& line) { EXPECT_EQ(line.EndNode, RectangleNode(41, 8, 5)); }},
      {"from the surface with the recharge: the top aquitard takes MC1 n / P",
       [](TModel& model, TFlowlineSettings& settings) {
         Layered(model, 0.01);
         SetPrecipitation(model, 0.001);
         // At 0.001 m/d through porosity 0.3 the water sinks about 0.0033 m/d, a little over 1.2 m
         // in a year; that depth is checked below.
         settings.MaxTime = 1.0;  // ends a third of the way through it: 3 m at 0.001 / 0.3 m/d
       },
       0, TFlowStop::MaxTravelTime,
       [](const TModel&, const TTracedLine& line) {
         const double depth = DaysPerYear * 0.001 / 0.3;
         EXPECT_NEAR(line.EndZ, -depth, 1e-9);
         EXPECT_EQ(line.EndAquifer, 1);
         // Inside the aquitard EndDepth is negative: minus the share of its 3 m still left above
         // aquifer 1, so z = -1 would give -2/3.
         EXPECT_NEAR(line.EndDepth, -(3.0 - depth) / 3.0, 1e-12);
         EXPECT_NEAR(line.TimeDays, DaysPerYear, 1e-9);
       }},
      {"levels in (-1, 0) start in the aquitard above and finish its crossing first",
       [](TModel& model, TFlowlineSettings& settings) {
         Layered(model, 0.01);
         SetPrecipitation(model, 0.001);
         settings.Levels = -0.5;  // halfway up the 3 m of clay: z = -1.5 m
         settings.MaxTime = 100.0 / DaysPerYear;
       },
       1, TFlowStop::MaxTravelTime,
       [](const TModel&, const TTracedLine& line) {
         // After 100 days the particle has sunk 100 x 0.001 / 0.3 = 0.333 m to z = -1.833. That is
         // an EndDepth of -(3 - 1.833) / 3 = -0.389, and it has not moved in x.
         const double z = -1.5 - 100.0 * 0.001 / 0.3;  // down at P / n
         EXPECT_NEAR(line.EndZ, z, 1e-9);
         EXPECT_NEAR(line.EndDepth, -(z + 3.0) / 3.0, 1e-12);
         EXPECT_NEAR(line.EndX, line.StartX, 1e-12);
       }},
      {"from the surface against the recharge: outside the model at once",
       [](TModel& model, TFlowlineSettings& settings) {
         Layered(model, 0.01);
         SetPrecipitation(model, 0.001);
         // Direction 1.0 traces against the recharge, which at the surface points out of the
         // model, so the line stops at z = 0 with no time spent.
         settings.Direction = 1.0;
       },
       0, TFlowStop::OutsideModel,
       [](const TModel&, const TTracedLine& line) {
         EXPECT_EQ(line.TimeDays, 0.0);
         EXPECT_EQ(line.EndZ, 0.0);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TModel model;
    TEDrawFlowlines tracer;
    // ThreeD and the zero time step are set before setUp, so a case can override them.
    tracer.Settings.ThreeD = true;
    tracer.Settings.TimeStep = 0.0;
    c.setUp(model, tracer.Settings);
    // Only the well case starts at its own node; every other case starts from the middle node.
    const int start = c.aquifer == 1 && c.stop == TFlowStop::IntoWell ? RectangleNode(41, 6, 5) : middle;
    TRecordingFlowHost host;
    tracer.Begin(model, c.aquifer, start, {start}, host);
    tracer.Run();
    ASSERT_EQ(tracer.Lines().size(), 1u);
    EXPECT_EQ(tracer.Lines()[0].Stop, c.stop);
    c.check(model, tracer.Lines()[0]);
  }
}

/// The lines of a file written with CR LF.
std::vector<std::string> FileLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  const std::string bytes = ReadBytes(file);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", pos);
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end == std::string::npos ? bytes.size() : end + 2;
  }
  return lines;
}

TEST(Tracer3DTest, FlowlineFileRecordsTheCrossingAndReadsBackAsTheTracedPath) {
  // Water leaks from aquifer 1 through the aquitard into aquifer 2 while it flows in +x.
  TModel model;
  BuildRectangle(model, 21, 11, 10.0, 10.0, 2);
  for (Tnode* node : model.Nodes) {
    node->Layers[1] = {10.0 - 0.001 * node->X, 100.0, 0.0, 0.0};
    node->Layers[2] = {9.0 - 0.001 * node->X, 100.0, 100.0, 0.0};
    // The nodes on the left and right edges, x = 0 and x = 200, have fixed heads in both aquifers.
    if (node->X < 1.0 || node->X > 199.0) node->SetFixed(1, true), node->SetFixed(2, true);
  }
  // Aquifer 1 runs from -2 to -22 under a 2 m aquitard, and aquifer 2 starts 4 m lower. Levels 0.5
  // starts each line halfway down aquifer 1, at -2 - 0.5 x 20 = -12, the z of the first record.
  SetLayers(model, 0.0, {{2.0, 20.0}, {4.0, 30.0}});
  AllDrawn(model);
  TTempDir dir;
  const auto target = dir / "leak.#01";
  TEDrawFlowlines tracer;
  tracer.Settings.ThreeD = true;
  tracer.Settings.TimeStep = 1.0;
  tracer.Settings.Levels = 0.5;
  const int start = RectangleNode(21, 3, 5);
  // The header comes from the tracer before Begin, and the file is put in place only by Finish
  // after Run.
  TFlowlineFileWriter writer(target, tracer.Header(start, 1));
  TStroomBaan traced;
  TSilentFlowlineHost host;
  // Two start nodes give two lines; during Run the same path goes both to the writer and into
  // traced.
  tracer.Begin(model, 1, start, {start, RectangleNode(21, 3, 7)}, host, &writer, &traced);
  tracer.Run();
  writer.Finish();
  ASSERT_EQ(tracer.Lines().size(), 2u);
  for (const TTracedLine& line : tracer.Lines()) EXPECT_EQ(line.EndAquifer, 2);

  const std::vector<std::string> lines = FileLines(target);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[2], "Timestep 1 Level(s) 0.50 Porosity 0.30");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "sp  1");
  EXPECT_EQ(lines[5], Record3D("ma", tracer.Lines()[0].StartX, tracer.Lines()[0].StartY, -12.0, 0.0));
  // Every crossing: a "da" at the face, then the new aquifer.
  int crossings = 0;
  for (std::size_t i = 6; i < lines.size(); ++i)
    if (lines[i] == "sp  2") {
      ++crossings;
      EXPECT_EQ(lines[i - 1].substr(0, 2), "da");
      // Characters 23 to 31 are the z field without its first blank, so each crossing lies on the
      // bottom of aquifer 1 at -22.
      EXPECT_EQ(lines[i - 1].substr(23, 9), "   -22.00");
    }
  // One crossing for each of the two lines.
  EXPECT_EQ(crossings, 2);

  TStroomBaan read;
  ASSERT_EQ(ReadFlowlineFile(target, read), TFlowlineKind::ThreeD);
  ASSERT_EQ(read.LineCount(), 2);
  EXPECT_EQ(read.MarkCount(), traced.MarkCount());
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(read.PointCount(i), traced.PointCount(i));
    for (int j = 1; j <= read.PointCount(i); ++j) {
      // The file keeps z with two decimals, so read and traced values may differ by half a unit in
      // the last digit, 0.005.
      EXPECT_NEAR(read.Z(i, j), traced.Z(i, j), 0.005);
      EXPECT_EQ(read.Line(i).Aquifer(j), traced.Line(i).Aquifer(j));
    }
  }
}

TEST(Tracer3DTest, ShortFileHoldsASummaryPerNodeAndAResultPerLine) {
  TModel model;
  Layered(model, 0.01);
  for (Tnode* node : model.Nodes) node->Layers[1].C = 100.0;  // seepage: lines end at the surface
  const int a = RectangleNode(41, 5, 5), b = RectangleNode(41, 5, 3);
  // A negative Q makes b an injection well. With LinesPerWell 2 it starts two lines, besides the
  // one at a: three in all.
  model.Node(b)->Layers[1].Q = -10.0;  // an injection well: two lines
  TTempDir dir;
  const auto target = dir / "seep.A01";
  TEDrawFlowlines tracer;
  tracer.Settings.ThreeD = true;
  // FileMode 1 writes the short file with no point records, so the path passed to Begin stays
  // empty.
  tracer.Settings.FileMode = 1;
  tracer.Settings.LinesPerWell = 2;
  TFlowlineFileWriter writer(target, tracer.Header(a, 1));
  TStroomBaan untouched;
  TSilentFlowlineHost host;
  tracer.Begin(model, 1, a, {a, b}, host, &writer, &untouched);
  tracer.Run();
  writer.Finish();
  ASSERT_EQ(tracer.Lines().size(), 3u);
  EXPECT_EQ(untouched.LineCount(), 0);
  const auto result = [&](std::size_t i) {
    const TTracedLine& line = tracer.Lines()[i];
    EXPECT_EQ(line.Stop, TFlowStop::StopNearNode);
    return ShortResultLine(line.TimeDays / DaysPerYear, line.EndNode, 1.0, true, false);
  };
  const std::vector<std::string> expected{FlowlineFileTitle,
                                          FlowlineHeaderLines(tracer.Header(a, 1))[1],
                                          "Timestep -10 Level(s) 0.50 Porosity 0.30",
                                          ShortSummaryLine(0.0, 1, a, ""),
                                          result(0),
                                          ShortSummaryLine(-10.0, 2, b, ""),
                                          result(1),
                                          result(2)};
  EXPECT_EQ(FileLines(target), expected);
  // Characters 11 to 17 are the node field; it holds the node unsigned because the line ended at
  // the surface.
  EXPECT_EQ(result(0).substr(11, 7), FormatInt(tracer.Lines()[0].EndNode, 7));  // positive at the surface
}

// Every stop text but the node stop is padded to 20 characters. The node-stop text gives the node
// at least four columns, so node 12 makes 19 characters and node 12345 makes 20.
TEST(Tracer3DTest, StopTextsAreTwentyCharactersAndTheNodeInFour) {
  for (TFlowStop stop :
       {TFlowStop::StepTooSmall, TFlowStop::OutsideModel, TFlowStop::KeyboardInterrupt, TFlowStop::NoHeadGradient,
        TFlowStop::OffScreen, TFlowStop::IntoWell, TFlowStop::IntoMarkedArea, TFlowStop::MaxTravelTime})
    EXPECT_EQ(FlowStopText3D(stop, 12).size(), 20u) << FlowStopText3D(stop, 12);
  EXPECT_EQ(FlowStopText3D(TFlowStop::StopNearNode, 12), "Stop near node   12");
  EXPECT_EQ(FlowStopText3D(TFlowStop::StopNearNode, 12345), "Stop near node 12345");
  // A stop without a node is padded with blanks to 20 characters, whatever node is passed.
  EXPECT_EQ(FlowStopText3D(TFlowStop::KeyboardInterrupt, 0), "Keyboard Interrupt  ");
}

}  // namespace
}  // namespace aquarond::test
