#pragma once
/// Small models with observed heads for the tests of the fit.

#include <string>

#include "CalcModels.h"
#include "calc/TCalcEngine.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "optimize/DtoOptimization.h"

namespace aquarond::test {

/// Columns and rows of CalibrationModel.
inline constexpr int CalibrationColumns = 10;
inline constexpr int CalibrationRows = 8;

/// One aquifer on a 10 x 8 rectangle (spacing 50 m) under a top head H0 = 1 + 0.002 x through
/// C1 = 500 d, with label set 1 "zone west" (x < 225 m, T1 = 200 m2/d) and "zone east" (T1 =
/// 600 m2/d), the left edge fixed at 0.2 m, a well of 150 m3/d and, with drains, drain system
/// 1 at level 0.3 m with resistance 20 d on the upper half.
inline void CalibrationModel(TModel& model, bool drains) {
  BuildRectangle(model, CalibrationColumns, CalibrationRows, 50.0, 50.0, 1);
  model.AddLabelSet();
  if (drains) model.TopSystem.AddDrainSystem(model.NodeCount());
  for (Tnode* node : model.Nodes) {
    const bool west = node->X < 225.0;
    model.SetLabelByName(*node, 1, west ? "zone west" : "zone east");
    node->Layers[0].H = 1.0 + 0.002 * node->X;
    node->Layers[1] = {0.5, west ? 200.0 : 600.0, 500.0, 0.0};
    if (node->X == 0.0) {
      node->Layers[1].H = 0.2;
      node->SetFixed(1, true);
    }
    if (drains && node->Y >= 200.0) SetDrain(model, node->Number, 1, 0.3, 20.0);
  }
  model.Node(RectangleNode(CalibrationColumns, 6, 4))->Layers[1].Q = 150.0;
}

/// Solves the model's heads closely (ERROR 1e-10) with the engine.
inline TSolveResult SolveClosely(TModel& model) {
  TCalcEngine engine(model);
  engine.Settings.ERROR = 1e-10;
  engine.Settings.ITMIN = 25;
  engine.Settings.ITMAX = 50000;
  return engine.RunSteady();
}

/// Extra register 1 := the heads of aquifer 1 (the observed heads of a fit).
inline void HeadsToRegister1(TModel& model) {
  if (model.TopSystem.XtraCount() < 1) model.TopSystem.SetXtraCount(model.NodeCount(), 1);
  for (const Tnode* node : model.Nodes) model.TopSystem.SetTop(node->Number, 1, node->Layers[1].H, ParamKind::Xtra);
}

/// A row of the parameter table.
inline TOptimizeRow Row(const std::string& code, const std::string& label, double relative, bool optimize = true) {
  TOptimizeRow row;
  row.Code = code;
  row.Label = label;
  row.RelativeValue = relative;
  row.Optimize = optimize;
  return row;
}

/// Data of a fit against register 1 of aquifer 1 with a close head solution.
inline DtoOptimization CloseFit(std::vector<TOptimizeRow> rows) {
  DtoOptimization data;
  data.Rows = std::move(rows);
  data.FieldData[0].Register = 1;
  data.ImprovementOfHeads = 1e-10;
  data.AbsoluteCriterion = 1e-5;
  data.MinIterations = 25;
  data.MaxIterations = 50000;
  return data;
}

}  // namespace aquarond::test
