// Speed of the data panel with the map beside it, on the 2500-node map with two aquifers and
// every data set: a formula assigned to all nodes through the panel, after which the tables are
// rebuilt and the map redrawn with its node-value layer, and the node-value layer alone drawn
// into the window's back buffer.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <QLineEdit>

#include "BenchMap.h"
#include "TDataGridView.h"
#include "TDataPanel.h"
#include "TDocument.h"
#include "TQtCanvas.h"
#include "files/TPrompt.h"
#include "mapview/TNodeValueTekening.h"
#include "model/TMainStatus.h"

namespace {

using namespace aquarond;

/// The panel needs a widget application (offscreen: no display).
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench_gui_panel";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(argc, argv);
}

/// A document with the full model, the panel over it in input mode with T1 selected, and the
/// map drawn into a window-sized image; a change of data rebuilds the tables and redraws the map
/// as the main window does.
struct TPanelBench {
  TDocument document;
  TMainStatus status;
  TScriptedPrompt prompt;
  QImage image{bench::Width, bench::Height, QImage::Format_RGB32};
  TQtCanvas canvas{image};
  TNetwerk view{document.Model(), document.Options()};
  std::unique_ptr<TDataPanel> panel;

  TPanelBench() {
    TModel& model = document.Model();
    bench::BuildBenchNetwork(model);
    bench::AddEveryDataSet(model);
    model.CurrentNode = 1;
    status.Mode = moEnter;
    panel = std::make_unique<TDataPanel>(document, status, prompt);
    panel->Tables().ChooseRow(panel->Tables().Param, 2);  // T1
    view.AttachCanvas(&canvas);
    view.SetCanvasSize(bench::Width, bench::Height);
    view.SetMode(moEnter);
    view.Fit();
    ShowQuantity();
    QObject::connect(&document, &TDocument::dataChanged, [this] {
      panel->Rebuild();
      ShowQuantity();
    });
  }
  ~TPanelBench() { view.AttachCanvas(nullptr); }

  void ShowQuantity() {
    view.ValueLayer =
        std::make_unique<TNodeValueTekening>(TParamLaag{status.Kind, status.Index}, panel->Tables().Caption());
    view.Redraw(TRedrawKind::Network);
    canvas.Flush();
  }
};

void BM_FormulaOnAllNodesThroughThePanel(benchmark::State& state) {
  EnsureApplication();
  TPanelBench bench;
  for (auto _ : state) {
    bench.panel->EnterKey();  // the editor opens over T1
    bench.panel->ActiveView()->Editor()->setText("T1+1");
    bench.panel->AssignTo(TFormulaNodes::All);
    benchmark::DoNotOptimize(bench.image.constBits());
  }
  state.counters["nodes"] = bench.document.Model().NodeCount();
}
BENCHMARK(BM_FormulaOnAllNodesThroughThePanel)->Unit(benchmark::kMillisecond);

void BM_NodeValueLayerIntoImage(benchmark::State& state) {
  EnsureApplication();
  TPanelBench bench;  // drawn once: every node's view state says it is drawn
  for (auto _ : state) {
    bench.view.ValueLayer->Draw(bench.view);
    bench.canvas.Flush();
    benchmark::DoNotOptimize(bench.image.constBits());
  }
}
BENCHMARK(BM_NodeValueLayerIntoImage)->Unit(benchmark::kMillisecond);

}  // namespace
