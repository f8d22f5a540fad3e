#pragma once
/// The one model of the program with its file registry, options and file commands, as the
/// windows see it: every change the windows make to the model goes through the document, which
/// announces it by a signal.

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TQtPrompt.h"
#include "calc/formula/EvaluateFormula.h"
#include "calc/formula/TFormulaBackup.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "interpolate/Interpolation.h"
#include "interpolate/XyzImport.h"
#include "model/NodeMarking.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

namespace aquarond {

class TCalcOptionsForm;
struct TCalcOptionsStored;

/// Owns the model, the registry of its files, the program options and the file commands over
/// them. The file commands ask the user through Qt dialogs until a window sets another prompt.
/// Emits networkChanged when a model, network or project was opened or the model cleared,
/// dataChanged when other data was read, created, changed or closed, and marksChanged when the
/// marks of the nodes changed. Lives on the user-interface thread.
class TDocument : public QObject {
  Q_OBJECT
public:
  /// Where the heads of the model come from.
  enum class THeads {
    AsRead,       ///< as the model was read or made: no calculation produced them
    Calculated,   ///< the last calculation ran to its end and nothing changed since
    Stale,        ///< data changed after the last calculation
    Interrupted,  ///< the last calculation was stopped
  };

  explicit TDocument(QObject* parent = nullptr);

  TModel& Model() { return model_; }
  const TModel& Model() const { return model_; }
  TBestanden& Registry() { return registry_; }
  TGlobalOptions& Options() { return options_; }
  /// The file commands (open by extension, save all, the save-changes query, ...).
  TEFileInOut& FileInOut() { return fileInOut_; }
  /// The Qt dialogs the file commands ask by default.
  TQtPrompt& Dialogs() { return dialogs_; }

  // --- marks (marksChanged) -----------------------------------------------------------------
  void UnmarkAll();
  void ToggleAllMarks();
  /// Marks every boundary node; the others keep their mark.
  void MarkBoundary();
  /// Marks the region around the current node up to the marked nodes; false (nothing changes,
  /// no signal) when there is no current node.
  bool MarkUpToMarked();
  /// Marks the nodes whose value of (kind, index) meets the criterion; the number that meet it.
  int MarkNodesByValue(int kind, int index, TValueCriterion criterion, double a, double b);
  /// Marks the nodes carrying label in labelSet; the number that carry it (no signal for 0).
  int MarkNodesWithLabel(int labelSet, const std::string& label);
  /// Marks the nodes whose head is fixed in aquifer.
  void MarkFixedHeads(int aquifer);
  /// The marks were changed in the model directly (the network editor's marking).
  void MarksEdited() { emit marksChanged(); }

  // --- data (dataChanged) -------------------------------------------------------------------
  /// Fixes (fixed true) or releases the head in aquifer at the marked nodes; the number of nodes
  /// changed (no signal for 0).
  int FixHeads(int aquifer, bool fixed);
  /// Reads the file of quantity (kind, index), asking through prompt where the file needs it; a
  /// failure is reported through the file commands' prompt. dataChanged follows either way.
  void LoadQuantityFile(int kind, int index, const std::string& fileName, TPrompt& prompt);
  /// Writes quantity (kind, index) to a parameter file in the layout of its extension; a failure
  /// is reported through the file commands' prompt.
  void SaveQuantityFile(int kind, int index, const std::string& fileName);
  /// Puts back the heads from before the last calculation; false when there are none.
  bool UndoLastCalculation();
  /// Imports a "special ASCII" file into quantity (kind, index), the layout chosen by its
  /// extension: one quantity (the plain, the x-y-value and the label layouts) can be taken back
  /// with Undo; a file of every aquifer's data or a CSV table (many quantities, the CSV table
  /// also the coordinates) withdraws the remembered change. A failure is reported through the
  /// file commands' prompt and leaves every value as it was (a data set the quantity needed is
  /// created first and stays). True when the file was read.
  bool ImportSpecialFile(int kind, int index, const std::string& fileName, TPrompt& prompt);
  /// Writes quantity (kind, index) in layout variant (QuantityLayout); a failure is reported
  /// through the file commands' prompt. True when written.
  bool ExportSpecialFile(int kind, int index, const std::string& fileName, int variant);
  /// Stores the calculation options window's controls (TCalcOptionsForm::Accept); dataChanged
  /// when that put the heads from before the last calculation back.
  TCalcOptionsStored StoreCalcOptions(TCalcOptionsForm& form);

