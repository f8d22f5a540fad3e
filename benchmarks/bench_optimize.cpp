// Speed of the fit of parameters to observed heads on the benchmark model of the calculation
// (2500 nodes, two aquifers, wells): one iteration (base run, eight sensitivity runs, a trial)
// with 200 observations, on 1, 2 and 4 workers, and the memory a worker takes.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "BenchCalcModel.h"
#include "calc/TCalcEngine.h"
#include "calc/TEquations.h"
#include "calc/TSolver.h"
#include "model/TModel.h"
#include "optimize/COptimizeController.h"

namespace {

using namespace aquarond;
using namespace aquarond::bench;

/// The benchmark model with label set 1 ("west" / "east") and 100 observed heads per aquifer in
/// x1 and x2: the heads of transmissivities 20 % above the model's.
void BuildFitModel(TModel& model) {
  BuildBenchmarkModel(model);
  model.AddLabelSet();
  for (Tnode* node : model.Nodes) model.SetLabelByName(*node, 1, node->X < 1250.0 ? "west" : "east");
  TModel truth;
  truth.CopyForCalculation(model);
  for (Tnode* node : truth.Nodes) {
    node->Layers[1].T *= 1.2;
    node->Layers[2].T *= 1.2;
  }
  TCalcEngine engine(truth);
  engine.Settings.ERROR = 1e-5;
  engine.RunSteady();
  model.TopSystem.SetXtraCount(model.NodeCount(), 2);
  // 100 nodes per aquifer, spread over the grid (every 25th node).
  for (int j = 13; j <= model.NodeCount(); j += 25)
    for (int a = 1; a <= 2; ++a) model.TopSystem.SetTop(j, a, truth.Node(j)->Layers[a].H, ParamKind::Xtra);
}

DtoOptimization EightParameters(const TModel& model) {
  DtoOptimization data;
  data.FieldData[0].Register = 1;
  data.FieldData[1].Register = 2;
  data.MinIterations = model.DefaultIterations();
  data.AbsoluteCriterion = 1e3;  // met after the first accepted trial: one iteration
  for (const char* code : {"T1", "T2"})
    for (const char* label : {"west", "east"}) data.Rows.push_back({code, -1, 0, label, 0, 100.0, true});
  data.Rows.push_back({"C1", -1, 0, "All Nodes", 0, 100.0, true});
  data.Rows.push_back({"C2", -1, 0, "All Nodes", 0, 100.0, true});
  data.Rows.push_back({"Q2", -1, 0, "All Nodes", 0, 100.0, true});
  data.Rows.push_back({"H2", -1, 0, "All Nodes", 0, 0.0, true});
  return data;
}

void BM_OptimizeIteration(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  TModel base;
  BuildFitModel(base);
  double sensitivity = 0.0;
  int observations = 0;
  int iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TModel model;
    model.CopyForCalculation(base);
    DtoOptimization data = EightParameters(model);
    COptimizeController controller(model, data);
    controller.SetWorkerCount(workers);
    state.ResumeTiming();
    controller.Run();
    sensitivity += controller.SensitivitySeconds();
    observations = static_cast<int>(data.Observations.size());
    iterations = data.Iteration;
  }
  state.counters["workers"] = workers;
  state.counters["observations"] = observations;
  state.counters["iterations"] = iterations;
  state.counters["sensitivity_s"] = benchmark::Counter(sensitivity, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OptimizeIteration)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// Heap bytes a worker holds: a calculation copy of the model, its equations and the solver's
/// arrays after a solve.
void BM_WorkerMemory(benchmark::State& state) {
  TModel base;
  BuildFitModel(base);
  double bytes = 0.0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    {
      TModel copy;
      copy.CopyForCalculation(base);
      TEquations equations;
      AssembleEquations(copy, equations);
      TSolver solver(copy, equations);
      solver.Settings.ITMAX = 50;
      solver.SolveSteady();
      bytes = static_cast<double>(mallinfo2().uordblks - before);
      benchmark::DoNotOptimize(bytes);
    }
  }
  state.counters["bytes_per_worker"] = bytes;
}
BENCHMARK(BM_WorkerMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
