/*
 * Runs a calculation without a user. Log lines go to standard output, and notices go to standard
 * error with the program prefix. While standard error is a terminal, a one-line progress display
 * is rewritten in place. EndProgress erases that line, and every printing path calls it first so
 * that no text lands on a half-drawn progress line. The questions are answered from answers_: with
 * KeepGoing they count passedOver_ and go on or skip; otherwise they set stoppedByAnswer_ and
 * stop. last_ feeds both the progress line and PrintSteadySummary.
 */
#include "TBatchHost.h"

#include <unistd.h>

#include <chrono>
#include <iostream>

#include "TProcess.h"
#include "calc/TRunControl.h"
#include "calc/run/BatchLine.h"
#include "flow/FlowlineContinuation.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

double Seconds() {
  using namespace std::chrono;
  // Only differences of this value are used, for the redraw throttle, so the clock's epoch does
  // not matter.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/// The progress line wider than this is cut, so that it never wraps.
constexpr std::size_t ProgressWidth = 78;

}  // namespace

// Whether standard error is a terminal is decided once, here.
TBatchHost::TBatchHost(TBatchAnswers answers) : answers_(answers), terminal_(isatty(STDERR_FILENO) == 1) {}

TBatchHost::~TBatchHost() { EndProgress(); }

void TBatchHost::EndProgress() {
  if (!progressShown_) return;
  // "\r" returns to the start of the line and "\033[K" erases to its end.
  std::cerr << "\r\033[K" << std::flush;
  progressShown_ = false;
}

void TBatchHost::DrawProgress() {
  if (!terminal_) return;
  const double now = Seconds();
  // The first draw always happens, and later ones at most every 0.1 s. For example, a draw at 5.00
  // s means one at 5.05 s is skipped and one at 5.12 s is drawn.
  if (progressShown_ && now - lastDraw_ < 0.1) return;
  lastDraw_ = now;
  std::string line;
  if (!timeText_.empty()) line = "time " + TrimBlanks(timeText_) + "  ";
  // Iteration is 0 right after ShowTimeStep, so a new step shows only its time until its first
  // iteration.
  if (last_.Iteration > 0) {
    line += "iteration " + std::to_string(last_.Iteration) + "  largest change " + FormatGeneral(last_.MaxChange, 4);
  }
  // The line is cut so it never wraps; "\r" only reaches the start of the last terminal row, so a
  // wrapped part would be left behind.
  if (line.size() > ProgressWidth) line.resize(ProgressWidth);
  std::cerr << "\r\033[K" << line << std::flush;
  progressShown_ = true;
}

void TBatchHost::IterationDone(const TIterationProgress& progress) {
  last_ = progress;
  DrawProgress();
}

void TBatchHost::ShowTimeStep(const std::string& timeText) {
  timeText_ = timeText;
  // last_ is cleared so the previous step's iteration numbers do not show under the new time.
  last_ = TIterationProgress{};
  DrawProgress();
}

// Nothing is redrawn here; the shown line stays until the next draw or EndProgress.
void TBatchHost::HideTimeStep() { timeText_.clear(); }

void TBatchHost::LogLine(const std::string& line) {
  // The last non-blank line, trimmed, names the failure in Paused's notice.
  if (!TrimBlanks(line).empty()) lastLine_ = TrimBlanks(line);
  EndProgress();
  std::cout << line << '\n' << std::flush;
}

void TBatchHost::Notice(const std::string& text) {
  EndProgress();
  std::cerr << "aquarond-batch: " << text << '\n' << std::flush;
}

void TBatchHost::Paused(TRunControl& control) {
  if (answers_.KeepGoing) {
    ++passedOver_;
    Notice(lastLine_ + ": going on (--keep-going)");
  } else {
    stoppedByAnswer_ = true;
    Notice(lastLine_ + ": the batch-file process stops (use --keep-going to go on after a failure)");
    control.RequestStopProcess();
  }
  // Pause is cleared on both branches so the run never waits for a user.
  control.Pause = false;
}

TStopChoice TBatchHost::AskStop(TStopDialogVariant variant, const std::string& text) {
  // StopOnly offers no skip, so it stops even with KeepGoing. SkipPeriodOrStop skips the stress
  // period, and any other variant skips the time step.
  if (answers_.KeepGoing && variant != TStopDialogVariant::StopOnly) {
    ++passedOver_;
    const bool period = variant == TStopDialogVariant::SkipPeriodOrStop;
    Notice(text + ": skipping the current " + std::string(period ? "stress period" : "time step") + " (--keep-going)");
    return period ? TStopChoice::SkipStressPeriod : TStopChoice::SkipTimeStep;
  }
  stoppedByAnswer_ = true;
  Notice(text + ": stopping the batch-file process");
  return TStopChoice::StopProcess;
}

TPathErrorChoice TBatchHost::AskPathError(const std::string& text) {
  if (answers_.KeepGoing) {
    ++passedOver_;
    Notice(text + ": skipping the PATH command (--keep-going)");
    return TPathErrorChoice::SkipCommand;
  }
  stoppedByAnswer_ = true;
  Notice(text + ": stopping the batch-file process");
  return TPathErrorChoice::StopProcess;
}

void TBatchHost::ShowError(const std::string& message) { Notice(message); }

TProgramResult TBatchHost::RunProgram(const TProgramRequest& request, const TRunControl& control,
                                      const std::function<void(const std::string&)>&) {
  EndProgress();
  // Flushing first keeps the log lines already written ahead of the program's own output.
  std::cout << std::flush;  // the program writes to the same output
  TProgramResult result = RunProgramProcess(request, control, {});
  // A stopped program is not reported. An exit status of 3 with an empty Error, for example,
  // prints "ended with exit status 3".
  if (!result.Started)
    Notice("cannot start \"" + request.Arguments.front() + "\": " + result.Error);
  else if (!result.Stopped && result.ExitCode != 0 && result.Error.empty())
    Notice("\"" + request.Arguments.front() + "\" ended with exit status " + std::to_string(result.ExitCode));
  else if (!result.Error.empty() && !result.Stopped)
    Notice("\"" + request.Arguments.front() + "\" ended abnormally: " + result.Error);
  return result;
}

void TBatchHost::PrintSteadySummary(const std::string& headUnit) const {
  std::cout << "Iteration    : " << last_.Iteration << '\n'
            << "Improvements : " << FormatGeneral(last_.MaxChange, 4) << ' ' << headUnit << '\n'
            << "Residual     : " << FormatGeneral(last_.MeanResidual, 4) << ' ' << headUnit << "3/d\n";
  if (!runningTime_.empty()) std::cout << runningTime_ << '\n';
  std::cout << std::flush;
}

std::optional<std::string> TBatchHost::ContinueFlowlines(const TPathRequest& request) {
  // Continuing without a map: an error text is returned, or nullopt when there is none.
  const TContinuation done = aquarond::ContinueFlowlines(request, nullptr);
  if (!done.Error.empty()) return done.Error;
  return std::nullopt;
}

}  // namespace aquarond
