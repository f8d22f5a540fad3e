/*
 * Builds the input-mode command table and the helpers behind it. Most entries are ModelCommands,
 * enabled while a model is loaded; Undo is always enabled, and Interpolate is a button enabled
 * with a model. The head commands first check, through CurrentHeadAquifer, that the current
 * quantity is an aquifer head. The parameter-file commands build a dialog request named after the
 * model file, with the extension of the quantity. Interpolate starts or stops the worker and keeps
 * the button's checked state in step with it. All callbacks hold a pointer to the context.
 */
#include "modes/InputCommands.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>

#include "TDataPanel.h"
#include "TDocument.h"
#include "TInterpolationRunner.h"
#include "TfrmInterpolationOptions.h"
#include "TfrmMarkNodes.h"
#include "files/TPrompt.h"
#include "interpolate/Interpolation.h"
#include "interpolate/XyzImport.h"
#include "model/TParamLaag.h"

namespace aquarond {

namespace {

/// The aquifer of the current quantity when it is the head of an aquifer; otherwise shows
/// "First select head parameter" and answers 0.
int CurrentHeadAquifer(TCommandContext& context) {
  const TMainStatus& status = context.MainStatus();
  // Only indices 1 to LayerCount pass: index 0 and any index past the last aquifer are refused, so
  // with 3 aquifers a head index of 4 shows the message.
  if (status.Kind != ParamKind::Head || status.Index < 1 || status.Index > context.Document().Model().LayerCount()) {
    context.Prompt().Show(TMessageKind::Error, "First select head parameter");
    // 0 is free to mean "no aquifer" because no accepted aquifer index is 0.
    return 0;
  }
  return status.Index;
}

void SetHeadsFixed(TCommandContext& context, bool fixed) {
  const int aquifer = CurrentHeadAquifer(context);
  if (aquifer == 0) return;
  // When FixHeads answers 0, the user gets only a beep and no message.
  if (context.Document().FixHeads(aquifer, fixed) == 0) QApplication::beep();
}

void MarkFixedHeads(TCommandContext& context) {
  const int aquifer = CurrentHeadAquifer(context);
  // A refusal here shows only the message from CurrentHeadAquifer.
  if (aquifer != 0) context.Document().MarkFixedHeads(aquifer);
}

/// "Mark labels" for a label column, "Mark nodes" for any other.
void MarkData(TCommandContext& context) {
  const TMainStatus& status = context.MainStatus();
  // The label dialog takes only the column index; the node dialog also takes the kind.
  if (status.Kind == ParamKind::Label)
    TfrmMarkLabels::Run(context.Document(), status.Index, context.Window(), context.Prompt());
  else
    TfrmMarkNodes::Run(context.Document(), status.Kind, status.Index, context.Window(), context.Prompt());
}

/// The dialog for the file of one quantity: named after the model with the quantity's extension.
TFileDialogRequest QuantityDialog(const std::string& title, const TBestanden& registry, int kind, int index) {
  // The extension depends on both kind and index, so each quantity gets its own file type.
  const std::string extension = TBestanden::QuantityExtension(kind, index);
  const QString modelName = QString::fromStdString(registry.ModelFile().FileName);
  TFileDialogRequest request;
  request.Title = title;
  // The filter is pairs of description and pattern split by '|': for an extension E it reads
  // "Parameter files (E)|*E|All files|*.*".
  request.Filter = "Parameter files (" + extension + ")|*" + extension + "|All files|*.*";
  // Without a model file name, no file name or folder is proposed.
  if (!modelName.isEmpty()) {
    const QFileInfo model(modelName);
    // completeBaseName drops only the last suffix, so a model "area.v2.mdl" proposes "area.v2"
    // followed by the extension.
    request.FileName = model.completeBaseName().toStdString() + extension;
    request.InitialDir = model.absolutePath().toStdString();
  }
  return request;
}

void ReadParameterFile(TCommandContext& context) {
  // Kind and index are read before the dialog opens, so the file belongs to the quantity that was
  // current when the command was given.
  const int kind = context.MainStatus().Kind, index = context.MainStatus().Index;
  TDocument& document = context.Document();
  const std::optional<std::string> chosen =
      context.Prompt().ChooseOpenFile(QuantityDialog("Read parameter file", document.Registry(), kind, index));
  // A cancelled dialog gives no value, and then nothing is loaded.
  if (chosen) document.LoadQuantityFile(kind, index, *chosen, context.Prompt());
}

void SaveParameterFile(TCommandContext& context) {
  const int kind = context.MainStatus().Kind, index = context.MainStatus().Index;
  TDocument& document = context.Document();
  const std::optional<std::string> chosen =
      context.Prompt().ChooseSaveFile(QuantityDialog("Save parameter file", document.Registry(), kind, index));
  // A cancelled dialog gives no value, and then nothing is saved.
  if (chosen) document.SaveQuantityFile(kind, index, *chosen);
}

/// "Interpolate": fills the zero-valued nodes of the current quantity on the worker, after the
/// options dialog; given while an interpolation runs, it stops that one. The button stays down
/// while the worker runs.
void Interpolate(TCommandContext& context) {
  TInterpolationRunner& runner = context.Interpolation();
  // Stop answers true when it ended a running interpolation; this press then does nothing else.
  if (runner.Stop()) return;
  // The button may be null, so every use of it is guarded.
  QAction* button = context.Command(InterpolateCommandName);
  // refuse unchecks the button, beeps and shows the message, so a refused press never leaves the
  // button down.
  const auto refuse = [&context, button](const char* message) {
    if (button) button->setChecked(false);
    QApplication::beep();
    context.Prompt().Show(TMessageKind::Error, message);
  };
  TDocument& document = context.Document();
  const TParamLaag target{context.MainStatus().Kind, context.MainStatus().Index};
  // Label columns are never interpolated, nor are columns that IsFillableColumn rejects.
  if (target.Kind == ParamKind::Label || !IsFillableColumn(document.Model(), target))
    return refuse("Cannot interpolate");
  const TInterpolationCounts counts = CountInterpolationNodes(document.Model(), target);
  // Zero nodes are checked before data nodes, so a column without zeros reports that even when it
  // has data nodes.
  if (counts.ZeroNodes == 0) return refuse("Cannot interpolate: no zero-valued nodes");
  if (counts.DataNodes == 0) return refuse("Cannot interpolate: no data nodes");
  // The dialog edits a copy; the stored options change only when the dialog is accepted.
  TInterpolateOptions options = document.Options().InterpolateOptions;
  if (!TfrmInterpolationOptions::Edit(options, counts, document.Options(), context.Window(), context.Prompt())) {
    if (button) button->setChecked(false);
    return;
  }
  document.Options().InterpolateOptions = options;
  runner.Start(target, options);
  // After Start, the button shows down only while the worker is running.
  if (button) button->setChecked(runner.Running());
}

}  // namespace

std::vector<TCommandEntry> InputCommands(TCommandContext& context) {
  // The callbacks hold this pointer, so the context must outlive the table.
  TCommandContext* c = &context;
  // Undo and Interpolate are written out in full: Undo stays enabled without a model, and
  // Interpolate is a Button enabled with a model. The two assign commands given {} have no key.
  return {
      ModelCommand("actionInputDrawGrid", "Draw grid", "Grid", Qt::Key_Insert, [c](bool) { DrawModelGrid(*c); }),
      ModelCommand("actionMarkData", "Mark data or labels", "Mark data", Qt::Key_F2, [c](bool) { MarkData(*c); }),
      ModelCommand("actionAssignMarked", "Marked nodes", "Marked", Qt::Key_F3,
                   [c](bool) { c->DataPanel().AssignTo(TFormulaNodes::Marked); }),
      ModelCommand("actionAssignNonMarked", "Non-marked nodes", "Non-marked", Qt::Key_F4,
                   [c](bool) { c->DataPanel().AssignTo(TFormulaNodes::Unmarked); }),
      ModelCommand("actionAssignUpToMarked", "Up to marked nodes", "Up to marked", {},
                   [c](bool) { c->DataPanel().AssignTo(TFormulaNodes::UpToMarked); }),
      ModelCommand("actionAssignIntoMarked", "Up to and including", "Up to and incl.", {},
                   [c](bool) { c->DataPanel().AssignTo(TFormulaNodes::IntoMarked); }),
      ModelCommand("actionAssignAll", "All nodes", "All", Qt::Key_F5,
                   [c](bool) { c->DataPanel().AssignTo(TFormulaNodes::All); }),
      {"actionUndo",
       "Undo",
       {},
       {},
       QKeySequence(Qt::Key_F6),
       TEnableRule::Always,
       TCommandKind::Plain,
       TKeyMatch::AnyModifiers,
       [c](bool) { c->Document().Undo(); }},
      {InterpolateCommandName,
       "Interpolate",
       {},
       {},
       Qt::Key_F7,
       TEnableRule::ModelLoaded,
       TCommandKind::Button,
       TKeyMatch::AnyModifiers,
       [c](bool) { Interpolate(*c); }},
      ModelCommand("actionReleaseHeads", "Nonfixed head marked nodes", "Release heads", Qt::Key_F8,
                   [c](bool) { SetHeadsFixed(*c, false); }),
      ModelCommand("actionFixHeads", "Fixed head marked nodes", "Fix heads", Qt::Key_F9,
                   [c](bool) { SetHeadsFixed(*c, true); }),
      ModelCommand("actionMarkFixedHeads", "Mark nodes with fixed heads", "Mark fixed", Qt::Key_F10,
                   [c](bool) { MarkFixedHeads(*c); }),
      ModelCommand("actionReadParameterFile", "Read parameter file", "Read file", Qt::Key_F11,
                   [c](bool) { ReadParameterFile(*c); }),
      ModelCommand("actionSaveParameterFile", "Save parameter file", "Save file", Qt::Key_F12,
                   [c](bool) { SaveParameterFile(*c); }),
  };
}

}  // namespace aquarond
