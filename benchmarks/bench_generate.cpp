// Speed of the grid generator on the example input with its spacings divided so that the
// network comes close to the largest size: the whole cycle, the element step and the
// renumbering apart.

#include <benchmark/benchmark.h>

#include <string>

#include "model/TModel.h"
#include "network/Renumbering.h"
#include "network/TGrid.h"
#include "support/NumberText.h"

namespace {

using namespace aquarond;

/// The example input with every spacing divided by divisor (5.6 gives 2469 nodes).
void DenseExample(TGrid& grid, double divisor = 5.6) {
  grid.ExampleInput();
  for (std::vector<TCellRow>* table : {&grid.SegmentRows, &grid.RegionRows}) {
    for (TCellRow& row : *table) row[0] = FormatGeneral(std::stod(row[0]) / divisor, 10);
  }
}

/// Runs "Next step" until the generator stands at step.
void RunUntil(TGrid& grid, int step) {
  for (int guard = 0; guard < 8 && grid.Step() != step; ++guard) grid.NextStep();
}

/// Every step from the fixed nodes to the renumbered network.
void BM_GenerateWholeCycle(benchmark::State& state) {
  TModel model;
  TGrid grid(model);
  for (auto _ : state) {
    DenseExample(grid);
    RunUntil(grid, GenerationStep::Complete);
  }
  if (grid.Step() != GenerationStep::Complete) state.SkipWithError("generation failed");
  state.counters["nodes"] = model.NodeCount();
  state.counters["elements"] = model.ElementCount;
}
BENCHMARK(BM_GenerateWholeCycle)->Unit(benchmark::kMillisecond);

/// The element step alone (the steps before it are run untimed).
void BM_ElementStep(benchmark::State& state) {
  TModel model;
  TGrid grid(model);
  for (auto _ : state) {
    state.PauseTiming();
    DenseExample(grid);
    RunUntil(grid, GenerationStep::Elements);
    state.ResumeTiming();
    grid.NextStep();
  }
  if (grid.Step() != GenerationStep::RelaxGrid) state.SkipWithError("element step failed");
  state.counters["elements"] = model.ElementCount;
}
BENCHMARK(BM_ElementStep)->Unit(benchmark::kMillisecond);

/// The computation of the new numbering of the generated, relaxed network.
void BM_Renumbering(benchmark::State& state) {
  TModel model;
  TGrid grid(model);
  DenseExample(grid);
  RunUntil(grid, GenerationStep::RenumberNodes);
  std::vector<int> candidates;
  for (const TGridSegment& segment : grid.Segments()) {
    if (segment.Status == 1) continue;
    for (std::size_t j = 1; j < segment.Nodes.size(); ++j) candidates.push_back(segment.Nodes[j]);
  }
  TRenumberArrays arrays;
  for (auto _ : state) {
    ComputeNodeNumbering(model, candidates, arrays);
    benchmark::DoNotOptimize(arrays.OldOfNew.data());
  }
  state.counters["nodes"] = model.NodeCount();
}
BENCHMARK(BM_Renumbering)->Unit(benchmark::kMillisecond);

}  // namespace
