// The batch commands that act beyond the model's files: OPEN-H, OPEN, OPEN-Q, CLOSE, EVAL, DOS
// and PATH.

#include <system_error>
#include <vector>

#include "calc/StressPeriodText.h"
#include "calc/formula/EvaluateFormula.h"
#include "calc/run/BatchPaths.h"
#include "calc/run/TBatchInterpreter.h"
#include "calc/run/TECalculate.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "support/NumberText.h"

namespace aquarond {

namespace fs = std::filesystem;

// --- OPEN-H, OPEN, OPEN-Q, CLOSE -----------------------------------------------------------------

void TBatchInterpreter::Open(TBatchCommand command, TBatchItems& items) {
  TResultFiles& results = calc_.Results();
  const TResultKind kind = command == TBatchCommand::OpenQ ? TResultKind::Fluxes : TResultKind::Heads;
  while (!items.AtEnd() && !Stopping()) {
    const std::optional<TBatchItem> item = items.Next();
    if (!item) {
      Log("\t" + items.Remark());
      return;
    }
    double value = 0.0;
    const bool number = ParseDouble(item->Value, value);
    if (number && (item->Key == "UPPER" || item->Key == "LOWER")) {
      const TRangeStatus status = item->Key == "UPPER" ? results.SetUpper(value) : results.SetLower(value);
      if (status == TRangeStatus::Corrected) calc_.Host().Beep();
      continue;
    }
    const TOpenResult opened = results.Open(kind, item->Key, PathText(FileToSave(item->Value)));
    if (opened.Beep()) calc_.Host().Beep();
    if (opened.Pause()) calc_.PauseRun();
    if (opened.EndsCommand()) return;
  }
}

void TBatchInterpreter::Close(TBatchItems& items) {
  while (!items.AtEnd() && !Stopping()) {
    const std::optional<TBatchItem> item = items.Next();
    if (!item) {
      Log("\t" + items.Remark());
      return;
    }
    calc_.Results().Close(PathText(FileToSave(item->Value)));
  }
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
  TModel& model = calc_.Model();
  const auto evaluate = [&](const TEvalItem& eval) {
    TFormulaContext context;
    context.ReferenceNode = 1;
    context.CreateDataSet = true;
    context.Nodes = TFormulaNodes::All;
    std::string line = "\t" + eval.Target.Key + " = " + eval.Target.Value;
    for (const TBatchItem& option : eval.Options) {
      line += "\t" + option.Key + " = " + option.Value;
      if (option.Key == "LABEL") context.LabelText = option.Value;
      else context.Nodes = ParseFormulaNodes(option.Value);
    }
    const TFormulaResult result = EvaluateFormula(model, eval.Target.Key, eval.Target.Value, context);
    const std::optional<TParamLaag> target = ParseQuantityCode(eval.Target.Key, nullptr);
    if (result.CreatedDataSet && target) calc_.MarkChanged(ChangeBit::OfKind(target->Kind));
    if (!result.Ok()) {
      Log(line + "\t" + FormulaFailureText(result.Failure));
      return;
    }
    Log(line);
    Log("\tNew values assigned to " + std::to_string(result.AssignedCount) + " nodes");
    if (!target) return;
    calc_.MarkChanged(ChangeBit::OfKind(target->Kind));
    if (target->Kind == ParamKind::CoordX || target->Kind == ParamKind::CoordY) calc_.SetExtentChanged();
    if (target->Kind == ParamKind::Mark) calc_.SetMarksChanged();
  };

  std::optional<TEvalItem> pending;
  while (!items.AtEnd() && !Stopping()) {
    const std::optional<TBatchItem> item = items.Next();
    if (!item) {
      if (pending) evaluate(*pending);
      pending.reset();
      Log("\t" + items.Remark());
      return;
    }
    if (pending && (item->Key == "LABEL" || item->Key == "NODES")) {
      pending->Options.push_back(*item);
      continue;
    }
    if (pending) evaluate(*pending);
    pending = TEvalItem{*item, {}};
  }
  if (pending && !Stopping()) evaluate(*pending);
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
  const TProgramResult result =
      calc_.Host().RunProgram(request, calc_.Control(), [this](const std::string& line) { Log(line); });
  Log(result.Ok() ? "\tOK" : "\tError");
}

// --- PATH ----------------------------------------------------------------------------------------

void TBatchInterpreter::Path(TBatchItems& items, bool commandLine) {
  if (commandLine) calc_.Synchronise([this] { calc_.Host().Refresh(TViewRefresh::FlowlineLayers); });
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
  if (!calc_.Model().HasThickness()) failure = "\tThickness unit missing";
  else if (state_.Days == 0.0) failure = "\tTime for path calculation unknown";
  else if (!fs::is_regular_file(in, error)) failure = "\tFlowline file not found";
  if (!failure.empty()) {
    Log(failure);
    calc_.PathErrorDialog(failure);
    return;
  }
  Log("\tLoading " + PathText(in) + " for use in Path.");
  Log("\tSaving path results in " + PathText(out));
  Log("\tCalculating flowlines.");
  std::optional<std::string> errorText;
  const TPathRequest request{in, out, state_.Days / DaysPerYear};
  calc_.Synchronise([&] { errorText = calc_.Host().ContinueFlowlines(request); });
  if (errorText) {
    const std::string line = "\tError: " + *errorText;
    Log(line);
    calc_.PathErrorDialog(line);
  }
}

}  // namespace aquarond
