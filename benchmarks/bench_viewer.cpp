// Speed of the three-dimensional viewer's build: a network of 2500 nodes with two aquifers and
// thickness data, eight surfaces shown (the three head layers and the five aquifer levels).

#include <benchmark/benchmark.h>

#include "../tests/support/NetworkBuilders.h"
#include "charts/Viewer3dScene.h"
#include "options/TGlobalOptions.h"

namespace {

using namespace aquarond;

/// 50 × 50 nodes 10 m apart, two aquifers with heads sloping across the network, thickness data
/// and every head layer and aquifer level visible.
struct TBenchViewerModel {
  TModel Model;
  Map3dOptionsValue Settings;
  std::vector<std::array<int, 3>> Triangles;
  TBenchViewerModel() {
    test::BuildRectangle(Model, 50, 50, 10.0, 10.0, 2);
    Model.CreateThickness();
    for (Tnode* node : Model.Nodes) {
      for (int m = 0; m <= 2; ++m) node->Layers[static_cast<std::size_t>(m)].H = -m + 0.002 * node->X - 0.001 * node->Y;
      node->Thickness[0] = 2.0;
      for (int i = 1; i <= 4; ++i) node->Thickness[i] = 5.0 + 0.001 * node->X;
    }
    Settings = Map3dOptionsValue::Defaults(Model, TGlobalOptions::DefaultPalette, {});
    for (auto& item : Settings.Items.Aquifers) item.Visible = true;
    Triangles = ViewerTriangles(Model);
  }
};

void BuildEightSurfacesOf2500Nodes(benchmark::State& state) {
  TBenchViewerModel bench;
  TViewer3D viewer;
  for (auto _ : state) {
    viewer.Build(bench.Model, bench.Triangles, bench.Settings);
    benchmark::DoNotOptimize(viewer.Scene.Heads.Vertices.data());
  }
  state.counters["triangles"] = viewer.Scene.Heads.TriangleCount() + viewer.Scene.Aquifers.TriangleCount();
}
BENCHMARK(BuildEightSurfacesOf2500Nodes)->Unit(benchmark::kMillisecond);

void TrianglesOf2500Nodes(benchmark::State& state) {
  TBenchViewerModel bench;
  for (auto _ : state) benchmark::DoNotOptimize(ViewerTriangles(bench.Model).data());
}
BENCHMARK(TrianglesOf2500Nodes)->Unit(benchmark::kMillisecond);

}  // namespace
