#pragma once
/// Settings of the section picture.

#include "options/TPersistentProf.h"
#include "support/Limits.h"

namespace aquarond {

/// The section's settings: those of every picture, the range of aquifers drawn, the colours and
/// brush patterns of the layer bands and the half-width of the band from which flowlines are
/// projected into the section.
class TPersistentSection : public TPersistentProf {
public:
  /// A section window at left 120, top 120, 400 × 200 pixels, every aquifer drawn.
  TPersistentSection();

  int UpperAquifer = 1;               ///< first aquifer drawn, 1-based
  int LowerAquifer = MaxAquifers;     ///< last aquifer drawn, 1-based, not above the model's count
  int AquiferColorIndex = 7;          ///< palette index 0..15 of the aquifer bands
  int AquitardColorIndex = 14;        ///< palette index 0..15 of the aquitard bands
  int AquiferBrush = 0;               ///< brush pattern of the aquifers: 0 solid … 7 diagonal cross
  int AquitardBrush = 0;              ///< brush pattern of the aquitards: 0 solid … 7 diagonal cross
  double FlowLineAreaWidth = 1000.0;  ///< half-width of the flowline band, map units

  /// Keeps the aquifer range inside a model of aquiferCount aquifers: an upper aquifer beyond the
  /// count becomes 1, a lower aquifer beyond it becomes the count, and a lower aquifer above the
  /// upper one becomes the upper one. With no aquifers the range is 1..1.
  void KeepInRange(int aquiferCount);

  /// Field-by-field comparison.
  bool operator==(const TPersistentSection&) const = default;
};

}  // namespace aquarond
