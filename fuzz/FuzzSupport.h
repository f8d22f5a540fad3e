#pragma once
/// What every fuzz target shares: a scratch folder for readers that take a file name, a model of
/// a given size to read node data into, and the check of a property.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/TModel.h"

namespace aquarond::fuzz {

/// The bytes libFuzzer hands a target.
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// A folder of this process for files the readers open by name (made once, on a memory file
/// system where there is one).
const std::filesystem::path& ScratchFolder();

/// Writes bytes to name in the scratch folder and answers its path.
std::filesystem::path ScratchFile(const std::string& name, std::string_view bytes);

/// A model of nodeCount nodes on a line 10 m apart with aquiferCount aquifers, without a network:
/// what the readers of node data (one line per node) need.
void BuildNodes(TModel& model, int nodeCount, int aquiferCount);

/// The number of nodes a file of one line per node is read for: its lines that hold no "=" (the
/// identity and header lines do), between 1 and MaxNodes. Most inputs then fit the model and the
/// reader goes all the way through them.
int NodeCountOfLines(std::string_view bytes);

/// Stops the run with a report when a property does not hold; libFuzzer keeps the input.
inline void Require(bool holds, const char* property, const std::string& detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n%s\n", property, detail.c_str());
  std::abort();
}

}  // namespace aquarond::fuzz
