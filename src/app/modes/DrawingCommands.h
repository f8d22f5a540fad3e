#pragma once
/// The commands of drawing mode.

#include <vector>

#include "modes/TCommandEntry.h"

namespace aquarond {

/// The table of drawing mode: the Commands menu and the toolbar in key order, then the colour keys.
std::vector<TCommandEntry> DrawingCommands(TCommandContext& context);

}  // namespace aquarond
