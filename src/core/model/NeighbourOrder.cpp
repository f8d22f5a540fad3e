#include "model/NeighbourOrder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "model/Tnode.h"
#include "support/Index.h"

namespace aquarond {

double Direction(double dy, double dx) {
  double angle;
  if (dx != 0.0) {
    angle = std::atan(dy / dx);
    if (dx < 0.0) angle += std::numbers::pi;
  } else {
    angle = dy > 0.0 ? std::numbers::pi / 2.0 : 3.0 * std::numbers::pi / 2.0;
  }
  if (angle < 0.0) angle += 2.0 * std::numbers::pi;
  return angle;
}

bool IsLeftOf(const Tnode& a, const Tnode& b, const Tnode& c) {
  return (c.X - a.X) * (b.Y - a.Y) < (b.X - a.X) * (c.Y - a.Y);
}

bool IsBoundaryEdge(const Tnode& a, const Tnode& b) {
  int count = 0;
  bool side = false;
  for (const Tnode* t : b.Neighbours) {
    if (t == &a || t == nullptr || a.Neighbours.IndexOf(t) < 0) continue;
    const bool left = IsLeftOf(a, b, *t);
    if (count == 0) {
      count = 1;
      side = left;
    } else if (left != side) {
      count = 2;  // triangles on both sides: an interior edge
      break;
    }
  }
  return count == 1;
}

namespace {

/// Rotates the list left (first to the end) until accept(first, last) holds, at most one full
/// turn. Returns false when no rotation is acceptable; the list is then back where it started.
template <typename Accept>
bool RotateUntil(std::vector<Tnode*>& list, Accept&& accept) {
  for (std::size_t turn = 0; turn < list.size(); ++turn) {
    if (accept(*list.front(), *list.back())) return true;
    std::rotate(list.begin(), list.begin() + 1, list.end());
  }
  return false;
}

}  // namespace

bool OrderNeighbours(Tnode& node) {
  const int degree = node.Neighbours.Count();
  if (degree == 0) return true;

  struct TEntry {
    double Angle;
    Tnode* Neighbour;
  };
  std::vector<TEntry> entries;
  entries.reserve(static_cast<std::size_t>(degree));
  for (Tnode* neighbour : node.Neighbours)
    entries.push_back({Direction(neighbour->Y - node.Y, neighbour->X - node.X), neighbour});
  // Ascending direction. Two neighbours in one direction (only a folded network has them) go
  // nearer first, then by number, so that the order never depends on the order read: a network
  // written and read again keeps its lists.
  std::sort(entries.begin(), entries.end(), [&node](const TEntry& a, const TEntry& b) {
    if (a.Angle != b.Angle) return a.Angle < b.Angle;
    const double da = std::hypot(a.Neighbour->X - node.X, a.Neighbour->Y - node.Y);
    const double db = std::hypot(b.Neighbour->X - node.X, b.Neighbour->Y - node.Y);
    if (da != db) return da < db;
    return a.Neighbour->Number < b.Neighbour->Number;
  });

  std::vector<Tnode*> sorted;
  sorted.reserve(entries.size());
  for (const TEntry& entry : entries) sorted.push_back(entry.Neighbour);

  bool valid = true;
  if (node.IsBoundary()) {
    if (degree == 2) {
      // The counter-clockwise sweep from the first to the second neighbour is at most pi.
      if (entries[1].Angle - entries[0].Angle > std::numbers::pi) std::swap(sorted[0], sorted[1]);
    } else {
      std::vector<Tnode*> rotated = sorted;
      valid = RotateUntil(
          rotated, [](const Tnode& first, const Tnode& last) { return first.IsBoundary() && last.IsBoundary(); });
      const auto boundaryNeighbours =
          std::count_if(rotated.begin(), rotated.end(), [](const Tnode* t) { return t->IsBoundary(); });
      if (valid && boundaryNeighbours > 2) {
        valid = RotateUntil(rotated, [&node](const Tnode& first, const Tnode& last) {
          return IsBoundaryEdge(node, first) && IsBoundaryEdge(node, last);
        });
      }
      if (valid) sorted = rotated;
    }
  }

  for (int i = 1; i <= degree; ++i) node.Neighbours.Put(i, sorted[ZeroBased(i)]);
  return valid;
}

}  // namespace aquarond
