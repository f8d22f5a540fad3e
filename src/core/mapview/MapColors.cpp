/*
 * Picks colours that stand out against a background: a fixed black-or-white contrast colour, a
 * fixed marker colour for each working mode with a fallback when that colour equals the
 * background, and a brightness-based darkening or lightening of any colour. ModeMarkerColor feeds
 * MarkerColor, and ReadableOn measures both colours with Brightness.
 */
#include "mapview/MapColors.h"

#include <algorithm>
#include <cmath>

namespace aquarond {

TColor ContrastColor(TColor background) {
  const int sum = RedOf(background) + GreenOf(background) + BlueOf(background);
  // 382 splits the channel sum range 0 .. 765 near its middle: grey 127, 127, 127 (sum 381) gets
  // white, grey 128, 128, 128 (sum 384) gets black.
  return sum < 382 ? MakeColor(255, 255, 255) : MakeColor(0, 0, 0);
}

TColor ModeMarkerColor(Tmode mode, TColor background) {
  switch (mode) {
    case moGrid:
    case moMesh: return MakeColor(255, 255, 255);
    case moWalk: return MakeColor(255, 0, 255);
    case moEnter: return MakeColor(0, 0, 210);
    case moDraw: return MakeColor(0, 255, 0);
    case moResize: return MakeColor(240, 40, 40);
  }
  // Modes without a case of their own take the contrast colour.
  return ContrastColor(background);
}

TColor MarkerColor(Tmode mode, TColor background) {
  const TColor color = ModeMarkerColor(mode, background);
  if (color != background) return color;
  const auto half = [](int channel) { return channel >= 128 ? 0 : 255; };
  // Each substitute channel is read from a different background channel (red from blue, blue from
  // red).
  return MakeColor(half(BlueOf(background)), half(GreenOf(background)), half(RedOf(background)));
}

double Brightness(TColor color) {
  return (0.299 * RedOf(color) + 0.587 * GreenOf(color) + 0.114 * BlueOf(color)) / 255.0;
}

TColor ReadableOn(TColor color, TColor background) {
  constexpr double Least = 0.35;
  const double own = Brightness(color);
  const double ground = Brightness(background);
  // Brightness is linear in the channels, so both branches below can hit the target brightness
  // exactly.
  if (std::abs(own - ground) >= Least) return color;
  const auto channel = [](int value, double toward, double share) {
    return static_cast<int>(std::lround(value + (toward - value) * share));
  };
  if (ground >= 0.5) {
    // Darker: every channel scaled down until the brightness is ground - Least.
    const double scale = own > 0.0 ? std::max(0.0, ground - Least) / own : 0.0;
    return MakeColor(channel(RedOf(color), 0, 1 - scale), channel(GreenOf(color), 0, 1 - scale),
                     channel(BlueOf(color), 0, 1 - scale));
  }
  // Lighter: every channel moved toward white until the brightness is ground + Least.
  const double share = own < 1.0 ? (std::min(1.0, ground + Least) - own) / (1.0 - own) : 0.0;
  return MakeColor(channel(RedOf(color), 255, share), channel(GreenOf(color), 255, share),
                   channel(BlueOf(color), 255, share));
}

}  // namespace aquarond
