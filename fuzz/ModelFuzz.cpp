// The model-file reader. A model that reads writes a file that reads again to the same model.

#include "FuzzSupport.h"
#include "files/ModelFile.h"
#include "files/TBestanden.h"
#include "support/Errors.h"

using namespace aquarond;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TModel model;
  TBestanden registry;
  try {
    TTextReader reader = TTextReader::FromBytes(fuzz::Bytes(data, size), "fuzz.fem");
    ReadModelFile(model, registry, reader);
  } catch (const TAquarondError&) {
    // Any input the reader rejects ends the run quietly; only accepted models are checked.
    return 0;
  }
  const std::string text = ModelFileText(model, registry.IdentityText(), 1e-4);
  TModel again;
  TBestanden againRegistry;
  try {
    TTextReader reader = TTextReader::FromBytes(text, "again.fem");
    ReadModelFile(again, againRegistry, reader);
  } catch (const TAquarondError& error) {
    // Once the reader accepts a model, the text written from it must read as well.
    fuzz::Require(false, "a written model file reads", error.what());
  }
  const std::string againText = ModelFileText(again, againRegistry.IdentityText(), 1e-4);
  // Compares written texts rather than the input bytes, since an input may state the same model in
  // another form; the second write must equal the first.
  fuzz::Require(againText == text, "model file reads back the same", text + "\n----\n" + againText);
  return 0;
}
