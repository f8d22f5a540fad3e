// Speed of the map: a full redraw of a network of the largest size (2500 nodes) onto a canvas
// that records or ignores what is drawn, the layers of drawing mode, a zoom step and a pick.

#include <benchmark/benchmark.h>

#include "mapview/TNetwerk.h"
#include "mapview/TRecordingCanvas.h"
#include "model/TModel.h"
#include "model/Triangles.h"
#include "options/TGlobalOptions.h"

namespace {

using namespace aquarond;

constexpr int Side = 50;  // 50 x 50 = 2500 nodes
constexpr int Width = 1200, Height = 900;  // pixels: a large map window

/// A canvas that does nothing: what remains is the cost of the map itself.
class TNullCanvas : public TCanvas {
public:
  int Width() const override { return ::Width; }
  int Height() const override { return ::Height; }
  void SetPenColor(TColor) override {}
  void SetBrush(TColor, TBrushPattern) override {}
  void SetXorMode(bool) override {}
  void Clear(TColor) override {}
  void Line(int, int, int, int) override { benchmark::ClobberMemory(); }
  void Polyline(const std::vector<TPixelPoint>&) override {}
  void Polygon(const std::vector<TPixelPoint>&) override {}
  void Ellipse(int, int, int, int) override {}
  void Pixel(int, int, TColor) override {}
  void Mark(int, int, TMarkShape) override {}
  void Text(int, int, const std::string&) override {}
};

/// 2500 nodes on a 10 m grid, cells split by one diagonal, the outer ring the boundary; fitted
/// into the map, so that every node is drawn.
struct TBenchMap {
  TModel model;
  TGlobalOptions options;
  TNetwerk view{model, options};

  TBenchMap() {
    model.CreateAquifers(1);
    for (int r = 0; r < Side; ++r)
      for (int i = 0; i < Side; ++i) {
        Tnode& node = model.AppendNode();
        node.X = 10.0 * i;
        node.Y = 10.0 * r;
        node.SetBoundary(i == 0 || r == 0 || i == Side - 1 || r == Side - 1);
      }
    const auto at = [&](int i, int r) -> Tnode& { return *model.Node(1 + i + Side * r); };
    const auto connect = [](Tnode& a, Tnode& b) {
      a.Neighbours.Add(&b);
      b.Neighbours.Add(&a);
    };
    for (int r = 0; r < Side; ++r)
      for (int i = 0; i < Side; ++i) {
        if (i + 1 < Side) connect(at(i, r), at(i + 1, r));
        if (r + 1 < Side) connect(at(i, r), at(i, r + 1));
        if (i + 1 < Side && r + 1 < Side) connect(at(i, r), at(i + 1, r + 1));
      }
    model.OrderAllNeighbours();
    model.ElementCount = CountTriangles(model.Nodes);
    model.ComputeExtent();
    model.ComputeCenter();
    view.SetCanvasSize(Width, Height);
    view.Fit();
  }
};

void BM_FullRedrawNoOpCanvas(benchmark::State& state) {
  TBenchMap map;
  TNullCanvas canvas;
  map.view.AttachCanvas(&canvas);
  for (auto _ : state) map.view.Redraw(TRedrawKind::Network);
  state.counters["nodes"] = map.model.NodeCount();
}
BENCHMARK(BM_FullRedrawNoOpCanvas)->Unit(benchmark::kMicrosecond);

void BM_FullRedrawRecordingCanvas(benchmark::State& state) {
  TBenchMap map;
  TRecordingCanvas canvas(Width, Height);
  map.view.AttachCanvas(&canvas);
  for (auto _ : state) {
    canvas.Lines.clear();
    map.view.Redraw(TRedrawKind::Network);
  }
  state.counters["calls"] = static_cast<double>(canvas.Lines.size());
}
BENCHMARK(BM_FullRedrawRecordingCanvas)->Unit(benchmark::kMicrosecond);

void BM_DrawingModeLayers(benchmark::State& state) {
  TBenchMap map;
  TNullCanvas canvas;
  map.view.AttachCanvas(&canvas);
  map.view.SetMode(moDraw);
  map.view.ShowNamedLayer(LayerName::ModelGrid, 0xFFFFFF);
  map.view.ShowNamedLayer(LayerName::NodePoints, 0x0000FF);
  map.view.ShowNamedLayer(LayerName::ModelBoundary, 0x00FF00);
  for (auto _ : state) map.view.Redraw(TRedrawKind::Layers);
}
BENCHMARK(BM_DrawingModeLayers)->Unit(benchmark::kMicrosecond);

void BM_ZoomStepGeometry(benchmark::State& state) {
  TBenchMap map;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.view.ZoomIn());
    benchmark::DoNotOptimize(map.view.ZoomOut());
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_ZoomStepGeometry);

void BM_Pick(benchmark::State& state) {
  TBenchMap map;
  map.view.Place();
  int x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.view.Pick(x, Height / 2));
    x = (x + 37) % Width;
  }
}
BENCHMARK(BM_Pick);

}  // namespace
