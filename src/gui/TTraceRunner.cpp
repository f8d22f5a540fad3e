/*
 * Drives a TEDrawFlowlines tracer from a zero-interval timer: each Slice traces batches of
 * StepsPerLook steps until its time is up or a hold is asked for, then repaints and either waits
 * for the next timeout or ends. While a run lasts, an application-wide event filter swallows
 * input; End, reached from Slice and Finish, removes it and calls done.
 */
#include "TTraceRunner.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "flow/TEDrawFlowlines.h"

namespace aquarond {

TTraceRunner::TTraceRunner(std::function<void()> repaint, QObject* parent)
    : QObject(parent), repaint_(std::move(repaint)) {
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &TTraceRunner::Slice);
}

TTraceRunner::~TTraceRunner() {
  if (Running()) QCoreApplication::instance()->removeEventFilter(this);
}

void TTraceRunner::Start(TEDrawFlowlines& tracer, std::function<void()> done) {
  tracer_ = &tracer;
  done_ = std::move(done);
  stopRequested_ = false;
  hold_ = 0;
  QCoreApplication::instance()->installEventFilter(this);
  timer_.setInterval(0);
  timer_.start();
}

void TTraceRunner::Slice() {
  if (!tracer_) return;
  QElapsedTimer clock;
  clock.start();
  // At least one batch always runs; with SliceMilliseconds 15, batches of 200 steps repeat until
  // 15 ms have passed or the tracer asks for a hold.
  bool more = tracer_->Continue(StepsPerLook);
  while (more && hold_ == 0 && clock.elapsed() < SliceMilliseconds) more = tracer_->Continue(StepsPerLook);
  if (repaint_) repaint_();
  if (!more) return End();
  // A hold delays only the next slice; it is cleared here, so the slice after that is scheduled
  // with interval 0 again.
  timer_.setInterval(hold_);
  hold_ = 0;
}

void TTraceRunner::Finish() {
  if (!tracer_) return;
  while (tracer_->Continue(100000)) hold_ = 0;
  hold_ = 0;
  if (repaint_) repaint_();
  End();
}

void TTraceRunner::End() {
  timer_.stop();
  tracer_ = nullptr;
  QCoreApplication::instance()->removeEventFilter(this);
  // done_ is moved out before the call, so it runs at most once, and Running() is already false
  // inside it.
  if (auto done = std::move(done_)) done();
}

bool TTraceRunner::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Taken here, so that no shortcut fires; the key press that follows is swallowed below.
      event->accept();
      return true;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) RequestStop();
      return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut: return true;
    default: return QObject::eventFilter(watched, event);
  }
}

}  // namespace aquarond
