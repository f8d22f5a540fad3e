/*
 * Runs a formula over the selected nodes and writes each result into one target quantity, with all
 * nodes changed or none. EvaluateFormula builds a TFormulaRun, which first records which data sets
 * exist (TDataSets) and may create the target's data set. It then parses the formula and prepares
 * the values that all nodes share: the sum over marked nodes, the distances to a reference node
 * and the nearest marked node. Next it takes a TFormulaBackup and evaluates node by node,
 * assigning each value at once. On any failure the run restores the backup and removes the data
 * sets it created; on success it marks the file modified, refills the working copy and returns the
 * backup as Undo.
 */
#include "calc/formula/EvaluateFormula.h"

#include <cmath>
#include <limits>
#include <vector>

#include "calc/formula/TFormula.h"
#include "model/TModel.h"
#include "model/TRegistryLink.h"
#include "model/Tnode.h"
#include "support/Index.h"

namespace aquarond {

namespace {

namespace K = ParamKind;

/// The data sets a formula target can need, as they stood before the run, so that a failing run
/// can remove again what it created.
struct TDataSets {
  // Flags for the optional node data sets, followed by counts of top systems, extra registers and
  // their names, and label sets.
  bool Thickness = false;
  bool Anisotropy = false;
  bool Storativity = false;
  int Precipitation = 0;
  int Drains = 0;
  int Rivers = 0;
  int Evaporation = 0;
  int Wadi = 0;
  int Xtra = 0;
  std::size_t XtraNames = 0;
  int LabelSets = 0;

  // This snapshot is taken before anything is created; comparing it with a later snapshot tells
  // Succeed whether the run left a new data set behind.
  static TDataSets Of(const TModel& model) {
    const TTopSystem& top = model.TopSystem;
    return {model.HasThickness(), model.HasAnisotropy(),  model.HasStorativity(), top.PrecipitationCount(),
            top.DrainCount(),     top.RiverCount(),       top.EvaporationCount(), top.WadiCount(),
            top.XtraCount(),      top.XtraNames().size(), model.LabelSetCount()};
  }

  bool operator==(const TDataSets&) const = default;

  /// Removes from the model every data set that is there now but was not before.
  void RestoreIn(TModel& model) const {
    TTopSystem& top = model.TopSystem;
    if (!Thickness && model.HasThickness()) model.DropThickness();
    if (!Anisotropy && model.HasAnisotropy()) model.DropAnisotropy();
    if (!Storativity && model.HasStorativity()) model.DropStorativity();
    // Precipitation, evaporation and wadi are removed as a whole when none existed before. Drains
    // and rivers are dropped from the highest number down until the old count is reached.
    if (Precipitation == 0) top.Remove(K::Precipitation, 0);
    while (top.DrainCount() > Drains) top.Remove(K::DrainLevel, top.DrainCount());
    while (top.RiverCount() > Rivers) top.Remove(K::RiverLevel, top.RiverCount());
    if (Evaporation == 0) top.Remove(K::EvaporationL, 1);
    if (Wadi == 0) top.Remove(K::WadiL, 1);
    // When there were no registers and no register names, the whole extra data set goes; otherwise
    // the register count is cut back to the old one.
    if (top.XtraCount() > Xtra) {
      if (Xtra == 0 && XtraNames == 0)
        top.Remove(K::Xtra, 0);
      else
        top.SetXtraCount(model.NodeCount(), Xtra);
    }
    while (model.LabelSetCount() > LabelSets) model.DeleteLabelSet(model.LabelSetCount());
  }
};

// Aquifers are 1-based, so 0 and anything above LayerCount are rejected.
bool IsAquifer(const TModel& model, int n) { return n >= 1 && n <= model.LayerCount(); }

/// Creates the data set that holds the target when it does not exist yet.
void CreateDataSetOf(TModel& model, TParamLaag target) {
  const int kind = target.Kind;
  const int index = target.Index;
  // The three thickness kinds share one data set. An extra-register target grows the register
  // count up to its index (for example X3 with one register gives three), and an index below 1
  // creates nothing. All other kinds go to EnsureDataSet.
  switch (kind) {
    case K::Top:
    case K::AquiferThickness:
    case K::AquitardThickness:
      if (!model.HasThickness()) model.CreateThickness();
      break;
    case K::Xtra:
      if (index >= 1 && model.TopSystem.XtraCount() < index) model.TopSystem.SetXtraCount(model.NodeCount(), index);
      break;
    default: model.EnsureDataSet(kind, index); break;
  }
}

}  // namespace

void MarkTargetModified(TModel& model, TParamLaag target) {
  // Fixed heads and coordinates are stored in the model file, so that file is flagged through the
  // registry link when there is one. Marks are not flagged at all.
  switch (target.Kind) {
    case K::FixedHead:
    case K::CoordX:
    case K::CoordY:
      if (TRegistryLink* link = model.RegistryLink()) link->MarkFileModified({TFileKind::Model, 0, 0});
      break;
    case K::Mark: break;
    default: model.MarkModified(target.Kind, target.Index); break;
  }
}

// Works in two passes: it first records which name indexes some node uses, then maps the used
// indexes to consecutive new ones. Example: names A, B, C with nodes using 0 and 2 give renumbered
// {0, -1, 1} and names A, C.
void PackLabelSet(TModel& model, int k) {
  std::vector<std::string>& names = model.LabelSet(k).Names;
  std::vector<bool> used(names.size(), false);
  for (const Tnode* node : model.Nodes) {
    const int value = node->LabelIndex(k);
    // Values outside 0 .. size-1 are not counted as uses, and the second pass leaves them
    // unchanged.
    if (value >= 0 && static_cast<std::size_t>(value) < names.size()) used[static_cast<std::size_t>(value)] = true;
  }
  std::vector<int> renumbered(names.size(), -1);
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!used[i]) continue;
    renumbered[i] = static_cast<int>(kept.size());
    kept.push_back(names[i]);
  }
  for (Tnode* node : model.Nodes) {
    const int value = node->LabelIndex(k);
    if (value >= 0 && static_cast<std::size_t>(value) < renumbered.size())
      node->SetLabelIndex(k, renumbered[static_cast<std::size_t>(value)]);
  }
  // The names are replaced only after the nodes are renumbered, because renumbered was indexed by
  // the old list.
  names = std::move(kept);
}

