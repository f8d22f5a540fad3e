// Speed of grid generation as the window shows it: the example input with its spacings divided
// to come near 2500 nodes, every step from the fixed nodes to the renumbered network, with
// every node and element drawn into the window's back buffer (a QImage of 1200 x 900 pixels)
// as it is made and the network drawn again after the steps that move or renumber it.

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>
#include <string>

#include "BenchMap.h"
#include "TQtCanvas.h"
#include "network/TGrid.h"
#include "support/NumberText.h"

namespace {

using namespace aquarond;

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench_gui_generate";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(argc, argv);
}

/// Draws what the steps make, as the window's session does.
struct TDrawingProgress : TGenerationProgress {
  TNetwerk& view;
  TColor color;
  TDrawingProgress(TNetwerk& netwerk, TColor gridColor) : view(netwerk), color(gridColor) {}
  void NodeMade(const Tnode& node) override { view.DrawNodePoint(node, color); }
  void ElementMade(const Tnode& a, const Tnode& b, const Tnode& c) override {
    view.DrawConnection(a, b, color);
    view.DrawConnection(b, c, color);
    view.DrawConnection(c, a, color);
  }
};

void BM_GenerateAndDrawIntoImage(benchmark::State& state) {
  EnsureApplication();
  TModel model;
  TGlobalOptions options;
  TNetwerk view(model, options);
  QImage image(bench::Width, bench::Height, QImage::Format_RGB32);
  TQtCanvas canvas(image);
  view.AttachCanvas(&canvas);
  view.SetCanvasSize(bench::Width, bench::Height);
  view.SetMode(moGrid);
  TDrawingProgress progress(view, options.GenerateGridColor());
  TGrid grid(model, &progress);
  for (auto _ : state) {
    grid.ExampleInput();
    for (std::vector<TCellRow>* table : {&grid.SegmentRows, &grid.RegionRows}) {
      for (TCellRow& row : *table) row[0] = FormatGeneral(std::stod(row[0]) / 5.6, 10);
    }
    for (int guard = 0; guard < 8 && grid.Step() != GenerationStep::Complete; ++guard) {
      const int step = grid.Step();
      grid.NextStep();
      if (step == GenerationStep::FixedNodes) view.Fit();
      if (step == GenerationStep::FixedNodes || step == GenerationStep::RelaxGrid ||
          step == GenerationStep::RenumberNodes)
        view.Redraw(TRedrawKind::Network);
    }
    canvas.Flush();
    benchmark::DoNotOptimize(image.constBits());
  }
  if (grid.Step() != GenerationStep::Complete) state.SkipWithError("generation failed");
  state.counters["nodes"] = model.NodeCount();
  view.AttachCanvas(nullptr);
}
BENCHMARK(BM_GenerateAndDrawIntoImage)->Unit(benchmark::kMillisecond);

}  // namespace
