#pragma once
/// The nodes a formula is evaluated at: the current node, all nodes, the marked or unmarked
/// nodes, the region up to or into the marked nodes, and the nodes with a label text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aquarond {

class TModel;
class Tnode;

/// Which nodes a formula run selects (with a label text: which of the labelled nodes).
enum class TFormulaNodes {
  Current,     ///< only the model's current node (interactive use)
  All,         ///< every node
  Marked,      ///< the marked nodes
  Unmarked,    ///< the nodes that are not marked
  UpToMarked,  ///< the region filled from the current node up to the marked nodes, which it excludes
  IntoMarked,  ///< the same region together with the marked nodes where it stops
};

/// The node mode of a batch item NODES=mode: "marked", "unmarked", "uptomarked", "intomarked"
/// (any case); any other text means all nodes.
TFormulaNodes ParseFormulaNodes(std::string_view mode);

/// The selected nodes in node order (they belong to the model). UpToMarked and IntoMarked run
/// the model's region fill from its current node (which is always included; no node without a
/// current node); the fill leaves its states in the nodes' SearchState.
///
/// With a label text the nodes are those whose label name in some label set equals the text, or,
/// when no node has such a name, those whose label name contains it (an empty text matches an
/// empty name); of these, the ones the mode selects. Each node is taken once.
std::vector<Tnode*> SelectFormulaNodes(TModel& model, TFormulaNodes mode, const std::optional<std::string>& labelText);

}  // namespace aquarond
