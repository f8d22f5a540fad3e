#pragma once
/// The triangular elements of the network. They are never stored: they follow from the ordered
/// neighbour lists (NeighbourOrder.h). The triangles around a node are (node, neighbour k,
/// neighbour k + 1) for k = 1 .. deg - 1, plus (node, neighbour deg, neighbour 1) when the node
/// is not a boundary node; each is counter-clockwise.

#include <array>
#include <vector>

#include "model/TNodeList.h"
#include "model/Tnode.h"

namespace aquarond {

/// One triangle by its corners, counter-clockwise in a valid network. Refers to nodes of the
/// model, owns nothing.
struct TTriangle {
  const Tnode* A = nullptr;
  const Tnode* B = nullptr;
  const Tnode* C = nullptr;
  bool operator==(const TTriangle&) const = default;
};

/// Calls visit(node, neighbourK, neighbourNext) for every triangle around the node, in list
/// order (the closing pair last, only for a node that is not a boundary node).
template <typename Visit>
void ForEachNodeTriangle(const Tnode& node, Visit&& visit) {
  const int degree = node.Neighbours.Count();
  if (degree < 2) return;
  const int pairs = node.IsBoundary() ? degree - 1 : degree;
  for (int k = 1; k <= pairs; ++k) {
    const int next = k == degree ? 1 : k + 1;
    visit(node, *node.Neighbours.Get(k), *node.Neighbours.Get(next));
  }
}

/// Calls visit(a, b, c) for every triangle of the network once, from its lowest-numbered corner
/// a (nodes in number order, then the node's neighbour pairs in list order), with a, b, c
/// counter-clockwise. nodes is the model's node list (positions = numbers).
template <typename Visit>
void ForEachTriangle(const TNodeList& nodes, Visit&& visit) {
  for (const Tnode* node : nodes) {
    const int number = node->Number;
    ForEachNodeTriangle(*node, [&](const Tnode& a, const Tnode& b, const Tnode& c) {
      if (b.Number > number && c.Number > number) visit(a, b, c);
    });
  }
}

/// The triangles around one node, as ForEachNodeTriangle.
std::vector<TTriangle> NodeTriangles(const Tnode& node);

/// Every triangle of the network once, as ForEachTriangle.
std::vector<TTriangle> NetworkTriangles(const TNodeList& nodes);

/// Number of triangles of the network (what ElementCount should be for a consistent network).
int CountTriangles(const TNodeList& nodes);

}  // namespace aquarond
