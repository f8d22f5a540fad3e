#pragma once
/// The state of one target quantity at every node, taken before a formula run and put back when
/// the run fails (or when the user undoes it).

#include <cstdint>
#include <string>
#include <vector>

#include "model/TParamLaag.h"

namespace aquarond {

class TModel;

/// A raw copy of what a formula run may change: the stored value of the target at every node,
/// and the flags and names behind the targets that have side effects, so that restoring gives
/// back exactly the state that was taken:
///   - fixed head F<n>: the head and the fixed bit of aquifer n (restoring never fixes a node
///     that was free);
///   - mark MK: the mark bit (restoring never unmarks a node that was marked);
///   - label set lb<k>: every node's label value and the set's names;
///   - every other kind: its value as GetValue reads it.
/// The formula memory of every node (STO) is kept as well. Values are stored per node number
/// (1-based) for the nodes that existed when the backup was taken.
class TFormulaBackup {
public:
  /// An empty backup: Restore does nothing.
  TFormulaBackup() = default;

  /// Takes the state of target at every node of the model.
  static TFormulaBackup Take(const TModel& model, TParamLaag target);

  /// Writes the state back (the nodes that still exist; the label names of the set when it still
  /// exists). Marks no file as modified.
  void Restore(TModel& model) const;

  /// The target the backup holds.
  TParamLaag Target() const { return target_; }
  /// Number of nodes held (0 for an empty backup).
  int NodeCount() const { return static_cast<int>(values_.size()); }
  /// The value of node number (1-based) as a write of the target through SetValue would give it
  /// back: the head for a fixed node of F<n> and 10000 (free) for a free one, -1 for a marked
  /// node of MK and 0 for an unmarked one, the stored value otherwise; 0 outside the nodes held.
  double WorkingValue(int number) const;
  /// The label names of the set (label targets only).
  const std::vector<std::string>& LabelNames() const { return labelNames_; }

private:
  TParamLaag target_;
  std::vector<double> values_;           ///< per node: the value (head for F<n>; label value for lb<k>)
  std::vector<std::uint8_t> flags_;      ///< per node: fixed (F<n>) or marked (MK), 0 or 1
  std::vector<double> memory_;           ///< per node: the formula memory
  std::vector<std::string> labelNames_;  ///< names of label set k (lb<k>)
  bool hasLabelNames_ = false;
};

}  // namespace aquarond
