// aquarond-batch: the headless runner of the program.

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <array>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TBatchHost.h"
#include "TQtSettingsStore.h"
#include "calc/run/BatchLine.h"
#include "calc/run/TBatchInterpreter.h"
#include "calc/run/TECalculate.h"
#include "files/ModelFile.h"
#include "files/NetworkFile.h"
#include "files/OpenModel.h"
#include "files/ProjectFile.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "files/TPrompt.h"
#include "flow/FlowlineFile.h"
#include "flow/TEDrawFlowlines.h"
#include "model/NeighbourOrder.h"
#include "model/TModel.h"
#include "network/NetworkCheck.h"
#include "network/TGrid.h"
#include "network/TMesh.h"
#include "options/TCalcOptions.h"
#include "options/TGlobalOptions.h"
#include "support/Errors.h"
#include "support/NumberText.h"
#include "support/Rounding.h"
#include "support/TextFile.h"
#include "support/Version.h"

using namespace aquarond;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

const char* const HelpText =
    "Usage: aquarond-batch [options] [RUN.feb]\n"
    "\n"
    "Runs Aquarond without a window.\n"
    "\n"
    "  aquarond-batch RUN.feb\n"
    "        interprets the batch file RUN.feb as a transient run started from that file: the\n"
    "        project is named after it (RUN.fpr, not read), so its folder and name are where\n"
    "        the batch file loads and saves by default. The calculation log is printed on\n"
    "        standard output and, when the settings ask for it (Calculation/CalcSaveLogFile),\n"
    "        written to RUN.log beside the batch file, line by line.\n"
    "  aquarond-batch --steady MODEL\n"
    "        runs one steady calculation of MODEL, a project (.fpr) or model file (.fem), with\n"
    "        the calculation options of the settings, and prints its log and the iterations,\n"
    "        the largest head change, the mean residual and the running time.\n"
    "\n"
    "Options of a calculation:\n"
    "  --save FILE.fem       after a completed calculation, write the model with its heads\n"
    "  --set KEY=VALUE       override a calculation option for this run (repeatable):\n"
    "                        ITMIN, ITMAX (whole numbers 1 .. 29999), RELAX, ERROR (> 0),\n"
    "                        M3ERROR (>= 0), PHREAT (> 0 on, otherwise off; the phreatic\n"
    "                        top aquifer is never on in a steady run, and a batch file that\n"
    "                        loads its model switches it with RUN PHREAT=1)\n"
    "  --keep-going          answer a pause after a failure with continue, and the stop dialog\n"
    "                        with its skip choice (skip the stress period or the PATH command;\n"
    "                        loading over a model that exists offers no skip and stops);\n"
    "                        without it a pause or a stop dialog stops the batch process\n"
    "\n"
    "While a calculation runs and standard error is a terminal, a progress line shows the time\n"
    "step and the iteration; it stays quiet when the output is not a terminal. Ctrl+C, SIGTERM\n"
    "or SIGHUP asks the batch process to stop (a program started by DOS is ended with the\n"
    "programs it started, the result files are closed, the exit status is 1); a second signal\n"
    "of the same kind ends at once.\n"
    "\n"
    "Other jobs:\n"
    "  --summary FILE        read a project (.fpr), model (.fem) or network (.fen) and print its\n"
    "                        node, element and aquifer counts, extent and number of boundary\n"
    "                        nodes (and, for a project, the files it lists)\n"
    "  --aquifers N          number of aquifers given to a network (1 or 2; default 1)\n"
    "  --resave IN OUT       read the project, model or network IN and write its model as the\n"
    "                        model file OUT\n"
    "  --generate IN.fen     run the generator that line 16 of the network file IN.fen names\n"
    "                        (4 the mesh generator, else the grid generator) on its input,\n"
    "                        every step from the fixed nodes on, printing each step's result,\n"
    "                        then check the network; stops with status 1 at the first step that\n"
    "                        fails or when the check finds a fault (the first one is named)\n"
    "  --save OUT.fen        with --generate: write the generated network and its input to\n"
    "                        OUT.fen\n"
    "  --trace MODEL         trace flowlines through the heads stored in MODEL, a project (.fpr)\n"
    "                        or model file (.fem); run --steady MODEL --save first when they are\n"
    "                        not computed. Prints a header line and one tab-separated line per\n"
    "                        flowline: line number, start node, end x, end y, travel time in\n"
    "                        years and why the line stopped. With thickness data the lines go\n"
    "                        through the layer stack, and end z and end aquifer follow end y.\n"
    "                        Its options:\n"
    "    --aquifer N         the aquifer whose heads drive the lines (required); 0 with\n"
    "                        thickness data: from the surface\n"
    "    --nodes 1,5,9       the start nodes; the first is the current node\n"
    "    --label TEXT        or: every node whose text in label set 1 is TEXT, in number order\n"
    "    --backward          trace upstream (default: downstream)\n"
    "    --porosity P        effective porosity, > 0 (default 0.3)\n"
    "    --thickness D       saturated thickness, > 0 (default 50)\n"
    "    --max-years T       maximum travel time in years, 0 for none (default 0)\n"
    "    --marks Y           years between time marks, 0 for none, negative for logarithmic\n"
    "                        marks from |Y| (default -10)\n"
    "    --lines-per-well K  lines around a node with a discharge, 1 .. 1000 (default 8)\n"
    "    --levels L          with thickness data: the start depth in the aquifer, 0 (top) to\n"
    "                        1 (bottom), or above 1 a number of levels (default 0.5)\n"
    "    --out FILE          write the flowline file FILE\n"
    "  --help                show this text\n"
    "  --version             show the program's version\n"
    "\n"
    "Exit status: 0 when the job completed, 1 when it failed, the calculation stopped on a\n"
    "failure or a stop choice, a stress period was unstable or skipped, or the log file could\n"
    "not be written, 2 for a wrong command line.\n";

