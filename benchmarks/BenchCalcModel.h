#pragma once
/// The benchmark model of the calculation: 2500 nodes in two aquifers with leakage and wells.

#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/Triangles.h"

namespace aquarond::bench {

constexpr int Side = 50;  // 50 x 50 = 2500 nodes

inline int GridNumber(int i, int r) { return 1 + i + Side * r; }

/// 2500 nodes on a 50 m grid, cells split by one diagonal; aquifer 1 (kD 200) under H0 = 0
/// through 500 d, aquifer 2 (kD 1500) below an aquitard of 100 d, fixed at the left and right
/// edges; five wells of 2000 m3/d in aquifer 2 and one in aquifer 1; storativities 0.1 and
/// 0.001.
inline void BuildBenchmarkModel(TModel& model) {
  model.CreateAquifers(2);
  for (int r = 0; r < Side; ++r)
    for (int i = 0; i < Side; ++i) {
      Tnode& node = model.CreateNode(GridNumber(i, r));
      node.X = 50.0 * i;
      node.Y = 50.0 * r;
      node.SetBoundary(i == 0 || r == 0 || i == Side - 1 || r == Side - 1);
      node.Layers[1] = {0.0, 200.0, 500.0, 0.0};
      node.Layers[2] = {0.0, 1500.0, 100.0, 0.0};
      if (i == 0 || i == Side - 1) node.SetFixed(2, true);
    }
  const auto connect = [&](int a, int b) {
    model.AddConnection(*model.Node(a), *model.Node(b));
    model.AddConnection(*model.Node(b), *model.Node(a));
  };
  for (int r = 0; r < Side; ++r)
    for (int i = 0; i < Side; ++i) {
      if (i + 1 < Side) connect(GridNumber(i, r), GridNumber(i + 1, r));
      if (r + 1 < Side) connect(GridNumber(i, r), GridNumber(i, r + 1));
      if (i + 1 < Side && r + 1 < Side) connect(GridNumber(i, r), GridNumber(i + 1, r + 1));
    }
  model.OrderAllNeighbours();
  model.ElementCount = CountTriangles(model.Nodes);
  for (int w : {GridNumber(12, 12), GridNumber(37, 12), GridNumber(25, 25), GridNumber(12, 37), GridNumber(37, 37)})
    model.Node(w)->Layers[2].Q = 2000.0;
  model.Node(GridNumber(20, 30))->Layers[1].Q = 300.0;
  model.CreateStorativity();
  for (Tnode* node : model.Nodes) {
    node->SetValue(ParamKind::Storativity, 1, 0.1);
    node->SetValue(ParamKind::Storativity, 2, 0.001);
  }
}

}  // namespace aquarond::bench
