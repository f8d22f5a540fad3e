// Speed of the profile on the 2500-node two-aquifer network with thickness data: sampling the
// heads along a slanting line across the whole network, and building the picture (sampling,
// scales, ticks, head lines, axes) onto a canvas that draws nothing.

#include <benchmark/benchmark.h>

#include "BenchMap.h"
#include "charts/TProfView.h"
#include "flow/Tsectie.h"
#include "mapview/TRecordingCanvas.h"

namespace {

using namespace aquarond;

/// The bench network with every data set, heads varying over the network, and a line from near
/// one corner to near the opposite one (it crosses about 200 connections and both ends lie in
/// elements).
struct TProfileBench {
  TModel model;
  Tsectie line;
  TProfileBench() {
    bench::BuildBenchNetwork(model);
    bench::AddEveryDataSet(model);
    for (Tnode* node : model.Nodes)
      for (int k = 0; k <= 2; ++k) node->Layers[static_cast<std::size_t>(k)].H = 0.1 * node->X - 0.02 * k * node->Y;
    line.AX = 5.0, line.AY = 3.0, line.BX = 485.0, line.BY = 487.0;
  }
};

void BM_ProfileSampleHeads(benchmark::State& state) {
  TProfileBench bench;
  for (auto _ : state) {
    bench.line.Sample(bench.model, TSectKind::Heads);
    benchmark::DoNotOptimize(bench.line.Records().Count());
  }
  state.counters["records"] = bench.line.Records().Count();
}
BENCHMARK(BM_ProfileSampleHeads)->Unit(benchmark::kMicrosecond);

void BM_ProfileSampleLevels(benchmark::State& state) {
  TProfileBench bench;
  for (auto _ : state) {
    bench.line.Sample(bench.model, TSectKind::Levels);
    benchmark::DoNotOptimize(bench.line.Records().Count());
  }
}
BENCHMARK(BM_ProfileSampleLevels)->Unit(benchmark::kMicrosecond);

void BM_ProfileBuildPicture(benchmark::State& state) {
  TProfileBench bench;
  TPersistentProfile settings;
  settings.HorizontalGrid = settings.VerticalGrid = true;
  TProfileView view(bench.line, settings);
  TRecordingCanvas canvas(800, 400);
  canvas.SetRecording(false);
  TCanvasGraphPlotter plotter(canvas, {});
  const TPalette palette = TGlobalOptions::DefaultPalette;
  for (auto _ : state) {
    view.DataChanged();
    view.Draw(plotter, 800, 400, bench.model, palette);
  }
  state.counters["calls"] = benchmark::Counter(static_cast<double>(canvas.Calls()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProfileBuildPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
