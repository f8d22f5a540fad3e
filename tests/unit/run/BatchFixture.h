#pragma once
/// A batch run of the small fixture model in a temporary folder, with a recording host and a
/// clock that stands still (every running time reads 0.00 seconds).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "TestSupport.h"
#include "calc/run/BatchPaths.h"
#include "calc/run/TBatchInterpreter.h"
#include "calc/run/TECalculate.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

namespace aquarond::test {

/// The folder of the small model: small.fem (4 x 3 nodes 100 m apart, one aquifer, left edge
/// fixed at 10 m, a well of 200 m3/d at node 6, labels WELL at node 6, OBS-7, OBS-8 and LEFT on
/// the left edge), small.sto (S1 = 0.001) and small.thi (TOP 10, MC1 2, MT1 20).
inline std::filesystem::path SmallModelFolder() { return FixturePath("batch/model"); }

class BatchFixture : public ::testing::Test {
protected:
  TTempDir dir;
  TModel model;
  TBestanden registry;
  TGlobalOptions options;
  TRecordingHost host;
  std::unique_ptr<TECalculate> calc;
  TRunOutcome outcome = TRunOutcome::Failed;

  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(SmallModelFolder())) {
      std::filesystem::copy_file(entry.path(), dir / entry.path().filename().string());
    }
    model.SetRegistryLink(&registry);
    registry.SetCalcOptions(&options.CalcOptions);
    registry.RegisterProject((dir / "run.fpr").string(), false);
  }

  /// The calculation, made on first use.
  TECalculate& Calc() {
    if (!calc) {
      calc = std::make_unique<TECalculate>(model, registry, options, host);
      calc->Clock = [] { return 0.0; };
    }
    return *calc;
  }

  /// Runs text as a transient batch run; answers the log.
  const std::vector<std::string>& RunBatch(const std::string& text) {
    options.CalcOptions.Steady = false;
    options.CalcOptions.BatchText = text;
    Calc().Prepare();
    outcome = calc->Run();
    return host.Lines;
  }

  /// Executes single lines on the interpreter (no run around them); answers the log.
  const std::vector<std::string>& Lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Calc().Interpreter().ExecuteLine(line);
    return host.Lines;
  }

  /// The folder text of the temporary folder ("/tmp/.../").
  std::string D() const { return FolderText(dir.Path()); }
};

/// The log lines from the first that equals `from` up to, not including, the first after it
/// that equals `to` (all the rest when `to` is empty or absent).
inline std::vector<std::string> Slice(const std::vector<std::string>& lines, const std::string& from,
                                      const std::string& to = {}) {
  std::vector<std::string> slice;
  bool in = false;
  for (const std::string& line : lines) {
    if (!in && line == from)
      in = true;
    else if (in && !to.empty() && line == to)
      break;
    if (in) slice.push_back(line);
  }
  return slice;
}

}  // namespace aquarond::test
