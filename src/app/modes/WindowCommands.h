#pragma once
/// The commands and keys of the main window that work in every working mode but the generation
/// modes: the mode switches (Alt+1 .. Alt+4), copying the map (Ctrl+C), Esc, the zoom keys and
/// the keys the data tables move with.

#include <QString>
#include <vector>

#include "model/Tmode.h"
#include "modes/TCommandEntry.h"

namespace aquarond {

/// The modes with a toolbar, in the order of the View menu and the mode bar.
inline constexpr Tmode ToolbarModes[] = {moWalk, moEnter, moDraw, moResize};

/// Caption of a mode's View-menu item ("&Walk", ...); its toolbar shows it without the "&".
QString ModeCaption(Tmode mode);

/// Object name of a mode's View-menu item: "actionMode" and the mode's number.
QString ModeCommandName(Tmode mode);

/// The window-wide table: the View-menu mode items, "Map" of Export > Copy to clipboard and the
/// window-wide keys. Their keys hold in every mode.
std::vector<TCommandEntry> WindowCommands(TCommandContext& context);

}  // namespace aquarond
