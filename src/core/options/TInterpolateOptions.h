#pragma once
/// Options of the interpolation of node data, kept for the program run.

namespace aquarond {

/// How the interpolation of a data column fills its zero-valued nodes by inverse distance
/// weighting. Kept in the global options for the program run; not stored in the settings.
struct TInterpolateOptions {
  double Power = 2.0;          ///< exponent of the inverse distance weights
  bool UseMaxRadius = false;   ///< ignore data nodes beyond MaxRadius
  double MaxRadius = 0.0;      ///< largest distance of a data node, map units
  bool NonMarkedOnly = false;  ///< interpolate within non-marked areas only
  bool operator==(const TInterpolateOptions&) const = default;
};

}  // namespace aquarond