struct TCommandLine {
  std::string SummaryFile;
  std::string GenerateFile;
  std::string ResaveInput;
  std::string ResaveOutput;
  std::string BatchFile;
  std::string SteadyModel;
  std::string SaveFile;
  std::vector<std::pair<std::string, double>> Settings;  ///< --set KEY=VALUE, in order
  bool KeepGoing = false;
  int Aquifers = 1;
  bool Help = false;
  bool Version = false;
  std::string TraceModel;                           ///< --trace MODEL
  std::map<std::string, std::string> TraceOptions;  ///< the trace's options with their values, as given
  bool Backward = false;                            ///< --backward
};

/// Lower-case extension of a file name, with its point.
std::string LowerExtension(const std::string& name) {
  std::string extension = std::filesystem::path(name).extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

/// Reads one --set item; throws TDataError for an unknown key or an unacceptable value.
std::pair<std::string, double> ParseSetting(const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) throw TDataError("--set takes KEY=VALUE, not \"" + text + "\"");
  const std::string key = UpperAscii(TrimBlanks(text.substr(0, equals)));
  const std::string valueText = TrimBlanks(text.substr(equals + 1));
  double value = 0.0;
  if (!ParseDouble(valueText, value)) throw TDataError("--set " + key + " needs a number, not \"" + valueText + "\"");
  bool valid = false;
  if (key == "ITMIN" || key == "ITMAX")
    valid = value > 0.0 && value < 30000.0 && value == RoundHalfEven(value);
  else if (key == "RELAX" || key == "PHREAT")
    valid = true;
  else if (key == "ERROR")
    valid = value > 0.0;
  else if (key == "M3ERROR")
    valid = value >= 0.0;
  else
    throw TDataError("--set knows ITMIN, ITMAX, RELAX, ERROR, M3ERROR and PHREAT, not \"" + key + "\"");
  if (!valid) throw TDataError("--set " + key + "=" + valueText + " is out of range");
  return {key, value};
}

/// The options that take values, as CLI11 names them in its messages.
constexpr std::array<const char*, 18> ValueOptions{
    "--summary",   "--aquifers",  "--resave",  "--steady",         "--save",  "--set",
    "--generate",  "--trace",     "--aquifer", "--nodes",          "--label", "--porosity",
    "--thickness", "--max-years", "--marks",   "--lines-per-well", "--out",   "--levels"};

/// The options of --trace that take a value.
constexpr std::array<const char*, 10> TraceValueOptions{"--aquifer",   "--nodes",     "--label", "--porosity",
                                                        "--thickness", "--max-years", "--marks", "--lines-per-well",
                                                        "--out",       "--levels"};

