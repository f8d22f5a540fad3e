// The batch language without a calculation: the lines of a batch text (CR LF, LF or CR), their
// preparation, the first word and the items, the command lines of DOS, the numbers of TIME and
// RUN, and the formulas of EVAL, parsed and evaluated on a small model.

#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "calc/formula/EvaluateFormula.h"
#include "calc/run/BatchLine.h"
#include "files/ModelFile.h"
#include "files/TBestanden.h"
#include "options/TCalcOptions.h"
#include "support/Errors.h"
#include "support/NumberText.h"

using namespace aquarond;

namespace {

/// The bytes of the small model the formulas are evaluated on, read once.
const std::string& SmallModelBytes() {
  static const std::string bytes = [] {
    std::ifstream file(FUZZ_SMALL_MODEL, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }();
  return bytes;
}

/// A fresh copy of the small model in model.
void ReadSmallModel(TModel& model) {
  TBestanden registry;
  TTextReader reader = TTextReader::FromBytes(SmallModelBytes(), "small.fem");
  ReadModelFile(model, registry, reader);
}

void Line(std::string_view raw) {
  const std::string prepared = PrepareBatchLine(raw);
  const TFirstWord first = SplitFirstWord(prepared);
  const int command = TCalcOptions::CommandIndex(first.Word);
  const std::string rest = command >= 0 ? first.Rest : prepared;
  if (command == 11) {  // DOS: its command line, never started here
    SplitCommandLine(TrimBlanks(ItemText(rest)));
    return;
  }
  TBatchItems items(rest);
  while (!items.AtEnd()) {
    const std::optional<TBatchItem> item = items.Next();
    if (!item) break;
    double value = 0.0;
    ParseDouble(item->Value, value);
    if (command == 17 && item->Key != "LABEL" && item->Key != "NODES") {  // EVAL target=formula
      TModel model;
      ReadSmallModel(model);
      TFormulaContext context;
      context.CreateDataSet = true;
      context.Random = [] { return 0.5; };
      EvaluateFormula(model, item->Key, item->Value, context);
    }
  }
  items.Rest();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) end = text.size();
    Line(text.substr(begin, end - begin));
    begin = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
  }
  return 0;
}
