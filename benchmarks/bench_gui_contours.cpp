// Speed of a full-colour contour layer drawn into the window's back buffer (a QImage of 1200 x
// 900 pixels) through the Qt canvas: a linear field over the 2500-node map, 49 levels.

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>

#include "BenchMap.h"
#include "TQtCanvas.h"
#include "mapview/TParTekening.h"
#include "model/TParamLaag.h"

namespace {

using namespace aquarond;
using bench::TBenchMap;

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench_gui_contours";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(argc, argv);
}

void BM_FullColourContoursIntoImage(benchmark::State& state) {
  EnsureApplication();
  TBenchMap map;
  for (Tnode* node : map.model.Nodes) node->Layers[1].H = 0.1 * node->X + 0.05 * node->Y;
  QImage image(Width, Height, QImage::Format_RGB32);
  TQtCanvas canvas(image);
  map.view.AttachCanvas(&canvas);
  map.view.Place();
  TParTekening layer("H1", 0xFFFFFF, ParamKind::Head, 1);
  layer.Interval = 1.5;
  layer.FullColor = true;
  layer.TrianglesPerStep = 1 << 30;
  for (auto _ : state) {
    while (layer.Start(map.view)) {
    }
    canvas.Flush();
    benchmark::DoNotOptimize(image.constBits());
  }
  map.view.AttachCanvas(nullptr);
}
BENCHMARK(BM_FullColourContoursIntoImage)->Unit(benchmark::kMillisecond);

}  // namespace
