/*
 * Opens a model or network file chosen by extension and describes a loaded model in text. A ".fem"
 * file goes to ReadModelFile. A ".fen" file is read as a network, after which the registry gets
 * the matching ".fem" name and a new identity. The summary counts boundary nodes by scanning nodes
 * 1 .. NodeCount.
 */
#include "files/OpenModel.h"

#include <algorithm>
#include <cctype>

#include "files/ModelFile.h"
#include "files/NetworkFile.h"
#include "support/Errors.h"
#include "support/NumberText.h"

namespace aquarond {

TOpenModelResult OpenModelByExtension(TModel& model, TBestanden& registry, const std::filesystem::path& file,
                                      int aquiferCount) {
  // Lower-cased so ".FEN" and ".Fem" are matched as well.
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  TOpenModelResult result;
  if (extension == ".fem") {
    ReadModelFile(model, registry, file);
  } else if (extension == ".fen") {
    result.UnorderedNodes = ReadNetworkFile(model, file, aquiferCount).UnorderedNodes;
    std::filesystem::path modelName = file;
    // A network "site.fen" registers "site.fem".
    modelName.replace_extension(".fem");
    registry.RegisterModel(modelName.string(), false);
    registry.NewIdentity();
    result.FromNetwork = true;
  } else {
    throw TFileError("Invalid model file : " + file.string() + "\nStart with .FPR or .FEM file");
  }
  // Reached only when reading succeeded; a throw skips registering the directory.
  registry.RememberOpenDir(file);
  return result;
}

int CountBoundaryNodes(const TModel& model) {
  int count = 0;
  for (int i = 1; i <= model.NodeCount(); ++i) count += model.Node(i)->IsBoundary() ? 1 : 0;
  return count;
}

std::string ModelSummaryText(const TModel& model) {
  std::string text;
  text += "Nodes: " + std::to_string(model.NodeCount()) + "\n";
  text += "Elements: " + std::to_string(model.ElementCount) + "\n";
  text += "Aquifers: " + std::to_string(model.LayerCount()) + "\n";
  text += "Extent: x " + FormatFixed(model.XMin, 3) + " .. " + FormatFixed(model.XMax, 3) + ", y " +
          FormatFixed(model.YMin, 3) + " .. " + FormatFixed(model.YMax, 3) + "\n";
  text += "Boundary nodes: " + std::to_string(CountBoundaryNodes(model)) + "\n";
  return text;
}

}  // namespace aquarond
