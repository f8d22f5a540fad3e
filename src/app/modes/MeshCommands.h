#pragma once
/// Mesh generation mode: the generator toolbar of the mesh generator.

#include <vector>

#include "modes/TCommandEntry.h"

namespace aquarond {

/// Object names of the mesh generator's commands.
inline constexpr const char* MeshNextStepName = "actionMeshNextStep";
inline constexpr const char* MeshCreateAquifersName = "actionMeshCreateAquifers";

/// The table of mesh generation mode: the grid generator's toolbar without its XY-file command,
/// acting on the same generation controller.
std::vector<TCommandEntry> MeshCommands(TCommandContext& context);

}  // namespace aquarond
