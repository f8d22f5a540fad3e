#pragma once
/// The drawer of vectors and circles: the logic of the dialog "Draw vectors or circles" and the
/// making or updating of the layers.

#include <functional>
#include <string>

#include "model/TParamLaag.h"
#include "options/TColor.h"

namespace aquarond {

class TNetwerk;
class TTekening;
class TStromingTekening;
class TCircleTekening;

/// What a drawing command left for the user.
struct TSymbolOutcome {
  TTekening* Layer = nullptr;  ///< the layer made or updated (in the map's list), null when refused
  std::string Warning;         ///< a warning to show; empty when none
  std::string Status;          ///< the status line; empty when unchanged
};

/// Makes vector and circle layers for the map and keeps one layer per aquifer (vectors) or per
/// quantity (circles).
class TETekenVectors {
public:
  /// Arrows are offered for the head of an aquifer (index above 0).
  static bool VectorsOffered(TParamLaag quantity);
  /// Circles are offered for every quantity but the labels.
  static bool CirclesOffered(TParamLaag quantity);

  /// The vector layer of the aquifer in the map's list, or null.
  static TStromingTekening* FindVectors(const TNetwerk& view, int aquifer);
  /// The circle layer of the quantity in the map's list, or null.
  static TCircleTekening* FindCircles(const TNetwerk& view, TParamLaag quantity);

  /// Vectors of aquifer with arrows of at most maxLength pixels: "No non-marked nodes found"
  /// with nonMarkedOnly and no non-marked node; else vmax = MaxVectorLength over the drawn nodes
  /// (which leaves their vectors in VX, VY), "no flow in aquifer n" when it is 0; else the factor
  /// maxLength S / vmax, the status "max. length  = <vmax, 2 decimals> <unit>/d", and the layer
  /// of the aquifer updated (colour, length, factor, flag) or a new one appended. The caller
  /// draws it.
  TSymbolOutcome Vectors(TNetwerk& view, int aquifer, int maxLength, bool nonMarkedOnly, TColor color) const;

  /// Circles of quantity (named name) of at most size pixels: "No non-marked nodes found" with
  /// nonMarkedOnly and no non-marked node; else the layer of the quantity updated (colour,
  /// size, discs, flag) or a new one appended. The caller draws it.
  TSymbolOutcome Circles(TNetwerk& view, TParamLaag quantity, const std::string& name, int size, bool discs,
                         bool nonMarkedOnly, TColor color) const;

  /// Given to every vector layer made or updated: called when an arrow was too long (beep).
  std::function<void()> Beep;
};

}  // namespace aquarond
