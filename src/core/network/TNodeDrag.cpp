/*
 * Lets a node of the network follow the pointer without letting its triangles collapse.
 * SnapToSpacing rounds the pointer to the grid. SmallestTriangleArea measures the node's worst
 * triangle. MoveTo tries the new place, compares that measure with the one at the last accepted
 * place, and either keeps the new place or falls back to the old one. PlaceAt writes the
 * coordinates and reorders the neighbour lists, which has to follow every coordinate change.
 * Cancel puts the node back at the start and rebuilds the model's extent and centre.
 */
#include "network/TNodeDrag.h"

#include <cmath>
#include <limits>

#include "model/NeighbourOrder.h"
#include "model/Triangles.h"

namespace aquarond {

double SnapToSpacing(double value, double spacing) {
  // A zero, negative or NaN spacing fails this test, so the value comes back unchanged.
  if (!(spacing > 0.0)) return value;
  const double steps = value / spacing;
  // Works on the magnitude so both signs round alike. With spacing 1, 3.7 becomes 4 and -2.5
  // becomes -2; copysign puts the sign back.
  double whole = std::floor(std::abs(steps));
  // Nearer to the next multiple away from zero: round up; exactly halfway stays towards zero.
  if (std::abs(steps) - whole > 0.5) whole += 1.0;
  return std::copysign(whole * spacing, value);
}

double SmallestTriangleArea(const Tnode& node) {
  double smallest = std::numeric_limits<double>::infinity();
  ForEachNodeTriangle(node, [&](const Tnode& a, const Tnode& b, const Tnode& c) {
    // DoubleAreaXY is negated so that the network's own orientation counts positive. Infinity
    // survives only when the node has no triangles, and then 0 is returned.
    smallest = std::min(smallest, -TModel::DoubleAreaXY(a.X, a.Y, b.X, b.Y, c.X, c.Y));
  });
  return std::isinf(smallest) ? 0.0 : smallest;
}

TNodeDrag::TNodeDrag(TModel& model, int number, TSnapGrid snap)
    : model_(model),
      node_(*model.Node(number)),
      snap_(snap),
      startX_(node_.X),
      startY_(node_.Y),
      acceptedX_(node_.X),
      acceptedY_(node_.Y),
      acceptedArea_(SmallestTriangleArea(node_)) {}

void TNodeDrag::PlaceAt(double x, double y, bool withNeighbours) {
  node_.X = x;
  node_.Y = y;
  OrderNeighbours(node_);
  if (withNeighbours)
    for (Tnode* neighbour : node_.Neighbours) OrderNeighbours(*neighbour);
}

bool TNodeDrag::MoveTo(double x, double y, bool ctrl, bool inside) {
  if (snap_.On) {
    x = SnapToSpacing(x, snap_.X);
    y = SnapToSpacing(y, snap_.Y);
  }
  const double keptX = node_.X, keptY = node_.Y;
  node_.X = x;
  node_.Y = y;
  const double area = SmallestTriangleArea(node_);
  // Example: with 10 at the accepted place, a move needs at least 6 and the pointer inside the
  // view; Ctrl skips both tests.
  if (!ctrl && !(inside && area >= 0.6 * acceptedArea_)) {
    node_.X = keptX;
    node_.Y = keptY;
    PlaceAt(acceptedX_, acceptedY_, false);
    return false;
  }
  // With Ctrl the neighbours' lists are reordered as well, because an unchecked move may have
  // changed their angular order too.
  PlaceAt(x, y, ctrl);
  acceptedX_ = x;
  acceptedY_ = y;
  // Measured again after PlaceAt, because reordering the lists can change which triangles surround
  // the node.
  acceptedArea_ = SmallestTriangleArea(node_);
  model_.UpdateExtent(x, y);
  model_.MarkNetworkModified();
  return true;
}

void TNodeDrag::Cancel() {
  PlaceAt(startX_, startY_, true);
  acceptedX_ = startX_;
  acceptedY_ = startY_;
  acceptedArea_ = SmallestTriangleArea(node_);
  // The extent is computed again from scratch, because the incremental UpdateExtent calls of the
  // accepted moves cannot be undone one by one.
  model_.ComputeExtent();
  model_.ComputeCenter();
}

}  // namespace aquarond
