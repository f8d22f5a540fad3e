/*
 * Finds every inconsistency of a model's network without changing it. Each node's own record and
 * neighbour list are checked first. Only when all of them are sound, and the network has nodes, do
 * the triangle, boundary-flag and area checks run, since those checks follow neighbour pointers.
 * Findings are collected in one vector and then stably sorted by node number, which places
 * network-wide findings (node 0) first.
 */
#include "network/NetworkCheck.h"

#include <algorithm>
#include <cmath>

#include "model/NeighbourOrder.h"
#include "model/Triangles.h"
#include "support/Limits.h"

namespace aquarond {

namespace {

std::string Num(int n) { return std::to_string(n); }

/// Checks the node's own record and its neighbour list; false when a connection is unsound.
bool CheckConnections(const TModel& model, int position, std::vector<TNetworkFinding>& findings) {
  const Tnode& node = *model.Node(position);
  bool sound = true;
  // add records a finding and marks the node unsound, so one node can yield several findings.
  const auto add = [&](std::string text) {
    findings.push_back({position, std::move(text)});
    sound = false;
  };
  if (node.Number != position) add("Node at position " + Num(position) + " carries the number " + Num(node.Number));
  if (node.Degree() > MaxNeighbours) {
    add("Node " + Num(position) + " has " + Num(node.Degree()) + " neighbours (at most " + Num(MaxNeighbours) + ")");
  }
  for (int i = 1; i <= node.Degree(); ++i) {
    const Tnode* other = node.Neighbours.Get(i);
    // A negative IndexOf means the pointer is not one of the model's nodes.
    if (other == nullptr || model.Nodes.IndexOf(other) < 0) {
      add("Node " + Num(position) + " lists a node that is not in the network");
      continue;
    }
    if (other == &node) {
      add("Node " + Num(position) + " lists itself as neighbour");
      continue;
    }
    // IndexOf answers the first occurrence, so a repeated neighbour is reported at each later
    // occurrence.
    if (node.Neighbours.IndexOf(other) != i)
      add("Node " + Num(position) + " lists node " + Num(other->Number) + " twice");
    if (other->Neighbours.IndexOf(&node) < 0) {
      add("Node " + Num(position) + " lists node " + Num(other->Number) + ", which does not list it");
    }
  }
  return sound;
}

/// Checks the boundary flag of the node against the edges along its neighbours.
void CheckBoundaryFlag(const Tnode& node, std::vector<TNetworkFinding>& findings) {
  const int degree = node.Degree();
  // This also covers degree 0, which makes the first and last neighbours read below exist.
  if (degree < 2) {
    findings.push_back({node.Number, "Node " + Num(node.Number) + " has fewer than two neighbours"});
    return;
  }
  const Tnode& first = *node.Neighbours.Get(1);
  const Tnode& last = *node.Neighbours.Get(degree);
  if (node.IsBoundary()) {
    if (!IsBoundaryEdge(node, first) || !IsBoundaryEdge(node, last)) {
      findings.push_back({node.Number, "Boundary node " + Num(node.Number) + ": the edges to its first and last" +
                                           " neighbours (" + Num(first.Number) + ", " + Num(last.Number) +
                                           ") are not both on the boundary"});
    }
    return;
  }
  for (const Tnode* other : node.Neighbours) {
    if (IsBoundaryEdge(node, *other)) {
      findings.push_back({node.Number, "Node " + Num(node.Number) + " is not a boundary node, but its edge to node " +
                                           Num(other->Number) + " lies on the boundary"});
      // An interior node gets one finding at most, for its first boundary edge.
      return;
    }
  }
}

}  // namespace

std::vector<TNetworkFinding> CheckNetwork(const TModel& model) {
  std::vector<TNetworkFinding> findings;
  bool sound = true;
  // The call comes before && so every node is checked even after an earlier one failed; written
  // the other way round, short-circuiting would skip the rest.
  for (int i = 1; i <= model.NodeCount(); ++i) sound = CheckConnections(model, i, findings) && sound;
  // The later checks read node 1 and follow neighbour pointers, so they need sound connections and
  // at least one node.
  if (!sound || model.NodeCount() == 0) return findings;

  // Coordinates relative to node 1 keep the area sums exact enough far from the origin.
  const double x0 = model.Node(1)->X;
  const double y0 = model.Node(1)->Y;
  int triangles = 0;
  double triangleArea = 0.0;  // m2
  ForEachTriangle(model.Nodes, [&](const Tnode& a, const Tnode& b, const Tnode& c) {
    ++triangles;
    // Cross product of the two edges, which is twice the signed area. Example: a(0,0), b(1,0),
    // c(0,1) gives 1, an area of 0.5.
    const double twice = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
    // Negated so that zero and NaN are reported as well.
    if (!(twice > 0.0)) {
      findings.push_back({a.Number, "Triangle " + Num(a.Number) + ", " + Num(b.Number) + ", " + Num(c.Number) +
                                        " is not counter-clockwise with a positive area"});
    }
    // Clockwise triangles still add their negative area, so they also show in the area comparison.
    triangleArea += 0.5 * twice;
  });
  for (const Tnode* node : model.Nodes) CheckBoundaryFlag(*node, findings);
  // Network-wide findings carry node 0 and sort ahead of all node findings.
  if (triangles != model.ElementCount) {
    findings.push_back(
        {0, "The network has " + Num(triangles) + " triangles, but its element count is " + Num(model.ElementCount)});
  }

  // Area inside the boundary chain: a boundary node's first neighbour is the next node along
  // the boundary, the area on its left (shoelace formula).
  double chainArea = 0.0;  // m2
  for (const Tnode* node : model.Nodes) {
    // Skipping degree 0 keeps Get(1) valid.
    if (!node->IsBoundary() || node->Degree() == 0) continue;
    const Tnode& next = *node->Neighbours.Get(1);
    chainArea += 0.5 * ((node->X - x0) * (next.Y - y0) - (next.X - x0) * (node->Y - y0));
  }
  // The tolerance is relative to the larger area: at 1e6 m2, a difference up to 1e-3 m2 passes.
  // Two zero areas pass, but any difference from zero fails.
  const double scale = std::max(std::abs(chainArea), std::abs(triangleArea));
  if (std::abs(chainArea - triangleArea) > NetworkAreaTolerance * scale) {
    findings.push_back({0, "The triangles cover " + std::to_string(triangleArea) +
                               " m2, the area inside the boundary is " + std::to_string(chainArea) +
                               " m2 (overlapping triangles or a gap)"});
  }
  // The sort is stable, so one node's findings stay in the order found.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const TNetworkFinding& a, const TNetworkFinding& b) { return a.Node < b.Node; });
  return findings;
}

std::string FindingsText(const std::vector<TNetworkFinding>& findings) {
  std::string text;
  // Each finding ends with a newline, including the last.
  for (const TNetworkFinding& finding : findings) text += finding.Text + "\n";
  return text;
}

}  // namespace aquarond
