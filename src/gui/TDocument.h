#pragma once
/// The one model of the program with its file registry, options and file commands, as the
/// windows see it: every change the windows make to the model goes through the document, which
/// announces it by a signal.

#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "TQtPrompt.h"
#include "calc/formula/TFormulaBackup.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "model/NodeMarking.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

namespace aquarond {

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

  // --- input-mode undo (dataChanged) --------------------------------------------------------
  /// Remembers the state of one quantity taken before a change the user may take back (a value
  /// or formula typed into a table, a one-quantity import, an interpolation), in place of any
  /// earlier one.
  void RememberUndo(TFormulaBackup backup);
  /// Whether a change can be taken back.
  bool CanUndo() const { return undo_.has_value(); }
  /// The quantity the remembered change holds (meaningful while CanUndo).
  TParamLaag UndoTarget() const { return undo_ ? undo_->Target() : TParamLaag{}; }
  /// Puts the remembered quantity back, marks its file modified and forgets it; false when
  /// nothing is remembered.
  bool Undo();
  /// Forgets the remembered change: a calculation, a file read, a network change or a new model
  /// makes it meaningless.
  void WithdrawUndo();

  // --- whole model (networkChanged) ---------------------------------------------------------
  /// Closes every file and empties the model.
  void Clear();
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
  std::optional<TFormulaBackup> undo_;
};

}  // namespace aquarond
