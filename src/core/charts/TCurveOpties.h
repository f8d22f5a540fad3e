#pragma once
/// The display settings of the time curves: curve kind, axes, labels, grids, colours and the
/// hand-set scales, and the time units the times are shown in.

#include <string>
#include <vector>

#include "options/TColor.h"

namespace aquarond {

/// What the graph shows.
enum class TCurveKind {
  TimeHead,      ///< the value at chosen nodes against time
  DistanceHead,  ///< the value along a row of chosen nodes at chosen times
};

/// Time units, by their index 0 .. 4.
inline constexpr int TimeUnitSeconds = 0;
inline constexpr int TimeUnitMinutes = 1;
inline constexpr int TimeUnitHours = 2;
inline constexpr int TimeUnitDays = 3;
inline constexpr int TimeUnitYears = 4;
inline constexpr int TimeUnitCount = 5;

/// Seconds in time unit `unit` (0 .. 4): 1, 60, 3600, 86400 and 31556736 (a year of 365.24 days).
double SecondsPerTimeUnit(int unit);
/// The name of time unit `unit`: "seconds", "minutes", "hours", "days", "years".
std::string TimeUnitName(int unit);
/// A model time (d) in time unit `unit`. Times are kept in days and converted only to be shown,
/// so switching units never changes them.
double TimeInUnit(double days, int unit);
/// A time given in unit `unit`, in days.
double TimeInDays(double value, int unit);

/// A hand-set scale of one axis.
struct TManualScale {
  double Min = 0.0;       ///< start of the axis
  double Max = 0.0;       ///< end of the axis
  double Interval = 0.0;  ///< step between ticks; 0: chosen as for automatic scaling
  bool operator==(const TManualScale&) const = default;
};

/// The display settings of the time-curve tool.
struct TCurveOpties {
  TCurveKind Kind = TCurveKind::TimeHead;
  bool LogHorizontal = false;   ///< time or distance axis logarithmic
  bool LogHead = false;         ///< head axis logarithmic
  bool AutoHead = true;         ///< head axis from the values drawn
  bool AutoHorizontal = true;   ///< time or distance axis from the times or nodes drawn
  bool CurveLabels = true;      ///< each curve labelled at its end
  bool NodesAsLabels = false;   ///< a time curve is labelled with its node's label, not its number
  bool HorizontalGrid = false;  ///< dotted lines across at the head ticks
  bool VerticalGrid = false;    ///< dotted lines up at the time or distance ticks
  bool NodesInProfile = false;  ///< the node positions marked on a distance axis
  bool ColorPerLayer = true;    ///< curves in the colour of their layer; else one colour per curve
  TColor Background = MakeColor(255, 255, 255);
  TColor Axes = MakeColor(0, 0, 0);
  TManualScale TimeScale;           ///< hand-set time axis, d
  TManualScale DistanceScale;       ///< hand-set distance axis, m
  TManualScale HeadScale;           ///< hand-set head axis, m (flux file: m3/d)
  int TimeUnit = TimeUnitDays;      ///< unit the times are shown in (0 .. 4)
  std::vector<TColor> LayerColors;  ///< colour of layer position 1, 2, ... of the file
};

/// The colour layer position l (1-based) is drawn in by default.
TColor DefaultLayerColor(int l);

}  // namespace aquarond
