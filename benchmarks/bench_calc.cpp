// Speed of the calculation on a network of the largest size: assembly, a steady solve and a
// stress period of 100 steps, 2500 nodes in two aquifers with leakage and wells.

#include <benchmark/benchmark.h>

#include "BenchCalcModel.h"
#include "calc/TCalcEngine.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/Triangles.h"

namespace {

using namespace aquarond;
using namespace aquarond::bench;

// Zeroes the heads of aquifers 1 and 2 so that every timed run starts from the same state instead
// of from the previous result.
void ResetHeads(TModel& model) {
  for (Tnode* node : model.Nodes) {
    node->Layers[1].H = 0.0;
    node->Layers[2].H = 0.0;
  }
}

void BM_AssembleEquations(benchmark::State& state) {
  TModel model;
  BuildBenchmarkModel(model);
  TEquations equations;
  for (auto _ : state) {
    // The same equations object is refilled on each pass; DoNotOptimize on its diagonal keeps the
    // compiler from dropping the work.
    AssembleEquations(model, equations);
    benchmark::DoNotOptimize(equations.Diag.data());
  }
  state.counters["nodes"] = model.NodeCount();
  state.counters["elements"] = model.ElementCount;
}
BENCHMARK(BM_AssembleEquations)->Unit(benchmark::kMicrosecond);

void BM_SteadySolve(benchmark::State& state) {
  TModel model;
  BuildBenchmarkModel(model);
  TCalcEngine engine(model);
  // Assembly happens once and untimed; each pass measures only the solve, after an untimed head
  // reset.
  engine.Assemble();
  long long iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetHeads(model);
    state.ResumeTiming();
    const TSolveResult result = engine.SolveSteady();
    iterations = result.Iterations;
    if (result.Status != TSolveStatus::Converged) state.SkipWithError("steady solve did not converge");
  }
  state.counters["iterations"] = static_cast<double>(iterations);
  // The iterations of the last solve times two aquifers times 2500 nodes; the rate flag multiplies
  // this by the number of runs and divides by the time, so 40 iterations count as 200,000 updates
  // per solve.
  state.counters["node_updates_per_s"] = benchmark::Counter(static_cast<double>(iterations) * 2.0 * model.NodeCount(),
                                                            benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SteadySolve)->Unit(benchmark::kMillisecond);

void BM_StressPeriod100Steps(benchmark::State& state) {
  TModel model;
  BuildBenchmarkModel(model);
  TCalcEngine engine(model);
  long long iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetHeads(model);
    engine.CurrentTime = 0.0;
    iterations = 0;
    struct TCount : TCalcProgress {
      long long* total;
      void IterationDone(const TIterationProgress&) override { ++*total; }
      void ShowTimeStep(const std::string&) override {}
      void HideTimeStep() override {}
    } count;
    // The counter object lives only for this pass and adds one to iterations for each
    // IterationDone call.
    count.total = &iterations;
    engine.SetProgress(&count);
    state.ResumeTiming();
    const TStressPeriodResult result = engine.RunStressPeriod({365.24, 100, 1.05, 1.0});
    if (result.StepsRun != 100) state.SkipWithError("stress period incomplete");
    // Detached before count goes out of scope, so the engine keeps no pointer to a destroyed
    // object.
    engine.SetProgress(nullptr);
  }
  state.counters["iterations"] = static_cast<double>(iterations);
  // The total iterations of the last period spread over its 100 steps.
  state.counters["iterations_per_step"] = static_cast<double>(iterations) / 100.0;
}
BENCHMARK(BM_StressPeriod100Steps)->Unit(benchmark::kMillisecond);

}  // namespace
