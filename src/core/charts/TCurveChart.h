#pragma once
/// The time-curve graph of a result file: which times, nodes and layers are chosen, whether they
/// can be drawn, the scales and the drawing, and zooming.

#include <string>
#include <vector>

#include "charts/CurveScales.h"
#include "charts/TCurveOpties.h"
#include "charts/TGraphPlotter.h"
#include "charts/TTimeHeadFile.h"

namespace aquarond {

/// A node of a distance-head graph: its column and its distance from the first chosen node.
struct TProfileNode {
  int Column = 0;         ///< 1-based column of the file
  double Distance = 0.0;  ///< sqrt(dx^2 + dy^2) from the first chosen node, m
  bool operator==(const TProfileNode&) const = default;
};

/// The graph of one result file. The file is referred to, not owned, and must outlive the
/// chart. The choices are ticks by 0-based position: Times[t - 1] for time t, and so on; a new
/// chart ticks everything.
class TCurveChart {
public:
  explicit TCurveChart(const TTimeHeadFile& file);

  /// The file drawn.
  const TTimeHeadFile& File() const { return file_; }

  std::vector<bool> Times;    ///< ticked times, by position in the file
  std::vector<bool> Columns;  ///< ticked node columns
  std::vector<bool> Layers;   ///< ticked layers
  TCurveOpties Options;       ///< how the graph is drawn

  /// Why the choices cannot be drawn, the first reason in this order: the same node twice in a
  /// profile of two, too few nodes or times, no layer, a logarithmic profile of fewer than three
  /// nodes, hand-set scales out of order, too small an interval, non-positive values on a
  /// logarithmic axis, a profile of a flux file, a profile of no time, a second node at the
  /// first one's place on a logarithmic distance axis. "" when the graph can be drawn.
  std::string Validate() const;

  /// The chosen nodes of a distance-head graph sorted by distance from the first chosen node
  /// (ties in file order).
  std::vector<TProfileNode> ProfileNodes() const;

  /// Draws the graph on a picture of width x height pixels. Throws TDataError with Validate()'s
  /// message, having drawn nothing, when the choices cannot be drawn.
  void Draw(TGraphPlotter& plotter, int width, int height);

  /// True once a graph was drawn.
  bool Drawn() const { return drawn_; }
  /// The mapping of the last graph drawn.
  const TGraphTransform& Transform() const { return transform_; }
  /// The horizontal axis of the last graph (time in the shown unit, or distance).
  const TAxisTicks& HorizontalAxis() const { return horizontal_; }
  /// The head axis of the last graph.
  const TAxisTicks& HeadAxis() const { return head_; }

  /// Sets both axes to the hand-set range of the pixel rectangle (x1, y1) - (x2, y2) of the last
  /// graph, remembering the scales before. False, and nothing changed, for a rectangle without
  /// width or height or before a graph was drawn.
  bool ZoomIn(int x1, int y1, int x2, int y2);
  /// Returns to the scales before the last ZoomIn; false when there is none.
  bool ZoomOut();
  /// Both axes back to automatic scaling.
  void AutoScale();

private:
  struct TScales {
    bool AutoHead = true;
    bool AutoHorizontal = true;
    TManualScale Horizontal;
    TManualScale Head;
  };
  /// The times drawn (positions 1-based) and their values on the time axis.
  std::vector<int> DrawnTimes() const;
  int CountTicked(const std::vector<bool>& ticks) const;
  /// The hand-set horizontal scale in the values of the axis (time unit or m).
  TManualScale HorizontalScaleShown() const;
  TManualScale& HorizontalScaleStored();

  const TTimeHeadFile& file_;
  TGraphTransform transform_;
  TAxisTicks horizontal_;
  TAxisTicks head_;
  bool drawn_ = false;
  std::vector<TScales> zoomStack_;
};

}  // namespace aquarond
