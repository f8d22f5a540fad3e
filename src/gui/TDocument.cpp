#include "TDocument.h"

#include <filesystem>

#include "calc/formula/EvaluateFormula.h"
#include "calc/run/TECalculate.h"
#include "files/QuantityFiles.h"
#include "files/QuantityLoad.h"
#include "model/NodeStates.h"

namespace aquarond {

TDocument::TDocument(QObject* parent) : QObject(parent), fileInOut_(model_, registry_, options_.CalcOptions, dialogs_) {
  options_.LoadDefaults();
  fileInOut_.Hooks.ModelReplaced = [this] { emit networkChanged(); };
  fileInOut_.Hooks.DataChanged = [this] { emit dataChanged(); };
  fileInOut_.Hooks.TopSystemChanged = [this] { emit dataChanged(); };
  // Connected first: the other receivers see the heads' new state.
  connect(this, &TDocument::networkChanged, this, [this] {
    heads_ = THeads::AsRead;
    WithdrawUndo();
  });
  connect(this, &TDocument::dataChanged, this, [this] {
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

void TDocument::RememberUndo(TFormulaBackup backup) {
  undo_ = std::move(backup);
  emit undoChanged(true);
}

bool TDocument::Undo() {
  if (!undo_) return false;
  const TFormulaBackup backup = std::move(*undo_);
  undo_.reset();
  backup.Restore(model_);
  MarkTargetModified(model_, backup.Target());
  emit undoChanged(false);
  emit dataChanged();
  return true;
}

void TDocument::WithdrawUndo() {
  if (!undo_) return;
  undo_.reset();
  emit undoChanged(false);
}

void TDocument::Clear() {
  registry_.CloseAll();
  model_.Clear();
  emit networkChanged();
}

void TDocument::CalculationChanged(unsigned changeMask, bool completed) {
  WithdrawUndo();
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
  registry_.RegisterProject(std::filesystem::path(networkFile).replace_extension(".fpr").string(), false);
  emit networkChanged();
}

}  // namespace aquarond
