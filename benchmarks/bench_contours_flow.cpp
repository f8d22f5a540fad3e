// Speed of contours and flowlines on the 2500-node map: contour layers of a linear field with 50
// levels onto a canvas that draws nothing, and 100 flowlines traced across the network with and
// without the cache of nodal flow vectors.

#include <benchmark/benchmark.h>

#include "BenchMap.h"
#include "flow/TEDrawFlowlines.h"
#include "mapview/TParTekening.h"
#include "mapview/TRecordingCanvas.h"
#include "model/TParamLaag.h"

namespace {

using namespace aquarond;
using bench::TBenchMap;

/// The bench map with h = 0.1 x + 0.05 y (0 .. 73.5 m) and a contour layer of 1.5 m (49 levels);
/// the view states are placed once.
struct TContourBench {
  TBenchMap map;
  TRecordingCanvas canvas{Width, Height};
  TParTekening layer{"H1", 0xFFFFFF, ParamKind::Head, 1};
  explicit TContourBench(bool fullColor) {
    for (Tnode* node : map.model.Nodes) node->Layers[1].H = 0.1 * node->X + 0.05 * node->Y;
    canvas.SetRecording(false);
    map.view.AttachCanvas(&canvas);
    map.view.Place();
    layer.Interval = 1.5;
    layer.FullColor = fullColor;
    layer.TrianglesPerStep = 1 << 30;
  }
  ~TContourBench() { map.view.AttachCanvas(nullptr); }
};

void BM_Contours(benchmark::State& state) {
  TContourBench bench(state.range(0) != 0);
  for (auto _ : state) {
    while (bench.layer.Start(bench.map.view)) {
    }
    benchmark::DoNotOptimize(bench.layer.TrianglesDrawn());
  }
  state.counters["triangles"] = static_cast<double>(bench.layer.TrianglesDrawn());
  state.counters["calls"] = static_cast<double>(bench.canvas.Calls()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Contours)->Arg(0)->Arg(1)->ArgName("fullcolour")->Unit(benchmark::kMillisecond);

/// Uniform flow in +x over the bench map (side columns fixed); 100 lines from the second and
/// third columns of nodes, each about 1200 steps to the far edge.
void BM_TraceHundredLines(benchmark::State& state) {
  TBenchMap map;
  std::vector<int> starts;
  for (Tnode* node : map.model.Nodes) {
    node->Layers[1].T = 100.0;
    node->Layers[1].H = 10.0 - 0.01 * node->X;
    if (node->X < 1.0 || node->X > 489.0) node->SetFixed(1, true);
    if (node->X == 10.0 || node->X == 20.0) starts.push_back(node->Number);
  }
  TSilentFlowlineHost host;
  long steps = 0;
  for (auto _ : state) {
    TEDrawFlowlines tracer;
    tracer.CacheFlowVectors = state.range(0) != 0;
    tracer.Settings.TimeStep = 1.0;
    tracer.Begin(map.model, 1, starts.front(), starts, host);
    tracer.Run();
    benchmark::DoNotOptimize(tracer.Lines().data());
    steps = static_cast<long>(tracer.Lines().size());
  }
  state.counters["lines"] = static_cast<double>(steps);
}
BENCHMARK(BM_TraceHundredLines)->Arg(1)->Arg(0)->ArgName("cache")->Unit(benchmark::kMillisecond);

}  // namespace
