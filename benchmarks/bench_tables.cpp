// Speed of the data tables: every table showing the current node while the user pages through
// all 2500 nodes of a two-aquifer model with every data set.

#include <benchmark/benchmark.h>

#include "BenchMap.h"
#include "model/TMainStatus.h"
#include "tables/TDataTables.h"

namespace {

using namespace aquarond;

void BM_ShowNodeOfAllTablesPerNode(benchmark::State& state) {
  TModel model;
  bench::BuildBenchNetwork(model);
  bench::AddEveryDataSet(model);
  TGlobalOptions options;
  TMainStatus status;
  TDataTables tables(model, options, status);
  tables.Reset();
  for (auto _ : state) {
    for (int node = 1; node <= model.NodeCount(); ++node) {
      tables.ShowNode(node);
      benchmark::DoNotOptimize(tables.Top.Cell(1, 0).data());
    }
  }
  // Time per node shown in all seven tables.
  state.counters["per_node"] =
      benchmark::Counter(static_cast<double>(model.NodeCount()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["rows"] = tables.Param.RowCount() + tables.Thick.RowCount() + tables.Aniso.RowCount() +
                           tables.Stora.RowCount() + tables.Top.RowCount() + tables.Xtra.RowCount() +
                           tables.Labels.RowCount();
}
BENCHMARK(BM_ShowNodeOfAllTablesPerNode)->Unit(benchmark::kMillisecond);

}  // namespace
