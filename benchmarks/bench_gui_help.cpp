// Speed of the help window on the whole manual: opening it from nothing at a heading (the window
// built, shown, the page read and rendered from Markdown, its headings anchored and the view
// scrolled there), turning to another page, and a search over every page (the first one reads
// the manual; later ones search what was read).

#include <benchmark/benchmark.h>
#include <QApplication>

#include "TfrmHelp.h"
#include "support/HelpManual.h"
#include "support/HelpTopics.h"

namespace {

using namespace aquarond;

/// The window needs a widget application (offscreen: no display).
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench_gui_help";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(argc, argv);
}

void BM_OpenHelpWindowAtHeading(benchmark::State& state) {
  EnsureApplication();
  for (auto _ : state) {
    TfrmHelp* window = TfrmHelp::ShowContext(HelpContext::BatchEditor);
    QApplication::processEvents();
    benchmark::DoNotOptimize(window->ShownHeading());
    state.PauseTiming();
    delete window;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenHelpWindowAtHeading)->Unit(benchmark::kMillisecond);

void BM_TurnToAnotherPage(benchmark::State& state) {
  EnsureApplication();
  TfrmHelp* window = TfrmHelp::ShowContext(HelpContext::Contents);
  bool batch = false;
  for (auto _ : state) {
    batch = !batch;
    window->OpenPage(batch ? "batch-commands.md" : "main-window.md", batch ? "run" : "input-mode");
    QApplication::processEvents();
  }
  delete window;
}
BENCHMARK(BM_TurnToAnotherPage)->Unit(benchmark::kMillisecond);

void BM_SearchTheManual(benchmark::State& state) {
  const std::vector<TManualPage> pages = ReadManual(TfrmHelp::ManualFolder().toStdString());
  for (auto _ : state) benchmark::DoNotOptimize(SearchManual(pages, "fixed head marked nodes"));
  std::size_t bytes = 0;
  for (const TManualPage& page : pages)
    for (const TManualSection& section : page.Sections) bytes += section.Text.size();
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["manual_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_SearchTheManual)->Unit(benchmark::kMicrosecond);

void BM_ReadTheManual(benchmark::State& state) {
  const std::string folder = TfrmHelp::ManualFolder().toStdString();
  for (auto _ : state) benchmark::DoNotOptimize(ReadManual(folder));
}
BENCHMARK(BM_ReadTheManual)->Unit(benchmark::kMillisecond);

}  // namespace
