// Speed of the background layers as the window draws them: a DXF layer of 100,000 entities and
// the visible part of a 4000 x 3000 picture drawn into the window's back buffer (a QImage of
// 1200 x 900 pixels) through the Qt canvas.

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>
#include <filesystem>
#include <fstream>

#include "BenchBackgrounds.h"
#include "BenchMap.h"
#include "TQtCanvas.h"
#include "mapview/TDXFTekening.h"

namespace {

using namespace aquarond;
using bench::TBenchMap;

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench_gui_backgrounds";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(argc, argv);
}

void BM_DxfLayerIntoImage(benchmark::State& state) {
  EnsureApplication();
  TBenchMap map;
  QImage image(Width, Height, QImage::Format_RGB32);
  TQtCanvas canvas(image);
  map.view.AttachCanvas(&canvas);
  TDXFTekening layer("bench.dxf", MakeColor(255, 255, 0));
  ReadDXFBytes(bench::BenchDxfText(), "bench.dxf", layer.Stream);
  for (auto _ : state) {
    layer.Draw(map.view);
    canvas.Flush();
  }
  state.counters["records"] = static_cast<double>(layer.Stream.size());
  map.view.AttachCanvas(nullptr);
}
BENCHMARK(BM_DxfLayerIntoImage)->Unit(benchmark::kMillisecond);

void BM_PictureVisiblePartIntoImage(benchmark::State& state) {
  EnsureApplication();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "aquarond-bench-gui-picture";
  std::filesystem::create_directories(dir);
  // 0.1 m pixels: the picture (400 x 300 m) covers most of the 490 m map.
  std::ofstream(dir / "photo.JGW") << "0.1\n0\n0\n-0.1\n40\n400\n";
  bench::TCopyDecoder decoder(bench::RampPicture(4000, 3000));
  TImageTekening layer("photo.jpg", dir / "photo.jpg");
  if (!layer.Load(decoder)) state.SkipWithError("picture not loaded");
  TBenchMap map;
  QImage image(Width, Height, QImage::Format_RGB32);
  TQtCanvas canvas(image);
  map.view.AttachCanvas(&canvas);
  layer.Draw(map.view);  // the blend once; kept while blend and background stay
  for (auto _ : state) layer.Draw(map.view);
  map.view.AttachCanvas(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PictureVisiblePartIntoImage)->Unit(benchmark::kMillisecond);

}  // namespace
