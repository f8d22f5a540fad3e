#pragma once
/// The worker thread of the interpolation of one data column.

#include <QObject>

#include "calc/TRunControl.h"
#include "interpolate/Interpolation.h"
#include "model/TParamLaag.h"
#include "options/TInterpolateOptions.h"

class QThread;

namespace aquarond {

class TDocument;

/// Runs the interpolation of one column of the document's model on a worker thread. The worker
/// computes from a copy of the column taken at the start and never touches the model; when it
/// ends, the values are written into the model on the user-interface thread. One run at a time.
///
/// A run is cancelled by Stop (Esc, the command given again, or a command that must not find a
/// run going: closing, clearing, opening, a calculation, an edit), and by any change the document
/// announces while it runs (the copy would be stale). A cancelled run changes nothing in the
/// model and withdraws the undo it remembered. Lives on the user-interface thread; the document
/// must outlive it.
class TInterpolationRunner : public QObject {
  Q_OBJECT
public:
  explicit TInterpolationRunner(TDocument& document, QObject* parent = nullptr);
  /// Stops a running worker and waits for it.
  ~TInterpolationRunner() override;

  /// Starts the interpolation of quantity target with options: takes the copy of the column,
  /// remembers the column's state for Undo and starts the worker. False (nothing happens) while a
  /// run is going.
  bool Start(TParamLaag target, const TInterpolateOptions& options);
  /// True from Start until the run ended or was stopped.
  bool Running() const { return running_; }
  /// Cancels a running interpolation: asks the worker to stop, waits for it, withdraws the undo
  /// the run remembered (if it is still the document's) and emits ended(true). False when none
  /// was running.
  bool Stop();
  /// The worker's poll flags: it polls them before every node it fills, and a pause holds it
  /// there.
  TRunControl& Control() { return control_; }

signals:
  /// A run started.
  void started();
  /// A run ended: its values were written into the model (canceled false), or it was stopped
  /// and the model is as before (canceled true).
  void ended(bool canceled);

private:
  /// The worker of run number run has finished (on the user-interface thread).
  void WorkerFinished(unsigned run);
  /// Waits for the worker and frees it.
  void Join();

  TDocument& document_;
  TRunControl control_;
  QThread* thread_ = nullptr;
  TInterpolationColumn column_;  ///< the copy the worker reads
  TInterpolationResult result_;  ///< written by the worker; read only after it has ended
  TInterpolateOptions options_;
  unsigned run_ = 0;         ///< number of the latest run
  unsigned undoSerial_ = 0;  ///< the document's undo serial after the run remembered its undo
  bool running_ = false;
};

}  // namespace aquarond
