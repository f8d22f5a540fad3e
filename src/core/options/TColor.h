#pragma once
/// Colours as the settings and the palette hold them: one integer 0x00BBGGRR (red in the low
/// byte, blue in the high byte), and the program's palette of 16 of them.

#include <array>
#include <cstdint>

namespace aquarond {

/// An RGB colour value 0x00BBGGRR; every channel 0..255.
using TColor = std::uint32_t;

/// Number of colours in the program's palette (entries 0..15, called A..P in the settings).
inline constexpr int PaletteSize = 16;

/// The program's 16-colour palette; drawing choices hold indices 0..15 into it.
using TPalette = std::array<TColor, PaletteSize>;

/// The colour with the given channels, each 0..255.
constexpr TColor MakeColor(int red, int green, int blue) {
  return static_cast<TColor>(red & 0xFF) | (static_cast<TColor>(green & 0xFF) << 8) |
         (static_cast<TColor>(blue & 0xFF) << 16);
}
/// The red channel of a colour, 0..255.
constexpr int RedOf(TColor color) { return static_cast<int>(color & 0xFF); }
/// The green channel of a colour, 0..255.
constexpr int GreenOf(TColor color) { return static_cast<int>((color >> 8) & 0xFF); }
/// The blue channel of a colour, 0..255.
constexpr int BlueOf(TColor color) { return static_cast<int>((color >> 16) & 0xFF); }

/// True for an index into the palette (0..15).
constexpr bool IsPaletteIndex(int index) { return index >= 0 && index < PaletteSize; }

}  // namespace aquarond
