// Continuing 3-dimensional flowline files: the lines that ran until the file's maximum time go
// on, the others are copied; the header's numbers are read after their keywords; damaged files
// are refused without leaving anything behind.

#include <gtest/gtest.h>

#include <cmath>

#include "CalcModels.h"
#include "FlowModels.h"
#include "TestSupport.h"
#include "flow/FlowlineContinuation.h"
#include "flow/FlowlineFile.h"
#include "flow/TEDrawFlowlines.h"
#include "flow/TStroomBaan.h"
#include "model/TModel.h"
#include "support/Errors.h"

namespace aquarond::test {
namespace {

/// Two aquifers on a 21 x 11 rectangle of 10 m cells, water flowing in +x and leaking down:
/// h1 = 10 - i x, h2 = 9 - i x, kD 100, C2 100 d; TOP 0, MC1 2, MT1 20, MC2 4, MT2 30 m.
void Leaking(TModel& model, double gradient) {
  BuildRectangle(model, 21, 11, 10.0, 10.0, 2);
  for (Tnode* node : model.Nodes) {
    node->Layers[1] = {10.0 - gradient * node->X, 100.0, 0.0, 0.0};
    node->Layers[2] = {9.0 - gradient * node->X, 100.0, 100.0, 0.0};
    if (node->X < 1.0 || node->X > 199.0) node->SetFixed(1, true), node->SetFixed(2, true);
  }
  SetLayers(model, 0.0, {{2.0, 20.0}, {4.0, 30.0}});
  AllDrawn(model);
}

/// Traces from three nodes (one near the outflow edge) until maxYears into target.
void Trace(TModel& model, const TFlowlineSettings& settings, double maxYears, const std::filesystem::path& target) {
  TEDrawFlowlines tracer;
  tracer.Settings = settings;
  tracer.Settings.MaxTime = maxYears;
  const int first = RectangleNode(21, 3, 5);
  TFlowlineFileWriter writer(target, tracer.Header(first, 1));
  TSilentFlowlineHost host;
  tracer.Begin(model, 1, first, {first, RectangleNode(21, 18, 5), RectangleNode(21, 3, 7)}, host, &writer);
  tracer.Run();
  writer.Finish();
}

/// The lines of a file (CR LF) and its flowlines: the runs of lines between empty lines.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  const std::string bytes = ReadBytes(file);
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", pos);
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end == std::string::npos ? bytes.size() : end + 2;
  }
  return lines;
}
std::vector<std::vector<std::string>> Flowlines(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> blocks;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    if (lines[i].empty())
      blocks.emplace_back();
    else
      blocks.back().push_back(lines[i]);
  }
  return blocks;
}

/// x, y, z and time of a 3-dimensional record.
std::array<double, 4> Numbers(const std::string& record) {
  std::array<double, 4> values{};
  std::sscanf(record.c_str() + 2, "%lf %lf %lf %lf", &values[0], &values[1], &values[2], &values[3]);
  return values;
}

