// aquarond-batch: the headless runner of the program.

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "files/ModelFile.h"
#include "files/OpenModel.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "options/TCalcOptions.h"
#include "support/Errors.h"
#include "support/NumberText.h"
#include "support/Version.h"

using namespace aquarond;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

const char* const HelpText =
    "Usage: aquarond-batch [options]\n"
    "\n"
    "Runs Aquarond without a window.\n"
    "\n"
    "Options:\n"
    "  --summary FILE        read a model (.fem) or network (.fen) and print its node, element\n"
    "                        and aquifer counts, extent and number of boundary nodes\n"
    "  --aquifers N          number of aquifers given to a network (1 or 2; default 1)\n"
    "  --resave IN OUT       read the model or network IN and write it as the model file OUT\n"
    "  --help                show this text\n"
    "  --version             show the program's version\n"
    "\n"
    "Exit status: 0 when the job completed, 1 when it failed, 2 for a wrong command line.\n";

struct TCommandLine {
  std::string SummaryFile;
  std::string ResaveInput;
  std::string ResaveOutput;
  int Aquifers = 1;
  bool Help = false;
  bool Version = false;
};

/// Parses the arguments; throws TDataError with the message for a wrong command line.
TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  auto value = [&](std::size_t& i, const std::string& option) -> const std::string& {
    if (i + 1 >= args.size()) throw TDataError("option " + option + " needs a value");
    return args[++i];
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      line.Help = true;
    } else if (arg == "--version") {
      line.Version = true;
    } else if (arg == "--summary") {
      line.SummaryFile = value(i, arg);
    } else if (arg == "--aquifers") {
      const std::string& text = value(i, arg);
      if (!ParseInt(text, line.Aquifers) || line.Aquifers < 1 || line.Aquifers > MaxAquifers) {
        throw TDataError("--aquifers takes 1 or 2, not \"" + text + "\"");
      }
    } else if (arg == "--resave") {
      line.ResaveInput = value(i, arg);
      line.ResaveOutput = value(i, arg);
    } else {
      throw TDataError("unknown option \"" + arg + "\"");
    }
  }
  if (!line.Help && !line.Version && line.SummaryFile.empty() && line.ResaveInput.empty()) {
    throw TDataError("nothing to do");
  }
  return line;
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
  try {
    TModel model;
    TBestanden registry;
    model.SetRegistryLink(&registry);
    if (!line.SummaryFile.empty()) {
      const TOpenModelResult opened = OpenModelByExtension(model, registry, line.SummaryFile, line.Aquifers);
      std::cout << "File: " << line.SummaryFile << "\n" << ModelSummaryText(model);
      for (int node : opened.UnorderedNodes) {
        std::cout << "Warning: the neighbours of boundary node " << node << " cannot be ordered\n";
      }
    }
    if (!line.ResaveInput.empty()) {
      OpenModelByExtension(model, registry, line.ResaveInput, line.Aquifers);
      TCalcOptions options;
      options.LoadDefaults(false);
      WriteModelFile(model, registry, line.ResaveOutput, options.ERROR);
      std::cout << "Written: " << line.ResaveOutput << "\n";
    }
  } catch (const TAquarondError& error) {
    std::cerr << "aquarond-batch: " << error.what() << "\n";
    return ExitFailure;
  } catch (const std::exception& error) {
    std::cerr << "aquarond-batch: unexpected failure: " << error.what() << "\n";
    return ExitFailure;
  }
  return ExitOk;
}
