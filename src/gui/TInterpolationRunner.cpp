/*
 * Runs one column's interpolation on a QThread, while the model and the undo stay with the
 * user-interface thread. Start copies the column and remembers its undo, and the worker fills
 * result_ from that copy alone. The thread's finished signal brings control back to
 * WorkerFinished, which writes the values or withdraws the undo. Stop joins the worker
 * synchronously, and any networkChanged or dataChanged of the document calls it.
 */
#include "TInterpolationRunner.h"

#include <QThread>

#include "TDocument.h"
#include "calc/formula/TFormulaBackup.h"

namespace aquarond {

TInterpolationRunner::TInterpolationRunner(TDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
  // The copy the worker reads is stale once the model changes: the run is cancelled.
  connect(&document_, &TDocument::networkChanged, this, [this] { Stop(); });
  connect(&document_, &TDocument::dataChanged, this, [this] { Stop(); });
}

TInterpolationRunner::~TInterpolationRunner() {
  // No worker to stop when none was started or it was already joined.
  if (thread_ == nullptr) return;
  control_.RequestTerminate();
  Join();
}

bool TInterpolationRunner::Start(TParamLaag target, const TInterpolateOptions& options) {
  if (running_) return false;
  options_ = options;
  column_ = TakeInterpolationColumn(document_.Model(), target, options.NonMarkedOnly);
  result_ = {};
  document_.RememberUndo(TFormulaBackup::Take(document_.Model(), target));
  undoSerial_ = document_.UndoSerial();
  control_.Terminate = false;
  running_ = true;
  // Each run gets a number that its finished signal carries, so a signal from an earlier run is
  // told apart.
  const unsigned run = ++run_;
  thread_ = QThread::create([this] { result_ = InterpolateColumn(column_, options_, control_); });
  thread_->setObjectName(QStringLiteral("interpolation"));
  connect(thread_, &QThread::finished, this, [this, run] { WorkerFinished(run); });
  thread_->start();
  emit started();
  return true;
}

void TInterpolationRunner::Join() {
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
}

bool TInterpolationRunner::Stop() {
  if (!running_) return false;
  control_.RequestTerminate();
  Join();
  running_ = false;
  // The undo is withdrawn only while it is still this run's: any later RememberUndo changes the
  // serial and keeps the newer change.
  if (document_.CanUndo() && document_.UndoSerial() == undoSerial_) document_.WithdrawUndo();
  emit ended(true);
  return true;
}

void TInterpolationRunner::WorkerFinished(unsigned run) {
  // A run that was stopped (or replaced by a newer one) has been dealt with already.
  if (!running_ || run != run_) return;
  Join();
  // running_ is cleared before the values are written, so a dataChanged caused by the write
  // reaches Stop as a no-op.
  running_ = false;
  if (result_.Stopped) {
    if (document_.CanUndo() && document_.UndoSerial() == undoSerial_) document_.WithdrawUndo();
    emit ended(true);
    return;
  }
  document_.ApplyInterpolation(column_, result_);
  emit ended(false);
}

}  // namespace aquarond
