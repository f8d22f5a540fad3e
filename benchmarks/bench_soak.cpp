// The memory of a long transient run: one stress period of 10,000 time steps of a batch file on
// 2500 nodes in two aquifers, with three result files open (heads and fluxes of the wells, heads
// of a row of nodes), run by the calculation controller as the window and the batch runner run
// it. Reports the peak memory of the process after 100, 1,000 and 10,000 steps; the run keeps
// nothing per step, so the three figures stay the same.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "calc/run/TECalculate.h"
#include "files/ModelFile.h"
#include "files/ParameterFiles.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/Triangles.h"
#include "options/TGlobalOptions.h"

namespace {

using namespace aquarond;

constexpr int Side = 50;  // 50 x 50 = 2500 nodes
constexpr int Steps = 10000;

/// A value of /proc/self/status in kB ("VmHWM": the peak resident memory so far).
double StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1));
  }
  return 0.0;
}

/// The 2500-node model of the calculation benchmarks, with storativities and the labels of the
/// result groups: WELL at the five wells of aquifer 2, ROW along the middle row.
void BuildSoakModel(TModel& model) {
  const auto number = [](int i, int r) { return 1 + i + Side * r; };
  model.Header[0] = TModel::ModelHeaderLine("Soak");
  model.CreateAquifers(2);
  model.AddLabelSet();
  for (int r = 0; r < Side; ++r)
    for (int i = 0; i < Side; ++i) {
      Tnode& node = model.CreateNode(number(i, r));
      node.X = 50.0 * i;
      node.Y = 50.0 * r;
      node.SetBoundary(i == 0 || r == 0 || i == Side - 1 || r == Side - 1);
      node.Layers[1] = {0.0, 200.0, 500.0, 0.0};
      node.Layers[2] = {0.0, 1500.0, 100.0, 0.0};
      if (i == 0 || i == Side - 1) node.SetFixed(2, true);
      if (r == Side / 2) model.SetLabelByName(node, 1, "ROW");
    }
  const auto connect = [&](int a, int b) {
    model.AddConnection(*model.Node(a), *model.Node(b));
    model.AddConnection(*model.Node(b), *model.Node(a));
  };
  for (int r = 0; r < Side; ++r)
    for (int i = 0; i < Side; ++i) {
      if (i + 1 < Side) connect(number(i, r), number(i + 1, r));
      if (r + 1 < Side) connect(number(i, r), number(i, r + 1));
      if (i + 1 < Side && r + 1 < Side) connect(number(i, r), number(i + 1, r + 1));
    }
  model.OrderAllNeighbours();
  model.ElementCount = CountTriangles(model.Nodes);
  for (int w : {number(12, 12), number(37, 12), number(25, 20), number(12, 37), number(37, 37)}) {
    model.Node(w)->Layers[2].Q = 2000.0;
    model.SetLabelByName(*model.Node(w), 1, "WELL");
  }
  model.CreateStorativity();
  for (Tnode* node : model.Nodes) {
    node->SetValue(ParamKind::Storativity, 1, 0.1);
    node->SetValue(ParamKind::Storativity, 2, 0.001);
  }
}

/// A host without a window that notes the peak memory when the run reaches the marked steps.
class TSoakHost final : public TCalcHost {
public:
  double PeakAt100 = 0.0, PeakAt1000 = 0.0, PeakAt10000 = 0.0;  ///< VmHWM, kB
  int StepsShown = 0;

  void IterationDone(const TIterationProgress&) override {}
  void ShowTimeStep(const std::string&) override {
    ++StepsShown;
    if (StepsShown == 100) PeakAt100 = StatusKilobytes("VmHWM");
    if (StepsShown == 1000) PeakAt1000 = StatusKilobytes("VmHWM");
  }
  void HideTimeStep() override {}
  void LogLine(const std::string& line) override {
    if (line.find("Calculating") != std::string::npos || line.find("opened") != std::string::npos ||
        line.find("flux file") != std::string::npos)
      return;
    lastLine_ = line;
  }
  void ClearLog() override {}
  void ShowRunningTime(const std::string&) override {}
  /// A failure: the run stops (there is no one to ask).
  void Paused(TRunControl& control) override {
    std::fprintf(stderr, "soak run stopped: %s\n", lastLine_.c_str());
    control.RequestStopProcess();
    control.Pause = false;
  }
  TStopChoice AskStop(TStopDialogVariant, const std::string&) override { return TStopChoice::StopProcess; }
  TPathErrorChoice AskPathError(const std::string&) override { return TPathErrorChoice::StopProcess; }
  void RunOnUiThread(const std::function<void()>& call) override { call(); }
  void Refresh(TViewRefresh) override {}
  void RunEnded(bool) override {}
  void ShowError(const std::string&) override {}
  TProgramResult RunProgram(const TProgramRequest&, const TRunControl&,
                            const std::function<void(const std::string&)>&) override {
    return {};
  }

private:
  std::string lastLine_;
};

void BM_SoakTenThousandSteps(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "aquarond-soak";
  std::filesystem::create_directories(folder);
  {
    TModel model;
    TBestanden registry;
    BuildSoakModel(model);
    WriteModelFile(model, registry, folder / "soak.fem", 1e-4);
    WriteStorativity(model, folder / "soak.sto", registry.IdentityText());
  }
  for (auto _ : state) {
    TModel model;
    TBestanden registry;
    TGlobalOptions options;
    registry.RegisterProject((folder / "soak.fpr").string(), false);
    options.CalcOptions.Steady = false;
    options.CalcOptions.BatchText =
        "FEM=soak.fem Storativity=soak.sto\n"
        "OPEN-H WELL=wells.hds\nOPEN-Q WELL=wells.flx\nOPEN-H ROW=row.hds\n"
        "TIME DAYS=3652.4 STEPS=" +
        std::to_string(Steps) + "\nRUN\n";
    TSoakHost host;
    TECalculate calc(model, registry, options, host);
    calc.Prepare();
    const TRunOutcome outcome = calc.Run();
    calc.Finish();
    host.PeakAt10000 = StatusKilobytes("VmHWM");
    if (outcome != TRunOutcome::Completed || host.StepsShown != Steps) {
      state.SkipWithError("the run did not complete");
      break;
    }
    state.counters["peak_MB_at_100_steps"] = host.PeakAt100 / 1024.0;
    state.counters["peak_MB_at_1000_steps"] = host.PeakAt1000 / 1024.0;
    state.counters["peak_MB_at_10000_steps"] = host.PeakAt10000 / 1024.0;
    state.counters["result_file_kB"] = static_cast<double>(std::filesystem::file_size(folder / "wells.hds") +
                                                           std::filesystem::file_size(folder / "wells.flx") +
                                                           std::filesystem::file_size(folder / "row.hds")) /
                                       1024.0;
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SoakTenThousandSteps)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
