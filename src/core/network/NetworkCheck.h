#pragma once
/// The consistency check of a network: what every generated or edited network must satisfy
/// before it becomes a model.

#include <string>
#include <vector>

#include "model/TModel.h"

namespace aquarond {

/// One fault of a network, at a node.
struct TNetworkFinding {
  int Node = 0;      ///< 1-based number (position) of the node concerned
  std::string Text;  ///< what is wrong, naming the nodes
  bool operator==(const TNetworkFinding&) const = default;
};

/// Relative tolerance of the area comparison: the triangles must cover the area inside the
/// boundary chain to this fraction.
inline constexpr double NetworkAreaTolerance = 1e-9;

/// Checks the network of the model and answers every fault found, in node order (empty for a
/// consistent network):
/// - each node's Number equals its position;
/// - connections are symmetric, no node lists itself or a neighbour twice, at most MaxNeighbours;
/// - every triangle (ForEachTriangle) is counter-clockwise with positive area, and there are
///   ElementCount of them;
/// - the boundary flags agree with IsBoundaryEdge: a boundary node's first and last neighbours
///   lie along boundary edges, an interior node has no boundary edge;
/// - the triangles cover exactly the area inside the boundary chain (each boundary node to its
///   first neighbour), to NetworkAreaTolerance: this catches overlapping triangles and gaps.
/// The triangle and area checks run only when the connections themselves are sound.
std::vector<TNetworkFinding> CheckNetwork(const TModel& model);

/// The findings as text, one per line ("" for none).
std::string FindingsText(const std::vector<TNetworkFinding>& findings);

}  // namespace aquarond
