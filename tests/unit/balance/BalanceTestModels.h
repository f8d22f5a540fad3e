#pragma once
/// Models for the tests of the water balance and the flow vectors.

#include <cstddef>

#include "CalcModels.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {

/// Sets (kind, index) of node number node.
inline void Set(TModel& model, int node, int kind, int index, double value) {
  model.SetValue(*model.Node(node), index, value, kind);
}

/// A 6 x 5 rectangle (spacing 20 m by 25 m) with two aquifers, anisotropy, every top system
/// (precipitation, two drains, two rivers, evaporation, wadi; the systems switch somewhere in
/// the network), wells in both aquifers, leakage (one negative resistance, some 0) and fixed
/// heads in both aquifers. The heads are made up (not a solution): every term of every node
/// is active somewhere. With riverOnAquifer2 river 2 acts on aquifer 2 (VELUWE option).
inline void BusyModel(TModel& model, bool riverOnAquifer2) {
  constexpr int nx = 6;
  BuildRectangle(model, nx, 5, 20.0, 25.0, 2);
  model.CreateAnisotropy();
  model.CreateStorativity();
  CreateEveryTopSystem(model, 2);
  model.ModelOption = riverOnAquifer2;
  for (Tnode* node : model.Nodes) {
    const int j = node->Number;
    const double x = node->X, y = node->Y;
    node->Layers[0].H = 1.0 + 0.001 * y;
    node->Layers[1] = {1.0 + 0.01 * x - 0.004 * y + 0.1 * (j % 3), 40.0 + (j % 4) * 10.0, j % 7 == 0 ? 0.0 : 300.0,
                       j % 9 == 4 ? 50.0 : 0.0};
    node->Layers[2] = {0.5 + 0.006 * x + 0.2 * (j % 2), 600.0 - 5.0 * j, j % 8 == 0 ? -150.0 : 150.0,
                       j == 17 ? 800.0 : 0.0};
    node->SetValue(ParamKind::AnisoDirection, 1, 10.0 * j);
    node->SetValue(ParamKind::AnisoFactor, 1, j % 5 == 0 ? 0.0 : 30.0 + j);
    node->SetValue(ParamKind::AnisoDirection, 2, 45.0);
    node->SetValue(ParamKind::AnisoFactor, 2, 100.0);
    node->SetValue(ParamKind::Storativity, 1, 0.05);
    node->SetValue(ParamKind::Storativity, 2, 0.001);
    model.TopSystem.SetTop(j, 0, 0.0005 + 0.0001 * (j % 3), ParamKind::Precipitation);
    SetDrain(model, j, 1, 1.2 + 0.004 * x, j % 6 == 0 ? -30.0 : 30.0);
    SetDrain(model, j, 2, 1.5, 10.0);
    SetRiver(model, j, 1, 1.6, 5.0, j % 4 == 0 ? 0.0 : 15.0);
    SetRiver(model, j, 2, 0.9, 20.0, 40.0);
    SetEvaporation(model, j, 0.8, 1.8, 0.0015);
    if (j % 3 == 0) SetWadi(model, j, 1.4, 1.9, j % 2 == 0 ? -20.0 : 20.0);
    if (x == 0.0) node->SetFixed(2, true);
    if (x == 100.0 && y > 0.0) node->SetFixed(1, true);
  }
}

}  // namespace aquarond::test
