// Speed of the model file: reading and writing a model of the largest size, 2500 nodes in two
// aquifers, built in code as a triangulated rectangle of 50 x 50 nodes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "files/ModelFile.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "model/Triangles.h"
#include "support/TextFile.h"

namespace {

using namespace aquarond;

constexpr int Side = 50;          // nodes per row and per column
constexpr double Spacing = 20.0;  // m
// Passed unchanged to both ModelFileText and WriteModelFile, so the text and file benchmarks write
// with the same setting.
constexpr double HeadError = 0.0001;

// Row-major numbering from 1: (0, 0) is 1, (49, 0) is 50 and (0, 1) is 51, the order in which
// BuildModel appends nodes.
int NodeAt(int column, int row) { return row * Side + column + 1; }

/// 2500 nodes, two aquifers, values of several magnitudes, fixed heads on the left and right
/// edges, a well every 97th node and labels on the bottom row.
void BuildModel(TModel& model) {
  model.CreateAquifers(2);
  model.Header[0] = TModel::ModelHeaderLine("benchmark");
  for (int row = 0; row < Side; ++row) {
    for (int column = 0; column < Side; ++column) {
      Tnode& node = model.AppendNode();
      const int i = node.Number;
      // The small offset keeps x off the round grid values: node 2500 sits at 980 + 2.5 = 982.5 m.
      node.X = column * Spacing + 0.001 * i;
      node.Y = row * Spacing;
      node.SetBoundary(row == 0 || row == Side - 1 || column == 0 || column == Side - 1);
      node.Layers[0].H = 1.25 + 0.001 * i;
      // 1000 / i runs from 1000 at node 1 down to 0.4 at node 2500, which gives values of several
      // magnitudes.
      node.Layers[1] = {3.1234567 + 1e-4 * i, 250.0 + i, 1000.0 / i, 0.0};
      // Nodes 97, 194, ..., 2425 get the value 1234.5, which makes 25 wells.
      node.Layers[2] = {2.9876543 - 1e-4 * i, 1500.5, 5000.0, i % 97 == 0 ? 1234.5 : 0.0};
      node.SetFixed(1, column == 0 || column == Side - 1);
    }
  }
  for (int row = 0; row < Side; ++row) {
    for (int column = 0; column < Side; ++column) {
      const auto connect = [&](int a, int b) {
        model.AddConnection(*model.Node(a), *model.Node(b));
        model.AddConnection(*model.Node(b), *model.Node(a));
      };
      if (column + 1 < Side) connect(NodeAt(column, row), NodeAt(column + 1, row));
      if (row + 1 < Side) connect(NodeAt(column, row), NodeAt(column, row + 1));
      // Each node links right, up and along one diagonal per cell, both ways: 2 x 49 x 50 + 49 x
      // 49 = 7301 connections, which cut the 49 x 49 cells into 4802 triangles.
      if (column + 1 < Side && row + 1 < Side) connect(NodeAt(column, row), NodeAt(column + 1, row + 1));
    }
  }
  model.OrderAllNeighbours();
  model.ElementCount = CountTriangles(model.Nodes);
  model.AddLabelSet();
  // The 50 bottom-row nodes cycle through five names, so column 7 gets "bottom 2".
  for (int column = 0; column < Side; ++column)
    model.SetLabelByName(*model.Node(NodeAt(column, 0)), 1, "bottom " + std::to_string(column % 5));
}

void BM_ModelFileText(benchmark::State& state) {
  TModel model;
  BuildModel(model);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // The whole file is built in memory, so this measures formatting without disk access; bytes
    // keeps the size of the last text.
    const std::string text = ModelFileText(model, "1660012345", HeadError);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes));
}
BENCHMARK(BM_ModelFileText)->Unit(benchmark::kMillisecond);

void BM_WriteModelFile(benchmark::State& state) {
  TModel model;
  BuildModel(model);
  TBestanden registry;
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "aquarond-bench-files.fem";
  // Each pass overwrites the same file through the same registry; the byte count uses the size the
  // file has after the last write.
  for (auto _ : state) WriteModelFile(model, registry, path, HeadError);
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteModelFile)->Unit(benchmark::kMillisecond);

void BM_ReadModelFile(benchmark::State& state) {
  TBestanden registry;
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "aquarond-bench-files-read.fem";
  {
    TModel model;
    BuildModel(model);
    WriteModelFile(model, registry, path, HeadError);
  }
  TModel model;
  model.SetRegistryLink(&registry);
  for (auto _ : state) {
    ReadModelFile(model, registry, path);
    benchmark::DoNotOptimize(model.NodeCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadModelFile)->Unit(benchmark::kMillisecond);

}  // namespace
