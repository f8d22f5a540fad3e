#pragma once
// A map of the largest network size for the map benchmarks: 2500 nodes in a large window.

#include <utility>

#include "mapview/TNetwerk.h"
#include "model/TModel.h"
#include "model/Triangles.h"
#include "options/TGlobalOptions.h"

namespace bench {

inline constexpr int Side = 50;                   // 50 x 50 = 2500 nodes
inline constexpr int Width = 1200, Height = 900;  // pixels: a large map window

using namespace aquarond;

/// 2500 nodes on a 10 m grid in model (one aquifer), cells split by one diagonal, the outer ring
/// the boundary.
inline void BuildBenchNetwork(TModel& model) {
  model.CreateAquifers(1);
  for (int r = 0; r < Side; ++r)
    for (int i = 0; i < Side; ++i) {
      Tnode& node = model.AppendNode();
      node.X = 10.0 * i;
      node.Y = 10.0 * r;
      node.SetBoundary(i == 0 || r == 0 || i == Side - 1 || r == Side - 1);
    }
  const auto at = [&](int i, int r) -> Tnode& { return *model.Node(1 + i + Side * r); };
  const auto connect = [](Tnode& a, Tnode& b) {
    a.Neighbours.Add(&b);
    b.Neighbours.Add(&a);
  };
  for (int r = 0; r < Side; ++r)
    for (int i = 0; i < Side; ++i) {
      if (i + 1 < Side) connect(at(i, r), at(i + 1, r));
      if (r + 1 < Side) connect(at(i, r), at(i, r + 1));
      if (i + 1 < Side && r + 1 < Side) connect(at(i, r), at(i + 1, r + 1));
    }
  model.OrderAllNeighbours();
  model.ElementCount = CountTriangles(model.Nodes);
  model.ComputeExtent();
  model.ComputeCenter();
}

/// A second aquifer and every data set: thickness, anisotropy, storativity, precipitation, three
/// drain and two river systems, evaporation, wadi recharge, five registers and five label sets,
/// with values that differ from node to node.
inline void AddEveryDataSet(TModel& model) {
  model.InsertLayer(2);
  model.CreateThickness();
  model.CreateAnisotropy();
  model.CreateStorativity();
  for (const auto& [kind, index] :
       {std::pair{ParamKind::Precipitation, 1}, std::pair{ParamKind::DrainLevel, 3},
        std::pair{ParamKind::RiverLevel, 2}, std::pair{ParamKind::EvaporationL, 1}, std::pair{ParamKind::WadiL, 1}})
    model.EnsureDataSet(kind, index);
  model.TopSystem.SetXtraCount(model.NodeCount(), 5);
  for (int set = 0; set < 5; ++set) model.AddLabelSet();
  for (Tnode* node : model.Nodes) {
    const double n = node->Number;
    for (int aquifer = 1; aquifer <= 2; ++aquifer) {
      model.SetValue(*node, aquifer, 100.0 + n, ParamKind::Transmissivity);
      model.SetValue(*node, aquifer, 0.01 * n - 3.0, ParamKind::Head);
      model.SetValue(*node, aquifer, 12.5 * aquifer, ParamKind::AquiferThickness);
    }
    model.SetValue(*node, 1, -1.234e-4 * n, ParamKind::Precipitation);
    model.SetValue(*node, 2, 1.5e5 / n, ParamKind::Xtra);
    model.SetLabelByName(*node, 1, n < 1000 ? "west" : "east");
  }
}

/// The network of BuildBenchNetwork fitted into the map, so that every node is drawn.
struct TBenchMap {
  TModel model;
  TGlobalOptions options;
  TNetwerk view{model, options};

  TBenchMap() {
    BuildBenchNetwork(model);
    view.SetCanvasSize(Width, Height);
    view.Fit();
  }
};

}  // namespace bench

using bench::Height;
using bench::Width;