/// Reads the arguments with CLI11 into line; throws TDataError with this program's message for
/// an option without its value, an unknown option or a second batch file. Values are checked
/// afterwards (CheckCommandLine), so the messages stay this program's own.
void ReadArguments(const std::vector<std::string>& args, TCommandLine& line, std::string& aquifers,
                   std::vector<std::string>& settings) {
  CLI::App app("aquarond-batch", "aquarond-batch");
  app.set_help_flag();  // the help text is this program's own (HelpText)
  app.allow_extras();   // unknown options and a second file get this program's messages below
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);  // a repeated option: the last
  app.add_flag("-h,--help", line.Help);
  app.add_flag("--version", line.Version);
  app.add_flag("--keep-going", line.KeepGoing);
  app.add_option("--summary", line.SummaryFile);
  app.add_option("--generate", line.GenerateFile);
  app.add_option("--aquifers", aquifers);
  std::vector<std::string> resave;
  CLI::Option* resaveOption = app.add_option("--resave", resave)->expected(2)->allow_extra_args(false);
  app.add_option("--steady", line.SteadyModel);
  app.add_option("--save", line.SaveFile);
  app.add_option("--set", settings)
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("batch", line.BatchFile);
  app.add_option("--trace", line.TraceModel);
  app.add_flag("--backward", line.Backward);
  std::map<std::string, std::string> traceValues;
  std::vector<CLI::Option*> traceOptions;
  for (const char* name : TraceValueOptions) traceOptions.push_back(app.add_option(name, traceValues[name]));

  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them from the back
  try {
    app.parse(reversed);
  } catch (const CLI::ArgumentMismatch& error) {
    const std::string message = error.what();
    for (const char* option : ValueOptions) {
      if (message.rfind(std::string(option) + ":", 0) == 0)
        throw TDataError("option " + std::string(option) + " needs a value");
    }
    throw TDataError(message);
  } catch (const CLI::ParseError& error) {
    throw TDataError(error.what());
  }
  for (std::size_t k = 0; k < traceOptions.size(); ++k)
    if (traceOptions[k]->count() > 0) line.TraceOptions[TraceValueOptions[k]] = traceValues[TraceValueOptions[k]];
  if (resaveOption->count() > 0) {
    if (resave.size() < 2) throw TDataError("option --resave needs a value");
    line.ResaveInput = resave[0];
    line.ResaveOutput = resave[1];
  }
  for (const std::string& extra : app.remaining()) {
    if (extra.rfind("-", 0) == 0) throw TDataError("unknown option \"" + extra + "\"");
    throw TDataError("one batch file at a time, not also \"" + extra + "\"");
  }
}

/// A number of a --trace option, checked; throws TDataError naming the option.
double TraceNumber(const TCommandLine& line, const char* option, double fallback, bool positive) {
  const auto found = line.TraceOptions.find(option);
  if (found == line.TraceOptions.end()) return fallback;
  double value = 0.0;
  if (!ParseDouble(found->second, value))
    throw TDataError(std::string(option) + " needs a number, not \"" + found->second + "\"");
  if (positive && !(value > 0.0))
    throw TDataError(std::string(option) + " must be above 0, not \"" + found->second + "\"");
  return value;
}

/// A whole number of a --trace option in first .. last; throws TDataError naming the option.
int TraceInteger(const TCommandLine& line, const char* option, int fallback, int first, int last) {
  const auto found = line.TraceOptions.find(option);
  if (found == line.TraceOptions.end()) return fallback;
  int value = 0;
  if (!ParseInt(found->second, value) || value < first || value > last)
    throw TDataError(std::string(option) + " takes a whole number " + std::to_string(first) + " .. " +
                     std::to_string(last) + ", not \"" + found->second + "\"");
  return value;
}

/// The tracer's settings from the trace options (the defaults where an option is not given);
/// throws TDataError naming an option whose value is not acceptable.
void ReadTraceSettings(const TCommandLine& line, TFlowlineSettings& settings) {
  settings.Direction = line.Backward ? 1.0 : -1.0;
  settings.Porosity = TraceNumber(line, "--porosity", settings.Porosity, true);
  settings.Thickness = TraceNumber(line, "--thickness", settings.Thickness, true);
  settings.MaxTime = TraceNumber(line, "--max-years", settings.MaxTime, false);
  if (settings.MaxTime < 0.0) throw TDataError("--max-years must be 0 or more");
  settings.TimeStep = TraceNumber(line, "--marks", settings.TimeStep, false);
  settings.Logarithmic = settings.TimeStep < 0.0;
  settings.LinesPerWell = TraceInteger(line, "--lines-per-well", settings.LinesPerWell, 1, 1000);
  settings.Levels = TraceNumber(line, "--levels", settings.Levels, false);
}

