/// The worker thread of a fit.

#include "TOptimizeRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <exception>

#include "optimize/COptimizeController.h"

namespace aquarond {

// The runner starts with no thread, so Running() is false and WaitForEnd() returns at once until
// Start is called.
TOptimizeRunner::TOptimizeRunner(QObject* parent) : QObject(parent) {}

// A thread that is still running is waited for before it is deleted, because the worker's lambda
// captures this and reports into pending_.
TOptimizeRunner::~TOptimizeRunner() {
  if (thread_ != nullptr) {
    WaitForEnd();
    delete thread_;
  }
}

void TOptimizeRunner::Start(COptimizeController& controller) {
  // A thread from an earlier run is waited for and deleted first, so Start during a run blocks
  // until that run ends.
  if (thread_ != nullptr) {
    WaitForEnd();
    delete thread_;
  }
  controller.SetProgress(this);
  // The controller is captured by reference, so it must outlive the run; an exception leaves
  // status at NotRun and puts its message in error.
  thread_ = QThread::create([this, &controller] {
    int status = OptimizeStatus::NotRun;
    QString error;
    try {
      status = controller.Run();
    } catch (const std::exception& failure) {
      error = QString::fromStdString(failure.what());
    }
    // The queued call runs on the thread this object lives on, so runEnded is emitted on the
    // user-interface thread; status and error are captured by value.
    QMetaObject::invokeMethod(
        this, [this, status, error] { emit runEnded(status, error); }, Qt::QueuedConnection);
  });
  thread_->setObjectName(QStringLiteral("optimization"));
  thread_->start();
}

bool TOptimizeRunner::Running() const { return thread_ != nullptr && thread_->isRunning(); }

void TOptimizeRunner::WaitForEnd() {
  if (thread_ == nullptr) return;
  while (!thread_->wait(QDeadlineTimer(20))) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TOptimizeSnapshot TOptimizeRunner::TakeProgress() {
  std::lock_guard lock(mutex_);
  // Moves the gathered progress out and resets it under the lock, so a second call with no new
  // reports returns an Empty() snapshot.
  TOptimizeSnapshot taken = std::move(pending_);
  pending_ = TOptimizeSnapshot{};
  return taken;
}

void TOptimizeRunner::RunStarted(const std::vector<std::string>& codes, const std::vector<std::string>& labels) {
  // The strings are converted before the lock is taken, which keeps the time the worker holds the
  // lock short.
  QStringList codeList, labelList;
  for (const std::string& code : codes) codeList << QString::fromStdString(code);
  for (const std::string& label : labels) labelList << QString::fromStdString(label);
  std::lock_guard lock(mutex_);
  pending_.Headers.emplace_back(codeList, labelList);
  // A header belongs before the rows that follow it: rows gathered so far are shown first.
  pending_.Rows.emplace_back(-1, THistoryRow{});
}

void TOptimizeRunner::HistoryRowChanged(int index, const THistoryRow& row) {
  std::lock_guard lock(mutex_);
  // Rows are appended in arrival order, and the same index can occur more than once when a row is
  // evaluated again.
  pending_.Rows.emplace_back(index, row);
}

void TOptimizeRunner::ActivityChanged(const std::string& text) {
  std::lock_guard lock(mutex_);
  // Only the latest text is kept; an earlier text that was not yet taken is overwritten.
  pending_.Activity = QString::fromStdString(text);
}

void TOptimizeRunner::SweepDone(int sweep, double maxChange) {
  std::lock_guard lock(mutex_);
  // Only the latest sweep is kept, in the same way as Activity.
  pending_.Sweep = std::pair{sweep, maxChange};
}

}  // namespace aquarond