TEST(ContinuationTest, LinesThatReachedTheMaximumGoOnAsOneLongerTrace) {
  struct TCase {
    const char* name;
    double porosity, gradient, timeStep;  // the same speed in both: i / n is kept
    bool inPlace;                         // output = input
    const char* logLine;
  };
  const TCase cases[] = {
      {"plain header", 0.3, 0.001, 1.0, false, "\t\tFlowlines Downstream time step (y) 1 levels 0.50 Porosity 0.30"},
      {"porosity 0.004 and time step 0.5, written over the input", 0.004, 0.001 * 0.004 / 0.3, 0.5, true,
       "\t\tFlowlines Downstream time step (y) 0 levels 0.50 Porosity 0.00"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TModel model;
    Leaking(model, c.gradient);
    TFlowlineSettings settings;
    settings.ThreeD = true;
    settings.Porosity = c.porosity;
    settings.TimeStep = c.timeStep;
    TTempDir dir;
    Trace(model, settings, 10.0, dir / "ten.#01");
    Trace(model, settings, 15.0, dir / "fifteen.#01");
    const std::vector<std::string> before = Lines(dir / "ten.#01");
    const auto output = c.inPlace ? dir / "ten.#01" : dir / "more.#01";
    TLogLines log;
    TStroomBaan path;
    TSilentFlowlineHost host;
    const TContinuation done = ContinueFlowlines(model, dir / "ten.#01", output, 5.0, host, &log, &path);
    ASSERT_EQ(done.Error, "");
    EXPECT_EQ(log.Lines, std::vector<std::string>{c.logLine});
    EXPECT_EQ(done.Lines, 3);
    EXPECT_EQ(done.Continued, 2);  // the line near the edge left the model before 10 years
    EXPECT_FALSE(std::filesystem::exists(output.string() + ".part"));

    const std::vector<std::string> after = Lines(output);
    EXPECT_EQ(after[1],
              "Node No.: " + std::to_string(RectangleNode(21, 3, 5)) + " Aquifer 1 Downstream 8 line(s)  15.000");
    EXPECT_EQ(after[2], before[2]);
    const auto old = Flowlines(before), longer = Flowlines(after), reference = Flowlines(Lines(dir / "fifteen.#01"));
    ASSERT_EQ(longer.size(), 3u);
    ASSERT_EQ(reference.size(), 3u);
    EXPECT_EQ(longer[1], old[1]);  // copied as it was
    EXPECT_EQ(path.LineCount(), 3);
    // The end point of a 15-year trace, within the file's rounding of the point taken up (0.005 m
    // each way, 0.0005 years at 0.017 m/d) and one step (1.2 Lmax = 0.48 m): the steps after the
    // restart are not those of the long trace, and a step takes its start's velocity.
    const double tolerance = 0.005 * std::sqrt(3.0) + 0.0005 * DaysPerYear * 0.0167 + 0.48;
    for (std::size_t k : {0u, 2u}) {
      SCOPED_TRACE(k);
      ASSERT_GT(longer[k].size(), old[k].size());
      EXPECT_TRUE(std::equal(old[k].begin(), old[k].end(), longer[k].begin()));
      const auto end = Numbers(longer[k].back()), expected = Numbers(reference[k].back());
      EXPECT_NEAR(end[0], expected[0], tolerance);
      EXPECT_NEAR(end[1], expected[1], tolerance);
      EXPECT_NEAR(end[2], expected[2], tolerance);
      EXPECT_EQ(end[3], 15.0);
      // The marks go on after 10 years: every time step up to 15.
      const long marks = std::count_if(longer[k].begin() + static_cast<long>(old[k].size()), longer[k].end(),
                                       [](const std::string& record) { return record.rfind("pm", 0) == 0; });
      EXPECT_EQ(marks, std::lround(5.0 / c.timeStep));
    }
  }
}

TEST(ContinuationTest, RefusesDamagedHeadersAndLeavesNothingBehind) {
  const std::string body = "\r\nsp  1\r\nma     50.00     50.00    -12.00     0.000\r\n";
  struct TCase {
    const char* name;
    std::string text;
    std::string error;
  };
  const TCase cases[] = {
      {"foreign header",
       "Some Other File\r\nNode No.: 1 Aquifer 1 Downstream 8 line(s) 10.000\r\n"
       "Timestep 1 Level(s) 0.50 Porosity 0.30\r\n" +
           body,
       "Invalid flowline file."},
      {"2-dimensional file",
       "Aqua-Rond Flowline File\r\nNode No.: 1 Aquifer 1 Downstream 8 line(s) 10.000\r\n"
       "Timestep 1 Thickness 50.00 Porosity 0.30\r\n\r\nma     50.00     50.00\r\n",
       "Invalid 3D flowline file."},
      {"porosity 0",
       "Aqua-Rond Flowline File\r\nNode No.: 1 Aquifer 1 Downstream 8 line(s) 10.000\r\n"
       "Timestep 1 Level(s) 0.50 Porosity 0.00\r\n" +
           body,
       "Invalid 3D flowline file."},
      {"no number of levels",
       "Aqua-Rond Flowline File\r\nNode No.: 1 Aquifer 1 Downstream 8 line(s) 10.000\r\n"
       "Timestep 1 Level(s) Porosity 0.30\r\n" +
           body,
       "Invalid 3D flowline file."},
      {"damaged record",
       "Aqua-Rond Flowline File\r\nNode No.: 1 Aquifer 1 Downstream 8 line(s) 10.000\r\n"
       "Timestep 1 Level(s) 0.50 Porosity 0.30\r\n\r\nsp  1\r\nma 50 x -12 10\r\n",
       ""},
  };
  TModel model;
  Leaking(model, 0.001);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    WriteBytes(dir / "in.#01", c.text);
    TSilentFlowlineHost host;
    for (const auto& output : {dir / "out.#01", dir / "in.#01"}) {
      const TContinuation done = ContinueFlowlines(model, dir / "in.#01", output, 5.0, host, nullptr, nullptr);
      if (c.error.empty())
        EXPECT_EQ(done.Error, TFileError("Invalid numeric input", (dir / "in.#01").string(), 6).what());
      else
        EXPECT_EQ(done.Error, c.error);
      EXPECT_FALSE(std::filesystem::exists(output.string() + ".part"));
      EXPECT_EQ(ReadBytes(dir / "in.#01"), c.text);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.#01"));
  }
}

TEST(ContinuationTest, WhatIsCopiedWithoutGoingOnAndACrossingFinished) {
  // Leakage only (no flow sideways): a particle halfway through the aquitard of MC2 4 m goes on
  // down at v / n = 0.04 m/d and takes 50 days for the rest, then stops at the closed bottom of
  // aquifer 2. A point outside the network, and any line of a file without a maximum time, are
  // copied.
  TModel model;
  Leaking(model, 0.0);
  const std::string header =
      "Aqua-Rond Flowline File\r\nNode No.: 1 Aquifer 1 Downstream 8 line(s) 10.000\r\n"
      "Timestep 0 Level(s) 0.50 Porosity 0.25\r\n";
  const std::string inside =
      "\r\nsp  1\r\nma     50.00     50.00    -12.00     0.000\r\nsp  2\r\n"
      "da     50.00     50.00    -24.00    10.000\r\n";
  const std::string outside =
      "\r\nsp  1\r\nma    -50.00     50.00    -12.00     0.000\r\n"
      "da    -60.00     50.00    -12.00    10.000\r\n";
  TTempDir dir;
  TSilentFlowlineHost host;
  WriteBytes(dir / "in.#01", header + inside + outside);
  const TContinuation done = ContinueFlowlines(model, dir / "in.#01", dir / "out.#01", 5.0, host, nullptr, nullptr);
  ASSERT_EQ(done.Error, "");
  EXPECT_EQ(done.Continued, 1);
  const std::string finished = Record3D("da", 50.0, 50.0, -26.0, 10.0 + 50.0 / DaysPerYear) + "\r\n";
  EXPECT_EQ(ReadBytes(dir / "out.#01"),
            "Aqua-Rond Flowline File\r\nNode No.: 1 Aquifer 1 Downstream 8 line(s)  15.000\r\n"
            "Timestep 0 Level(s) 0.50 Porosity 0.25\r\n" +
                inside + finished + outside);

  const std::string unlimited =
      "Aqua-Rond Flowline File\r\nNode No.: 1 Aquifer 1 Downstream 8 line(s) 0.000\r\n"
      "Timestep 0 Level(s) 0.50 Porosity 0.25\r\n" +
      inside;
  WriteBytes(dir / "in.#01", unlimited);
  const TContinuation none = ContinueFlowlines(model, dir / "in.#01", dir / "out.#01", 5.0, host, nullptr, nullptr);
  ASSERT_EQ(none.Error, "");
  EXPECT_EQ(none.Continued, 0);
  EXPECT_EQ(ReadBytes(dir / "out.#01"), unlimited);
}

}  // namespace
}  // namespace aquarond::test
