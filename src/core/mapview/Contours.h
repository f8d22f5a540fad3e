#pragma once
/// Contours of a node quantity, triangle by triangle: level lines, the borders between corners of
/// different values, and the colour bands of full-colour drawing, all in model coordinates. Also
/// the rules for the levels: the automatic interval, the refusals of an interval, the colour of
/// a band and the texts of levels.
///
/// Levels are whole multiples of the interval and are numbered by that multiple (64 bits), so a
/// range far from 0 at a small interval cannot overflow a level's number.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace aquarond {

/// Parameter kind of the labels (its contours are borders between different labels).
inline constexpr int LabelKind = 4;

/// A corner of a triangle: position (m) and value of the quantity.
struct TContourCorner {
  double X = 0.0;
  double Y = 0.0;
  double V = 0.0;
};

/// A point in model coordinates, m.
struct TContourPoint {
  double X = 0.0;
  double Y = 0.0;
  bool operator==(const TContourPoint&) const = default;
};

/// A line piece at one level (its number; for borders the number is 0).
struct TContourSegment {
  TContourPoint A;
  TContourPoint B;
  long long Level = 0;  ///< level number n: the level is n times the interval
};

/// A filled piece of a triangle (3 or 4 corners) in the colour of the band below level Level.
struct TContourPiece {
  std::array<TContourPoint, 4> Points{};
  int Count = 0;        ///< 3 or 4
  long long Level = 0;  ///< level number of the band's upper level
  int Color = 0;        ///< palette colour c(v) of the band, 0 .. 14
};

/// A crossing of a level through a triangle in full colour (for the legend).
struct TContourCrossing {
  TContourPoint A;
  TContourPoint B;
  long long Level = 0;  ///< level number
  bool Passes = true;   ///< inside the specified range (every level passes in automatic mode)
};

/// What to compute of a triangle.
enum class TContourMode {
  Lines,      ///< level lines
  Borders,    ///< borders between corners of different values (labels, interval 0)
  FullColour  ///< colour bands between the levels
};

/// The levels of a drawing.
struct TContourLevels {
  double Interval = 1.0;  ///< spacing of the levels (> 0 except for borders)
  bool Automatic = true;  ///< every level counts; otherwise only those in the range
  double RangeMin = 0.0;  ///< specified range (not automatic)
  double RangeMax = 0.0;
  /// Number of the start level, the largest multiple of the interval not above the lowest value
  /// of the drawing: lines are drawn above it, bands from it on.
  long long StartLevel = -(1LL << 62);
};

/// The geometry of triangles, appended to by ContourTriangle. Clear it to reuse its room.
struct TContourGeometry {
  std::vector<TContourSegment> Segments;
  std::vector<TContourPiece> Pieces;
  std::vector<TContourCrossing> Crossings;
  void Clear() {
    Segments.clear();
    Pieces.clear();
    Crossings.clear();
  }
};

/// The contours of one triangle, appended to out, in model coordinates:
///   - Lines: with the corners sorted by value into L <= M <= H, every level vL < v <= vH gives a
///     segment from the point on edge L-H to the point on L-M (v <= vM) or M-H, the point on P-Q
///     at the fraction (v - vP) / (vQ - vP) from P. Outside automatic mode only levels in the
///     range count.
///   - Borders: three different values give three lines from the centroid to the edges'
///     midpoints; two equal ones a line across the edges of the odd corner at the value
///     lowest + 0.500001 (highest - lowest); three equal ones nothing.
///   - FullColour: the bands between successive levels crossing the triangle as triangles and
///     quadrilaterals in the colour of their upper level (ContourColor), the rest up to H in
///     the colour of the first level not below vH; a level beyond the range maximum (outside
///     automatic mode) ends the bands, the rest taking its colour. Every crossing is reported.
void ContourTriangle(const std::array<TContourCorner, 3>& corners, TContourMode mode, const TContourLevels& levels,
                     TContourGeometry& out);

/// The number of the level v = n interval: Round(v / interval).
/// Palette colour of the band below level number n: ((n + 16534) mod 256) mod 15, remainders
/// non-negative (colour 15 is never used).
int ContourColor(long long levelNumber);
/// The colour number (n + 16534) mod 256 of level number n (the legend counts colours from it).
int ContourColorNumber(long long levelNumber);

/// Number of the largest multiple of the interval not above value: floor(value / interval).
long long StartLevelNumber(double value, double interval);

/// The interval chosen for a data range of height h = maximum - minimum: from 10^Trunc(log10 h
/// - 2) through 2, 5, 10, 20, 50, ... times that power until h / interval <= 15; then times 10
/// while interval x 2147483647 is below the minimum.
double AutomaticInterval(double minimum, double maximum);

/// Why an interval cannot be taken for the range, or nothing when it can: "Interval must be
/// positive" (negative), "Interval is too large" (range minimum / interval beyond +-2147483647
/// intervals), "Interval is too small\nMinimum interval is m" (below m = range / 1500, m written
/// for the quantity kind). An interval of 0 (borders) is always taken.
std::optional<std::string> IntervalRefusal(double interval, double rangeMin, double rangeMax, int kind);

/// Interval format of a value: with k = Trunc(log10 |interval|), 1 - k decimals for negative k,
/// else "%5.5g"; "0" when it cannot be written.
std::string IntervalText(double value, double interval);

/// A minimum or maximum in the contour dialog: in the interval format for the kinds of
/// discharges, anisotropy, storativity, precipitation and resistance-like top-system quantities
/// (3, 9, 10, 11, 18, 20, 22, 23, 26, 29), as a level (three decimals, or seven significant
/// digits outside -99.995 .. 999.9995) for the others.
std::string ContourDialogText(double value, double interval, int kind);

/// True when range minimum / interval lies within +-2147483647 intervals and the range holds at
/// most 1500 intervals: a range a drawing can use.
bool DrawableRange(double rangeMin, double rangeMax, double interval);

}  // namespace aquarond
