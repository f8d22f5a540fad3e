// The xyz reader, through the import of its points onto a small model: the last byte of the
// input picks a value or a label column, the selection and the operation. An import that fails
// leaves the model exactly as it was.

#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "files/ModelFile.h"
#include "files/TBestanden.h"
#include "interpolate/XyzFile.h"
#include "interpolate/XyzImport.h"
#include "support/Errors.h"

using namespace aquarond;

namespace {

/// The bytes of the small model, read once.
const std::string& SmallModelBytes() {
  static const std::string bytes = [] {
    std::ifstream file(FUZZ_SMALL_MODEL, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }();
  return bytes;
}

/// What the import may change: the model file's text and every node's label in set 1.
std::string State(const TModel& model) {
  std::string state = ModelFileText(model, "0", 1e-4);
  if (model.LabelSetCount() >= 1) {
    for (const Tnode* node : model.Nodes) state += "\n" + model.LabelText(*node, 1);
  }
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TModel model;
  TBestanden registry;
  TTextReader modelReader = TTextReader::FromBytes(SmallModelBytes(), "small.fem");
  ReadModelFile(model, registry, modelReader);

  const std::uint8_t choice = size > 0 ? data[size - 1] : 0;
  const bool labels = (choice & 1) != 0;
  const auto selection = static_cast<TXyzSelection>((choice >> 1) % 3);
  const auto operation = static_cast<TXyzOperation>((choice >> 3) % 5);
  const TParamLaag target = labels ? TParamLaag{ParamKind::Label, 1} : TParamLaag{ParamKind::Transmissivity, 1};

  const std::string before = State(model);
  TXyzReader reader(fuzz::Bytes(data, size), "fuzz.xyz", labels);
  try {
    const TXyzImportResult result = ImportXyz(model, target, reader, selection, operation);
    fuzz::Require(result.Assigned <= result.Points, "no more points assigned than read");
  } catch (const TAquarondError& error) {
    fuzz::Require(State(model) == before, "a failed import leaves the model as it was", error.what());
  }
  return 0;
}
