#pragma once
/// The phreatic top aquifer of transient runs: where aquifer 1 has no top aquitard (C1 = 0) its
/// thickness, top level and transmissivity follow the head from time step to time step.

#include <vector>

namespace aquarond {

class TModel;
class TLogSink;
class TSolver;

/// State of the phreatic top aquifer during a calculation: the option value and, while it is
/// on, the aquifer-1 thickness MT1 (m) and transmissivity T1 (m2/d) of every node as they were
/// when it was switched on (by node number - 1). Owned by the calculation; works on the model
/// passed to each call, which must be the model the option was switched on for.
class TPhreaticTopAquifer {
public:
  /// The option value: 0 off, > 0 on.
  int Option() const { return option_; }
  /// True while the option is on.
  bool Enabled() const { return option_ > 0; }

  /// True when the model can carry a phreatic top aquifer: it has thickness data, no node has
  /// both C1 = 0 and MT1 = 0, and at least one node has C1 = 0, MT1 > 0 and T1 > 0.
  static bool CanEnable(const TModel& model);

  /// Start of a transient run with the option value of the calculation options: when the value
  /// is above 0 and the model can carry the option, the option is on and MT1 and T1 are saved
  /// (no message); when it cannot, the option is off and "\tPhreatic top aquifer can not be
  /// enabled" is logged. A value of 0 or less switches the option off silently.
  void StartRun(TModel& model, int optionValue, TLogSink* log);
  /// The run option PHREAT: the value is rounded (halves to even). Above 0: nothing while the
  /// option is on; otherwise, when the model can carry it, save the arrays, take the rounded
  /// value and log "\tPhreatic top aquifer is enabled", else log "\tPhreatic top aquifer can not
  /// be enabled". 0 or less: Disable.
  void Request(TModel& model, double value, TLogSink* log);
  /// Switches the option on (value 1) and saves the arrays without any test or message (after a
  /// batch file loaded the phreatic heads).
  void SwitchOn(TModel& model);
  /// Switches the option off; every node with MT1 < 0 gets TOP := TOP - MT1 and MT1 := 0 (its
  /// top rises to the unchanged bottom of aquifer 1); logs "\tPhreatic top aquifer is disabled".
  void Disable(TModel& model, TLogSink* log);

  /// After a time step, for every node with C1 = 0, with dh = h1 - h1° over the step (m; h1 on
  /// the node, h1° the solver's StartHead): TOP += dh, MT1 += dh, and T1 := MT1 * saved T1 /
  /// saved MT1 when MT1 > 0 (and saved MT1 is not 0), else 0. The caller assembles again.
  void UpdateAfterStep(TModel& model, const TSolver& solver) const;

  /// End of the calculation with the option on: when the last run did not complete, every node
  /// gets back its saved T1 and MT1 (TOP moving with MT1); then every node with MT1 < 0 gets TOP
  /// := TOP - MT1 and MT1 := 0. After a completed run the thickness file is marked modified. The
  /// option is off afterwards. Nothing happens while the option is off.
  void Finish(TModel& model, bool runCompleted);

private:
  void Save(const TModel& model);

  int option_ = 0;
  std::vector<double> savedThickness_;       ///< MT1 per node when switched on, m
  std::vector<double> savedTransmissivity_;  ///< T1 per node when switched on, m2/d
};

}  // namespace aquarond
