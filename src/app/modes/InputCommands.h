#pragma once
/// The commands of input mode.

#include <vector>

#include "modes/TCommandEntry.h"

namespace aquarond {

/// Object name of input mode's "Interpolate" command.
inline const QString InterpolateCommandName = QStringLiteral("actionInterpolate");

/// The table of input mode: the Commands menu and the toolbar in key order.
std::vector<TCommandEntry> InputCommands(TCommandContext& context);

}  // namespace aquarond