/// Parses the arguments; throws TDataError with the message for a wrong command line.
TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  std::string aquifers;
  std::vector<std::string> settings;
  ReadArguments(args, line, aquifers, settings);
  if (!aquifers.empty() && (!ParseInt(aquifers, line.Aquifers) || line.Aquifers < 1 || line.Aquifers > MaxAquifers)) {
    throw TDataError("--aquifers takes 1 or 2, not \"" + aquifers + "\"");
  }
  for (const std::string& setting : settings) line.Settings.push_back(ParseSetting(setting));
  if (line.Help || line.Version) return line;
  if (!line.BatchFile.empty() && !line.SteadyModel.empty()) {
    throw TDataError("a batch file and --steady cannot be run together");
  }
  if (!line.BatchFile.empty() && LowerExtension(line.BatchFile) != ".feb") {
    throw TDataError("the batch file must end in .feb, not \"" + line.BatchFile + "\"");
  }
  if (!line.SteadyModel.empty() && LowerExtension(line.SteadyModel) != ".fpr" &&
      LowerExtension(line.SteadyModel) != ".fem") {
    throw TDataError("--steady takes a project (.fpr) or model file (.fem), not \"" + line.SteadyModel + "\"");
  }
  const bool tracing = !line.TraceModel.empty();
  if (!tracing && (!line.TraceOptions.empty() || line.Backward))
    throw TDataError((line.Backward ? std::string("--backward") : line.TraceOptions.begin()->first) +
                     " goes with --trace");
  if (tracing) {
    if (!line.BatchFile.empty() || !line.SteadyModel.empty() || !line.SummaryFile.empty() || !line.ResaveInput.empty())
      throw TDataError("--trace is a job of its own");
    if (LowerExtension(line.TraceModel) != ".fpr" && LowerExtension(line.TraceModel) != ".fem")
      throw TDataError("--trace takes a project (.fpr) or model file (.fem), not \"" + line.TraceModel + "\"");
    if (line.TraceOptions.count("--aquifer") == 0) throw TDataError("--trace needs --aquifer N");
    if ((line.TraceOptions.count("--nodes") > 0) == (line.TraceOptions.count("--label") > 0))
      throw TDataError("--trace needs either --nodes or --label");
    TEDrawFlowlines check;
    ReadTraceSettings(line, check.Settings);
  }
  const bool calculation = !line.BatchFile.empty() || !line.SteadyModel.empty();
  if (!line.GenerateFile.empty()) {
    if (calculation || !line.SummaryFile.empty() || !line.ResaveInput.empty() || !line.Settings.empty() ||
        line.KeepGoing) {
      throw TDataError("--generate goes with --save only");
    }
    if (LowerExtension(line.GenerateFile) != ".fen") {
      throw TDataError("--generate takes a network file (.fen), not \"" + line.GenerateFile + "\"");
    }
    if (!line.SaveFile.empty() && LowerExtension(line.SaveFile) != ".fen") {
      throw TDataError("--save after --generate writes a network file (.fen), not \"" + line.SaveFile + "\"");
    }
    return line;
  }
  if (!calculation && (!line.SaveFile.empty() || !line.Settings.empty() || line.KeepGoing)) {
    throw TDataError("--save, --set and --keep-going go with a batch file or --steady");
  }
  if (!line.SaveFile.empty() && LowerExtension(line.SaveFile) != ".fem") {
    throw TDataError("--save writes a model file (.fem), not \"" + line.SaveFile + "\"");
  }
  if (!calculation && !tracing && line.SummaryFile.empty() && line.ResaveInput.empty())
    throw TDataError("nothing to do");
  return line;
}

