/*
 * Runs a batch text line by line against the model services. RunBatch resets the interpreter
 * state, cuts the text into lines and passes each one to ExecuteLine. ExecuteLine recognises a
 * command word, first calculates any pending stress period, then dispatches the rest of the line
 * through Execute. A line whose first word is not a command continues the previous command with
 * its whole text. RUN only sets solver values and marks a stress period as pending; that period is
 * calculated when the next command word arrives or when the text ends. ForEachItem is the shared
 * loop over KEY=VALUE items for TIME, RUN, LOAD and SAVE.
 */
#include "calc/run/TBatchInterpreter.h"

#include <algorithm>
#include <system_error>

#include "calc/StressPeriodText.h"
#include "calc/results/TResultFiles.h"
#include "calc/run/BatchPaths.h"
#include "calc/run/TBatchServices.h"
#include "calc/run/TCalcLog.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "options/TCalcOptions.h"
#include "support/NumberText.h"
#include "support/Rounding.h"

namespace aquarond {

namespace fs = std::filesystem;

namespace {

/// Reals of the settings listing: general format, 7 significant digits.
std::string General7(double value) { return FormatGeneral(value, 7); }

}  // namespace

TBatchInterpreter::TBatchInterpreter(TBatchServices& services) : services_(services) {
  std::error_code error;
  // Holds the program's working folder only until ResetForRun replaces it with the project folder.
  state_.CurrentDir = fs::current_path(error);
}

void TBatchInterpreter::Log(const std::string& line) { services_.Log().WriteLine(line); }

// Either flag stops the line loop, the item loops and a pending calculation.
bool TBatchInterpreter::Stopping() const {
  const TRunControl& control = services_.Control();
  return control.StopProcess || control.Terminated();
}

void TBatchInterpreter::ResetForRun() {
  const TBestanden& registry = services_.Registry();
  // An untitled project falls back to the current folder and an empty read/write name.
  fs::path projectDir = registry.ProjectFile().IsUntitled() ? fs::path() : fs::path(registry.ProjectDir());
  if (projectDir.empty()) projectDir = state_.CurrentDir;
  const std::string projectName = registry.ProjectFile().IsUntitled() ? std::string() : registry.ProjectBaseName();

  // Relative folders and the programs of DOS start in the project's folder, where the batch
  // file lies; the program's own working folder means nothing to the user.
  state_ = TBatchState{};
  // Both counters are cleared here so that each run counts its own unstable and skipped periods.
  unstablePeriods_ = 0;
  skippedPeriods_ = 0;
  state_.CurrentDir = projectDir;
  state_.ReadDir = projectDir;
  state_.WriteDir = projectDir;
  state_.ReadName = projectName;
  state_.WriteName = projectName;
  Log("\tReading from " + FolderText(state_.ReadDir));
  Log("\tWriting to " + FolderText(state_.WriteDir));

  services_.Control().ClearRequests();
  services_.Results().StartRun();
  services_.Results().ResetLayerRanges();
  services_.SetModelTime(0.0);
}

void TBatchInterpreter::RunBatch(const std::string& batchText) {
  const double start = services_.Now();
  ResetForRun();
  // A text of only blanks and line breaks logs "No commands" and runs nothing, though the state
  // has already been reset.
  if (batchText.find_first_not_of(" \t\r\n") == std::string::npos) {
    Log("No commands");
    return;
  }
  // CR LF, LF and a lone CR (files from old editors) each end a line.
  std::size_t begin = 0;
  // "<=" lets a text that ends in a line break run one final empty line, which ExecuteLine
  // ignores. For "A\r\nB" the first line ends at 1 and the next begins at 3; B ends at 4, so begin
  // becomes 5 and the loop stops.
  while (begin <= batchText.size() && !state_.Ended && !Stopping()) {
    std::size_t end = batchText.find_first_of("\r\n", begin);
    if (end == std::string::npos) end = batchText.size();
    ExecuteLine(batchText.substr(begin, end - begin));
    begin = end + (batchText.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  // A RUN on the last command line has no following command word to trigger it, so it is
  // calculated here.
  if (state_.PendingRun && !Stopping()) RunPendingStressPeriod();
  services_.Results().CloseAll();
  Log("");
  Log("\tTotal running time : " + FormatFixed(services_.Now() - start, 2) + " seconds");
}

void TBatchInterpreter::ExecuteLine(const std::string& rawLine) {
  const std::string prepared = PrepareBatchLine(rawLine);
  const TFirstWord first = SplitFirstWord(prepared);
  // Empty and blank lines do nothing and keep the current command.
  if (first.Word.empty()) return;
  const int index = TCalcOptions::CommandIndex(first.Word);
  if (index < 0) {
    // The whole prepared line, not just its rest, continues the previous command;
    // commandLine=false tells HELP to echo the text instead of listing settings.
    Execute(state_.Command, prepared, false);
    return;
  }
  const auto command = static_cast<TBatchCommand>(index);
  state_.Command = command;
  // The pending period is calculated before the new command word is logged, so its log lines come
  // first.
  if (state_.PendingRun) RunPendingStressPeriod();
  if (Stopping()) return;
  Log(std::string(TCalcOptions::CommandWords[static_cast<std::size_t>(index)]));
  Execute(command, first.Rest, true);
}

void TBatchInterpreter::Execute(TBatchCommand command, const std::string& text, bool commandLine) {
  TBatchItems items(text);
  switch (command) {
    case TBatchCommand::Help:
    case TBatchCommand::HelpWord: Help(text, commandLine); return;
    case TBatchCommand::Load: Load(items); return;
    case TBatchCommand::Time: Time(items); return;
    case TBatchCommand::Run:
      // PendingRun is set before the items are read, so the period is still calculated when an
      // item is rejected.
      state_.PendingRun = true;
      RunItems(items);
      return;
    case TBatchCommand::OpenH:
    case TBatchCommand::Open:
    case TBatchCommand::OpenQ: Open(command, items); return;
    case TBatchCommand::Draw: Draw(text); return;
    case TBatchCommand::Path: Path(items, commandLine); return;
    case TBatchCommand::Save: Save(items); return;
    case TBatchCommand::Close: Close(items); return;
    case TBatchCommand::Clear: Clear(); return;
    case TBatchCommand::Dos: Dos(text); return;
    case TBatchCommand::End:
      services_.Beep();
      state_.Ended = true;
      return;
    case TBatchCommand::Veluwe: Veluwe(text); return;
    case TBatchCommand::Exit:
      // EXIT ends the text like END, without the beep, and asks the program to close.
      state_.Ended = true;
      services_.SetExitRequested();
      return;
    case TBatchCommand::Eval: Eval(items); return;
  }
}

void TBatchInterpreter::ForEachItem(TBatchItems& items, const std::function<bool(const TBatchItem&)>& body,
                                    const std::function<void()>& beforeRemark) {
  // Stops at the end of the items, on a stop request, on a word without "=" (logged as the
  // remark), or when body returns false.
  while (!items.AtEnd() && !Stopping()) {
    const std::optional<TBatchItem> item = items.Next();
    if (!item) {
      if (beforeRemark) beforeRemark();
      Log("\t" + items.Remark());
      return;
    }
    if (!body(*item)) return;
  }
}

// --- ? and HELP ----------------------------------------------------------------------------------

void TBatchInterpreter::Help(const std::string& text, bool commandLine) {
  // Continuation lines of HELP are copied to the log as written; only the command line itself
  // lists the settings.
  if (!commandLine) {
    Log(ItemText(text));
    return;
  }
  const TSolverSettings& settings = services_.Settings();
  Log("DIR : LOAD = " + FolderText(state_.ReadDir));
  Log("      SAVE = " + FolderText(state_.WriteDir));
  Log("FILE: LOAD = " + state_.ReadName);
  Log("      SAVE = " + state_.WriteName);
  Log("DAYS    = " + General7(state_.Days));
  Log("STEPS   = " + std::to_string(state_.Steps));
  Log("FACTOR  = " + General7(state_.Factor));
  Log("OMEGA   = " + General7(state_.Omega));
  Log("RELAX   = " + General7(settings.RELAX));
  Log("ITMIN   = " + std::to_string(settings.ITMIN));
  Log("ITMAX   = " + std::to_string(settings.ITMAX));
  Log("ERROR   =" + General7(settings.ERROR));
  if (settings.M3ERROR > 0.0) Log("M3ERROR =" + General7(settings.M3ERROR));
}

// --- TIME ----------------------------------------------------------------------------------------

void TBatchInterpreter::Time(TBatchItems& items) {
  ForEachItem(items, [this](const TBatchItem& item) {
    const std::string& key = item.Key;
    // An unknown key or an unreadable value ends the remaining items of the line without the
    // remark log.
    const bool known =
        std::find(TCalcOptions::TimeWords.begin(), TCalcOptions::TimeWords.end(), key) != TCalcOptions::TimeWords.end();
    if (!known) {
      Log("\tUnknown Time command");
      return false;
    }
    double value = 0.0;
    if (!ParseDouble(item.Value, value)) {
      Log("\tIllegal value");
      return false;
    }
    // Values outside their range are ignored without a word.
    if (key == "DAYS") {
      if (value > 0.0) state_.Days = value;
    } else if (key == "YEARS") {
      if (value > 0.0) state_.Days = value * DaysPerYear;
    } else if (key == "MINUTES") {
      // Minutes become days: MINUTES=720 gives Days 0.5.
      if (value > 0.0) state_.Days = value / 1440.0;
    } else if (key == "STEPS") {
      // The bounds accept exactly the values that round to 1 .. 10000; 0.7 gives 1 step, 0.5 is
      // ignored.
      if (value > 0.6 && value <= 10000.4) state_.Steps = static_cast<int>(RoundToInt(value));
    } else if (key == "FACTOR") {
      if (value > 0.0 && value <= 2.0) state_.Factor = value;
    } else if (key == "SETMINUTES") {
      // The SET keys move the model clock directly, with no range check.
      services_.SetModelTime(value / 1440.0);
    } else if (key == "SETDAYS") {
      services_.SetModelTime(value);
    } else if (key == "SETYEARS") {
      services_.SetModelTime(value * DaysPerYear);
    }
    // Logged even when the value was ignored for its range.
    Log("\t" + key + "=" + item.Value);
    return true;
  });
}

// --- RUN -----------------------------------------------------------------------------------------

void TBatchInterpreter::RunItems(TBatchItems& items) {
  TSolverSettings& settings = services_.Settings();
  ForEachItem(items, [&](const TBatchItem& item) {
    const std::string& key = item.Key;
    // Unlike TIME, RUN logs each item before checking it, so rejected items also appear.
    Log("\t" + key + "=" + item.Value);
    const bool known = std::find(TCalcOptions::IterationWords.begin(), TCalcOptions::IterationWords.end(), key) !=
                       TCalcOptions::IterationWords.end();
    if (!known) {
      Log("\tUnknown Run command");
      return false;
    }
    double value = 0.0;
    if (!ParseDouble(item.Value, value)) {
      Log("\tIllegal value");
      return false;
    }
    if (key == "OMEGA") {
      if (value >= 0.0 && value <= 1.0) state_.Omega = value;
    } else if (key == "RELAX") {
      // A value outside 0.5 .. 2 selects the adaptive factor (TSolverSettings::FixedRelaxation).
      settings.RELAX = value;
    } else if (key == "ERROR") {
      if (value > 0.0) {
        settings.ERROR = value;
        services_.CalcOptions().ERROR = value;  // outlives the run: it also sets the head format
      }
    } else if (key == "M3ERROR") {
      if (value >= 0.0) {
        settings.M3ERROR = value;
        services_.ShowBalanceColumn(value > 0.0);
      }
    } else if (key == "ITMAX") {
      if (value > 0.0 && value < 30000.0) {
        settings.ITMAX = static_cast<int>(RoundToInt(value));
        // Keeps ITMIN <= ITMAX: ITMAX=50 with ITMIN 100 lowers ITMIN to 50.
        settings.ITMIN = std::min(settings.ITMIN, settings.ITMAX);
      }
    } else if (key == "ITMIN") {
      if (value > 0.0 && value < 30000.0) {
        settings.ITMIN = static_cast<int>(RoundToInt(value));
        // ITMIN=200 with ITMAX 100 raises ITMAX to 200.
        settings.ITMAX = std::max(settings.ITMAX, settings.ITMIN);
      }
    } else if (key == "PHREAT") {
      services_.Phreatic().Request(services_.Model(), value, &services_.Log());
    }
    return true;
  });
}

// --- stress period -------------------------------------------------------------------------------

void TBatchInterpreter::RunPendingStressPeriod() {
  // Cleared first, so a period is calculated at most once even when it is skipped.
  state_.PendingRun = false;
  services_.Control().SkipStressPeriod = false;
  TModel& model = services_.Model();
  if (!model.HasStorativity() || state_.Days == 0.0) {
    const std::string line = !model.HasStorativity() ? "\tStorage parameters missing" : "\tNo stress period specified";
    Log(line);
    services_.StopDialog(TStopDialogVariant::SkipPeriodOrStop, line);
    // A skipped period is counted only when the dialog did not end in a stop.
    if (!Stopping()) ++skippedPeriods_;
    return;
  }
  ++stressPeriods_;
  Log("\tCalculating stress period " + std::to_string(stressPeriods_));
  const std::string aquifers = model.LayerCount() >= 2 ? std::to_string(model.LayerCount()) + " aquifers   " : "";
  Log("\t" + aquifers + std::to_string(model.NodeCount()) + " nodes   " + std::to_string(model.ElementCount) +
      " elements");
  const double start = services_.Now();
  const TStressPeriodResult result =
      services_.RunStressPeriod(TStressPeriod{state_.Days, state_.Steps, state_.Factor, state_.Omega});
  if (result.Unstable)
    ++unstablePeriods_;
  else if (services_.Control().SkipStressPeriod && !Stopping())
    ++skippedPeriods_;
  // Days and Steps go back to 0 and 1 after each period, so a following RUN without a new TIME
  // reports "No stress period specified".
  state_.Days = 0.0;
  state_.Steps = 1;
  model.MarkModified(ParamKind::Head, 1);
  // With the phreatic option on, the calculation may also have changed the aquifer-1 thickness.
  if (services_.Phreatic().Enabled()) model.MarkModified(ParamKind::AquiferThickness, 1);
  Log("\t" + RunningTimeText(services_.Now() - start));
}

// --- DRAW, VELUWE --------------------------------------------------------------------------------

void TBatchInterpreter::Draw(const std::string& text) {
  // Any text holding the upper-case letters OFF anywhere turns drawing off; anything else,
  // including an empty rest, turns it on.
  if (ItemText(text).find("OFF") != std::string::npos) {
    state_.Draw = false;
    Log("\tOFF");
  } else {
    state_.Draw = true;
  }
}

void TBatchInterpreter::Veluwe(const std::string& text) {
  // Only a rest that is exactly OFF, in any case and after trimming, disables the option; any
  // other text enables it.
  const bool off = UpperAscii(TrimBlanks(ItemText(text))) == "OFF";
  services_.Model().ModelOption = !off;
  Log(off ? "\toption is disabled" : "\toption is enabled");
}

}  // namespace aquarond
