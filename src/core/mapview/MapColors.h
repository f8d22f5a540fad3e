#pragma once
/// The colour rules of the map: the contrast colour of a background and the colour of the
/// current-node marker in each working mode.

#include "model/Tmode.h"
#include "options/TColor.h"

namespace aquarond {

/// White when the red, green and blue of the background add up to less than 382, else black.
TColor ContrastColor(TColor background);

/// The marker colour of a mode before the background rule: generation white, walking magenta
/// (255, 0, 255: the grid itself is drawn in the contrast colour), input RGB 0, 0, 210, drawing
/// 0, 255, 0, alter-grid 240, 40, 40.
TColor ModeMarkerColor(Tmode mode, TColor background);

/// The current-node marker colour: the mode's colour, or, when that equals the background, a
/// substitute whose red is 0 for a background blue of 128 or more (else 255), whose green is 0
/// for a background green of 128 or more (else 255) and whose blue is 0 for a background red of
/// 128 or more (else 255).
TColor MarkerColor(Tmode mode, TColor background);

/// Brightness of a colour, 0 (black) .. 1 (white), as the eye weighs red, green and blue.
double Brightness(TColor color);

/// color where it stands out from background (brightness differing by 0.35 or more); else the
/// same hue darkened (on a light background) or lightened (on a dark one) until it does. Yellow
/// marks on white become dark yellow, blue ones on black light blue.
TColor ReadableOn(TColor color, TColor background);

}  // namespace aquarond
