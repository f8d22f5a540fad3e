// Speed of the time curves as the window draws them: 20 curves of 10,000 times into the graph's
// back buffer (a QImage of 800 x 500 pixels) through the Qt canvas.

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <vector>

#include "TQtCanvas.h"
#include "charts/TCurveChart.h"

namespace {

using namespace aquarond;

/// The Qt canvas draws text; that needs an application object (offscreen: no display).
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench_gui_curves";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(argc, argv);
}

void DrawTwentyCurvesIntoImage(benchmark::State& state) {
  EnsureApplication();
  TTimeHeadFile file;
  file.LayerNumbers = {1};
  for (int c = 1; c <= 20; ++c) file.Columns.push_back({c, "", 10.0 * c, 0.0});
  std::vector<double> record(20);
  for (int t = 0; t < 10000; ++t) {
    for (int c = 0; c < 20; ++c)
      record[static_cast<std::size_t>(c)] = -std::log1p(0.01 * t) / (1.0 + c) + 0.001 * std::sin(t);
    file.AddRecord(0.01 * t, record.data());
  }
  TCurveChart chart(file);
  QImage image(800, 500, QImage::Format_RGB32);
  for (auto _ : state) {
    TQtCanvas canvas(image);
    TCanvasGraphPlotter plotter(canvas, {});
    chart.Draw(plotter, image.width(), image.height());
  }
}
BENCHMARK(DrawTwentyCurvesIntoImage)->Unit(benchmark::kMillisecond);

}  // namespace
