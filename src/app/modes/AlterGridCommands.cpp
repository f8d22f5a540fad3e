/*
 * Builds the command table of alter-grid mode. Each entry binds a function key to one call on a
 * single network-edit controller, which the table's lambdas share. The window turns the entries
 * into its menu commands, toolbar buttons and keys. Every command is enabled only while a model is
 * loaded. Each command answers to its key whatever modifiers are held.
 */
#include "modes/AlterGridCommands.h"

#include "TNetworkEditController.h"

namespace aquarond {

// Each call makes a new editor, so the window should build this table once.
std::vector<TCommandEntry> AlterGridCommands(TCommandContext& context) {
  // The editor lives as long as the window: its commands, the selection and the node drag.
  auto* e = new TNetworkEditController(context, context.Window());
  // Fills in the fields every entry shares: the ModelLoaded enable rule and a key match on any
  // modifiers. The kind is Plain unless given, and only Relocate node passes Button.
  const auto entry = [](const char* name, const char* caption, const char* toolbarText, const char* hint, Qt::Key key,
                        std::function<void(bool)> run, TCommandKind kind = TCommandKind::Plain) {
    // The run callback gets a bool. Relocate passes it on as on or off, and the other commands
    // ignore it.
    return TCommandEntry{
        name, caption, toolbarText, hint, key, TEnableRule::ModelLoaded, kind, TKeyMatch::AnyModifiers, std::move(run)};
  };
  // clang-format off
  return {
      entry("actionRelocateNode", "Relocate node", "Relocate", "Relocate node (Ins)", Qt::Key_Insert,
            [e](bool on) { e->Relocate(on); }, TCommandKind::Button),
      entry("actionSwapConnection", "Swap connection", "Swap", "Swap connection (F2)", Qt::Key_F2,
            [e](bool) { e->Swap(); }),
      entry("actionAddNode", "Add node", "Add", "Add node (F3)", Qt::Key_F3, [e](bool) { e->AddNode(); }),
      entry("actionRemoveNode", "Remove node", "Remove", "Remove node (F4)", Qt::Key_F4, [e](bool) { e->RemoveNode(); }),
      entry("actionAddMarkedNodes", "Add marked nodes", "Add marked", "Add marked nodes (F5)", Qt::Key_F5,
            [e](bool) { e->AddMarked(); }),
      entry("actionRemoveMarkedNodes", "Remove marked nodes", "Remove marked", "Remove marked nodes (F6)", Qt::Key_F6,
            [e](bool) { e->RemoveMarked(); }),
      entry("actionRemoveBoundaryNode", "Remove boundary node", "Boundary", "Remove boundary node elements (F7)",
            Qt::Key_F7, [e](bool) { e->RemoveBoundary(); }),
      entry("actionRemoveMarkedBoundary", "Remove marked boundary", "Marked boundary",
            "Remove marked boundary node elements (F8)", Qt::Key_F8, [e](bool) { e->RemoveMarkedBoundary(); }),
      entry("actionMarkGridNodes", "Mark nodes with >", "Mark", "Mark nodes with > (F9)", Qt::Key_F9,
            [e](bool) { e->MarkNodes(); }),
      entry("actionInsertLayer", "Insert layer ", "Insert layer", "Insert layer (F11)", Qt::Key_F11,
            [e](bool) { e->InsertLayer(); }),
      entry("actionRemoveLayer", "Remove layer", "Remove layer", "Remove layer (F12)", Qt::Key_F12,
            [e](bool) { e->RemoveLayer(); }),
  };
  // clang-format on
}

}  // namespace aquarond
