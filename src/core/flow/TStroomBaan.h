#pragma once
/// The flow-path store: flowline points (TStroomPunt), flowlines (TStroomLijn) and a flow path
/// of flowlines with the time marks of all its lines (TStroomBaan). Filled by the tracer while
/// it writes a flowline file and by the flowline-file reader; drawn by the flow-path layer.

#include <memory>
#include <vector>

#include "options/TColor.h"

namespace aquarond {

struct TFlowLineOptions;

/// One point of a flowline.
struct TStroomPunt {
  double X = 0.0;   ///< m
  double Y = 0.0;   ///< m
  double Z = 0.0;   ///< elevation, m (0 in a 2-dimensional path)
  int Aquifer = 0;  ///< aquifer number of the point, picks its colour (0 = top system)
  bool operator==(const TStroomPunt&) const = default;
};

/// One flowline: its points in tracing order. Reads are 1-based; a number outside 1 .. Count()
/// reads 0.
class TStroomLijn {
public:
  /// Appends a point.
  void Add(const TStroomPunt& point) { points_.push_back(point); }
  /// Number of points.
  int Count() const { return static_cast<int>(points_.size()); }
  /// Point i (1 .. Count()); a zero point outside.
  TStroomPunt Point(int i) const {
    return i >= 1 && i <= Count() ? points_[static_cast<std::size_t>(i - 1)] : TStroomPunt{};
  }
  double X(int i) const { return Point(i).X; }           ///< m; 0 outside 1 .. Count()
  double Y(int i) const { return Point(i).Y; }           ///< m; 0 outside 1 .. Count()
  double Z(int i) const { return Point(i).Z; }           ///< m; 0 outside 1 .. Count()
  int Aquifer(int i) const { return Point(i).Aquifer; }  ///< 0 outside 1 .. Count()
  /// All points, first to last.
  const std::vector<TStroomPunt>& Points() const { return points_; }

private:
  std::vector<TStroomPunt> points_;
};

/// A set of flowlines and one extra line that collects the time marks of all of them (created
/// with the first mark). Reads are 1-based and yield 0 outside their range.
class TStroomBaan {
public:
  /// Starts a new line with its first point.
  void StartLine(const TStroomPunt& point);
  /// Appends a point to the last line (starts one when there is none).
  void AddPoint(const TStroomPunt& point);
  /// Adds a time mark.
  void AddMark(const TStroomPunt& point);

  /// Number of lines.
  int LineCount() const { return static_cast<int>(lines_.size()); }
  /// Line i (1 .. LineCount()); an empty line outside.
  const TStroomLijn& Line(int i) const;
  /// Number of points of line i; 0 outside 1 .. LineCount().
  int PointCount(int i) const { return Line(i).Count(); }
  double X(int i, int j) const { return Line(i).X(j); }  ///< point j of line i, m
  double Y(int i, int j) const { return Line(i).Y(j); }  ///< point j of line i, m
  double Z(int i, int j) const { return Line(i).Z(j); }  ///< point j of line i, m
  /// Colour of point j of line i: the flowline colour of its aquifer number.
  TColor PointColor(int i, int j, const TFlowLineOptions& options, const TPalette& palette) const;

  /// Number of marks (0 before the first).
  int MarkCount() const { return marks_ ? marks_->Count() : 0; }
  /// The mark line, or null before the first mark.
  const TStroomLijn* Marks() const { return marks_.get(); }
  double MarkX(int j) const { return marks_ ? marks_->X(j) : 0.0; }  ///< m
  double MarkY(int j) const { return marks_ ? marks_->Y(j) : 0.0; }  ///< m
  double MarkZ(int j) const { return marks_ ? marks_->Z(j) : 0.0; }  ///< m
  /// Colour of mark j, as PointColor.
  TColor MarkColor(int j, const TFlowLineOptions& options, const TPalette& palette) const;

  TColor Color = 0;      ///< drawing colour given by the layer (2-dimensional paths)
  int PaletteIndex = 0;  ///< palette index of that colour
  bool ThreeD = false;   ///< the lines are 3-dimensional (coloured per point)

private:
  std::vector<TStroomLijn> lines_;
  std::unique_ptr<TStroomLijn> marks_;
};

/// The flowline colour of an aquifer number: the flowline options hold colours for 0, 1 and 2;
/// deeper aquifers take the colour of 2.
TColor FlowlineAquiferColor(int aquifer, const TFlowLineOptions& options, const TPalette& palette);

}  // namespace aquarond
