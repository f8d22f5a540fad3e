#pragma once
/// The network file (".fen"): the input of the generator that made a network and, once
/// generated, every node with its coordinates, boundary flag and ordered neighbour list.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/TModel.h"
#include "support/TextFile.h"

namespace aquarond {

/// First line of every network file (two blanks between the words).
inline constexpr const char* NetworkHeaderStart = "Aqua-Rond  Finite  Element  Network";
/// Message of a network file that cannot be handed to a generator.
inline constexpr const char* InvalidNetworkFileText = "Invalid network file";

/// What a network file holds besides its nodes: the header and the generator's input.
struct TNetworkFileInfo {
  int GeneratorType = 4;  ///< 3 grid generator, 4 mesh generator
  int Section = 3;        ///< 3 a network section follows, 2 generator input only
  int A = 0;              ///< grid: lines of the third group - 1; mesh: quadrilaterals
  int B = 0;              ///< grid: lines of the second group; mesh: triangles
  int C = 0;              ///< number of input points
  /// The C + B + A + 1 lines of the generator section, as written (without line ends).
  std::vector<std::string> GeneratorLines;
};

/// Result of reading a network into the model.
struct TNetworkReadResult {
  TNetworkFileInfo Info;            ///< line 16 and the generator section
  std::vector<int> UnorderedNodes;  ///< boundary nodes whose neighbours could not be ordered
};

/// Builds a new model with aquiferCount aquifers (1 .. MaxAquifers) from the network section of
/// the file. The model is cleared first; label set 1 names the generator's input points
/// ("fixed node <p>") and is dropped again when no node has a label; neighbours are put in
/// counter-clockwise order, whatever line 1 holds; header line 0 becomes the model header with
/// an empty title.
/// Registering the model file (the name with ".fem") is the caller's.
/// Throws TFileError naming the file and the line for a damaged or incomplete file ("Incomplete
/// FEN-file", "Model with <N> nodes is not supported by this version", a node or neighbour
/// number outside 1 .. N, a node listing itself or a neighbour twice, more than MaxNeighbours
/// neighbours, a negative node count, a non-number, an unexpected end); the model is then empty.
TNetworkReadResult ReadNetworkFile(TModel& model, const std::filesystem::path& file, int aquiferCount);
/// As above, reading from a reader already opened (for tests and callers that hold the bytes).
TNetworkReadResult ReadNetworkFile(TModel& model, TTextReader& reader, int aquiferCount);

/// The network section of the model as the generators write it: N and E, the extent, the line
/// of the two unused numbers, and one line per node. inputPointOfNode[i - 1] is the generator's
/// input-point number of node i (0 or absent: not an input point).
void WriteNetworkSection(TTextWriter& writer, const TModel& model, const std::vector<int>& inputPointOfNode);

/// A whole network file: 15 header lines (line 0 NetworkHeaderStart, the others the model's
/// lines 1 .. 14), line 16 from info, the generator lines, and (when info.Section is 3 or more,
/// as the reader takes it) the network section. Line 16 and the generator section follow info
/// exactly.
std::string NetworkFileText(const TModel& model, const TNetworkFileInfo& info,
                            const std::vector<int>& inputPointOfNode);
/// Writes NetworkFileText to file atomically; throws TFileError naming the file on failure.
void WriteNetworkFile(const std::filesystem::path& file, const TModel& model, const TNetworkFileInfo& info,
                      const std::vector<int>& inputPointOfNode);

/// Checks that a file can be handed to a generator: the first line must be NetworkHeaderStart
/// exactly; lines 2 .. 15 are skipped and the generator type T, the first number of line 16, is
/// read. requestedMode 3 leaves the choice to the file: the answer is 5 (mesh) for T = 4 and 4
/// (grid) otherwise; any other requested mode is answered unchanged. Any failure answers no mode
/// (the caller shows InvalidNetworkFileText).
std::optional<int> CheckNetworkFile(const std::filesystem::path& file, int requestedMode);

}  // namespace aquarond
