#include "mapview/MapColors.h"

namespace aquarond {

TColor ContrastColor(TColor background) {
  const int sum = RedOf(background) + GreenOf(background) + BlueOf(background);
  return sum < 382 ? MakeColor(255, 255, 255) : MakeColor(0, 0, 0);
}

TColor ModeMarkerColor(Tmode mode, TColor background) {
  switch (mode) {
    case moGrid:
    case moMesh: return MakeColor(255, 255, 255);
    case moWalk: return ContrastColor(background);
    case moEnter: return MakeColor(0, 0, 210);
    case moDraw: return MakeColor(0, 255, 0);
    case moResize: return MakeColor(240, 40, 40);
  }
  return ContrastColor(background);
}

TColor MarkerColor(Tmode mode, TColor background) {
  const TColor color = ModeMarkerColor(mode, background);
  if (color != background) return color;
  const auto half = [](int channel) { return channel >= 128 ? 0 : 255; };
  return MakeColor(half(BlueOf(background)), half(GreenOf(background)), half(RedOf(background)));
}

}  // namespace aquarond
