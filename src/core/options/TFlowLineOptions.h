#pragma once
/// Colours of flowlines.

#include <array>
#include <cassert>

#include "options/TColor.h"

namespace aquarond {

/// The colours of flowline points by their aquifer number 0, 1, 2, as palette indices.
struct TFlowLineOptions {
  std::array<int, 3> ColorIndexLayer{10, 10, 1};  ///< palette index 0..15 per aquifer number 0..2

  /// The colour of a flowline point in aquifer number layer (0..2), looked up in palette.
  TColor LayerColor(int layer, const TPalette& palette) const {
    assert(layer >= 0 && layer < static_cast<int>(ColorIndexLayer.size()));
    return palette.at(static_cast<std::size_t>(ColorIndexLayer[static_cast<std::size_t>(layer)]));
  }
  bool operator==(const TFlowLineOptions&) const = default;
};

}  // namespace aquarond
