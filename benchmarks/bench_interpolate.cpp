// Speed of filling a data column: inverse distance weighting of a 2500-node column of which half
// is zero, and the import of an xyz file of 1,000,000 points onto 2500 nodes, reading and parsing
// the file included.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "BenchMap.h"
#include "calc/TRunControl.h"
#include "interpolate/Interpolation.h"
#include "interpolate/XyzImport.h"
#include "support/TextFile.h"

namespace {

using namespace aquarond;

constexpr TParamLaag T1{ParamKind::Transmissivity, 1};

/// T1 of the 50 x 50 map: zero in the left half (a block of 1250 nodes bordered by one column of
/// data nodes), or, with scattered, zero at every other node (1250 nodes to fill from 1250 data
/// nodes: the most work a half-zero column can give).
void FillHalf(TModel& model, bool scattered) {
  for (Tnode* node : model.Nodes) {
    const int i = (node->Number - 1) % bench::Side;
    const bool zero = scattered ? node->Number % 2 == 0 : i < bench::Side / 2;
    node->Layers[1].T = zero ? 0.0 : 100.0 + node->Number;
  }
}

/// Copy, interpolation and writing back of the column; the arguments are the power (in tenths)
/// and whether the zeros are scattered.
void BM_InterpolateHalfZero(benchmark::State& state) {
  bench::TBenchMap map;
  TModel& model = map.model;
  const TInterpolateOptions options{static_cast<double>(state.range(0)) / 10.0};
  const TRunControl control;
  for (auto _ : state) {
    state.PauseTiming();
    FillHalf(model, state.range(1) != 0);
    state.ResumeTiming();
    const TInterpolationColumn column = TakeInterpolationColumn(model, T1, false);
    const TInterpolationResult result = InterpolateColumn(column, options, control);
    ApplyInterpolation(model, column, result);
    benchmark::DoNotOptimize(result.Filled);
  }
}
BENCHMARK(BM_InterpolateHalfZero)
    ->ArgNames({"power10", "scattered"})
    ->Args({20, 0})
    ->Args({10, 0})
    ->Args({20, 1})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond);

/// An xyz file of 1,000,000 random points over the map (and a little beyond), written once.
const std::filesystem::path& PointsFile() {
  static const std::filesystem::path path = [] {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-20.0, 510.0);
    std::uniform_real_distribution<double> value(-50.0, 50.0);
    std::string text;
    text.reserve(32'000'000);
    char line[96];
    for (int i = 0; i < 1'000'000; ++i) {
      const int length =
          std::snprintf(line, sizeof line, "%.3f %.3f %.4f\r\n", coordinate(random), coordinate(random), value(random));
      text.append(line, static_cast<std::size_t>(length));
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "aquarond_bench_points.xyz";
    SaveBytesAtomic(file, text);
    return file;
  }();
  return path;
}

/// Reading, parsing and assigning the million points; the argument is the operation.
void BM_ImportXyzMillionPoints(benchmark::State& state) {
  bench::TBenchMap map;
  const std::string file = PointsFile().string();
  for (auto _ : state) {
    const TXyzImportResult result =
        ImportXyzFile(map.model, T1, file, TXyzSelection::NearBoundary, static_cast<TXyzOperation>(state.range(0)));
    benchmark::DoNotOptimize(result.Assigned);
  }
  state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_ImportXyzMillionPoints)
    ->ArgName("operation")
    ->Arg(static_cast<int>(TXyzOperation::Average))
    ->Arg(static_cast<int>(TXyzOperation::NearestPoint))
    ->Unit(benchmark::kMillisecond);

}  // namespace
