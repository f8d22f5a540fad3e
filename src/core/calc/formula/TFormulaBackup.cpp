/*
 * Saves and restores a formula run's target quantity at every node. Take records, per node, the
 * target's value, a flag (the fixed bit for FixedHead, the mark for Mark, otherwise 0) and the
 * layer-0 C memory, plus the label set's names for a Label target. Restore writes these back,
 * looking each node up by ZeroBased of its number. WorkingValue gives the saved value in the form
 * a formula write of that target would take.
 */
#include "calc/formula/TFormulaBackup.h"

#include "model/TModel.h"
#include "model/Tnode.h"
#include "support/Index.h"

namespace aquarond {

namespace {
/// The value of a fixed-head write that frees the node.
constexpr double FreeHead = 10000.0;
}  // namespace

TFormulaBackup TFormulaBackup::Take(const TModel& model, TParamLaag target) {
  TFormulaBackup backup;
  backup.target_ = target;
  const auto count = static_cast<std::size_t>(model.NodeCount());
  backup.values_.reserve(count);
  backup.flags_.reserve(count);
  backup.memory_.reserve(count);
  for (const Tnode* node : model.Nodes) {
    std::uint8_t flag = 0;
    if (target.Kind == ParamKind::FixedHead) flag = node->IsFixed(target.Index) ? 1 : 0;
    if (target.Kind == ParamKind::Mark) flag = node->IsMarked() ? 1 : 0;
    backup.values_.push_back(model.GetValue(*node, target.Index, target.Kind));
    backup.flags_.push_back(flag);
    // The STO and RCL memory lives in layer 0's C, so it is saved too and Restore undoes STO
    // writes.
    backup.memory_.push_back(node->Layers.empty() ? 0.0 : node->Layers[0].C);
  }
  if (target.Kind == ParamKind::Label && target.Index >= 1 && target.Index <= model.LabelSetCount()) {
    backup.labelNames_ = model.LabelSet(target.Index).Names;
    backup.hasLabelNames_ = true;
  }
  return backup;
}

void TFormulaBackup::Restore(TModel& model) const {
  const int kind = target_.Kind;
  const int index = target_.Index;
  // Names are put back only while that label set still exists in the model.
  if (hasLabelNames_ && index <= model.LabelSetCount()) model.LabelSet(index).Names = labelNames_;
  for (Tnode* node : model.Nodes) {
    const std::size_t slot = ZeroBased(node->Number);
    // A node whose number lies beyond the saved count ends the restore.
    if (slot >= values_.size()) break;
    const double value = values_[slot];
    if (!node->Layers.empty()) node->Layers[0].C = memory_[slot];
    switch (kind) {
      case ParamKind::FixedHead:
        // The head and the fixed bit directly: a write of F<n> would fix every node.
        if (index >= 1 && index <= node->LayerCount()) {
          node->Layers[static_cast<std::size_t>(index)].H = value;
          node->SetFixed(index, flags_[slot] != 0);
        }
        break;
      case ParamKind::Mark: node->SetMarked(flags_[slot] != 0); break;
      // Label values are saved as doubles and turned back into a label index here.
      case ParamKind::Label: node->SetLabelIndex(index, static_cast<int>(value)); break;
      default: model.SetValue(*node, index, value, kind); break;
    }
  }
}

double TFormulaBackup::WorkingValue(int number) const {
  if (number < 1 || ZeroBased(number) >= values_.size()) return 0.0;
  const std::size_t slot = ZeroBased(number);
  switch (target_.Kind) {
    // An unfixed node reads FreeHead (10000), the value that frees a node when written back.
    case ParamKind::FixedHead: return flags_[slot] != 0 ? values_[slot] : FreeHead;
    case ParamKind::Mark: return flags_[slot] != 0 ? -1.0 : 0.0;
    default: return values_[slot];
  }
}

}  // namespace aquarond
