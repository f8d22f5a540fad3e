/*
 * Owns the model, file registry and options behind the main window, and follows each model change
 * with the matching signal: marksChanged for marks, dataChanged for values and networkChanged when
 * the network is replaced. It keeps an undo list of formula backups, which network edits, quantity
 * loads and calculations withdraw. It also tracks whether the heads are as read, calculated, stale
 * or interrupted. The constructor connects its own handlers first, so every later receiver of
 * these signals sees the updated heads state and undo.
 */
#include "TDocument.h"

#include <filesystem>

#include "calc/formula/EvaluateFormula.h"
#include "calc/run/TCalcOptionsForm.h"
#include "calc/run/TECalculate.h"
#include "files/CsvFile.h"
#include "files/QuantityFiles.h"
#include "files/QuantityLoad.h"
#include "model/NodeStates.h"

namespace aquarond {

TDocument::TDocument(QObject* parent) : QObject(parent), fileInOut_(model_, registry_, options_.CalcOptions, dialogs_) {
  options_.LoadDefaults();
  fileInOut_.Hooks.ModelReplaced = [this] { emit networkChanged(); };
  fileInOut_.Hooks.DataChanged = [this] { emit dataChanged(); };
  // A top-system change is reported as a value change, not as a new network.
  fileInOut_.Hooks.TopSystemChanged = [this] { emit dataChanged(); };
  // Connected first: the other receivers see the heads' new state.
  connect(this, &TDocument::networkChanged, this, [this] {
    // A new or cleared network invalidates calculated heads and any undo kept for the old one.
    heads_ = THeads::AsRead;
    WithdrawUndo();
  });
  connect(this, &TDocument::dataChanged, this, [this] {
    // Only calculated heads become stale; heads that are as read or interrupted keep their state.
    if (heads_ == THeads::Calculated) heads_ = THeads::Stale;
  });
}

void TDocument::UnmarkAll() {
  model_.SetMarks(MarksUnmarkAll);
  emit marksChanged();
}

void TDocument::ToggleAllMarks() {
  model_.SetMarks(MarksToggleAll);
  emit marksChanged();
}

void TDocument::MarkBoundary() {
  model_.SetMarks(MarksAddBoundary);
  emit marksChanged();
}

bool TDocument::MarkUpToMarked() {
  // When nothing is marked, there is no signal and the result is false.
  if (aquarond::MarkUpToMarked(model_) == 0) return false;
  emit marksChanged();
  return true;
}

int TDocument::MarkNodesByValue(int kind, int index, TValueCriterion criterion, double a, double b) {
  const int matched = aquarond::MarkNodesByValue(model_, kind, index, criterion, a, b);
  emit marksChanged();
  return matched;
}

int TDocument::MarkNodesWithLabel(int labelSet, const std::string& label) {
  const int matched = aquarond::MarkNodesWithLabel(model_, labelSet, label);
  // Unlike MarkNodesByValue, which always signals, this signals only when a node matched.
  if (matched > 0) emit marksChanged();
  return matched;
}

void TDocument::MarkFixedHeads(int aquifer) {
  aquarond::MarkFixedHeads(model_, aquifer);
  emit marksChanged();
}

int TDocument::FixHeads(int aquifer, bool fixed) {
  const int changed = SetHeadsFixed(model_, aquifer, fixed);
  if (changed > 0) emit dataChanged();
  return changed;
}

void TDocument::LoadQuantityFile(int kind, int index, const std::string& fileName, TPrompt& prompt) {
  bool created = false;
  try {
    // Undo is withdrawn before reading, and dataChanged follows even when reading failed and the
    // failure was reported.
    WithdrawUndo();
    aquarond::LoadQuantityFile(model_, registry_, kind, index, fileName, false, prompt, false, created);
  } catch (const std::exception& failure) {
    fileInOut_.ReportFailure(failure, fileName, "Reading file " + fileName);
  }
  emit dataChanged();
}

void TDocument::SaveQuantityFile(int kind, int index, const std::string& fileName) {
  try {
    WriteQuantity(model_, kind, index, fileName, LayoutOfExtension(fileName), registry_.IdentityText(),
                  fileInOut_.ListSeparator);
  } catch (const std::exception& failure) {
    fileInOut_.ReportFailure(failure, fileName);
  }
}

bool TDocument::UndoLastCalculation() {
  if (!model_.UndoValid()) return false;
  model_.RestoreUndo();
  emit dataChanged();
  return true;
}

bool TDocument::ImportSpecialFile(int kind, int index, const std::string& fileName, TPrompt& prompt) {
  const int variant = LayoutOfExtension(fileName);
  // The XYAll and CSV layouts can change many quantities, so they withdraw undo rather than keep a
  // backup of one target.
  const bool manyQuantities = variant == QuantityLayout::XYAll || variant == QuantityLayout::Csv;
  const TParamLaag target{static_cast<std::uint8_t>(kind), index};
  bool read = false;
  bool created = false;
  try {
    if (variant == QuantityLayout::Csv) {
      ImportCSV(model_, fileName);
      model_.ComputeExtent();  // the table brings the coordinates
      read = true;
    } else {
      // A newly created data set alone is reason enough to emit dataChanged, even if reading then
      // fails.
      if (!manyQuantities) created = EnsureQuantityDataSet(model_, kind, index);
      // Taken before the import so that it holds the values being replaced.
      TFormulaBackup backup = TFormulaBackup::Take(model_, target);
      const TParameterReadResult result =
          ImportQuantity(model_, kind, index, fileName, false, registry_.IdentityText(), prompt, false);
      read = result.Accepted;
      // A plain label file becomes the set's own file.
      if (read && kind == ParamKind::Label && variant == QuantityLayout::Plain && index >= 2 &&
          index <= model_.LabelSetCount())
        registry_.Register(registry_.LabelFile(index), result.RegisterName, result.IdentityMatches);
      if (read && !manyQuantities) RememberUndo(std::move(backup));
    }
  } catch (const std::exception& failure) {
    fileInOut_.ReportFailure(failure, fileName, "Reading file " + fileName);
  }
  // A caught failure leaves read false, so a failed many-quantity import keeps the current undo.
  if (read && manyQuantities) WithdrawUndo();
  if (read || created) emit dataChanged();
  return read;
}

bool TDocument::ExportSpecialFile(int kind, int index, const std::string& fileName, int variant) {
  try {
    WriteQuantity(model_, kind, index, fileName, variant, registry_.IdentityText(), fileInOut_.ListSeparator);
  } catch (const std::exception& failure) {
    fileInOut_.ReportFailure(failure, fileName);
    return false;
  }
  return true;
}

TCalcOptionsStored TDocument::StoreCalcOptions(TCalcOptionsForm& form) {
  const TCalcOptionsStored stored = form.Accept();
  if (stored.HeadsRestored) emit dataChanged();
  return stored;
}

void TDocument::RememberUndo(TFormulaBackup backup) {
  undo_.clear();
  undo_.push_back(std::move(backup));
  // undoSerial_ counts each undo remembered, whether it is one backup or a list.
  ++undoSerial_;
  emit undoChanged(true);
}

void TDocument::RememberUndo(std::vector<TFormulaBackup> backups) {
  undo_ = std::move(backups);
  ++undoSerial_;
  // An empty list leaves no undo and is announced as such.
  emit undoChanged(!undo_.empty());
}

bool TDocument::Undo() {
  if (undo_.empty()) return false;
  // The list is taken and the undo announced as gone before the node-count check, so a mismatched
  // undo is discarded rather than kept for later.
  const std::vector<TFormulaBackup> backups = std::move(undo_);
  undo_.clear();
  emit undoChanged(false);
  // Values are kept per node number: after nodes came or went they would land on other nodes.
  for (const TFormulaBackup& backup : backups)
    if (backup.NodeCount() != model_.NodeCount()) return false;
  // Restoring in reverse lets the earliest backup win when two touch the same quantity, so the
  // values from before the first change come back.
  for (auto backup = backups.rbegin(); backup != backups.rend(); ++backup) {
    backup->Restore(model_);
    MarkTargetModified(model_, backup->Target());
  }
  emit dataChanged();
  return true;
}

void TDocument::NetworkEdited() {
  WithdrawUndo();
  emit dataChanged();
}

void TDocument::WithdrawUndo() {
  if (undo_.empty()) return;
  undo_.clear();
  emit undoChanged(false);
}

bool TDocument::ImportXyz(TParamLaag target, const std::string& fileName, TXyzSelection selection,
                          TXyzOperation operation) {
  try {
    TXyzImportResult result = ImportXyzFile(model_, target, fileName, selection, operation);
    RememberUndo(std::move(result.Undo));
  } catch (const std::exception& failure) {
    fileInOut_.ReportFailure(failure, fileName);
    return false;
  }
  emit dataChanged();
  return true;
}

void TDocument::ApplyInterpolation(const TInterpolationColumn& column, const TInterpolationResult& result) {
  aquarond::ApplyInterpolation(model_, column, result);
  emit dataChanged();
}

TFormulaResult TDocument::AssignFormula(TParamLaag target, std::string_view formula, TFormulaNodes nodes) {
  TFormulaContext context;
  context.Nodes = nodes;
  context.ReferenceNode = model_.CurrentNode;
  TFormulaResult result = EvaluateFormula(model_, target, formula, context);
  // A failed formula keeps the earlier undo and emits nothing.
  if (!result.Ok()) return result;
  RememberUndo(result.Undo);
  emit dataChanged();
  return result;
}

TFormulaResult TDocument::AssignAtCurrentNode(const std::vector<std::pair<TParamLaag, std::string>>& formulas) {
  TFormulaContext context;
  context.Nodes = TFormulaNodes::Current;
  context.ReferenceNode = model_.CurrentNode;
  std::vector<TFormulaBackup> done;
  TFormulaResult result;
  for (const auto& [target, formula] : formulas) {
    result = EvaluateFormula(model_, target, formula, context);
    if (!result.Ok()) {
      // Earlier assignments of this call are undone in reverse order, so the values from before
      // the call return.
      for (auto backup = done.rbegin(); backup != done.rend(); ++backup) backup->Restore(model_);
      return result;
    }
    done.push_back(std::move(result.Undo));
  }
  // With no formulas, the result is the default, with no undo and no signal.
  if (done.empty()) return result;
  RememberUndo(std::move(done));
  emit dataChanged();
  return result;
}

void TDocument::Clear() {
  // Files are closed before the model is emptied; networkChanged then resets the heads and the
  // undo.
  registry_.CloseAll();
  model_.Clear();
  emit networkChanged();
}

void TDocument::CalculationChanged(unsigned changeMask, bool completed) {
  WithdrawUndo();
  // The model bit means a new network, whose handler resets heads to as read; heads_ is set
  // afterwards, so the calculation's state wins.
  if ((changeMask & ChangeBit::Model) != 0) {
    emit networkChanged();
  } else if (changeMask != 0) {
    emit dataChanged();
  }
  heads_ = completed ? THeads::Calculated : THeads::Interrupted;
}

void TDocument::CalculationReplacedModel() { emit networkChanged(); }

void TDocument::AdoptGeneratedModel(const std::string& networkFile) {
  registry_.CloseAll();
  registry_.RegisterModel(UntitledName, false);
  registry_.NewIdentity();
  // The project file takes the network's name with the .fpr extension: "model.net" gives
  // "model.fpr".
  registry_.RegisterProject(std::filesystem::path(networkFile).replace_extension(".fpr").string(), false);
  emit networkChanged();
}

}  // namespace aquarond
