#pragma once
/// The worker of a fit of parameters to observed heads: the QThread that runs the controller and
/// the progress it reports, gathered for the progress window.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "optimize/TOptimizeProgress.h"

namespace aquarond {

class COptimizeController;

/// What a fit reported since the window last looked.
struct TOptimizeSnapshot {
  std::vector<std::pair<QStringList, QStringList>> Headers;  ///< codes and labels of each regression begun
  std::vector<std::pair<int, THistoryRow>> Rows;             ///< history rows made or evaluated, in order
  std::optional<QString> Activity;                           ///< the latest status-line text
  std::optional<std::pair<int, double>> Sweep;               ///< the latest sweep and its largest change (m)
  bool Empty() const { return Headers.empty() && Rows.empty() && !Activity && !Sweep; }
};

/// Runs COptimizeController::Run on a worker thread. Progress is gathered under a lock and taken
/// by the window's timer; the end of the run is signalled on the user-interface thread. Lives on
/// the user-interface thread.
class TOptimizeRunner : public QObject, public TOptimizeProgress {
  Q_OBJECT

public:
  explicit TOptimizeRunner(QObject* parent = nullptr);
  ~TOptimizeRunner() override;

  /// Starts controller.Run() on a new thread, reporting here. The controller must outlive it.
  void Start(COptimizeController& controller);
  /// True while the worker runs.
  bool Running() const;
  /// Waits for the worker to end, handling events meanwhile.
  void WaitForEnd();
  /// Takes what was gathered since the last call.
  TOptimizeSnapshot TakeProgress();

  // --- TOptimizeProgress (worker threads) -----------------------------------------------------
  void RunStarted(const std::vector<std::string>& codes, const std::vector<std::string>& labels) override;
  void HistoryRowChanged(int index, const THistoryRow& row) override;
  void ActivityChanged(const std::string& text) override;
  void SweepDone(int sweep, double maxChange) override;

signals:
  /// The run has ended with status (OptimizeStatus); error holds the message of a refused run
  /// (bad input) and is empty otherwise.
  void runEnded(int status, const QString& error);

private:
  mutable std::mutex mutex_;
  TOptimizeSnapshot pending_;
  QThread* thread_ = nullptr;
};

}  // namespace aquarond
