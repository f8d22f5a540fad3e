#pragma once
// A map of the largest network size for the map benchmarks: 2500 nodes in a large window.

#include "mapview/TNetwerk.h"
#include "model/TModel.h"
#include "model/Triangles.h"
#include "options/TGlobalOptions.h"

namespace bench {

inline constexpr int Side = 50;                   // 50 x 50 = 2500 nodes
inline constexpr int Width = 1200, Height = 900;  // pixels: a large map window

using namespace aquarond;

/// 2500 nodes on a 10 m grid, cells split by one diagonal, the outer ring the boundary; fitted
/// into the map, so that every node is drawn.
struct TBenchMap {
  TModel model;
  TGlobalOptions options;
  TNetwerk view{model, options};

  TBenchMap() {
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
    view.SetCanvasSize(Width, Height);
    view.Fit();
  }
};

}  // namespace bench

using bench::Height;
using bench::Width;
