// Speed of the whole-network operations of the model on a network of the largest size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "../tests/support/NetworkBuilders.h"
#include "model/TModel.h"
#include "model/Triangles.h"

namespace {

using namespace aquarond;

constexpr int Side = 50;  // 50 x 50 = MaxNodes

/// Ordering every neighbour list of 2500 nodes whose lists are reversed before each run.
void BM_OrderAllNeighbours(benchmark::State& state) {
  TModel model;
  test::BuildRectangle(model, Side, Side);
  for (auto _ : state) {
    state.PauseTiming();
    for (Tnode* node : model.Nodes) {
      std::vector<Tnode*> reversed(node->Neighbours.begin(), node->Neighbours.end());
      std::reverse(reversed.begin(), reversed.end());
      for (int i = 1; i <= node->Degree(); ++i) node->Neighbours.Put(i, reversed[static_cast<std::size_t>(i - 1)]);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(model.OrderAllNeighbours());
  }
  state.SetItemsProcessed(state.iterations() * model.NodeCount());
}
BENCHMARK(BM_OrderAllNeighbours)->Unit(benchmark::kMicrosecond);

/// Region fill from the centre up to a marked ring at the outer boundary: reaches 2304 nodes.
void BM_FillUpToMarked(benchmark::State& state) {
  TModel model;
  test::BuildRectangle(model, Side, Side);
  model.SetMarks(2);
  model.CurrentNode = test::RectangleNode(Side, Side / 2, Side / 2);
  const TFillMode mode = state.range(0) == 0 ? TFillMode::UpToMarked : TFillMode::IntoMarked;
  for (auto _ : state) benchmark::DoNotOptimize(model.FillUpToMarked(mode));
  state.SetItemsProcessed(state.iterations() * model.NodeCount());
}
BENCHMARK(BM_FillUpToMarked)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

/// Distance search along a marked band of three rows through the whole network.
void BM_DistanceAlongMarked(benchmark::State& state) {
  TModel model;
  test::BuildRectangle(model, Side, Side);
  for (int j = Side / 2 - 1; j <= Side / 2 + 1; ++j)
    for (int i = 0; i < Side; ++i) model.Node(test::RectangleNode(Side, i, j))->SetMarked(true);
  const int start = test::RectangleNode(Side, 0, Side / 2);
  for (auto _ : state) benchmark::DoNotOptimize(model.DistanceAlongMarked(start));
}
BENCHMARK(BM_DistanceAlongMarked)->Unit(benchmark::kMicrosecond);

/// Walking every triangle of the network once (what assembly and balances do).
void BM_ForEachTriangle(benchmark::State& state) {
  TModel model;
  test::BuildRectangle(model, Side, Side);
  for (auto _ : state) {
    double area = 0.0;
    ForEachTriangle(model.Nodes, [&area](const Tnode& a, const Tnode& b, const Tnode& c) {
      area += TModel::DoubleAreaXY(a.X, a.Y, b.X, b.Y, c.X, c.Y);
    });
    benchmark::DoNotOptimize(area);
  }
}
BENCHMARK(BM_ForEachTriangle)->Unit(benchmark::kMicrosecond);

}  // namespace
