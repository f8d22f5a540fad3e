// Speed of the mesh generator on its example input with the spacings divided so that the
// network comes close to the largest size, headless: the whole cycle and its node placement.

#include <benchmark/benchmark.h>

#include <string>

#include "model/TModel.h"
#include "network/TMesh.h"
#include "support/NumberText.h"

namespace {

using namespace aquarond;

/// The example input with every spacing divided by divisor (1.57 gives 2461 nodes, 4814 elements).
void DenseExample(TMesh& mesh, double divisor = 1.57) {
  mesh.ExampleInput();
  for (TCellRow& row : mesh.FixedNodeRows) row[2] = FormatGeneral(std::stod(row[2]) / divisor, 10);
}

void RunUntil(TMesh& mesh, int step) {
  for (int guard = 0; guard < 8 && mesh.Step() != step; ++guard) mesh.NextStep();
}

/// Every step from the fixed nodes to the renumbered network.
void BM_MeshWholeCycle(benchmark::State& state) {
  TModel model;
  TMesh mesh(model);
  for (auto _ : state) {
    DenseExample(mesh);
    RunUntil(mesh, GenerationStep::Complete);
  }
  if (mesh.Step() != GenerationStep::Complete) state.SkipWithError("generation failed");
  state.counters["nodes"] = model.NodeCount();
  state.counters["elements"] = model.ElementCount;
}
BENCHMARK(BM_MeshWholeCycle)->Unit(benchmark::kMillisecond);

/// "Nodes on segments" and "Nodes in regions" alone (the fixed nodes are read untimed).
void BM_MeshNodePlacement(benchmark::State& state) {
  TModel model;
  TMesh mesh(model);
  for (auto _ : state) {
    state.PauseTiming();
    DenseExample(mesh);
    RunUntil(mesh, GenerationStep::NodesOnSegments);
    state.ResumeTiming();
    mesh.NextStep();
    mesh.NextStep();
  }
  if (mesh.Step() != GenerationStep::Elements) state.SkipWithError("node placement failed");
  state.counters["nodes"] = model.NodeCount();
}
BENCHMARK(BM_MeshNodePlacement)->Unit(benchmark::kMillisecond);

}  // namespace
