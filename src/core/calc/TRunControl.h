#pragma once
/// The request flags of a running calculation, raised by the user or by commands from another
/// thread and polled by the calculation.

#include <atomic>

namespace aquarond {

/// Request flags shared between the thread that runs a calculation and the thread of the user.
/// All flags are atomic; any thread may raise or clear them. The solver polls Terminate and
/// Pause at every node and after every iteration, the stress period polls the skip flags at
/// every time step, the batch interpreter polls them between commands.
///
/// Pausing is cooperative: while Pause is set the calculation waits at its next poll point
/// (WaitWhilePaused); no thread is ever suspended from outside.
class TRunControl {
public:
  std::atomic<bool> SkipTimeStep{false};      ///< end the current time step after this sweep
  std::atomic<bool> SkipStressPeriod{false};  ///< skip the rest of the stress period
  std::atomic<bool> StopProcess{false};       ///< stop the batch process
  std::atomic<bool> Pause{false};             ///< wait at the next poll point while set
  std::atomic<bool> Terminate{false};         ///< the calculation is to end now (window closed)

  /// Raises SkipTimeStep.
  void RequestSkipTimeStep() { SkipTimeStep = true; }
  /// Raises SkipStressPeriod and with it SkipTimeStep.
  void RequestSkipStressPeriod() {
    SkipStressPeriod = true;
    SkipTimeStep = true;
  }
  /// Raises StopProcess and with it SkipStressPeriod and SkipTimeStep.
  void RequestStopProcess() {
    StopProcess = true;
    RequestSkipStressPeriod();
  }
  /// Raises Terminate and releases a pause, so that a waiting calculation ends.
  void RequestTerminate() {
    Terminate = true;
    Pause = false;
  }
  /// Clears the three skip and stop requests (not Pause, not Terminate).
  void ClearRequests() {
    SkipTimeStep = false;
    SkipStressPeriod = false;
    StopProcess = false;
  }
  /// True when termination has been requested.
  bool Terminated() const { return Terminate.load(std::memory_order_relaxed); }
  /// A poll point: waits (sleeping in short intervals) while Pause is set and termination has
  /// not been requested. Returns true when the calculation may go on, false when it is to end.
  bool Poll() const {
    if (Pause.load(std::memory_order_relaxed)) WaitWhilePaused();
    return !Terminated();
  }
  /// Waits while Pause is set and Terminate is not.
  void WaitWhilePaused() const;
};

}  // namespace aquarond
