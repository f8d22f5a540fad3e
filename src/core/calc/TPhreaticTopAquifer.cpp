/*
 * Lets aquifer 1 follow the head where it has no top aquitard during a transient run. StartRun,
 * Request or SwitchOn save every node's MT1 and T1 and set option_. UpdateAfterStep then shifts
 * the top and the thickness by the step's head change and scales T1 to the saturated thickness.
 * Finish either keeps these changes or restores the saved values, then lifts the tops of nodes
 * whose thickness went negative. The saved arrays are indexed by node number minus one and are
 * cleared by Finish.
 */
#include "calc/TPhreaticTopAquifer.h"

#include <algorithm>

#include "calc/TLogSink.h"
#include "calc/TSolver.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "support/Index.h"
#include "support/Rounding.h"

namespace aquarond {
namespace {

constexpr const char* CanNotEnableLine = "\tPhreatic top aquifer can not be enabled";

void WriteLog(TLogSink* log, const char* line) {
  if (log != nullptr) log->WriteLine(line);
}

double TopLevel(const Tnode& node) { return node.GetValue(ParamKind::Top, 0); }
double Thickness1(const Tnode& node) { return node.GetValue(ParamKind::AquiferThickness, 1); }
void SetTopLevel(Tnode& node, double value) { node.SetValue(ParamKind::Top, 0, value); }
void SetThickness1(Tnode& node, double value) { node.SetValue(ParamKind::AquiferThickness, 1, value); }

/// A node whose aquifer-1 thickness fell below 0 gets its top back at the bottom of aquifer 1.
void LiftDryTops(TModel& model) {
  if (!model.HasThickness()) return;
  for (Tnode* node : model.Nodes) {
    const double thickness = Thickness1(*node);
    if (thickness < 0.0) {
      // Subtracting a negative thickness raises the top while the bottom (top - MT1) stays put:
      // top 5 with MT1 -2 becomes top 7 with MT1 0, and the bottom stays 7.
      SetTopLevel(*node, TopLevel(*node) - thickness);
      SetThickness1(*node, 0.0);
    }
  }
}

}  // namespace

bool TPhreaticTopAquifer::CanEnable(const TModel& model) {
  if (!model.HasThickness() || model.LayerCount() < 1) return false;
  bool anyPhreatic = false;
  for (const Tnode* node : model.Nodes) {
    const double c1 = node->Layers[1].C;
    const double mt1 = Thickness1(*node);
    // One node with neither an aquitard nor a thickness rules the option out for the whole model.
    if (c1 == 0.0 && mt1 == 0.0) return false;
    if (c1 == 0.0 && mt1 > 0.0 && node->Layers[1].T > 0.0) anyPhreatic = true;
  }
  return anyPhreatic;
}

void TPhreaticTopAquifer::Save(const TModel& model) {
  // Values are appended in model.Nodes order and later read by node number minus one.
  savedThickness_.clear();
  savedTransmissivity_.clear();
  for (const Tnode* node : model.Nodes) {
    savedThickness_.push_back(Thickness1(*node));
    savedTransmissivity_.push_back(node->Layers[1].T);
  }
}

void TPhreaticTopAquifer::StartRun(TModel& model, int optionValue, TLogSink* log) {
  option_ = 0;
  // option_ was reset first, so a value of 0 or less leaves the option off without lifting any
  // tops.
  if (optionValue <= 0) return;
  if (CanEnable(model)) {
    Save(model);
    option_ = optionValue;
  } else {
    WriteLog(log, CanNotEnableLine);
  }
}

void TPhreaticTopAquifer::Request(TModel& model, double value, TLogSink* log) {
  // For example, 0.4 rounds to 0 and disables the option; 2.5 rounds to 2.
  const long long rounded = RoundToInt(value);
  if (rounded <= 0) {
    Disable(model, log);
    return;
  }
  // While the option is on, a new value is ignored and the arrays are not saved again.
  if (Enabled()) return;
  if (CanEnable(model)) {
    Save(model);
    // The cap keeps the int cast in range.
    option_ = static_cast<int>(std::min<long long>(rounded, 1'000'000));
    WriteLog(log, "\tPhreatic top aquifer is enabled");
  } else {
    WriteLog(log, CanNotEnableLine);
  }
}

void TPhreaticTopAquifer::SwitchOn(TModel& model) {
  Save(model);
  option_ = 1;
}

void TPhreaticTopAquifer::Disable(TModel& model, TLogSink* log) {
  // The saved arrays and the changed T1 values stay as they are; only dry tops are lifted.
  option_ = 0;
  LiftDryTops(model);
  WriteLog(log, "\tPhreatic top aquifer is disabled");
}

void TPhreaticTopAquifer::UpdateAfterStep(TModel& model, const TSolver& solver) const {
  if (!Enabled() || !model.HasThickness()) return;
  // The minimum keeps j within the saved arrays when the model has more nodes than were saved.
  const int count = std::min(model.NodeCount(), static_cast<int>(savedThickness_.size()));
  for (int j = 1; j <= count; ++j) {
    Tnode& node = *model.Node(j);
    if (node.Layers[1].C != 0.0) continue;                        // a node under an aquitard is never changed
    // A head falling from 10.0 to 9.6 gives dh = -0.4, so the top and MT1 both drop by 0.4.
    const double dh = node.Layers[1].H - solver.StartHead(1, j);  // head change over the step, m
    SetTopLevel(node, TopLevel(node) + dh);
    const double thickness = Thickness1(node) + dh;  // MT1, m
    SetThickness1(node, thickness);
    // With a saved MT1 of 20 m and T1 of 400 m2/d, and MT1 now 19.6 m, T1 becomes 392 m2/d.
    const auto k = ZeroBased(j);
    // kD in proportion to the saturated thickness: T1 = MT1 * saved T1 / saved MT1.
    node.Layers[1].T =
        thickness > 0.0 && savedThickness_[k] != 0.0 ? thickness * savedTransmissivity_[k] / savedThickness_[k] : 0.0;
  }
}

void TPhreaticTopAquifer::Finish(TModel& model, bool runCompleted) {
  if (!Enabled()) return;
  if (model.HasThickness()) {
    if (!runCompleted) {
      const int count = std::min(model.NodeCount(), static_cast<int>(savedThickness_.size()));
      for (int j = 1; j <= count; ++j) {
        Tnode& node = *model.Node(j);
        const auto k = ZeroBased(j);
        node.Layers[1].T = savedTransmissivity_[k];
        // The top moves by the same amount as the thickness, so the bottom of aquifer 1 is
        // unchanged after the restore.
        SetTopLevel(node, TopLevel(node) + savedThickness_[k] - Thickness1(node));
        SetThickness1(node, savedThickness_[k]);
      }
    }
    // This runs after either branch, so a completed run that left negative thicknesses is also
    // lifted.
    LiftDryTops(model);
    if (runCompleted) model.MarkModified(ParamKind::Top, 0);
  }
  // The option is switched off and the saved arrays are cleared whenever the option was on on
  // entry.
  option_ = 0;
  savedThickness_.clear();
  savedTransmissivity_.clear();
}

}  // namespace aquarond
