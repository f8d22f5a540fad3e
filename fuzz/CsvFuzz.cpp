// The CSV table reader. A table that reads writes back with its separator and reads again to
// the same table.

#include <algorithm>

#include "FuzzSupport.h"
#include "files/CsvFile.h"
#include "support/Errors.h"

using namespace aquarond;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  // One line is the header.
  const int nodeCount = std::max(1, fuzz::NodeCountOfLines(bytes) - 1);
  TModel model;
  fuzz::BuildNodes(model, nodeCount, 2);
  model.AddLabelSet();
  try {
    ImportCSV(model, fuzz::ScratchFile("fuzz.csv", bytes));
  } catch (const TAquarondError&) {
    return 0;
  }
  // Written again only with a separator that no number or name of the table holds.
  const char separator = bytes.size() > 4 ? bytes[4] : ',';
  if (std::string_view(",;\t|:").find(separator) == std::string_view::npos) return 0;
  const std::string text = CsvText(model, separator);
  TModel again;
  fuzz::BuildNodes(again, nodeCount, 2);
  again.AddLabelSet();
  try {
    ImportCSV(again, fuzz::ScratchFile("again.csv", text));
  } catch (const TAquarondError& error) {
    fuzz::Require(false, "a written table reads", error.what() + std::string("\n") + text);
  }
  fuzz::Require(CsvText(again, separator) == text, "a written table reads back the same", text);
  return 0;
}
