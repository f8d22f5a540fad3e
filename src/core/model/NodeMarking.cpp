#include "model/NodeMarking.h"

#include <algorithm>

#include "model/TModel.h"

namespace aquarond {

namespace {
bool Meets(double value, TValueCriterion criterion, double a, double b) {
  switch (criterion) {
    case TValueCriterion::Above:
      return value > a;
    case TValueCriterion::Below:
      return value < a;
    case TValueCriterion::Between:
      return value > std::min(a, b) && value < std::max(a, b);
  }
  return false;
}
}  // namespace

int MarkNodesByValue(TModel& model, int kind, int index, TValueCriterion criterion, double a, double b) {
  int matched = 0;
  for (int number = 1; number <= model.NodeCount(); ++number) {
    Tnode& node = *model.Node(number);
    if (!Meets(model.GetValue(node, index, kind), criterion, a, b)) continue;
    node.SetMarked(true);
    ++matched;
  }
  return matched;
}

int MarkNodesWithLabel(TModel& model, int labelSet, const std::string& label) {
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

}  // namespace aquarond
