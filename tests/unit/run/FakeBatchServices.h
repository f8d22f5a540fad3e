/*
 * Implements each batch service over real objects the fake owns, while services that would reach a
 * screen or another process only append a bracketed record to Trace. Log lines reach the same
 * vector through the private TLogSink base, so a test can check how output and calls interleave.
 * Pauses and stop dialogs are answered from public fields, and they act by posting requests on
 * control, the TRunControl that Control() hands to the interpreter.
 */
#pragma once
/// A fake of the batch services: real model, files, result slots and phreatic state, and one
/// trace of the log lines and the service calls in the order the interpreter made them.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calc/TPhreaticTopAquifer.h"
#include "calc/TRunControl.h"
#include "calc/results/TResultFiles.h"
#include "calc/run/TBatchServices.h"
#include "files/ModelFile.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "options/TCalcOptions.h"

namespace aquarond::test {

class TFakeBatchServices final : public TBatchServices, private TLogSink {
public:
  /// Log lines as written; service calls as "[call arguments]".
  std::vector<std::string> Trace;
  bool ContinueAfterPause = true;                     ///< a pause goes on (else it stops the process)
  TStopChoice StopAnswer = TStopChoice::StopProcess;  ///< the answer to every stop dialog
  std::function<void()> DuringPeriod;                 ///< what a stress period does to the model

  // These members are built in declaration order, so model already exists when results below is
  // constructed with it.
  TModel model;
  TBestanden registry;
  TCalcOptions options;
  TRunControl control;
  TSolverSettings settings;
  TPhreaticTopAquifer phreatic;
  TResultFiles results{model, this};

  // Links model to registry and registry to options before any service runs, so a model read
  // through ReadModel sees the registry and its calculation options.
  TFakeBatchServices() {
    model.SetRegistryLink(&registry);
    registry.SetCalcOptions(&options);
  }

  TModel& Model() override { return model; }
  TBestanden& Registry() override { return registry; }
  TCalcOptions& CalcOptions() override { return options; }
  TRunControl& Control() override { return control; }
  // The fake is its own log sink: whatever the interpreter writes through Log() ends in WriteLine
  // and so in Trace.
  TLogSink& Log() override { return *this; }
  TResultFiles& Results() override { return results; }
  TSolverSettings& Settings() override { return settings; }
  TPhreaticTopAquifer& Phreatic() override { return phreatic; }
  void SetModelTime(double days) override { Call("time " + std::to_string(days)); }
  double Now() const override { return 0.0; }

  void ReadModel(const std::filesystem::path& file) override {
    Call("read " + file.filename().string());
    ReadModelFile(model, registry, file);
  }
  void ClearModel() override {
    Call("clear");
    model.Clear();
  }
  void Refresh(TViewRefresh what) override { Call("refresh " + std::to_string(static_cast<int>(what))); }
  // Records the period's days, steps, factor and omega, then lets DuringPeriod change the model as
  // a calculation would; the returned result is value-initialised.
  TStressPeriodResult RunStressPeriod(const TStressPeriod& period) override {
    Call("period " + std::to_string(period.Days) + " " + std::to_string(period.Steps) + " " +
         std::to_string(period.Factor) + " " + std::to_string(period.Omega));
    if (DuringPeriod) DuringPeriod();
    return {};
  }
  // Only the first argument goes into the trace, so every request must carry at least one; the
  // reply reports success at once and no output lines reach the callback.
  TProgramResult RunProgram(const TProgramRequest& request, const std::function<void(const std::string&)>&) override {
    Call("program " + request.Arguments.front());
    return {true, false, 0, {}};
  }
  std::optional<std::string> ContinueFlowlines(const TPathRequest&) override {
    Call("flowlines");
    return std::nullopt;
  }
  void Beep() override { Call("beep"); }
  void ShowBalanceColumn(bool shown) override { Call(shown ? "balance on" : "balance off"); }
  void PauseRun() override {
    Call("pause");
    if (!ContinueAfterPause) control.RequestStopProcess();
  }
  // A skip answer requests a skipped stress period, a stop answer a stopped process; any other
  // choice requests nothing and the run goes on.
  void StopDialog(TStopDialogVariant variant, const std::string& logLine) override {
    Call("stop " + std::to_string(static_cast<int>(variant)) + " " + logLine);
    if (StopAnswer == TStopChoice::SkipStressPeriod) control.RequestSkipStressPeriod();
    if (StopAnswer == TStopChoice::StopProcess) control.RequestStopProcess();
  }
  void PathErrorDialog(const std::string& logLine) override { Call("path error " + logLine); }
  void MarkChanged(unsigned bits) override { Call("changed " + std::to_string(bits)); }
  void UnmarkChanged(unsigned bits) override { Call("unchanged " + std::to_string(bits)); }
  void SetExitRequested() override { Call("exit"); }
  void SetExtentChanged() override { Call("extent"); }
  void SetMarksChanged() override { Call("marks"); }

private:
  void WriteLine(const std::string& line) override { Trace.push_back(line); }
  // Brackets keep service calls apart from log lines written to the same Trace.
  void Call(const std::string& text) { Trace.push_back("[" + text + "]"); }
};

}  // namespace aquarond::test
