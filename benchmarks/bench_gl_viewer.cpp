// Frames of the three-dimensional viewer at 640 × 400 pixels: the scene of bench_viewer (2500
// nodes, two aquifers, eight surfaces) drawn by the OpenGL view and read back. Needs an X display
// with OpenGL (run it under xvfb-run; Mesa's llvmpipe draws there).

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>

#include "../tests/support/NetworkBuilders.h"
#include "TViewerGlWidget.h"
#include "charts/Viewer3dScene.h"
#include "options/TGlobalOptions.h"

namespace {

using namespace aquarond;

QApplication& Application() {
  static int argc = 1;
  static char name[] = "bench_gl_viewer";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  return application;
}

struct TBenchScene {
  TModel Model;
  TViewer3D Viewer;
  TBenchScene() {
    test::BuildRectangle(Model, 50, 50, 10.0, 10.0, 2);
    Model.CreateThickness();
    for (Tnode* node : Model.Nodes) {
      for (int m = 0; m <= 2; ++m) node->Layers[static_cast<std::size_t>(m)].H = -m + 0.002 * node->X - 0.001 * node->Y;
      node->Thickness[0] = 2.0;
      for (int i = 1; i <= 4; ++i) node->Thickness[i] = 5.0 + 0.001 * node->X;
    }
    Map3dOptionsValue settings = Map3dOptionsValue::Defaults(Model, TGlobalOptions::DefaultPalette, {});
    for (auto& item : settings.Items.Aquifers) item.Visible = true;
    settings.ChangedGroups = ChangedGroup::Heads | ChangedGroup::Aquifers;
    Viewer.ApplyOpening(Model, ViewerTriangles(Model), settings);
  }
};

/// A frame after a turn of the camera: drawn and read back into an image.
void FrameOfEightSurfacesAt640x400(benchmark::State& state) {
  Application();
  TBenchScene scene;
  TViewerGlWidget view(scene.Viewer);
  view.resize(640, 400);
  view.show();
  QApplication::processEvents();
  if (view.grabFramebuffer().isNull()) {
    state.SkipWithError("no OpenGL");
    return;
  }
  for (auto _ : state) {
    scene.Viewer.Orbit(2, 0);
    const QImage frame = view.grabFramebuffer();
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(FrameOfEightSurfacesAt640x400)->Unit(benchmark::kMillisecond);

/// The same after a build: the geometry goes to the buffers again.
void UploadAndFrameAfterABuild(benchmark::State& state) {
  Application();
  TBenchScene scene;
  TViewerGlWidget view(scene.Viewer);
  view.resize(640, 400);
  view.show();
  QApplication::processEvents();
  for (auto _ : state) {
    view.SceneChanged();
    const QImage frame = view.grabFramebuffer();
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(UploadAndFrameAfterABuild)->Unit(benchmark::kMillisecond);

}  // namespace
