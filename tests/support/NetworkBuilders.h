#pragma once
/// Small hand-made networks for tests and benchmarks: a triangulated rectangle, a radial
/// network and a network from a point and edge list. Header-only so that the benchmark
/// programs can use it without the test support library.

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "model/TModel.h"
#include "model/Triangles.h"

namespace aquarond::test {

/// Connects two nodes both ways without telling the registry (builders work before a registry
/// is attached).
inline void ConnectBoth(Tnode& a, Tnode& b) {
  a.Neighbours.Add(&b);
  b.Neighbours.Add(&a);
}

/// A point of BuildNetwork: coordinates (m) and boundary flag.
struct TPoint {
  double X = 0.0;
  double Y = 0.0;
  bool Boundary = false;
};

/// Finishes a built network: orders the neighbours, counts the elements, sets extent and
/// centre. Returns the numbers of nodes whose neighbours could not be ordered.
inline std::vector<int> FinishNetwork(TModel& model) {
  std::vector<int> invalid = model.OrderAllNeighbours();
  model.ElementCount = CountTriangles(model.Nodes);
  model.ComputeExtent();
  model.ComputeCenter();
  return invalid;
}

/// Builds a network in an empty model from points (node i + 1 = points[i]) and edges (pairs of
/// 1-based node numbers, each edge once), with layerCount aquifers. Neighbour lists are put in
/// order. Returns the numbers of nodes whose neighbours could not be ordered.
inline std::vector<int> BuildNetwork(TModel& model, const std::vector<TPoint>& points,
                                     const std::vector<std::pair<int, int>>& edges, int layerCount = 1) {
  model.CreateAquifers(layerCount);
  for (const TPoint& point : points) {
    Tnode& node = model.AppendNode();
    node.X = point.X;
    node.Y = point.Y;
    node.SetBoundary(point.Boundary);
  }
  for (const auto& [a, b] : edges) ConnectBoth(*model.Node(a), *model.Node(b));
  return FinishNetwork(model);
}

/// Number of node (column i, row j) of a rectangle of nx columns, both 0-based: row by row
/// from the lower left corner, 1-based.
inline int RectangleNode(int nx, int i, int j) { return j * nx + i + 1; }

/// Builds, in an empty model, a rectangle of nx x ny nodes spaced dx, dy (m) from (0, 0), each
/// cell split into two triangles along its diagonal from lower left to upper right, with
/// layerCount aquifers. The outer ring is the boundary; neighbours are ordered; ElementCount
/// is 2 (nx - 1)(ny - 1).
inline void BuildRectangle(TModel& model, int nx, int ny, double dx = 1.0, double dy = 1.0, int layerCount = 1) {
  model.CreateAquifers(layerCount);
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      Tnode& node = model.AppendNode();
      node.X = i * dx;
      node.Y = j * dy;
      node.SetBoundary(i == 0 || j == 0 || i == nx - 1 || j == ny - 1);
    }
  }
  const auto at = [&](int i, int j) -> Tnode& { return *model.Node(RectangleNode(nx, i, j)); };
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      if (i + 1 < nx) ConnectBoth(at(i, j), at(i + 1, j));
      if (j + 1 < ny) ConnectBoth(at(i, j), at(i, j + 1));
      if (i + 1 < nx && j + 1 < ny) ConnectBoth(at(i, j), at(i + 1, j + 1));
    }
  }
  FinishNetwork(model);
}

/// Number of node k (0-based) of ring r (1 .. rings) of a radial network with perRing nodes
/// per ring; the centre is node 1.
inline int RadialNode(int perRing, int r, int k) { return 1 + (r - 1) * perRing + (k % perRing) + 1; }

/// Builds, in an empty model, a centre node at (0, 0) and rings 1 .. rings of perRing nodes
/// (3 .. 20) at radius r * spacing (m), node k of each ring at angle 2 pi k / perRing. The
/// centre connects to ring 1; ring r to r + 1 by node k - k and k - (k + 1). The outer ring is
/// the boundary. ElementCount is perRing (2 rings - 1).
inline void BuildRadial(TModel& model, int rings, int perRing, double spacing = 1.0, int layerCount = 1) {
  model.CreateAquifers(layerCount);
  model.AppendNode();  // centre at (0, 0)
  for (int r = 1; r <= rings; ++r) {
    for (int k = 0; k < perRing; ++k) {
      Tnode& node = model.AppendNode();
      const double angle = 2.0 * std::numbers::pi * k / perRing;
      node.X = r * spacing * std::cos(angle);
      node.Y = r * spacing * std::sin(angle);
      node.SetBoundary(r == rings);
    }
  }
  const auto at = [&](int r, int k) -> Tnode& { return *model.Node(RadialNode(perRing, r, k)); };
  for (int k = 0; k < perRing; ++k) ConnectBoth(*model.Node(1), at(1, k));
  for (int r = 1; r <= rings; ++r) {
    for (int k = 0; k < perRing; ++k) {
      ConnectBoth(at(r, k), at(r, k + 1));
      if (r < rings) {
        ConnectBoth(at(r, k), at(r + 1, k));
        ConnectBoth(at(r, k), at(r + 1, k + 1));
      }
    }
  }
  FinishNetwork(model);
}

}  // namespace aquarond::test
