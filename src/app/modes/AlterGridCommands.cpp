#include "modes/AlterGridCommands.h"

namespace aquarond {

// The network-editing commands come with the editing itself; until then the mode says so in its
// command list and offers the map and the window-wide keys.
std::vector<TCommandEntry> AlterGridCommands(TCommandContext&) {
  TCommandEntry note;
  note.Name = "actionAlterGridLater";
  note.Caption = "Network editing comes in a later version";
  note.Hint = "The commands that change the network come in a later version";
  note.Enable = TEnableRule::Never;
  return {note};
}

}  // namespace aquarond
