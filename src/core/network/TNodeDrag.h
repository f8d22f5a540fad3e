#pragma once
/// Moving one node of a network by hand.

#include "model/TModel.h"

namespace aquarond {

/// Rounds value to the nearest multiple of spacing (m); a value exactly halfway between two
/// multiples goes towards zero. A spacing of 0 or less leaves the value.
double SnapToSpacing(double value, double spacing);

/// Twice the smallest area of the triangles round the node, m2, positive for the network's
/// counter-clockwise triangles and negative for a folded one; 0 for a node without triangles.
double SmallestTriangleArea(const Tnode& node);

/// Where snapping puts a dragged node.
struct TSnapGrid {
  bool On = false;  ///< snap switch of the map options
  double X = 0.01;  ///< x spacing, m
  double Y = 0.01;  ///< y spacing, m
};

/// A drag of one node: it follows the pointer as long as the smallest triangle round it keeps
/// at least 60 % of its area at the last accepted place (signed, so that a folded triangle is
/// refused) and the pointer lies inside the view; with Ctrl held every move is accepted, and the
/// lists of the node's neighbours are put in order too, so that a drag that repairs a folded
/// place leaves a consistent network. Refers to the model and the node (not owned).
class TNodeDrag {
public:
  /// Starts dragging node number (1 .. NodeCount): its place is saved.
  TNodeDrag(TModel& model, int number, TSnapGrid snap = {});

  /// The pointer moved to model point (x, y) (snapped first); inside: at least one pixel inside
  /// the view. Returns true when the node moved there; false when it went back to (stayed at) the
  /// last accepted place, where the pointer belongs too.
  bool MoveTo(double x, double y, bool ctrl, bool inside);
  /// Escape: the node goes back to where the drag started.
  void Cancel();

  /// The dragged node.
  Tnode& Node() const { return node_; }
  /// Last accepted place of the node, m.
  double AcceptedX() const { return acceptedX_; }
  double AcceptedY() const { return acceptedY_; }
  /// Place at the start of the drag, m.
  double StartX() const { return startX_; }
  double StartY() const { return startY_; }

private:
  void PlaceAt(double x, double y, bool withNeighbours);

  TModel& model_;
  Tnode& node_;
  TSnapGrid snap_;
  double startX_, startY_;
  double acceptedX_, acceptedY_;
  double acceptedArea_;  ///< smallest triangle area (twice, signed) at the last accepted place, m2
};

}  // namespace aquarond