namespace {

/// Gives the model's working copy the values from before the run.
void FillWorkingCopy(TModel& model, const TFormulaBackup& backup) {
  // Each node's Layers[0].Q gets its pre-run value from the backup; nodes without layers are
  // skipped.
  for (Tnode* node : model.Nodes)
    if (!node->Layers.empty()) node->Layers[0].Q = backup.WorkingValue(node->Number);
  model.DisplayKind = backup.Target().Kind;
  model.DisplayIndex = backup.Target().Index;
  // A label target also needs the set's names from before the run, because the numbers in the
  // working copy refer to them.
  if (backup.Target().Kind == K::Label) model.DisplayLabels = backup.LabelNames();
}

/// A run in progress: fills the result and undoes the run's changes when it fails.
class TFormulaRun {
public:
  // before_ is taken here, before Run may create a data set, so that Fail can remove what the run
  // adds. Label text keeps its case; a formula is upper-cased.
  TFormulaRun(TModel& model, TParamLaag target, std::string_view formula, const TFormulaContext& context)
      : model_(model),
        target_(target),
        context_(context),
        before_(TDataSets::Of(model)),
        text_(target.Kind == K::Label ? std::string(formula) : FormulaUpperCase(formula)) {}

  TFormulaResult Run() {
    if (context_.CreateDataSet) CreateDataSetOf(model_, target_);
    // Existence is checked after the optional creation. Without CreateDataSet, a missing data set
    // therefore fails with TargetInvalid and position 0.
    if (!FormulaTargetExists(model_, target_)) {
      result_.TargetInvalid = true;
      return Fail(TFormulaFailure::ErrorInFormula, 0);
    }
    // A label target is never parsed; its text is the name to assign.
    if (target_.Kind == K::Label) return AssignLabel();

    TFormula::TParsed parsed = TFormula::Parse(text_, model_);
    if (!parsed.Formula) return FailAt(parsed.ErrorPosition);
    const TFormula& formula = *parsed.Formula;
    // This position lies past the formula's end, so a failed Prepare is reported as
    // CannotEvaluate.
    const int beyondEnd = formula.Length() + 1;

    const std::vector<Tnode*> nodes = SelectFormulaNodes(model_, context_.Nodes, context_.LabelText);
    if (!Prepare(formula, nodes)) return FailAt(beyondEnd);

    // The backup is taken only after parsing and preparation succeed. Failures before this point
    // have changed no node values, only possibly data sets, and Fail undoes those.
    backup_ = TFormulaBackup::Take(model_, target_);
    int assigned = 0;
    // Each value is stored before the next node is evaluated, so later nodes read the new values
    // of earlier ones.
    for (Tnode* node : nodes) {
      const TFormulaValue value = formula.Evaluate(environment_, *node);
      if (!value.Ok) {
        // Restores every node changed so far before Fail removes the created data sets.
        backup_.Restore(model_);
        result_.FailedNode = node->Number;
        return FailAt(value.ErrorPosition);
      }
      model_.SetValue(*node, target_.Index, value.Value, target_.Kind);
      // For a fixed-head target a node counts only when it is fixed after the assignment.
      if (target_.Kind != K::FixedHead || node->IsFixed(target_.Index)) ++assigned;
    }
    return Succeed(assigned);
  }

private:
  /// Prepares the values the formula reads besides the node's own; false when one cannot be
  /// given (no marked node for D or V, no reference node for R).
  bool Prepare(const TFormula& formula, const std::vector<Tnode*>& nodes) {
    environment_.Model = &model_;
    environment_.Target = target_;
    environment_.Random = context_.Random;
    const auto slots = static_cast<std::size_t>(model_.NodeCount());

    // The sum is taken before any assignment, so it uses the target's pre-run values of the marked
    // nodes.
    if (formula.UsesSumm()) {
      for (const Tnode* node : model_.Nodes)
        if (node->IsMarked()) environment_.Summ += model_.GetValue(*node, target_.Index, target_.Kind);
    }
    // Distances to the reference node are stored for every node in a slot given by node number,
    // not only for the selected nodes. A missing reference node fails the run as lying beyond the
    // end.
    if (formula.UsesReference()) {
      const Tnode* reference = model_.Node(context_.ReferenceNode);
      if (reference == nullptr) return false;
      environment_.Reference.assign(slots, 0.0);
      for (const Tnode* node : model_.Nodes)
        environment_.Reference[ZeroBased(node->Number)] = std::hypot(node->X - reference->X, node->Y - reference->Y);
    }
    // A failed marked distance does not stop the run; it only sets ReferenceNotMarked.
    if (formula.UsesMarkedDistance()) result_.ReferenceNotMarked = !model_.DistanceAlongMarked(context_.ReferenceNode);
    // Only the selected nodes get a nearest marked node, found by trying every marked node. With
    // no marked node at all the run fails beyond the end.
    if (formula.UsesNearestMarked()) {
      std::vector<const Tnode*> marked;
      for (const Tnode* node : model_.Nodes)
        if (node->IsMarked()) marked.push_back(node);
      if (marked.empty()) return false;
      environment_.Nearest.assign(slots, 0.0);
      environment_.NearestNode.assign(slots, 0);
      for (const Tnode* node : nodes) {
        // The first marked node in node order wins among equal distances.
        double best = std::numeric_limits<double>::infinity();
        const Tnode* nearest = nullptr;
        for (const Tnode* candidate : marked) {
          const double distance = std::hypot(candidate->X - node->X, candidate->Y - node->Y);
          if (distance < best) {
            best = distance;
            nearest = candidate;
          }
        }
        environment_.Nearest[ZeroBased(node->Number)] = best;
        environment_.NearestNode[ZeroBased(node->Number)] = nearest->Number;
      }
    }
    return true;
  }

