// The batch commands that act beyond the model's files: OPEN-H, OPEN, OPEN-Q, CLOSE, EVAL, DOS
// and PATH.

#include <system_error>
#include <vector>

#include "calc/StressPeriodText.h"
#include "calc/formula/EvaluateFormula.h"
#include "calc/results/TResultFiles.h"
#include "calc/run/BatchPaths.h"
#include "calc/run/TBatchInterpreter.h"
#include "calc/run/TBatchServices.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "support/NumberText.h"

namespace aquarond {

namespace fs = std::filesystem;

// --- OPEN-H, OPEN, OPEN-Q, CLOSE -----------------------------------------------------------------

void TBatchInterpreter::Open(TBatchCommand command, TBatchItems& items) {
  TResultFiles& results = services_.Results();
  const TResultKind kind = command == TBatchCommand::OpenQ ? TResultKind::Fluxes : TResultKind::Heads;
  ForEachItem(items, [&](const TBatchItem& item) {
    double value = 0.0;
    const bool number = ParseDouble(item.Value, value);
    if (number && (item.Key == "UPPER" || item.Key == "LOWER")) {
      const TRangeStatus status = item.Key == "UPPER" ? results.SetUpper(value) : results.SetLower(value);
      if (status == TRangeStatus::Corrected) services_.Beep();
      return true;
    }
    const TOpenResult opened = results.Open(kind, item.Key, PathText(FileToSave(item.Value)));
    if (opened.Beep()) services_.Beep();
    if (opened.Pause()) services_.PauseRun();
    return !opened.EndsCommand();
  });
}

void TBatchInterpreter::Close(TBatchItems& items) {
  ForEachItem(items, [this](const TBatchItem& item) {
    services_.Results().Close(PathText(FileToSave(item.Value)));
    return true;
  });
}

// --- EVAL ----------------------------------------------------------------------------------------

namespace {

/// One EVAL assignment with its LABEL and NODES items.
struct TEvalItem {
  TBatchItem Target;
  std::vector<TBatchItem> Options;
};

}  // namespace

void TBatchInterpreter::Eval(TBatchItems& items) {
  TModel& model = services_.Model();
  const auto evaluate = [&](const TEvalItem& eval) {
    TFormulaContext context;
    context.ReferenceNode = 1;
    context.CreateDataSet = true;
    context.Nodes = TFormulaNodes::All;
    std::string line = "\t" + eval.Target.Key + " = " + eval.Target.Value;
    for (const TBatchItem& option : eval.Options) {
      line += "\t" + option.Key + " = " + option.Value;
      if (option.Key == "LABEL")
        context.LabelText = option.Value;
      else
        context.Nodes = ParseFormulaNodes(option.Value);
    }
    // The fill modes spread from the current node, and a batch run has none: they start at
    // node 1, the reference node of batch formulas, in the window as in the batch runner.
    const bool fill = context.Nodes == TFormulaNodes::UpToMarked || context.Nodes == TFormulaNodes::IntoMarked;
    const int currentNode = model.CurrentNode;
    if (fill) model.CurrentNode = 1;
    // A formula that fails leaves the model as it was: a data set it created for its target
    // is removed again (the log names the failure; there are no values to keep).
    const TFormulaResult result = EvaluateFormula(model, eval.Target.Key, eval.Target.Value, context);
    model.CurrentNode = currentNode;
    const std::optional<TParamLaag> target = ParseQuantityCode(eval.Target.Key, nullptr);
    if (result.CreatedDataSet && target) services_.MarkChanged(ChangeBit::OfKind(target->Kind));
    if (!result.Ok()) {
      Log(line + "\t" + FormulaFailureText(result.Failure));
      return;
    }
    Log(line);
    Log("\tNew values assigned to " + std::to_string(result.AssignedCount) + " nodes");
    if (!target) return;
    services_.MarkChanged(ChangeBit::OfKind(target->Kind));
    if (target->Kind == ParamKind::CoordX || target->Kind == ParamKind::CoordY) services_.SetExtentChanged();
    if (target->Kind == ParamKind::Mark) services_.SetMarksChanged();
  };

  // An assignment is evaluated when the next one starts, so that its LABEL and NODES items,
  // which follow it, are known.
  std::optional<TEvalItem> pending;
  const auto evaluatePending = [&] {
    if (pending) evaluate(*pending);
    pending.reset();
  };
  ForEachItem(
      items,
      [&](const TBatchItem& item) {
        if (pending && (item.Key == "LABEL" || item.Key == "NODES")) {
          pending->Options.push_back(item);
          return true;
        }
        evaluatePending();
        pending = TEvalItem{item, {}};
        return true;
      },
      evaluatePending);
  if (!Stopping()) evaluatePending();
}

// --- DOS -----------------------------------------------------------------------------------------

void TBatchInterpreter::Dos(const std::string& text) {
  const std::string commandLine = TrimBlanks(ItemText(text));
  Log("\tExecuting : " + commandLine);
  TProgramRequest request;
  request.Arguments = SplitCommandLine(commandLine);
  request.Directory = state_.CurrentDir;
  if (request.Arguments.empty()) {
    Log("\tError");
    return;
  }
  const TProgramResult result = services_.RunProgram(request, [this](const std::string& line) { Log(line); });
  Log(result.Ok() ? "\tOK" : "\tError");
}

// --- PATH ----------------------------------------------------------------------------------------

void TBatchInterpreter::Path(TBatchItems& items, bool commandLine) {
  if (commandLine) services_.Refresh(TViewRefresh::FlowlineLayers);
  if (items.AtEnd()) return;
  const std::optional<TBatchItem> item = items.Next();
  items.DropRest();  // one OUT=IN item; the rest of the line is ignored
  if (!item) {
    Log("\t" + items.Remark());
    return;
  }
  // A bare extension takes the reading or writing name up to its first ".".
  const auto baseName = [](const std::string& name) { return name.substr(0, name.find('.')); };
  const fs::path in = item->Value.find('.') == std::string::npos
                          ? ExistingFileOr(state_.ReadDir / (baseName(state_.ReadName) + "." + item->Value))
                          : FileToLoad(item->Value);
  const fs::path out = item->RawKey.find('.') == std::string::npos
                           ? state_.WriteDir / (baseName(state_.WriteName) + "." + item->RawKey)
                           : FileToSave(item->RawKey);

  std::string failure;
  std::error_code error;
  if (!services_.Model().HasThickness())
    failure = "\tThickness unit missing";
  else if (state_.Days == 0.0)
    failure = "\tTime for path calculation unknown";
  else if (!fs::is_regular_file(in, error))
    failure = "\tFlowline file not found";
  if (!failure.empty()) {
    Log(failure);
    services_.PathErrorDialog(failure);
    return;
  }
  Log("\tLoading " + PathText(in) + " for use in Path.");
  Log("\tSaving path results in " + PathText(out));
  Log("\tCalculating flowlines.");
  const TPathRequest request{in, out, state_.Days / DaysPerYear};
  const std::optional<std::string> errorText = services_.ContinueFlowlines(request);
  if (errorText) {
    const std::string line = "\tError: " + *errorText;
    Log(line);
    services_.PathErrorDialog(line);
  }
}

}  // namespace aquarond