  // --- input-mode undo (dataChanged) --------------------------------------------------------
  /// Remembers the state of one quantity taken before a change the user may take back (a value
  /// or formula typed into a table, a one-quantity import, an interpolation), in place of any
  /// earlier one.
  void RememberUndo(TFormulaBackup backup);
  /// Remembers the states of several quantities changed in one step (a block pasted into a
  /// table), taken in the order of the changes; Undo puts them back in reverse order.
  void RememberUndo(std::vector<TFormulaBackup> backups);
  /// Whether a change can be taken back.
  bool CanUndo() const { return !undo_.empty(); }
  /// The quantity the remembered change holds (the first of a step; meaningful while CanUndo).
  TParamLaag UndoTarget() const { return undo_.empty() ? TParamLaag{} : undo_.front().Target(); }
  /// Puts the remembered quantities back, marks their files modified and forgets them; false
  /// when nothing is remembered, or when the number of nodes changed since (the values belong to
  /// other nodes then: they are forgotten).
  bool Undo();

  // --- value entry (dataChanged) --------------------------------------------------------------
  /// Assigns formula to target at the nodes chosen by nodes, with the current node as reference
  /// (EvaluateFormula); a success is remembered for Undo and announced. A failure changes nothing.
  TFormulaResult AssignFormula(TParamLaag target, std::string_view formula, TFormulaNodes nodes);
  /// Assigns every formula to its target at the current node, all or none: at the first failure
  /// the ones before are taken back and that failure is returned. A success is one Undo step.
  TFormulaResult AssignAtCurrentNode(const std::vector<std::pair<TParamLaag, std::string>>& formulas);
  /// Forgets the remembered change: a calculation, a file read, a network change or a new model
  /// makes it meaningless.
  void WithdrawUndo();
  /// Counts the changes remembered so far: a caller that remembered one can tell later whether
  /// the remembered change is still its own.
  unsigned UndoSerial() const { return undoSerial_; }

  // --- filling a column from scattered data (dataChanged) ---------------------------------------
  /// Imports the xyz file fileName into quantity target (ImportXyzFile); the column's state from
  /// before becomes the change Undo takes back. A failure is reported through the file commands'
  /// prompt and leaves the column as it was (no signal). True when the file was imported.
  bool ImportXyz(TParamLaag target, const std::string& fileName, TXyzSelection selection, TXyzOperation operation);
  /// Writes the values of a finished interpolation of column into the model (ApplyInterpolation).
  void ApplyInterpolation(const TInterpolationColumn& column, const TInterpolationResult& result);

  // --- whole model (networkChanged) ---------------------------------------------------------
  /// Closes every file and empties the model.
  void Clear();
  /// The network or its aquifers or registers were edited in place (alter-grid mode): the
  /// remembered change is withdrawn (its values belong to other nodes now) and dataChanged follows.
  void NetworkEdited();
  /// A calculation ended having changed what changeMask (ChangeBit) says: networkChanged for a
  /// new model, otherwise dataChanged when anything changed. completed: it ran to its end (the
  /// heads are the calculated ones), else it was stopped.
  void CalculationChanged(unsigned changeMask, bool completed = true);
  /// Where the heads come from: a new model starts AsRead, a change of data makes calculated
  /// heads Stale.
  THeads Heads() const { return heads_; }
  /// A running calculation loaded or cleared the model.
  void CalculationReplacedModel();
  /// The model now holds a network a generator made (with its aquifers): every file of the
  /// registry is closed, the model file registered untitled, a new model identity made, the
  /// project named networkFile with ".fpr"; announces the new network.
  void AdoptGeneratedModel(const std::string& networkFile);

  /// The fit of parameters to observed heads wrote heads or values into the model: the views
  /// refresh (dataChanged).
  void FitChangedModel() { emit dataChanged(); }

signals:
  /// The network or the whole model was replaced.
  void networkChanged();
  /// Data of the model was read, created, changed or closed.
  void dataChanged();
  /// The marks of the nodes changed.
  void marksChanged();
  /// Whether a change can be taken back changed (CanUndo).
  void undoChanged(bool available);

private:
  TModel model_;
  TBestanden registry_;
  TGlobalOptions options_;
  TQtPrompt dialogs_;
  TEFileInOut fileInOut_;
  THeads heads_ = THeads::AsRead;
  std::vector<TFormulaBackup> undo_;  ///< the last undoable step, in the order of its changes
  unsigned undoSerial_ = 0;
};

}  // namespace aquarond
