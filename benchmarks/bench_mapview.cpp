// Speed of the map: a full redraw of a network of the largest size (2500 nodes) onto a canvas
// that records or ignores what is drawn, the layers of drawing mode, a zoom step and a pick.

#include <benchmark/benchmark.h>

#include "BenchMap.h"
#include "mapview/TNetwerk.h"
#include "mapview/TRecordingCanvas.h"
#include "model/TModel.h"
#include "model/Triangles.h"
#include "options/TGlobalOptions.h"

namespace {

using namespace aquarond;

using bench::TBenchMap;

/// A canvas that does nothing: what remains is the cost of the map itself.
class TNullCanvas : public TCanvas {
public:
  // Reports the benchmarks' own window size, so the map lays out as it would on a real canvas of
  // that size.
  int Width() const override { return ::Width; }
  int Height() const override { return ::Height; }
  void SetPenColor(TColor) override {}
  void SetBrush(TColor, TBrushPattern) override {}
  void SetXorMode(bool) override {}
  void Clear(TColor) override {}
  // Line is the one call that touches memory, so the compiler cannot drop the drawing work that
  // leads to it while every other call stays empty.
  void Line(int, int, int, int) override { benchmark::ClobberMemory(); }
  void Polyline(const std::vector<TPixelPoint>&) override {}
  void Polygon(const std::vector<TPixelPoint>&) override {}
  void Ellipse(int, int, int, int) override {}
  void Pixel(int, int, TColor) override {}
  void Mark(int, int, TMarkShape) override {}
  void Text(int, int, const std::string&) override {}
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
    // Emptied before each redraw so the recorded lines do not pile up across iterations and the
    // count below covers a single redraw.
    canvas.Lines.clear();
    map.view.Redraw(TRedrawKind::Network);
  }
  // Lines recorded by the last redraw alone.
  state.counters["calls"] = static_cast<double>(canvas.Lines.size());
}
BENCHMARK(BM_FullRedrawRecordingCanvas)->Unit(benchmark::kMicrosecond);

void BM_DrawingModeLayers(benchmark::State& state) {
  TBenchMap map;
  TNullCanvas canvas;
  map.view.AttachCanvas(&canvas);
  // Drawing mode with three named layers; the Layers redraw below draws only those layers.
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
    // Zooming in and then out leaves the scale where it started, so every iteration works at the
    // same zoom; hence two steps per iteration below.
    benchmark::DoNotOptimize(map.view.ZoomIn());
    benchmark::DoNotOptimize(map.view.ZoomOut());
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_ZoomStepGeometry);

void BM_Pick(benchmark::State& state) {
  TBenchMap map;
  // Placed once, outside the timed loop, so each iteration times the Pick alone.
  map.view.Place();
  int x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.view.Pick(x, Height / 2));
    // Moves 37 pixels along the middle row (0, 37, 74, …) and wraps at the width, so picks land at
    // many points.
    x = (x + 37) % Width;
  }
}
BENCHMARK(BM_Pick);

}  // namespace
