// Speed of the map as the window draws it: a full redraw of a 2500-node network into the
// window's back buffer (a QImage of 1200 x 900 pixels) through the Qt canvas, and a zoom step
// with the redraw it causes.

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>

#include "BenchMap.h"
#include "TQtCanvas.h"

namespace {

using namespace aquarond;
using bench::TBenchMap;

/// The Qt canvas draws text; that needs an application object (offscreen: no display).
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench_gui_map";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(argc, argv);
}

struct TImageMap {
  TBenchMap map;
  QImage image{Width, Height, QImage::Format_RGB32};
  TQtCanvas canvas{image};
  TImageMap() { map.view.AttachCanvas(&canvas); }
  ~TImageMap() { map.view.AttachCanvas(nullptr); }
};

void BM_FullRedrawIntoImage(benchmark::State& state) {
  EnsureApplication();
  TImageMap drawing;
  for (auto _ : state) {
    drawing.map.view.Redraw(TRedrawKind::Network);
    drawing.canvas.Flush();
    benchmark::DoNotOptimize(drawing.image.constBits());
  }
  state.counters["nodes"] = drawing.map.model.NodeCount();
}
BENCHMARK(BM_FullRedrawIntoImage)->Unit(benchmark::kMillisecond);

void BM_ZoomStepWithRedrawIntoImage(benchmark::State& state) {
  EnsureApplication();
  TImageMap drawing;
  bool in = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in ? drawing.map.view.ZoomIn() : drawing.map.view.ZoomOut());
    in = !in;
    drawing.map.view.Redraw(TRedrawKind::Network);
    drawing.canvas.Flush();
  }
}
BENCHMARK(BM_ZoomStepWithRedrawIntoImage)->Unit(benchmark::kMillisecond);

}  // namespace
