/*
 * Runs a calculation on a worker QThread and answers its host calls for the window. Progress calls
 * from the worker only write into the mutex-guarded pending_ snapshot, which the window drains
 * with TakeProgress. Calls that need the user run on the runner's own thread through RunOnUiThread
 * while the worker blocks for the result. The end of a run and a pause are posted as queued
 * signals, and the destructor waits for the thread before deleting it.
 */
#include "TCalculationRunner.h"

#include <algorithm>

#include <QCoreApplication>
#include <QMetaObject>

#include "TProcess.h"
#include "calc/run/TECalculate.h"
#include "flow/FlowlineContinuation.h"
#include "flow/TStroomBaan.h"

namespace aquarond {

TCalculationRunner::TCalculationRunner(QObject* parent) : QObject(parent) {}

TCalculationRunner::~TCalculationRunner() {
  if (thread_ != nullptr) {
    // Waiting first keeps the QThread from being deleted while it still runs.
    WaitForEnd();
    delete thread_;
  }
}

void TCalculationRunner::Start(TECalculate& calc) {
  thread_ = QThread::create([&calc] { calc.Execute(); });
  thread_->setObjectName(QStringLiteral("calculation"));
  thread_->start();
}

bool TCalculationRunner::Running() const { return thread_ != nullptr && thread_->isRunning(); }

void TCalculationRunner::WaitForEnd() {
  if (thread_ == nullptr) return;
  // The worker may be waiting on a blocking call to this thread: keep answering until it ends.
  while (!thread_->wait(QDeadlineTimer(20))) {
    // Delivers the worker's blocking queued invocations; without this the worker would never get
    // its answer and the wait would never succeed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

TCalcProgressSnapshot TCalculationRunner::TakeProgress() {
  std::lock_guard lock(mutex_);
  TCalcProgressSnapshot taken = std::move(pending_);
  // Reset explicitly because a moved-from standard container is left valid but unspecified, so the
  // next snapshot must start empty.
  pending_ = TCalcProgressSnapshot{};
  return taken;
}

void TCalculationRunner::LogLine(const std::string& line) {
  std::lock_guard lock(mutex_);
  pending_.Lines.append(QString::fromStdString(line));
}

void TCalculationRunner::ClearLog() {
  std::lock_guard lock(mutex_);
  // Lines queued before the clear are dropped, since the window empties the log before appending
  // Lines.
  pending_.ClearLog = true;
  pending_.Lines.clear();
}

void TCalculationRunner::ShowRunningTime(const std::string& text) {
  std::lock_guard lock(mutex_);
  pending_.RunningTime = QString::fromStdString(text);
}

void TCalculationRunner::Paused(TRunControl&) {
  // Queued, so the worker does not wait for the window; the signal is emitted on the runner's
  // thread.
  QMetaObject::invokeMethod(
      this, [this] { emit runPaused(); }, Qt::QueuedConnection);
}

TStopChoice TCalculationRunner::AskStop(TStopDialogVariant variant, const std::string& text) {
  TStopChoice choice = TStopChoice::StopProcess;
  const QString message = QString::fromStdString(text);
  RunOnUiThread([&] {
    if (StopDialog) choice = StopDialog(variant, message);
  });
  return choice;
}

TPathErrorChoice TCalculationRunner::AskPathError(const std::string& text) {
  TPathErrorChoice choice = TPathErrorChoice::StopProcess;
  const QString message = QString::fromStdString(text);
  RunOnUiThread([&] {
    if (PathErrorDialog) choice = PathErrorDialog(message);
  });
  return choice;
}

void TCalculationRunner::RunOnUiThread(const std::function<void()>& call) {
  // Already on the runner's thread, a blocking queued call to that same thread would deadlock, so
  // the call runs directly.
  if (QThread::currentThread() == thread()) {
    call();
    return;
  }
  // Capturing call by reference holds because the worker stays blocked until the call has run.
  QMetaObject::invokeMethod(
      this, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

std::optional<std::string> TCalculationRunner::ContinueFlowlines(const TPathRequest& request) {
  TStroomBaan path;
  // The path is only filled when a receiver is set, and it is handed over only when the
  // continuation neither failed nor was stopped.
  const bool layer = static_cast<bool>(FlowlinesContinued);
  const TContinuation done = aquarond::ContinueFlowlines(request, layer ? &path : nullptr);
  if (!done.Error.empty()) return done.Error;
  if (layer && !done.Stopped) RunOnUiThread([&] { FlowlinesContinued(request.ResultFile.filename().string(), path); });
  return std::nullopt;
}

void TCalculationRunner::Refresh(TViewRefresh what) {
  // Runs on the calling thread; nothing happens while RefreshViews is empty.
  if (RefreshViews) RefreshViews(what);
}

void TCalculationRunner::RunEnded(bool closeWindow) {
  QMetaObject::invokeMethod(
      this, [this, closeWindow] { emit runEnded(closeWindow); }, Qt::QueuedConnection);
}

void TCalculationRunner::ShowError(const std::string& message) {
  const QString text = QString::fromStdString(message);
  RunOnUiThread([&] {
    if (ErrorMessage) ErrorMessage(text);
  });
}

TProgramResult TCalculationRunner::RunProgram(const TProgramRequest& request, const TRunControl& control,
                                              const std::function<void(const std::string&)>& output) {
  return RunProgramProcess(request, control, output);
}

void TCalculationRunner::IterationDone(const TIterationProgress& progress) {
  // At most this many points wait for the window; beyond, every other one goes.
  constexpr std::size_t MaxPending = 2048;
  std::lock_guard lock(mutex_);
  pending_.Iteration = progress;
  std::vector<QPointF>& changes = pending_.Changes;
  changes.emplace_back(progress.Iteration, progress.MaxChange);
  // At 2048 points every other one is kept starting from index 0, leaving 1024; later points are
  // added at full density until the next halving.
  if (changes.size() >= MaxPending) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < changes.size(); i += 2) changes[kept++] = changes[i];
    changes.resize(kept);
  }
}

void TCalculationRunner::StressPeriodProgress(double elapsed, double length) {
  std::lock_guard lock(mutex_);
  // A non-positive length counts as finished; elapsed 3 of length 12 gives 0.25, and elapsed 15 is
  // clamped to 1.
  pending_.PeriodFraction = length > 0.0 ? std::clamp(elapsed / length, 0.0, 1.0) : 1.0;
}

void TCalculationRunner::ShowTimeStep(const std::string& timeText) {
  std::lock_guard lock(mutex_);
  pending_.TimeText = QString::fromStdString(timeText);
  // A new time text cancels a hide recorded earlier in the same snapshot.
  pending_.HideTimeStep = false;
}

void TCalculationRunner::HideTimeStep() {
  std::lock_guard lock(mutex_);
  pending_.HideTimeStep = true;
}

}  // namespace aquarond
