#pragma once
/// The commands of alter-grid mode.

#include <vector>

#include "modes/TCommandEntry.h"

namespace aquarond {

/// The table of alter-grid mode: the Commands menu and the toolbar in key order.
std::vector<TCommandEntry> AlterGridCommands(TCommandContext& context);

}  // namespace aquarond
