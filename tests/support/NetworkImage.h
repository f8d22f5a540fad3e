#pragma once
/// A copy of everything a network edit may change, so that a test can tell that a refused edit
/// left the model as it was, field by field; and small lookups for edit tests.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model/TModel.h"
#include "model/Triangles.h"

namespace aquarond::test {

/// One node as the edits see it.
struct TNodeImage {
  int Number = 0;
  double X = 0.0, Y = 0.0;
  std::uint32_t Flags = 0;
  std::uint32_t FixedHeads = 0;
  std::vector<int> Neighbours;  ///< numbers in list order
  std::vector<TLayerRecord> Layers;
  std::array<int, NodeLabelCount> Labels{};
  std::vector<double> Thickness, Anisotropy, Storativity;
  bool operator==(const TNodeImage&) const = default;
};

/// The model as the edits see it.
struct TModelImage {
  std::vector<TNodeImage> Nodes;
  int ElementCount = 0;
  int LayerCount = 0;
  int CurrentNode = 0;
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  std::vector<std::vector<double>> Xtra;  ///< per register the values of every node
  bool operator==(const TModelImage&) const = default;
};

inline std::vector<double> ListValues(const TGetallenLijst& list) {
  std::vector<double> values;
  for (int i = 0; i < list.Count(); ++i) values.push_back(list[i]);
  return values;
}

inline TModelImage ImageOf(const TModel& model) {
  TModelImage image;
  for (const Tnode* node : model.Nodes) {
    TNodeImage n;
    n.Number = node->Number;
    n.X = node->X;
    n.Y = node->Y;
    n.Flags = node->Flags;
    n.FixedHeads = node->FixedHeads;
    for (const Tnode* other : node->Neighbours) n.Neighbours.push_back(other->Number);
    n.Layers = node->Layers;
    for (int k = 1; k <= NodeLabelCount; ++k) n.Labels[static_cast<std::size_t>(k - 1)] = node->LabelIndex(k);
    n.Thickness = ListValues(node->Thickness);
    n.Anisotropy = ListValues(node->Anisotropy);
    n.Storativity = ListValues(node->Storativity);
    image.Nodes.push_back(std::move(n));
  }
  image.ElementCount = model.ElementCount;
  image.LayerCount = model.LayerCount();
  image.CurrentNode = model.CurrentNode;
  image.XMin = model.XMin, image.XMax = model.XMax, image.YMin = model.YMin, image.YMax = model.YMax;
  for (int r = 1; r <= model.TopSystem.XtraCount(); ++r) {
    std::vector<double> values;
    for (int i = 1; i <= model.NodeCount(); ++i) values.push_back(model.TopSystem.GetTop(i, r, 30));
    image.Xtra.push_back(std::move(values));
  }
  return image;
}

/// Total area of the network's triangles, m2 (positive for counter-clockwise ones).
inline double TriangleArea(const TModel& model) {
  double area = 0.0;
  ForEachTriangle(model.Nodes, [&](const Tnode& a, const Tnode& b, const Tnode& c) {
    area += 0.5 * ((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X));
  });
  return area;
}

/// Number of the node at (x, y) (within a millimetre); 0 when there is none.
inline int NodeAt(const TModel& model, double x, double y) {
  for (const Tnode* node : model.Nodes)
    if (std::abs(node->X - x) < 1e-3 && std::abs(node->Y - y) < 1e-3) return node->Number;
  return 0;
}

}  // namespace aquarond::test