/// Applies the --set overrides to the calculation options, in order; ITMIN and ITMAX keep
/// ITMIN <= ITMAX as the batch command RUN does.
void ApplySettings(const TCommandLine& line, TCalcOptions& options) {
  for (const auto& [key, value] : line.Settings) {
    if (key == "ITMIN") {
      options.ITMIN = static_cast<int>(value);
      if (options.ITMAX < options.ITMIN) options.ITMAX = options.ITMIN;
    } else if (key == "ITMAX") {
      options.ITMAX = static_cast<int>(value);
      if (options.ITMIN > options.ITMAX) options.ITMIN = options.ITMAX;
    } else if (key == "RELAX") {
      options.RELAX = value;
    } else if (key == "ERROR") {
      options.ERROR = value;
    } else if (key == "M3ERROR") {
      options.M3ERROR = value;
    } else if (key == "PHREAT") {
      options.Phreatic = RoundHalfEven(value) > 0.0 ? 1 : 0;
    }
  }
}

/// A prompt of the file commands that never waits for a user: questions are answered Yes,
/// dialogs cancelled, messages printed on standard error.
class TConsolePrompt final : public TPrompt {
public:
  TAnswer Ask(const std::string&, TButtons) override { return TAnswer::Yes; }
  void Show(TMessageKind, const std::string& message) override { std::cerr << "aquarond-batch: " << message << "\n"; }
  std::optional<std::string> ChooseOpenFile(const TFileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const TFileDialogRequest&) override { return std::nullopt; }
  std::optional<int> AskInteger(const std::string&, const std::string&, int, int, int proposed) override {
    return proposed;
  }
};

/// The run control a stop signal reaches.
TRunControl* InterruptTarget = nullptr;

/// The signals that ask a calculation to stop: Ctrl+C, and what schedulers, timeouts and a
/// closed terminal send.
constexpr std::array<int, 3> StopSignals{SIGINT, SIGTERM, SIGHUP};

/// The first stop signal is a stop request (the program DOS started is ended, the result files
/// closed); a second one of the same kind ends the program at once.
extern "C" void OnStopSignal(int signalNumber) {
  if (InterruptTarget != nullptr) InterruptTarget->RequestStopProcess();
  std::signal(signalNumber, SIG_DFL);
}

/// The batch-file job: the model files, registry and options of a transient run of the batch
/// file, as if started from that file (the project is named after it, not read).
void PrepareBatchRun(const TCommandLine& line, TBestanden& registry, TEFileInOut& io, TGlobalOptions& options) {
  const std::filesystem::path batch = std::filesystem::absolute(line.BatchFile);
  registry.RegisterProject(std::filesystem::path(batch).replace_extension(".fpr").string(), false);
  registry.BatchFile().Load(io, batch.string());
  options.CalcOptions.Steady = false;
}

/// The --steady job: reads the model or project for a steady run; false (with the message
/// printed) when the project holds no model.
bool PrepareSteadyRun(const TCommandLine& line, TModel& model, TBestanden& registry, TEFileInOut& io,
                      TGlobalOptions& options) {
  const std::filesystem::path file = std::filesystem::absolute(line.SteadyModel);
  if (LowerExtension(line.SteadyModel) == ".fem") {
    OpenModelByExtension(model, registry, file, line.Aquifers);
    registry.RegisterProject(std::filesystem::path(file).replace_extension(".fpr").string(), false);
  } else if (!ReadProjectFile(io, file.string())) {
    std::cerr << "aquarond-batch: the project " << line.SteadyModel << " holds no model\n";
    return false;
  }
  options.CalcOptions.Steady = true;
  return true;
}

/// What the batch runner reports of a calculation besides its outcome.
struct TRunAccount {
  bool Completed = false;                      ///< the run went to its end
  std::optional<TSolveSummary> SteadySummary;  ///< the account of a steady solve
  int UnstablePeriods = 0;                     ///< stress periods stopped by an unstable calculation
  int SkippedPeriods = 0;                      ///< stress periods skipped while the run went on
  std::string FailedLogFile;                   ///< the log file that could not be written, if any
};

/// Runs the prepared calculation with the batch runner's host; answers how it ended.
TRunOutcome Calculate(TModel& model, TBestanden& registry, TGlobalOptions& options, TBatchHost& host,
                      TRunAccount& account) {
  TECalculate calc(model, registry, options, host);
  InterruptTarget = &calc.Control();
  for (int signalNumber : StopSignals) std::signal(signalNumber, OnStopSignal);
  calc.Prepare();
  const TRunOutcome outcome = calc.Run();
  host.EndProgress();
  calc.Finish();
  for (int signalNumber : StopSignals) std::signal(signalNumber, SIG_DFL);
  InterruptTarget = nullptr;
  account.Completed = outcome == TRunOutcome::Completed && calc.RunCompleted();
  account.SteadySummary = calc.SteadySummary();
  account.UnstablePeriods = calc.Interpreter().UnstableStressPeriods();
  account.SkippedPeriods = calc.Interpreter().SkippedStressPeriods();
  if (calc.Log().FileFailed()) account.FailedLogFile = calc.Log().File().string();
  return outcome;
}

