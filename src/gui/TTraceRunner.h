#pragma once
/// Runs a flowline trace on the window's thread in slices from a timer, and keeps the window
/// busy meanwhile: Esc asks the trace to stop, every other key, click, wheel turn and shortcut is
/// swallowed, so no other command can change what the trace reads or writes.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace aquarond {

class TEDrawFlowlines;

/// One runner per main window. The tracer (not owned) must have been started (Begin) and must
/// outlive the run.
class TTraceRunner : public QObject {
  Q_OBJECT
public:
  /// Slices of about SliceMilliseconds of tracing, each followed by a repaint (repaint).
  explicit TTraceRunner(std::function<void()> repaint, QObject* parent = nullptr);
  ~TTraceRunner() override;

  /// Tracing time of a slice, ms; the slice ends at the first look at the clock after it (every
  /// StepsPerLook steps), so 0 gives slices of StepsPerLook steps.
  int SliceMilliseconds = 15;
  static constexpr long StepsPerLook = 200;

  /// Starts tracing; done is called once when the run has ended (completed or stopped).
  void Start(TEDrawFlowlines& tracer, std::function<void()> done);
  /// True while a trace runs: the window is busy.
  bool Running() const { return tracer_ != nullptr; }
  /// Asks the trace to stop (Esc): the line in hand ends with "Keyboard interrupt".
  void RequestStop() { stopRequested_ = true; }
  /// True once a stop was asked for in this run (the tracer's host answers it).
  bool StopRequested() const { return stopRequested_; }
  /// Traces to the end at once (tests, and a window that closes).
  void Finish();
  /// Waits milliseconds before the next slice (a stop text stays readable in the status line);
  /// the tracer ends its piece when its host asks for this. Esc still acts meanwhile.
  void Hold(int milliseconds) { hold_ = milliseconds; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Slice();
  void End();

  std::function<void()> repaint_;
  std::function<void()> done_;
  TEDrawFlowlines* tracer_ = nullptr;
  bool stopRequested_ = false;
  int hold_ = 0;  ///< ms to wait before the next slice
  QTimer timer_;
};

}  // namespace aquarond
