/*
 * Marks nodes that meet a test, or fixes and releases the heads of nodes already marked. Each
 * marking function only ever sets marks and never clears them, so repeated calls add up. Each
 * function returns how many nodes met its test, counting nodes that were marked before.
 * SetHeadsFixed counts only real changes and reports a modified parameter only when something
 * changed.
 */
#include "model/NodeMarking.h"

#include <algorithm>

#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond {

namespace {
// Strict tests; Between orders its bounds first: with a = 5 and b = 2, a value of 3 passes, while
// 2 or 5 fail. A NaN value fails every test.
bool Meets(double value, TValueCriterion criterion, double a, double b) {
  switch (criterion) {
    case TValueCriterion::Above: return value > a;
    case TValueCriterion::Below: return value < a;
    case TValueCriterion::Between: return value > std::min(a, b) && value < std::max(a, b);
  }
  return false;
}
}  // namespace

int MarkNodesByValue(TModel& model, int kind, int index, TValueCriterion criterion, double a, double b) {
  int matched = 0;
  // Node numbers run from 1 to NodeCount.
  for (int number = 1; number <= model.NodeCount(); ++number) {
    Tnode& node = *model.Node(number);
    if (!Meets(model.GetValue(node, index, kind), criterion, a, b)) continue;
    node.SetMarked(true);
    ++matched;
  }
  return matched;
}

int MarkNodesWithLabel(TModel& model, int labelSet, const std::string& label) {
  // An empty label or a set number outside 1 .. LabelSetCount matches nothing and marks nothing.
  if (label.empty() || labelSet < 1 || labelSet > model.LabelSetCount()) return 0;
  int matched = 0;
  for (int number = 1; number <= model.NodeCount(); ++number) {
    Tnode& node = *model.Node(number);
    if (model.LabelText(node, labelSet) != label) continue;
    node.SetMarked(true);
    ++matched;
  }
  return matched;
}

int MarkUpToMarked(TModel& model) {
  // The fill leaves SearchDone on the nodes it reached; a result of 0 means nothing was reached,
  // so no marks change.
  const int reached = model.FillUpToMarked(TFillMode::UpToMarked);
  if (reached == 0) return 0;
  for (Tnode* node : model.Nodes)
    if (node->SearchState == SearchDone) node->SetMarked(true);
  return reached;
}

int MarkFixedHeads(TModel& model, int aquifer) {
  int fixed = 0;
  for (Tnode* node : model.Nodes) {
    if (!node->IsFixed(aquifer)) continue;
    node->SetMarked(true);
    ++fixed;
  }
  return fixed;
}

int SetHeadsFixed(TModel& model, int aquifer, bool fixed) {
  int changed = 0;
  for (Tnode* node : model.Nodes) {
    // Unmarked nodes and nodes already in the wanted state are skipped, so they are not counted.
    if (!node->IsMarked() || node->IsFixed(aquifer) == fixed) continue;
    node->SetFixed(aquifer, fixed);
    ++changed;
  }
  // Only a real change flags the aquifer's fixed heads as modified.
  if (changed > 0) model.MarkModified(ParamKind::FixedHead, aquifer);
  return changed;
}

}  // namespace aquarond
