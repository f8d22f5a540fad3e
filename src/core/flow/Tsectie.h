#pragma once
/// The profile and section line: two end points on the map, distances along it and offsets
/// across it, and the model values sampled along it (heads for the profile, layer levels for the
/// section).

#include <vector>

namespace aquarond {

class TModel;
class Tnode;

/// One place along the line with the values sampled there. Only one of the two lists is filled
/// by a sampling.
struct TSectRec {
  double S = 0.0;              ///< distance along the line from A, m
  std::vector<double> Heads;   ///< heads of layers 0 .. N (index k = layer k; 0 the top head H0), m
  std::vector<double> Levels;  ///< [0] the top level, [2k - 1] top and [2k] bottom of aquifer k, m

  /// Head of layer k (0 .. N); 0 outside the list.
  double Head(int k) const { return k >= 0 && k < static_cast<int>(Heads.size()) ? Heads[k] : 0.0; }
  /// Level at 1-based position i (1 the top level, 2k the top of aquifer k, 2k + 1 its bottom);
  /// 0 outside the list.
  double Level(int i) const { return i >= 1 && i <= static_cast<int>(Levels.size()) ? Levels[i - 1] : 0.0; }
};

/// The records of a line in ascending order of distance.
class TSectList {
public:
  /// Puts a record after every record whose distance is not larger, except that a distance not
  /// larger than the first record's goes in front.
  void Add(TSectRec record);
  /// Removes every record.
  void Clear() { records_.clear(); }
  /// Number of records.
  int Count() const { return static_cast<int>(records_.size()); }
  /// True without records.
  bool Empty() const { return records_.empty(); }
  /// Record i (1 .. Count()).
  const TSectRec& Get(int i) const { return records_[static_cast<std::size_t>(i - 1)]; }
  /// All records, in order.
  const std::vector<TSectRec>& Records() const { return records_; }

private:
  std::vector<TSectRec> records_;
};

/// What a sampling collects.
enum class TSectKind {
  Heads,  ///< heads of layers 0 .. N
  Levels  ///< the top level and the top and bottom of every aquifer (needs thickness data)
};

/// The line of the profile and the section. The main window owns one for the whole model; the
/// profile and section pictures read it.
///
/// Geometry: A and B in map coordinates (m), length L = |B - A|, direction (cos, sin) =
/// (B - A) / L. For a point P the distance along the line is s = (P - A).(cos, sin) and the
/// offset n = (P - A).(-sin, cos), positive to the left of A -> B. A line of zero length has no
/// direction: s and n are 0 and a sampling gives no records.
class Tsectie {
public:
  double AX = 0.0;  ///< end point A, m
  double AY = 0.0;  ///< m
  double BX = 0.0;  ///< end point B, m
  double BY = 0.0;  ///< m

  /// The line across the model's extent through its middle: A = (x min, y mid), B = (x max,
  /// y mid).
  void SetDefault(const TModel& model);
  /// Moves end point A (first) or B (second) to (x, y), unless the model has no nodes or (x, y)
  /// lies within 0.01 (in x and in y) of either end point. True when the point moved.
  bool SetEndPoint(bool first, double x, double y, const TModel& model);

  /// L, m.
  double Length() const;
  /// cos of the direction (0 for a line of zero length).
  double Cos() const;
  /// sin of the direction (0 for a line of zero length).
  double Sin() const;
  /// Distance of (x, y) along the line from A, m.
  double DistanceAlong(double x, double y) const;
  /// Offset of (x, y) from the line, m, positive to the left of A -> B.
  double Offset(double x, double y) const;

  /// Discards the records and samples the model along the line: the values at A and B (in the
  /// element that contains each, weighted by sub-areas; none outside the network), at every
  /// crossing of a connection (interpolated along it) and at every node on the line (its own
  /// values), all with 0 < s < L except the ends.
  void Sample(const TModel& model, TSectKind kind);
  /// The records of the last sampling.
  const TSectList& Records() const { return records_; }
  /// Discards the records.
  void ClearRecords() { records_.Clear(); }

private:
  TSectList records_;
};

}  // namespace aquarond
