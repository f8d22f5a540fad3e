#pragma once
/// Marking nodes by the value of a quantity, by a label name, by the region around the current
/// node and by fixed heads, and fixing or releasing the heads of the marked nodes: the node
/// edits of the walking- and input-mode commands.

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

/// Marks the region reached from the current node up to the marked nodes (FillUpToMarked with
/// TFillMode::UpToMarked). Returns the number of nodes reached; 0 (nothing changes) when there
/// is no current node.
int MarkUpToMarked(TModel& model);

/// Marks every node whose head is fixed in aquifer (1 .. LayerCount); other nodes keep their
/// mark state. Returns the number of nodes with a fixed head there.
int MarkFixedHeads(TModel& model, int aquifer);

/// Fixes (fixed true) or releases the head in aquifer at every marked node. Returns the number
/// of nodes that changed; when some did, the fixed heads of that aquifer count as modified.
int SetHeadsFixed(TModel& model, int aquifer, bool fixed);

}  // namespace aquarond
