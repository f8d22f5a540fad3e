#pragma once
/// The commands of input mode.

#include <vector>

#include "modes/TCommandEntry.h"

namespace aquarond {

/// The table of input mode: the Commands menu and the toolbar in key order.
std::vector<TCommandEntry> InputCommands(TCommandContext& context);

}  // namespace aquarond
