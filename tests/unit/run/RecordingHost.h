#pragma once
/// A calculation host for the tests: keeps the log and every call, answers the dialogs from
/// fields, runs user-interface calls inline and records the programs it is asked to start.

#include <string>
#include <vector>

#include "calc/TRunControl.h"
#include "calc/run/TCalcHost.h"
#include "flow/FlowlineContinuation.h"

namespace aquarond::test {

class TRecordingHost : public TCalcHost {
public:
  std::vector<std::string> Lines;   ///< the log view
  std::vector<std::string> Events;  ///< "pause", "stop <variant>: <text>", "path: <text>", "beep", ...
  bool ContinueAfterPause = true;   ///< a pause goes on (else it stops the process)
  TStopChoice StopAnswer = TStopChoice::StopProcess;
  TPathErrorChoice PathAnswer = TPathErrorChoice::StopProcess;
  std::vector<TProgramRequest> Programs;  ///< every DOS request
  TProgramResult ProgramAnswer{true, false, 0, {}};
  std::vector<std::string> ProgramOutput;  ///< lines the "program" writes
  std::function<void()> DuringProgram;     ///< called while the "program" runs
  std::function<void()> WhileAsking;       ///< called while a dialog or a pause waits
  int UiCalls = 0;
  std::vector<TViewRefresh> Refreshes;
  std::vector<std::string> TimeTexts;

  void IterationDone(const TIterationProgress&) override {}
  void ShowTimeStep(const std::string& timeText) override { TimeTexts.push_back(timeText); }
  void HideTimeStep() override {}
  void LogLine(const std::string& line) override { Lines.push_back(line); }
  void ClearLog() override { Lines.clear(); }
  void ShowRunningTime(const std::string& text) override { Events.push_back("time: " + text); }
  void Paused(TRunControl& control) override {
    Events.push_back("pause");
    if (WhileAsking) WhileAsking();
    if (!ContinueAfterPause) control.RequestStopProcess();
    control.Pause = false;
  }
  TStopChoice AskStop(TStopDialogVariant variant, const std::string& text) override {
    Events.push_back("stop " + std::to_string(static_cast<int>(variant)) + ": " + text);
    if (WhileAsking) WhileAsking();
    return StopAnswer;
  }
  TPathErrorChoice AskPathError(const std::string& text) override {
    Events.push_back("path: " + text);
    if (WhileAsking) WhileAsking();
    return PathAnswer;
  }
  void RunOnUiThread(const std::function<void()>& call) override {
    ++UiCalls;
    call();
  }
  void Refresh(TViewRefresh what) override { Refreshes.push_back(what); }
  void RunEnded(bool closeWindow) override { Events.push_back(closeWindow ? "ended: close" : "ended: stay"); }
  void ShowError(const std::string& message) override { Events.push_back("error: " + message); }
  void Beep() override { Events.push_back("beep"); }
  TProgramResult RunProgram(const TProgramRequest& request, const TRunControl&,
                            const std::function<void(const std::string&)>& output) override {
    Programs.push_back(request);
    if (DuringProgram) DuringProgram();
    for (const std::string& line : ProgramOutput) output(line);
    return ProgramAnswer;
  }
  /// The program's continuation, without a map.
  std::optional<std::string> ContinueFlowlines(const TPathRequest& request) override {
    const TContinuation done = aquarond::ContinueFlowlines(request, nullptr);
    if (!done.Error.empty()) return done.Error;
    return std::nullopt;
  }
};

}  // namespace aquarond::test
