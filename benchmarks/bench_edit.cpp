// Editing a network by hand at the largest size: one swap, added or removed node on 2500 nodes,
// a refinement from 1000 to about 2500 nodes and the removal of 500 marked nodes.
#include <benchmark/benchmark.h>

#include "../tests/support/NetworkBuilders.h"
#include "network/NetworkEditing.h"
#include "network/NetworkRefinement.h"

namespace {

using namespace aquarond;
using aquarond::test::BuildRectangle;
using aquarond::test::RectangleNode;

constexpr int Side = 50;  // 50 x 50 = 2500 nodes

/// An interior connection near the middle of the 2500-node rectangle: a cell's diagonal.
std::pair<int, int> MiddleDiagonal() { return {RectangleNode(Side, 25, 25), RectangleNode(Side, 26, 26)}; }

// The same connection swapped back and forth: every iteration is one swap.
void BM_SwapConnection(benchmark::State& state) {
  TModel model;
  BuildRectangle(model, Side, Side, 10.0, 10.0);
  auto [a, c] = MiddleDiagonal();
  for (auto _ : state) {
    const TEditResult result = SwapConnection(model, a, c);
    if (!result.Done) state.SkipWithError("swap refused");
    a = result.CurrentNode;
    c = result.SelectedNode;
  }
}
BENCHMARK(BM_SwapConnection)->Unit(benchmark::kMicrosecond);

// A node on the middle diagonal (inserted near number 1275: half the nodes move up), on a fresh
// network each time.
void BM_AddNode(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TModel model;
    BuildRectangle(model, Side, Side, 10.0, 10.0);
    const auto [a, c] = MiddleDiagonal();
    state.ResumeTiming();
    benchmark::DoNotOptimize(AddNode(model, a, c));
  }
}
BENCHMARK(BM_AddNode)->Unit(benchmark::kMicrosecond)->Iterations(200);

// An interior node of six neighbours near the middle removed and its hole closed.
void BM_RemoveNode(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TModel model;
    BuildRectangle(model, Side, Side, 10.0, 10.0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(RemoveNode(model, MiddleDiagonal().first, TRemoveMode::Full));
  }
}
BENCHMARK(BM_RemoveNode)->Unit(benchmark::kMicrosecond)->Iterations(200);

// A rectangle of 40 x 25 = 1000 nodes with a block of 21 x 24 nodes marked: 1423 connections
// between marked nodes get a new node, 2423 in all.
void BM_RefineTo2500(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TModel model;
    BuildRectangle(model, 40, 25, 10.0, 10.0);
    for (int j = 0; j < 24; ++j)
      for (int i = 0; i < 21; ++i) model.Node(RectangleNode(40, i, j))->SetMarked(true);
    state.ResumeTiming();
    const TEditResult result = RefineMarkedArea(model);
    state.PauseTiming();
    if (!result.Done) state.SkipWithError(result.Message.c_str());
    state.counters["nodes"] = model.NodeCount();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RefineTo2500)->Unit(benchmark::kMillisecond)->Iterations(20);

// 500 interior nodes two apart in both directions marked on the 2500-node rectangle and removed.
void BM_RemoveMarked500(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TModel model;
    BuildRectangle(model, Side, Side, 10.0, 10.0);
    int marked = 0;
    for (int j = 2; j < Side - 1 && marked < 500; j += 2)
      for (int i = 2; i < Side - 1 && marked < 500; i += 2, ++marked)
        model.Node(RectangleNode(Side, i, j))->SetMarked(true);
    state.ResumeTiming();
    RemoveMarkedNodes(model, TRemoveMode::Full);
    state.PauseTiming();
    state.counters["removed"] = Side * Side - model.NodeCount();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemoveMarked500)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
