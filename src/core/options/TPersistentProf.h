#pragma once
/// Settings shared by the profile and the section pictures.

#include "options/TWindowPlacement.h"

namespace aquarond {

/// The settings both the profile and the section picture keep for the program run and in the
/// user's settings: their window, the scales of the distance axis (horizontal, x) and the value
/// axis (vertical, y), the drawing switches and two palette indices.
class TPersistentProf {
public:
  virtual ~TPersistentProf() = default;

  bool Shown = false;               ///< the window is open
  TWindowPlacement Window;          ///< the window's placement, restored when it opens
  double HorizontalMin = 0.0;       ///< distance axis minimum, m along the line
  double HorizontalMax = 0.0;       ///< distance axis maximum, m
  double HorizontalInterval = 0.0;  ///< distance between ticks, m
  double VerticalMin = 0.0;         ///< value axis minimum (head or level), m
  double VerticalMax = 0.0;         ///< value axis maximum, m
  double VerticalInterval = 0.0;    ///< distance between ticks, m
  bool AutoHorizontal = true;       ///< fit the distance axis to the data
  bool AutoVertical = true;         ///< fit the value axis to the data
  bool ValueScale = true;           ///< draw the value axis with ticks and numbers on the left
  bool DistanceScale = true;        ///< draw the distance axis with ticks and numbers at the bottom
  bool LayerLabels = true;          ///< write the layer numbers in a column at the right
  bool HorizontalGrid = false;      ///< dotted lines at the value ticks
  bool VerticalGrid = false;        ///< dotted lines at the distance ticks
  int BackgroundColorIndex = 0;     ///< palette index 0..15 of the background
  int AxisColorIndex = 15;          ///< palette index 0..15 of the axes

  /// Repairs hand-set scales before a picture is built: for each axis that is not automatic an
  /// interval of 0, or one that would give more than 1000 ticks, becomes (max − min)/50, and the
  /// axis turns automatic again when the interval is not positive or max does not exceed min.
  void CheckScales();

  /// Field-by-field comparison of the shared settings.
  bool operator==(const TPersistentProf&) const = default;

protected:
  TPersistentProf() = default;
  TPersistentProf(const TPersistentProf&) = default;
  TPersistentProf& operator=(const TPersistentProf&) = default;
};

}  // namespace aquarond
