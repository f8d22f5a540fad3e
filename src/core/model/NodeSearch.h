#pragma once
/// Forward searches over the nodes of a model, used by the main window's jump command: the next
/// node carrying a label text, the next node with a well in an aquifer.
///
/// Search order: from startNode the search visits startNode + 1, ..., NodeCount, then wraps to
/// 1, ..., startNode. The start node itself is checked last, so a search from the only match
/// finds that node again (pressing Jump on the only well stays there). A startNode outside
/// 1 .. NodeCount (0: no current node) searches 1 .. NodeCount in order.

#include <string>

namespace aquarond {

class TModel;

/// The next node (1-based, in the search order above) whose label in some label set 1 ..
/// LabelSetCount equals text (case-sensitive); when no node has such a label, the next node
/// whose label contains text. Only nodes that carry a label in a set are compared in that set,
/// so an empty text finds the next node carrying any label. Returns 0 when no node qualifies.
int NextLabelNode(const TModel& model, int startNode, const std::string& text);

/// The next node (1-based, in the search order above) with a non-zero discharge Q in aquifer
/// (1 .. LayerCount). Returns 0 when there is none, or when aquifer is no aquifer of the model.
int NextWellNode(const TModel& model, int startNode, int aquifer);

}  // namespace aquarond
