#pragma once
/// Opening a model or a network named by the user (command line, batch runner, File menu), and
/// the short description of a loaded model.

#include <filesystem>
#include <string>
#include <vector>

#include "files/TBestanden.h"
#include "model/TModel.h"

namespace aquarond {

/// What opening a file did beyond filling the model.
struct TOpenModelResult {
  bool FromNetwork = false;         ///< a network was read: the model file is new and untitled data
  std::vector<int> UnorderedNodes;  ///< boundary nodes whose neighbours could not be ordered
};

/// Reads a model (".fem") or a network (".fen", with aquiferCount aquifers) into model, chosen
/// by the extension in lower case. A network registers the model file under the same name with
/// ".fem" as modified and gets a new model identity. Any other extension throws TFileError
/// "Invalid model file : <name>\nStart with .FPR or .FEM file". On a read failure the model is
/// empty and the error propagates.
TOpenModelResult OpenModelByExtension(TModel& model, TBestanden& registry, const std::filesystem::path& file,
                                      int aquiferCount);

/// Number of boundary nodes of the model.
int CountBoundaryNodes(const TModel& model);

/// A few lines describing the model: nodes, elements, aquifers, extent and boundary nodes, e.g.
/// "Nodes: 231\nElements: 400\nAquifers: 2\nExtent: x 0.000 .. 2000.000, y 0.000 .. 1000.000\n
/// Boundary nodes: 60\n".
std::string ModelSummaryText(const TModel& model);

}  // namespace aquarond
