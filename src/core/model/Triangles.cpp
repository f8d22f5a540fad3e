/*
 * Collects the triangles visited by ForEachNodeTriangle and ForEachTriangle into vectors of corner
 * pointers into the model, or only counts them.
 */
#include "model/Triangles.h"

namespace aquarond {

std::vector<TTriangle> NodeTriangles(const Tnode& node) {
  std::vector<TTriangle> triangles;
  ForEachNodeTriangle(node, [&](const Tnode& a, const Tnode& b, const Tnode& c) { triangles.push_back({&a, &b, &c}); });
  return triangles;
}

std::vector<TTriangle> NetworkTriangles(const TNodeList& nodes) {
  std::vector<TTriangle> triangles;
  ForEachTriangle(nodes, [&](const Tnode& a, const Tnode& b, const Tnode& c) { triangles.push_back({&a, &b, &c}); });
  return triangles;
}

int CountTriangles(const TNodeList& nodes) {
  int count = 0;
  // Counts without building the vector that NetworkTriangles builds.
  ForEachTriangle(nodes, [&](const Tnode&, const Tnode&, const Tnode&) { ++count; });
  return count;
}

}  // namespace aquarond
