#pragma once
/// The commands of walking mode.

#include <vector>

#include "modes/TCommandEntry.h"

namespace aquarond {

/// The table of walking mode: the Commands menu and the toolbar in key order.
std::vector<TCommandEntry> WalkingCommands(TCommandContext& context);

}  // namespace aquarond