/// "<count> <noun>" with "s" appended when count is not 1.
std::string Counted(int count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

/// Runs the calculation the command line asks for (a batch file or --steady); answers the exit
/// status.
int RunCalculation(const TCommandLine& line) {
  TModel model;
  TBestanden registry;
  TGlobalOptions options;
  TQtSettingsStore settings;
  options.LoadFromRegistry(settings);
  TConsolePrompt prompt;
  TEFileInOut io(model, registry, options.CalcOptions, prompt);

  if (!line.BatchFile.empty())
    PrepareBatchRun(line, registry, io, options);
  else if (!PrepareSteadyRun(line, model, registry, io, options))
    return ExitFailure;
  ApplySettings(line, options.CalcOptions);

  TBatchHost host(TBatchAnswers{line.KeepGoing});
  TRunAccount account;
  const TRunOutcome outcome = Calculate(model, registry, options, host, account);
  if (options.CalcOptions.Steady) host.PrintSteadySummary(options.UnitText());
  // A solve that did not meet ERROR is a warning, said as the window's status line says it.
  const std::optional<TSolveSummary>& steadySummary = account.SteadySummary;
  if (steadySummary && steadySummary->Warning) std::cerr << "aquarond-batch: warning: " << steadySummary->Text << "\n";

  if (account.Completed && !line.SaveFile.empty()) {
    WriteModelFile(model, registry, line.SaveFile, options.CalcOptions.ERROR);
    std::cout << "Written: " << line.SaveFile << "\n";
  }
  if (host.PassedOver() > 0) {
    std::cerr << "aquarond-batch: " << host.PassedOver() << " failure" << (host.PassedOver() > 1 ? "s" : "")
              << " passed over (--keep-going)\n";
  }
  // The run went on past these periods, as a user would see it go on; its results are not
  // those of the batch file, so the run does not count as completed.
  int status = ExitOk;
  if (account.UnstablePeriods + account.SkippedPeriods > 0) {
    std::cerr << "aquarond-batch: " << Counted(account.UnstablePeriods + account.SkippedPeriods, "stress period")
              << " not calculated to the end (" << account.UnstablePeriods << " unstable, " << account.SkippedPeriods
              << " skipped)\n";
    status = ExitFailure;
  }
  if (!account.FailedLogFile.empty()) {
    std::cerr << "aquarond-batch: the log file " << account.FailedLogFile << " could not be written\n";
    status = ExitFailure;
  }
  switch (outcome) {
    case TRunOutcome::Completed: return status;
    case TRunOutcome::Stopped: std::cerr << "aquarond-batch: the calculation was stopped\n"; return ExitFailure;
    case TRunOutcome::Failed: std::cerr << "aquarond-batch: the calculation failed\n"; return ExitFailure;
  }
  return ExitFailure;
}

bool IsProject(const std::string& fileName) {
  std::string extension = std::filesystem::path(fileName).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".fpr";
}

/// Reads a project with the file commands. Questions are answered Yes (an incompatible
/// parameter file is read) and printed with their answer; messages are printed. Throws
/// TFileError with the first error when no model file is in use afterwards.
void ReadProject(TModel& model, TBestanden& registry, TCalcOptions& options, const std::string& fileName) {
  TScriptedPrompt prompt;
  TEFileInOut io(model, registry, options, prompt);
  const bool opened = io.OpenByExtension(fileName);
  std::string firstError;
  for (const std::string& line : prompt.Log) {
    if (line.rfind("ask: ", 0) == 0) {
      std::cerr << "aquarond-batch: " << line.substr(5) << " Yes\n";
    } else if (line.rfind("error: ", 0) == 0) {
      if (firstError.empty()) firstError = line.substr(7);
      if (opened) std::cerr << "aquarond-batch: " << line.substr(7) << "\n";
    } else {
      std::cerr << "aquarond-batch: " << line << "\n";
    }
  }
  if (!opened) throw TFileError(firstError.empty() ? "No model file in project " + fileName : firstError);
}

/// Opens a project, model or network by its extension.
TOpenModelResult Open(TModel& model, TBestanden& registry, TCalcOptions& options, const std::string& fileName,
                      int aquifers) {
  if (!IsProject(fileName)) return OpenModelByExtension(model, registry, fileName, aquifers);
  ReadProject(model, registry, options, fileName);
  return {};
}

/// The --summary job: counts, extent and boundary nodes of the file (and a project's files).
void PrintSummary(const TCommandLine& line, TModel& model, TBestanden& registry, TCalcOptions& options) {
  const TOpenModelResult opened = Open(model, registry, options, line.SummaryFile, line.Aquifers);
  std::cout << "File: " << line.SummaryFile << "\n" << ModelSummaryText(model);
  for (int node : opened.UnorderedNodes) {
    std::cout << "Warning: the neighbours of boundary node " << node << " cannot be ordered\n";
  }
  if (IsProject(line.SummaryFile)) {
    for (const TCustomfile* file : registry.InUseList())
      std::cout << file->ProjectKey << ": " << file->FileName << (file->Modified ? " (modified)" : "") << "\n";
  }
}

/// The --resave job: reads the input and writes its model as the output model file.
void Resave(const TCommandLine& line, TModel& model, TBestanden& registry, TCalcOptions& options) {
  Open(model, registry, options, line.ResaveInput, line.Aquifers);
  WriteModelFile(model, registry, line.ResaveOutput, options.ERROR);
  std::cout << "Written: " << line.ResaveOutput << "\n";
}

/// The --generate job: opens the generator's input with the generator its line 16 names (4 the
/// mesh generator, else the grid generator) and runs every step from step 0, printing each
/// step's caption, the status line and the step's message (warnings go to the error stream);
/// checks the network and writes --save at the end. Answers the exit status: 1 at the first
/// step that fails or stops, or when the network fails the check (its first finding named).
int RunGenerate(const TCommandLine& line) {
  TModel model;
  const std::optional<int> mode = CheckNetworkFile(line.GenerateFile, 3);
  std::unique_ptr<TGridGenerator> generator;
  if (mode == 5) {
    generator = std::make_unique<TMesh>(model);
  } else {
    generator = std::make_unique<TGrid>(model);
  }
  const std::string info = generator->OpenDataFile(line.GenerateFile);
  if (!info.empty()) {
    std::cerr << "aquarond-batch: " << info << "\n";
    return ExitFailure;
  }
  generator->SetFixedNodeReady(true);
  generator->SetEdgeReady(true);
  while (generator->Step() != GenerationStep::Complete) {
    const int step = generator->Step();
    const TGenerationReport report = generator->NextStep();
    std::cout << TGridGenerator::StepCaption(step) << ": " << report.Status << "\n";
    if (report.Failed || report.Warning || generator->Step() == step) {
      std::cerr << "aquarond-batch: " << (report.Message.empty() ? "the step did not run" : report.Message) << "\n";
      return ExitFailure;
    }
    if (!report.Notice.empty()) std::cerr << "aquarond-batch: warning: " << report.Notice << "\n";
    if (!report.Message.empty()) std::cout << report.Message << "\n";
  }
  for (Tnode* node : model.Nodes) OrderNeighbours(*node);
  const std::vector<TNetworkFinding> findings = CheckNetwork(model);
  if (!findings.empty()) {
    std::cerr << "aquarond-batch: The generated network is not consistent:\n" << findings.front().Text << "\n";
    return ExitFailure;
  }
  if (!line.SaveFile.empty()) {
    generator->SaveDataFile(line.SaveFile);
    std::cout << "Written: " << line.SaveFile << "\n";
  }
  return ExitOk;
}

/// The file jobs (--summary, then --resave, on one model); answers the exit status.
int RunFileJobs(const TCommandLine& line) {
  TModel model;
  TBestanden registry;
  TCalcOptions options;
  options.LoadDefaults(false);
  model.SetRegistryLink(&registry);
  if (!line.SummaryFile.empty()) PrintSummary(line, model, registry, options);
  if (!line.ResaveInput.empty()) Resave(line, model, registry, options);
  return ExitOk;
}

/// The start nodes of --nodes (a comma-separated list) or --label (label set 1).
std::vector<int> TraceStartNodes(const TCommandLine& line, const TModel& model) {
  std::vector<int> nodes;
  const auto list = line.TraceOptions.find("--nodes");
  if (list != line.TraceOptions.end()) {
    std::size_t pos = 0;
    while (pos <= list->second.size()) {
      const std::size_t comma = std::min(list->second.find(',', pos), list->second.size());
      const std::string item = TrimBlanks(list->second.substr(pos, comma - pos));
      int node = 0;
      if (!ParseInt(item, node) || node < 1 || node > model.NodeCount())
        throw TDataError("--nodes: \"" + item + "\" is no node of the model (1 .. " +
                         std::to_string(model.NodeCount()) + ")");
      nodes.push_back(node);
      pos = comma + 1;
    }
    return nodes;
  }
  const std::string& text = line.TraceOptions.at("--label");
  for (const Tnode* node : model.Nodes)
    if (model.LabelText(*node, 1) == text) nodes.push_back(node->Number);
  if (nodes.empty()) throw TDataError("--label: no node has the text \"" + text + "\" in label set 1");
  return nodes;
}

/// The --trace job: reads the model, traces from the start nodes with the settings of the
/// command line, writes the flowline file of --out and prints one line per flowline.
int RunTrace(const TCommandLine& line) {
  TModel model;
  TBestanden registry;
  TCalcOptions options;
  options.LoadDefaults(false);
  model.SetRegistryLink(&registry);
  Open(model, registry, options, line.TraceModel, 1);
  const int lowest = model.HasThickness() ? 0 : 1;
  const int aquifer = TraceInteger(line, "--aquifer", 1, lowest, std::max(lowest, model.LayerCount()));
  const std::vector<int> starts = TraceStartNodes(line, model);

  TEDrawFlowlines tracer;
  ReadTraceSettings(line, tracer.Settings);
  const bool threeD = model.HasThickness();  // through the layer stack, as in the window
  tracer.Settings.ThreeD = threeD;

  const auto out = line.TraceOptions.find("--out");
  std::unique_ptr<TFlowlineFileWriter> file;
  if (out != line.TraceOptions.end())
    file = std::make_unique<TFlowlineFileWriter>(out->second, tracer.Header(starts.front(), aquifer));
  TSilentFlowlineHost host;
  tracer.Begin(model, aquifer, starts.front(), starts, host, file.get());
  tracer.Run();
  if (file) file->Finish();

  std::cout << (threeD ? "line\tnode\tx\ty\tz\taquifer\tyears\tstop\n" : "line\tnode\tx\ty\tyears\tstop\n");
  for (const TTracedLine& traced : tracer.Lines()) {
    std::string stop = threeD ? FlowStopText3D(traced.Stop, traced.EndNode) : FlowStopText(traced.Stop);
    while (!stop.empty() && stop.back() == ' ') stop.pop_back();
    std::cout << traced.Number << "\t" << traced.StartNode << "\t" << FormatFixed(traced.EndX, 3) << "\t"
              << FormatFixed(traced.EndY, 3) << "\t";
    if (threeD) std::cout << FormatFixed(traced.EndZ, 3) << "\t" << traced.EndAquifer << "\t";
    std::cout << FormatFixed(traced.TimeDays / DaysPerYear, 4) << "\t" << stop << "\n";
  }
  if (file) std::cout << "Written: " << out->second << "\n";
  return ExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  TCommandLine line;
  try {
    line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const TDataError& error) {
    std::cerr << "aquarond-batch: " << error.what() << "\nTry 'aquarond-batch --help'.\n";
    return ExitUsage;
  }
  if (line.Help) {
    std::cout << HelpText;
    return ExitOk;
  }
  if (line.Version) {
    std::cout << "aquarond-batch " << VersionText() << "\n";
    return ExitOk;
  }
  QCoreApplication application(argc, argv);  // QProcess of the command DOS; no event loop runs
  try {
    if (!line.GenerateFile.empty()) return RunGenerate(line);
    if (!line.TraceModel.empty()) return RunTrace(line);
    if (!line.BatchFile.empty() || !line.SteadyModel.empty()) return RunCalculation(line);
    return RunFileJobs(line);
  } catch (const TAquarondError& error) {
    std::cerr << "aquarond-batch: " << error.what() << "\n";
    return ExitFailure;
  } catch (const std::exception& error) {
    std::cerr << "aquarond-batch: unexpected failure: " << error.what() << "\n";
    return ExitFailure;
  }
}
