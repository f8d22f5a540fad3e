#pragma once
/// The counter-clockwise order of a node's neighbours, from which the triangular elements of
/// the network follow (see Triangles.h).

namespace aquarond {

class Tnode;

/// Direction angle of the vector (dx, dy), radians in [0, 2 pi). Note the argument order
/// (dy first). dx = dy = 0 gives 3 pi / 2.
double Direction(double dy, double dx);

/// True when c lies to the left of the directed line a -> b (strictly).
bool IsLeftOf(const Tnode& a, const Tnode& b, const Tnode& c);

/// True when the common neighbours of a and b (and so the triangles along the edge a - b) lie
/// on one side of the edge only: the edge lies on the boundary of the network.
bool IsBoundaryEdge(const Tnode& a, const Tnode& b);

/// Puts the node's neighbours in counter-clockwise order of direction. A boundary node's list
/// runs along the interior from one boundary neighbour to the other, so that the pair (last,
/// first) spans the outside. Returns false when a boundary node has no suitable pair of
/// boundary neighbours (an invalid network): the list is then left in plain ascending order of
/// direction. Neighbours are not changed, only reordered.
bool OrderNeighbours(Tnode& node);

}  // namespace aquarond
