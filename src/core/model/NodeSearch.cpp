#include "model/NodeSearch.h"

#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond {

namespace {

/// The first node, in the search order from startNode, for which accept(node) holds; 0 when
/// none does.
template <typename Accept>
int FirstFrom(const TModel& model, int startNode, Accept accept) {
  const int count = model.NodeCount();
  if (count == 0) return 0;
  // A start outside the nodes behaves as a start just before node 1.
  const int start = startNode >= 1 && startNode <= count ? startNode : count;
  for (int step = 1; step <= count; ++step) {
    const int number = (start - 1 + step) % count + 1;
    if (accept(*model.Node(number))) return number;
  }
  return 0;
}

/// True when the node carries a label in some set for which match(label) holds.
template <typename Match>
bool AnyLabel(const TModel& model, const Tnode& node, Match match) {
  for (int set = 1; set <= model.LabelSetCount(); ++set) {
    if (node.LabelIndex(set) < 0) continue;
    if (match(model.LabelText(node, set))) return true;
  }
  return false;
}

}  // namespace

int NextLabelNode(const TModel& model, int startNode, const std::string& text) {
  const int exact = FirstFrom(model, startNode, [&](const Tnode& node) {
    return AnyLabel(model, node, [&](const std::string& label) { return label == text; });
  });
  if (exact != 0) return exact;
  return FirstFrom(model, startNode, [&](const Tnode& node) {
    return AnyLabel(model, node, [&](const std::string& label) { return label.find(text) != std::string::npos; });
  });
}

int NextWellNode(const TModel& model, int startNode, int aquifer) {
  if (aquifer < 1 || aquifer > model.LayerCount()) return 0;
  return FirstFrom(model, startNode,
                   [&](const Tnode& node) { return model.GetValue(node, aquifer, ParamKind::Discharge) != 0.0; });
}

}  // namespace aquarond
