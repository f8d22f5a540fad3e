/*
 * Turns one triangle with values at its corners into contour geometry: level lines, filled bands,
 * or region borders, chosen by ContourTriangle after it sorts the corners into low, middle and
 * high. Level number n stands for the value n × interval; StartLevelNumber and FirstLevelAbove
 * find the levels between the corners, and ContourColor maps a level to a palette index. Results
 * are appended to the Segments, Pieces and Crossings lists of a TContourGeometry. The remaining
 * functions choose and check intervals and ranges and format levels for display.
 */
#include "mapview/Contours.h"

#include <algorithm>
#include <cmath>

#include "support/NumberFormat.h"
#include "support/NumberText.h"

namespace aquarond {
namespace {

/// Largest level number |n| a drawing accepts for the range minimum, intervals.
constexpr double MaxLevelNumber = 2147483647.0;
/// Most intervals over a range.
constexpr double MaxIntervals = 1500.0;

/// The point on edge P-Q where the linear value is v (vP != vQ).
TContourPoint OnEdge(const TContourCorner& p, const TContourCorner& q, double v) {
  // f lies in 0 .. 1 when v lies between the two values; e.g. values 2 and 6 with v = 3 give f =
  // 0.25.
  const double f = (v - p.V) / (q.V - p.V);
  return {p.X + f * (q.X - p.X), p.Y + f * (q.Y - p.Y)};
}

TContourPoint At(const TContourCorner& c) { return {c.X, c.Y}; }

void AddPiece(TContourGeometry& out, std::initializer_list<TContourPoint> points, long long level) {
  TContourPiece piece;
  for (const TContourPoint& p : points) piece.Points[static_cast<std::size_t>(piece.Count++)] = p;
  piece.Level = level;
  // Derived from the level, so every piece of one level gets the same palette index.
  piece.Color = ContourColor(level);
  out.Pieces.push_back(piece);
}

/// First level number above value.
long long FirstLevelAbove(double value, double interval) {
  // Starts at floor(value / interval) + 1.
  long long n = StartLevelNumber(value, interval) + 1;
  while (static_cast<double>(n) * interval <= value) ++n;  // rounding of floor(value / interval)
  return n;
}

void Lines(const TContourCorner& l, const TContourCorner& m, const TContourCorner& h, const TContourLevels& levels,
           TContourGeometry& out) {
  const double interval = levels.Interval;
  // Lines never draw level StartLevel or any level below it.
  long long n = std::max(FirstLevelAbove(l.V, interval), levels.StartLevel + 1);
  // For a fixed range the search starts no lower than the level at RangeMin.
  if (!levels.Automatic && static_cast<double>(n) * interval < levels.RangeMin)
    n = std::max(n, StartLevelNumber(levels.RangeMin, interval));
  for (;; ++n) {
    const double v = static_cast<double>(n) * interval;
    // A level at the highest value touches the triangle only in H, or runs along the edge M-H
    // when both have that value: the triangle on the other side of that edge, for which it is
    // the lowest edge, draws it.
    if (v >= h.V || (!levels.Automatic && v > levels.RangeMax)) break;
    // Levels still below a fixed range are skipped, not drawn.
    if (!levels.Automatic && v < levels.RangeMin) continue;
    // The segment runs from the long edge L-H to L-M or M-H; e.g. values 0, 4, 8 with v = 6 end on
    // M-H.
    out.Segments.push_back({OnEdge(l, h, v), v <= m.V ? OnEdge(l, m, v) : OnEdge(m, h, v), n});
  }
  // The level of the lowest edge, when both of its corners lie on it.
  if (l.V == m.V && l.V < h.V) {
    const double ratio = l.V / interval;
    const double rounded = std::round(ratio);
    // The 9e18 bound keeps the conversion to long long in range.
    if (rounded == ratio && std::fabs(rounded) < 9.0e18 && static_cast<long long>(rounded) > levels.StartLevel &&
        (levels.Automatic || (l.V >= levels.RangeMin && l.V <= levels.RangeMax)))
      out.Segments.push_back({At(l), At(m), static_cast<long long>(rounded)});
  }
}

void Borders(const std::array<TContourCorner, 3>& c, TContourGeometry& out) {
  // Exact comparisons: only identical values count as equal.
  const bool ab = c[0].V == c[1].V, bc = c[1].V == c[2].V, ca = c[2].V == c[0].V;
  // A flat triangle has no border inside it.
  if (ab && bc) return;
  if (!ab && !bc && !ca) {
    // All three values differ: three segments from the centroid to the edge midpoints.
    const TContourPoint g{(c[0].X + c[1].X + c[2].X) / 3.0, (c[0].Y + c[1].Y + c[2].Y) / 3.0};
    for (std::size_t i = 0; i < 3; ++i) {
      const TContourCorner& p = c[i];
      const TContourCorner& q = c[(i + 1) % 3];
      out.Segments.push_back({g, {(p.X + q.X) / 2.0, (p.Y + q.Y) / 2.0}, 0});
    }
    return;
  }
  // Two equal: the line across the two edges of the odd corner, just above halfway.
  const std::size_t odd = bc ? 0 : (ca ? 1 : 2);
  const TContourCorner& o = c[odd];
  const TContourCorner& p = c[(odd + 1) % 3];
  const TContourCorner& q = c[(odd + 2) % 3];
  const double low = std::min(o.V, p.V), high = std::max(o.V, p.V);
  // E.g. o.V = 0 and p.V = 10 give 5.00001; q has p's value, so both points sit at the same
  // fraction of their edges.
  const double level = low + 0.500001 * (high - low);
  out.Segments.push_back({OnEdge(o, p, level), OnEdge(o, q, level), 0});
}

void Bands(const TContourCorner& l, const TContourCorner& m, const TContourCorner& h, const TContourLevels& levels,
           TContourGeometry& out) {
  const double interval = levels.Interval;
  bool crossed = false;       // a level crossed the triangle
  bool previousOnLM = false;  // the last crossing ended on L-M
  TContourPoint q1, q2;       // the last crossing
  // Unlike Lines, bands start at StartLevel itself.
  for (long long n = std::max(FirstLevelAbove(l.V, interval), levels.StartLevel);; ++n) {
    const double v = static_cast<double>(n) * interval;
    // The 0.001 interval slack keeps a level at RangeMax, shifted slightly by rounding, inside the
    // range.
    if (v > h.V || (!levels.Automatic && v > levels.RangeMax + 0.001 * interval)) {
      // The rest of the triangle up to H takes this level's colour.
      if (!crossed)
        AddPiece(out, {At(m), At(l), At(h)}, n);
      else if (previousOnLM) {
        // The last crossing ended on L-M, so the part above includes M: two triangles cover it.
        AddPiece(out, {q1, q2, At(h)}, n);
        AddPiece(out, {At(m), q2, At(h)}, n);
      } else {
        AddPiece(out, {q1, q2, At(h)}, n);
      }
      return;
    }
    const bool onLM = v <= m.V;
    const TContourPoint p1 = OnEdge(l, h, v);
    // The same choice of edge as in Lines.
    const TContourPoint p2 = onLM ? OnEdge(l, m, v) : OnEdge(m, h, v);
    if (!crossed) {
      // The first band is the corner at L below the crossing, a triangle or, past M, a
      // quadrilateral.
      if (onLM)
        AddPiece(out, {p1, p2, At(l)}, n);
      else
        AddPiece(out, {p1, p2, At(m), At(l)}, n);
    } else {
      AddPiece(out, {p1, p2, q2, q1}, n);
      // When the crossings pass from L-M to M-H, the corner at M between them needs this extra
      // triangle.
      if (previousOnLM && !onLM) AddPiece(out, {At(m), p2, q2}, n);
    }
    // The last field is true under Automatic, or for a fixed range only for levels more than 0.999
    // intervals above RangeMin.
    out.Crossings.push_back({p1, p2, n, levels.Automatic || v > levels.RangeMin + 0.999 * interval});
    crossed = true;
    previousOnLM = onLM;
    q1 = p1;
    q2 = p2;
    if (v >= h.V) return;  // the crossing runs through H: nothing is left above it
  }
}

}  // namespace

int ContourColorNumber(long long levelNumber) {
  // 16534 mod 256 is 150, so level 0 gives 150 and ContourColor 0; e.g. level -151 gives -1,
  // lifted to 255.
  const long long r = (levelNumber % 256 + 16534 % 256) % 256;
  return static_cast<int>(r < 0 ? r + 256 : r);
}

int ContourColor(long long levelNumber) { return ContourColorNumber(levelNumber) % 15; }

long long StartLevelNumber(double value, double interval) {
  const double n = std::floor(value / interval);
  // Clamped to ±9e18 so the conversion to long long cannot overflow; NaN falls through to the
  // cast.
  if (n >= 9.0e18) return 9000000000000000000LL;
  if (n <= -9.0e18) return -9000000000000000000LL;
  return static_cast<long long>(n);
}

void ContourTriangle(const std::array<TContourCorner, 3>& corners, TContourMode mode, const TContourLevels& levels,
                     TContourGeometry& out) {
  if (mode == TContourMode::Borders) return Borders(corners, out);
  // A zero, negative or NaN interval draws no lines or bands.
  if (!(levels.Interval > 0.0)) return;
  std::array<const TContourCorner*, 3> s{&corners[0], &corners[1], &corners[2]};
  std::sort(s.begin(), s.end(), [](const TContourCorner* a, const TContourCorner* b) { return a->V < b->V; });
  const TContourCorner& l = *s[0];
  const TContourCorner& m = *s[1];
  const TContourCorner& h = *s[2];
  if (mode == TContourMode::Lines) {
    // A flat triangle draws no lines.
    if (l.V < h.V) Lines(l, m, h, levels, out);
    return;
  }
  Bands(l, m, h, levels, out);
}

double AutomaticInterval(double minimum, double maximum) {
  const double h = maximum - minimum;
  if (!(h > 0.0)) return 1.0;
  // E.g. h = 250: log10 gives 2.398, so power = 1; steps 1, 2 and 5 leave more than 15 intervals,
  // and the next decade's 20 gives 12.5, so 20 is chosen.
  const double power = std::pow(10.0, std::trunc(std::log10(h) - 2.0));
  static constexpr double Steps[] = {1.0, 2.0, 5.0};
  double interval = power;
  for (double decade = power;; decade *= 10.0) {
    bool found = false;
    for (double step : Steps) {
      interval = step * decade;
      if (h / interval <= 15.0) {
        found = true;
        break;
      }
    }
    if (found) break;
  }
  while (interval * MaxLevelNumber < minimum) interval *= 10.0;
  return interval;
}

namespace {

bool IntervalFormatKind(int kind) {
  switch (kind) {
    case 3:
    case 9:
    case 10:
    case 11:
    case 18:
    case 20:
    case 22:
    case 23:
    case 26:
    case 29: return true;
    default: return false;
  }
}

}  // namespace

std::optional<std::string> IntervalRefusal(double interval, double rangeMin, double rangeMax, int kind) {
  if (interval < 0.0) return std::string("Interval must be positive");
  // Zero is accepted without a message.
  if (interval == 0.0) return std::nullopt;
  // m is the smallest interval that keeps the range within MaxIntervals intervals.
  const double m = (rangeMax - rangeMin) / MaxIntervals;
  const double levels = rangeMin / interval;
  if (levels >= MaxLevelNumber || levels < -MaxLevelNumber) return std::string("Interval is too large");
  if (interval < m) {
    std::string text;
    if (kind == 3)
      text = FormatParameter(m, false);
    else if (m > -99.995 && m < 999.9995)
      text = FormatFixed(m + 0.0005, 3);
    else
      text = FormatSignificant(m, 7, 7, false, false);
    return "Interval is too small\nMinimum interval is " + text;
  }
  return std::nullopt;
}

std::string IntervalText(double value, double interval) {
  if (!std::isfinite(value)) return "0";
  const double magnitude = std::fabs(interval);
  // E.g. interval 0.05: log10 gives -1.30, k = -1, so two decimals; any interval from 0.1 up gives
  // k ≥ 0 and the general format.
  const int k = magnitude > 0.0 && std::isfinite(magnitude) ? static_cast<int>(std::trunc(std::log10(magnitude))) : 0;
  if (k < 0) return FormatFixed(value, 1 - k);
  std::string text = FormatGeneral(value, 5);
  // Left-padded to at least five characters.
  if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
  return text;
}

std::string ContourDialogText(double value, double interval, int kind) {
  return IntervalFormatKind(kind) ? IntervalText(value, interval) : FormatLevel(value, false);
}

bool DrawableRange(double rangeMin, double rangeMax, double interval) {
  // The negated tests also reject NaN.
  if (!(rangeMax > rangeMin) || !(interval > 0.0)) return false;
  const double levels = rangeMin / interval;
  return levels < MaxLevelNumber && levels >= -MaxLevelNumber && (rangeMax - rangeMin) / interval <= MaxIntervals;
}

}  // namespace aquarond
