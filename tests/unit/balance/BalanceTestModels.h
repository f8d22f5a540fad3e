#pragma once
/// Models for the tests of the water balance and the flow vectors.

#include <cstddef>

#include "CalcModels.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {

/// Sets (kind, index) of node number node.
inline void Set(TModel& model, int node, int kind, int index, double value) { model.SetValue(*model.Node(node), index, value, kind); }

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
  TTopSystem& top = model.TopSystem;
  const int count = model.NodeCount();
  top.CreatePrecipitation(count);
  top.AddDrainSystem(count);
  top.AddDrainSystem(count);
  top.AddRiverSystem(count);
  top.AddRiverSystem(count);
  top.CreateEvaporation(count);
  top.CreateWadiRecharge(count);
  model.ModelOption = riverOnAquifer2;
  for (Tnode* node : model.Nodes) {
    const int j = node->Number;
    const double x = node->X, y = node->Y;
    node->Layers[0].H = 1.0 + 0.001 * y;
    node->Layers[1] = {1.0 + 0.01 * x - 0.004 * y + 0.1 * (j % 3), 40.0 + (j % 4) * 10.0, j % 7 == 0 ? 0.0 : 300.0, j % 9 == 4 ? 50.0 : 0.0};
    node->Layers[2] = {0.5 + 0.006 * x + 0.2 * (j % 2), 600.0 - 5.0 * j, j % 8 == 0 ? -150.0 : 150.0, j == 17 ? 800.0 : 0.0};
    node->SetValue(ParamKind::AnisoDirection, 1, 10.0 * j);
    node->SetValue(ParamKind::AnisoFactor, 1, j % 5 == 0 ? 0.0 : 30.0 + j);
    node->SetValue(ParamKind::AnisoDirection, 2, 45.0);
    node->SetValue(ParamKind::AnisoFactor, 2, 100.0);
    node->SetValue(ParamKind::Storativity, 1, 0.05);
    node->SetValue(ParamKind::Storativity, 2, 0.001);
    top.SetTop(j, 0, 0.0005 + 0.0001 * (j % 3), ParamKind::Precipitation);
    top.SetTop(j, 1, 1.2 + 0.004 * x, ParamKind::DrainLevel);
    top.SetTop(j, 1, j % 6 == 0 ? -30.0 : 30.0, ParamKind::DrainResistance);
    top.SetTop(j, 2, 1.5, ParamKind::DrainLevel);
    top.SetTop(j, 2, 10.0, ParamKind::DrainResistance);
    top.SetTop(j, 1, 1.6, ParamKind::RiverLevel);
    top.SetTop(j, 1, 5.0, ParamKind::RiverResistance);
    top.SetTop(j, 1, j % 4 == 0 ? 0.0 : 15.0, ParamKind::RiverInfiltration);
    top.SetTop(j, 2, 0.9, ParamKind::RiverLevel);
    top.SetTop(j, 2, 20.0, ParamKind::RiverResistance);
    top.SetTop(j, 2, 40.0, ParamKind::RiverInfiltration);
    top.SetTop(j, 1, 0.8, ParamKind::EvaporationL);
    top.SetTop(j, 1, 1.8, ParamKind::EvaporationH);
    top.SetTop(j, 1, 0.0015, ParamKind::EvaporationM);
    if (j % 3 == 0) {
      top.SetTop(j, 1, 1.4, ParamKind::WadiL);
      top.SetTop(j, 1, 1.9, ParamKind::WadiH);
      top.SetTop(j, 1, j % 2 == 0 ? -20.0 : 20.0, ParamKind::WadiC);
    }
    if (x == 0.0) node->SetFixed(2, true);
    if (x == 100.0 && y > 0.0) node->SetFixed(1, true);
  }
}

}  // namespace aquarond::test
