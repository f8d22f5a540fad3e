// Speed of the time curves: reading a heads file of 300 nodes in two aquifers over 10,000 times
// (written by the program's own result-file writer), and drawing 20 curves of 10,000 times on a
// canvas that only counts the calls.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/results/TResultFiles.h"
#include "charts/TCurveChart.h"
#include "charts/TTimeHeadFile.h"
#include "mapview/TRecordingCanvas.h"
#include "model/TModel.h"

namespace {

using namespace aquarond;

constexpr int Nodes = 300;
constexpr int Times = 10000;

/// The heads file, written once: node k at (10 k, 5 k), heads falling with time like a
/// drawdown, the lower aquifer deeper.
const std::filesystem::path& HeadsFile() {
  static const std::filesystem::path path = [] {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "aquarond-bench-curves.fth";
    TModel model;
    model.CreateAquifers(2);
    model.AddLabelSet();
    for (int k = 1; k <= Nodes; ++k) {
      Tnode& node = model.AppendNode();
      node.X = 10.0 * k;
      node.Y = 5.0 * k;
      model.SetLabelByName(node, 1, "OBS" + std::to_string(k));
    }
    TResultFiles files(model, nullptr);
    files.Open(TResultKind::Heads, "OBS", file.string());
    for (int t = 0; t < Times; ++t) {
      for (int k = 1; k <= Nodes; ++k) {
        Tnode& node = *model.Node(k);
        node.Layers[1].H = -0.3 * std::log1p(0.01 * t) / (1.0 + 0.01 * k);
        node.Layers[2].H = -0.9 * std::log1p(0.01 * t) / (1.0 + 0.01 * k);
      }
      if (t == 0) {
        files.PeriodStarted(0.0, 1e-4);
      } else {
        files.WriteStep(0.01 * t, 0.01);
      }
    }
    files.CloseAll();
    return file;
  }();
  return path;
}

void ReadHeadsFile(benchmark::State& state) {
  const std::filesystem::path& path = HeadsFile();
  for (auto _ : state) {
    const TTimeHeadFile file = ReadTimeHeadFile(path);
    benchmark::DoNotOptimize(file.TimeCount());
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(ReadHeadsFile)->Unit(benchmark::kMillisecond);

/// 20 node columns in one layer over 10,000 times.
TTimeHeadFile TwentyCurves() {
  TTimeHeadFile file;
  file.LayerNumbers = {1};
  for (int c = 1; c <= 20; ++c) file.Columns.push_back({c, "", 10.0 * c, 0.0});
  std::vector<double> record(20);
  for (int t = 0; t < Times; ++t) {
    for (int c = 0; c < 20; ++c)
      record[static_cast<std::size_t>(c)] = -std::log1p(0.01 * t) / (1.0 + c) + 0.001 * std::sin(t);
    file.AddRecord(0.01 * t, record.data());
  }
  return file;
}

void DrawTwentyCurves(benchmark::State& state) {
  const TTimeHeadFile file = TwentyCurves();
  TCurveChart chart(file);
  chart.Options.LogHorizontal = state.range(0) != 0;
  TRecordingCanvas canvas(800, 500);
  canvas.SetRecording(false);
  TCanvasGraphPlotter plotter(canvas, {});
  for (auto _ : state) chart.Draw(plotter, 800, 500);
  state.counters["calls"] = static_cast<double>(canvas.Calls()) / static_cast<double>(state.iterations());
}
BENCHMARK(DrawTwentyCurves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
