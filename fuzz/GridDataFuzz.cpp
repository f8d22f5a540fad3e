// The grid generator's data file. A file that opens is saved, opened again and saved again: the
// two saves hold the same bytes. A save the generator refuses for its input (a fixed node or an
// edge table that does not pass the checks) ends the run of that input.

#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "network/TGrid.h"
#include "support/Errors.h"

using namespace aquarond;

namespace {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TModel model;
  TGrid grid(model);
  try {
    grid.OpenDataFile(fuzz::ScratchFile("fuzz.fen", fuzz::Bytes(data, size)));
  } catch (const TFileError&) {
    return 0;
  }
  const std::filesystem::path first = fuzz::ScratchFolder() / "first.fen";
  try {
    grid.SaveDataFile(first);
  } catch (const TGeneratorInputError&) {
    return 0;
  }
  const std::string written = ReadBytes(first);

  TModel againModel;
  TGrid again(againModel);
  const std::filesystem::path second = fuzz::ScratchFolder() / "second.fen";
  try {
    again.OpenDataFile(first);
    again.SaveDataFile(second);
  } catch (const TAquarondError& error) {
    fuzz::Require(false, "a saved data file opens and saves again", error.what() + std::string("\n") + written);
  }
  const std::string rewritten = ReadBytes(second);
  fuzz::Require(rewritten == written, "a saved data file saves again to the same bytes",
                written + "\n----\n" + rewritten);
  return 0;
}
