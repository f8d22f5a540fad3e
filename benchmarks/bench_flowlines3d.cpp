// Speed of flowlines through the layer stack on a network of the largest size: 2500 nodes in two
// aquifers with leakage and wells (the model of bench_calc), with layer thicknesses and its
// steady heads. Tracing 100 lines, and continuing a file of 100 lines by 10 years.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/TCalcEngine.h"
#include "flow/FlowlineContinuation.h"
#include "flow/FlowlineFile.h"
#include "flow/TEDrawFlowlines.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/Triangles.h"

namespace {

using namespace aquarond;

constexpr int Side = 50;  // 50 x 50 = 2500 nodes

int GridNumber(int i, int r) { return 1 + i + Side * r; }

/// 2500 nodes on a 50 m grid, cells split by one diagonal; aquifer 1 (kD 200) under H0 = 0
/// through 500 d, aquifer 2 (kD 1500) below an aquitard of 100 d, fixed at the left and right
/// edges; five wells of 2000 m3/d in aquifer 2 and one in aquifer 1. TOP 0, MC1 5, MT1 20,
/// MC2 10, MT2 40 m. The steady heads are solved once.
struct TLayeredModel {
  TModel model;
  std::vector<int> starts;  ///< 100 nodes on a 10 x 10 grid, every fifth row and column

  TLayeredModel() {
    model.CreateAquifers(2);
    for (int r = 0; r < Side; ++r)
      for (int i = 0; i < Side; ++i) {
        Tnode& node = model.CreateNode(GridNumber(i, r));
        node.X = 50.0 * i;
        node.Y = 50.0 * r;
        node.SetBoundary(i == 0 || r == 0 || i == Side - 1 || r == Side - 1);
        node.Layers[1] = {0.0, 200.0, 500.0, 0.0};
        node.Layers[2] = {0.0, 1500.0, 100.0, 0.0};
        if (i == 0 || i == Side - 1) node.SetFixed(2, true);
        node.ViewState = 5;
        if (i % 5 == 2 && r % 5 == 2) starts.push_back(node.Number);
      }
    const auto connect = [&](int a, int b) {
      model.AddConnection(*model.Node(a), *model.Node(b));
      model.AddConnection(*model.Node(b), *model.Node(a));
    };
    for (int r = 0; r < Side; ++r)
      for (int i = 0; i < Side; ++i) {
        if (i + 1 < Side) connect(GridNumber(i, r), GridNumber(i + 1, r));
        if (r + 1 < Side) connect(GridNumber(i, r), GridNumber(i, r + 1));
        if (i + 1 < Side && r + 1 < Side) connect(GridNumber(i, r), GridNumber(i + 1, r + 1));
      }
    model.OrderAllNeighbours();
    model.ElementCount = CountTriangles(model.Nodes);
    model.ComputeExtent();
    for (int w : {GridNumber(12, 12), GridNumber(37, 12), GridNumber(25, 25), GridNumber(12, 37), GridNumber(37, 37)})
      model.Node(w)->Layers[2].Q = 2000.0;
    model.Node(GridNumber(20, 30))->Layers[1].Q = 300.0;
    model.CreateThickness();
    for (Tnode* node : model.Nodes) {
      node->Thickness[0] = 0.0;
      node->Thickness[1] = 5.0;
      node->Thickness[2] = 20.0;
      node->Thickness[3] = 10.0;
      node->Thickness[4] = 40.0;
    }
    TCalcEngine engine(model);
    engine.Assemble();
    engine.SolveSteady();
  }
};

TLayeredModel& Layered() {
  static TLayeredModel layered;
  return layered;
}

/// 100 lines from the middle of aquifer 1, forward, marks every year, until they end (most of
/// them cross into aquifer 2 and end in a well).
void BM_TraceHundredLinesThroughTheLayers(benchmark::State& state) {
  TLayeredModel& layered = Layered();
  TSilentFlowlineHost host;
  double crossed = 0.0, lines = 0.0;
  for (auto _ : state) {
    TEDrawFlowlines tracer;
    tracer.Settings.ThreeD = true;
    tracer.Settings.TimeStep = 1.0;
    tracer.Begin(layered.model, 1, layered.starts.front(), layered.starts, host);
    tracer.Run();
    lines = static_cast<double>(tracer.Lines().size());
    crossed = 0.0;
    for (const TTracedLine& line : tracer.Lines()) crossed += line.EndAquifer == 2 ? 1.0 : 0.0;
  }
  state.counters["lines"] = lines;
  state.counters["ended_in_aquifer_2"] = crossed;
}
BENCHMARK(BM_TraceHundredLinesThroughTheLayers)->Unit(benchmark::kMillisecond);

/// A file of the 100 lines traced for a year, continued by 10 years into another file.
void BM_ContinueHundredLinesByTenYears(benchmark::State& state) {
  TLayeredModel& layered = Layered();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "aquarond-bench-flowlines3d";
  std::filesystem::create_directories(folder);
  const auto start = folder / "start.#01", out = folder / "out.#01";
  {
    TEDrawFlowlines tracer;
    tracer.Settings.ThreeD = true;
    tracer.Settings.TimeStep = 1.0;
    tracer.Settings.MaxTime = 1.0;
    TFlowlineFileWriter writer(start, tracer.Header(layered.starts.front(), 1));
    TSilentFlowlineHost host;
    tracer.Begin(layered.model, 1, layered.starts.front(), layered.starts, host, &writer);
    tracer.Run();
    writer.Finish();
  }
  TSilentFlowlineHost host;
  TContinuation done;
  for (auto _ : state) {
    done = ContinueFlowlines(layered.model, start, out, 10.0, host, nullptr, nullptr);
    if (!done.Error.empty()) state.SkipWithError(done.Error.c_str());
  }
  state.counters["lines"] = done.Lines;
  state.counters["continued"] = done.Continued;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ContinueHundredLinesByTenYears)->Unit(benchmark::kMillisecond);

}  // namespace
