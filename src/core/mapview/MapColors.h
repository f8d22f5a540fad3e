#pragma once
/// The colour rules of the map: the contrast colour of a background and the colour of the
/// current-node marker in each working mode.

#include "model/Tmode.h"
#include "options/TColor.h"

namespace aquarond {

/// White when the red, green and blue of the background add up to less than 382, else black.
TColor ContrastColor(TColor background);

/// The marker colour of a mode before the background rule: generation white, walking the
/// contrast colour, input RGB 0, 0, 210, drawing 0, 255, 0, alter-grid 240, 40, 40.
TColor ModeMarkerColor(Tmode mode, TColor background);

/// The current-node marker colour: the mode's colour, or, when that equals the background, a
/// substitute whose red is 0 for a background blue of 128 or more (else 255), whose green is 0
/// for a background green of 128 or more (else 255) and whose blue is 0 for a background red of
/// 128 or more (else 255).
TColor MarkerColor(Tmode mode, TColor background);

}  // namespace aquarond
