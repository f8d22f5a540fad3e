#pragma once
/// Marking nodes by the value of a quantity or by a label name: the core of the input-mode
/// command that marks data or labels.

#include <string>

namespace aquarond {

class TModel;

/// How a node's value v is compared with the bounds a and b of MarkNodesByValue. Every
/// comparison is strict: a node whose value equals a bound is not marked.
enum class TValueCriterion {
  Above,    ///< v > a
  Between,  ///< min(a, b) < v < max(a, b); a and b may be given in either order
  Below,    ///< v < a
};

/// Marks every node whose value of (kind, index), read with TModel::GetValue, meets the
/// criterion; b is used only by Between. Marks already set stay set, other nodes keep their
/// mark state. Returns the number of nodes that meet the criterion, whether they were marked
/// before or not (0 for a model without nodes).
int MarkNodesByValue(TModel& model, int kind, int index, TValueCriterion criterion, double a, double b = 0.0);

/// Marks every node whose label name in label set labelSet (1 .. LabelSetCount) equals label
/// exactly (case-sensitive, whole name). Other nodes keep their mark state. Returns the number
/// of nodes that carry the label, whether they were marked before or not; 0 for a set that does
/// not exist and for an empty label (a node without a label carries no name to match).
int MarkNodesWithLabel(TModel& model, int labelSet, const std::string& label);

}  // namespace aquarond
