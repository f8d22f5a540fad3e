// The network reader. A network that reads writes a model file that reads again to the same
// model; the network written from it reads to the same network.

#include "FuzzSupport.h"
#include "files/ModelFile.h"
#include "files/NetworkFile.h"
#include "files/TBestanden.h"
#include "support/Errors.h"

using namespace aquarond;

// Bytes that fail to read as a network are skipped. Otherwise two round trips must hold: the model
// file written from the read model reads again and writes the same text, and the network file
// written from the model reads again and writes the same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TModel model;
  TNetworkReadResult read;
  try {
    TTextReader reader = TTextReader::FromBytes(fuzz::Bytes(data, size), "fuzz.fen");
    // The second network read below passes the same third argument, so both reads are made alike.
    read = ReadNetworkFile(model, reader, 2);
  } catch (const TAquarondError&) {
    return 0;
  }
  // Texts are compared rather than models, so any value the writer's rounding changes must already
  // be stable after one write.
  const std::string modelText = ModelFileText(model, "0", 1e-4);
  TModel again;
  TBestanden registry;
  try {
    TTextReader reader = TTextReader::FromBytes(modelText, "fuzz.fem");
    ReadModelFile(again, registry, reader);
  } catch (const TAquarondError& error) {
    fuzz::Require(false, "the model file written from a network reads", error.what());
  }
  fuzz::Require(ModelFileText(again, "0", 1e-4) == modelText, "model file of a network reads back the same", modelText);

  // read.Info holds what the first read reported, so the written network carries it into the
  // second read.
  const std::string networkText = NetworkFileText(model, read.Info, {});
  TModel network;
  try {
    TTextReader reader = TTextReader::FromBytes(networkText, "again.fen");
    const TNetworkReadResult second = ReadNetworkFile(network, reader, 2);
    const std::string again = NetworkFileText(network, second.Info, {});
    fuzz::Require(again == networkText, "network file reads back the same", networkText + "\n----\n" + again);
  } catch (const TAquarondError& error) {
    fuzz::Require(false, "a written network reads", error.what() + std::string("\n") + networkText);
  }
  return 0;
}