  // Every selected node gets the name. PackLabelSet then drops the names that no node uses any
  // more, such as a name that was just replaced everywhere. The count is all selected nodes.
  TFormulaResult AssignLabel() {
    const std::vector<Tnode*> nodes = SelectFormulaNodes(model_, context_.Nodes, context_.LabelText);
    backup_ = TFormulaBackup::Take(model_, target_);
    for (Tnode* node : nodes) model_.SetLabelByName(*node, target_.Index, text_);
    PackLabelSet(model_, target_.Index);
    return Succeed(static_cast<int>(nodes.size()));
  }

  // FillWorkingCopy reads backup_, so it must run before the backup is moved into Undo.
  TFormulaResult Succeed(int assigned) {
    MarkTargetModified(model_, target_);
    FillWorkingCopy(model_, backup_);
    result_.AssignedCount = assigned;
    result_.CreatedDataSet = !(TDataSets::Of(model_) == before_);
    result_.Undo = std::move(backup_);
    return std::move(result_);
  }

  // With a 5-character formula, position 6 gives CannotEvaluate and position 3 gives
  // ErrorInFormula.
  TFormulaResult FailAt(int position) {
    const int length = static_cast<int>(text_.size());
    return Fail(position > length ? TFormulaFailure::CannotEvaluate : TFormulaFailure::ErrorInFormula, position);
  }

