#include "modes/AlterGridCommands.h"

namespace aquarond {

// The network-editing commands come with the editing itself; until then the mode offers the
// map and the window-wide keys only.
std::vector<TCommandEntry> AlterGridCommands(TCommandContext&) { return {}; }

}  // namespace aquarond
