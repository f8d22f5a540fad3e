#pragma once
/// Assigning a formula to a node quantity: the one entry point of the batch command EVAL and of
/// the formula line of the parameter tables.
///
///   TFormulaContext context;                 // batch: node 1 as reference, create data sets
///   context.Nodes = ParseFormulaNodes("marked");
///   context.CreateDataSet = true;
///   TFormulaResult result = EvaluateFormula(model, "H1", "H1+0.5", context);
///   if (!result.Ok()) log("\t" + FormulaFailureText(result.Failure));
///   else log("\tNew values assigned to " + std::to_string(result.AssignedCount) + " nodes");
///
/// A failing formula is a result, never an exception; only running out of memory throws.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "calc/formula/FormulaSelection.h"
#include "calc/formula/TFormulaBackup.h"
#include "model/TParamLaag.h"

namespace aquarond {

class TModel;

/// Start of the message of a formula that failed beyond its end (a value that cannot be given,
/// a result out of range, a formula that stops too early).
inline constexpr const char* CannotEvaluateText = "Cannot evaluate ";
/// Start of the message of a formula that failed inside its text, or of an unknown target.
inline constexpr const char* ErrorInFormulaText = "Error in formula ";

/// How a formula run ended.
enum class TFormulaFailure {
  None,            ///< every selected node got its value
  CannotEvaluate,  ///< the error position lies beyond the end of the formula
  ErrorInFormula,  ///< the error position lies inside the formula, or the target is no known quantity
};

/// Flags the file that stores target as modified. Fixed heads and coordinates live in the model
/// file; marks are stored nowhere.
void MarkTargetModified(TModel& model, TParamLaag target);

/// Removes the names of label set k (1 .. LabelSetCount) that no node uses and closes up the
/// numbering of the nodes' label values.
void PackLabelSet(TModel& model, int k);

/// "Cannot evaluate " or "Error in formula " ("" for None).
std::string FormulaFailureText(TFormulaFailure failure);

/// How a formula run selects its nodes and where it takes its context from.
struct TFormulaContext {
  TFormulaNodes Nodes = TFormulaNodes::All;  ///< the node mode
  std::optional<std::string> LabelText;      ///< with a text: the nodes with that label, filtered by Nodes
  int ReferenceNode = 1;                     ///< node number for R and MDIST (batch: 1; tables: the current node)
  /// Create the target's data set when it does not exist yet (batch): thickness for TOP, MT<n>,
  /// MC<n>; anisotropy for AD<n>, AF<n>; storativity for S<n>; precipitation; drain and river
  /// systems up to the target's; evaporation; wadi recharge; extra registers up to X<n>; label
  /// sets up to lb<k>. A run that fails removes what it created.
  bool CreateDataSet = false;
  /// RANDOM: uniform numbers in [0, 1); empty: the program's generator.
  std::function<double()> Random;
};

/// The outcome of a formula run.
struct TFormulaResult {
  TFormulaFailure Failure = TFormulaFailure::None;  ///< how the run ended
  /// 1-based character of the formula where the error was found; above the formula's length when
  /// it lies beyond the end; 0 without an error and for an unknown target.
  int ErrorPosition = 0;
  std::string Message;              ///< "" on success, else the failure text followed by the formula (upper case)
  int AssignedCount = 0;            ///< nodes that received a value (F<n>: that end up fixed); 0 on failure
  int FailedNode = 0;               ///< number of the node whose evaluation failed (0 when none did)
  bool TargetInvalid = false;       ///< the target is no quantity of the model (message "Error in formula ")
  bool CreatedDataSet = false;      ///< the run created the target's data set (and kept it)
  bool ReferenceNotMarked = false;  ///< MDIST was asked from a reference node that is not marked (all 0): beep
  /// The target's state before the run, after a successful run: Undo.Restore(model) takes the
  /// run back. Empty after a failure (the model is then unchanged already).
  TFormulaBackup Undo;

  /// True when the run succeeded.
  bool Ok() const { return Failure == TFormulaFailure::None; }
};

/// Evaluates the formula at every selected node, in node order, and assigns each result to the
/// target quantity (kind, index) at that node at once, so that later nodes read the new values
/// (V). For a label target (kind 4, label set index) the formula text is the label name itself:
/// each selected node gets that name (empty: no label), new names are added to the set and names
/// no node uses any more are removed.
///
/// The formula is read in upper case (a label text as it is). Either every selected node gets
/// its value or none does: on any failure every node's target (and its formula memory) is put
/// back exactly as it was and the data sets the run created are removed again. On success the
/// file that holds the target is marked modified (fixed heads and coordinates: the model file),
/// and the model's working copy (DisplayKind, DisplayIndex, Layers[0].Q) holds the values from
/// before the run.
TFormulaResult EvaluateFormula(TModel& model, TParamLaag target, std::string_view formula,
                               const TFormulaContext& context);

/// As above for a target named as in the batch language ("H1", "TOP", "F2", "MK", "X3", ...; any
/// case). A name that is no quantity code, or whose quantity the model does not have (after
/// creating its data set when the context asks for it), fails with "Error in formula ".
TFormulaResult EvaluateFormula(TModel& model, std::string_view targetName, std::string_view formula,
                               const TFormulaContext& context);

/// True when the model holds the quantity (kind, index) as a formula target: an aquifer 1 .. L
/// (heads 0 .. L) whose optional data set exists, an existing top system or extra register, an
/// existing label set, TOP with thickness data, or X, Y, MK.
bool FormulaTargetExists(const TModel& model, TParamLaag target);

}  // namespace aquarond