  TFormulaResult Fail(TFormulaFailure failure, int position) {
    // Removes only created data sets, not node values; a failure after values were assigned
    // restores the backup before calling here.
    before_.RestoreIn(model_);
    result_.Failure = failure;
    result_.ErrorPosition = position;
    result_.Message = FormulaFailureText(failure) + text_;
    result_.AssignedCount = 0;
    return std::move(result_);
  }

  TModel& model_;
  TParamLaag target_;
  const TFormulaContext& context_;
  TDataSets before_;
  std::string text_;
  TFormulaEnvironment environment_;
  TFormulaBackup backup_;
  TFormulaResult result_;
};

}  // namespace

// None gives an empty string.
std::string FormulaFailureText(TFormulaFailure failure) {
  switch (failure) {
    case TFormulaFailure::CannotEvaluate: return CannotEvaluateText;
    case TFormulaFailure::ErrorInFormula: return ErrorInFormulaText;
    case TFormulaFailure::None: break;
  }
  return {};
}

bool FormulaTargetExists(const TModel& model, TParamLaag target) {
  const int index = target.Index;
  const TTopSystem& top = model.TopSystem;
  switch (target.Kind) {
    case K::Resistance:
    case K::Transmissivity:
    case K::Discharge:
    case K::FixedHead: return IsAquifer(model, index);
    // Head also accepts index 0, provided the model has at least one aquifer.
    case K::Head: return index == 0 ? model.LayerCount() >= 1 : IsAquifer(model, index);
    case K::Label: return index >= 1 && index <= model.LabelSetCount();
    case K::Top: return model.HasThickness();
    case K::AquiferThickness:
    case K::AquitardThickness: return model.HasThickness() && IsAquifer(model, index);
    case K::AnisoDirection:
    case K::AnisoFactor: return model.HasAnisotropy() && IsAquifer(model, index);
    case K::Storativity: return model.HasStorativity() && IsAquifer(model, index);
    case K::Precipitation: return top.PrecipitationCount() > 0;
    case K::DrainLevel:
    case K::DrainResistance: return index >= 1 && index <= top.DrainCount();
    case K::RiverLevel:
    case K::RiverResistance:
    case K::RiverInfiltration: return index >= 1 && index <= top.RiverCount();
    case K::EvaporationL:
    case K::EvaporationH:
    case K::EvaporationM: return index >= 1 && index <= top.EvaporationCount();
    case K::WadiL:
    case K::WadiH:
    case K::WadiC: return index >= 1 && index <= top.WadiCount();
    case K::Xtra: return index >= 1 && index <= top.XtraCount();
    case K::CoordX:
    case K::CoordY:
    case K::Mark: return true;
    default: return false;
  }
}

// The run holds the context by reference, so the context must stay valid for the whole call.
TFormulaResult EvaluateFormula(TModel& model, TParamLaag target, std::string_view formula,
                               const TFormulaContext& context) {
  return TFormulaRun(model, target, formula, context).Run();
}

TFormulaResult EvaluateFormula(TModel& model, std::string_view targetName, std::string_view formula,
                               const TFormulaContext& context) {
  // A name that is no quantity code fails before the model is touched, so nothing is created and
  // there is nothing to undo.
  const std::optional<TParamLaag> target = ParseQuantityCode(targetName, nullptr);
  if (!target) {
    TFormulaResult result;
    result.Failure = TFormulaFailure::ErrorInFormula;
    result.TargetInvalid = true;
    result.Message = ErrorInFormulaText + FormulaUpperCase(formula);
    return result;
  }
  return EvaluateFormula(model, *target, formula, context);
}

}  // namespace aquarond
