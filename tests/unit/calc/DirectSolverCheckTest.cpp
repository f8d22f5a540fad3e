#include <gtest/gtest.h>

#include <cmath>

#include "CalcModels.h"
#include "calc/TCalcEngine.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {

// The iterative solution of a two-aquifer model with varying kD, anisotropy, leakage, wells,
// precipitation and fixed heads agrees with a direct sparse LU solution of the same assembled
// equations. The iteration stops when no head changes by more than ERROR in a sweep; the error
// left is then the last change times rho / (1 - rho) for the convergence factor rho of the
// sweep. With the relaxation factor near its optimum rho stays below 0.99 on this network (a few
// hundred iterations for 1e-10), so the heads lie within 100 ERROR of the direct solution.
TEST(DirectSolverCheck, IterationAgreesWithSparseLu) {
  constexpr double error = 1e-10;
  TModel model;
  BuildRectangle(model, 16, 12, 25.0, 20.0, 2);
  model.CreateAnisotropy();
  model.TopSystem.CreatePrecipitation(model.NodeCount());
  for (Tnode* node : model.Nodes) {
    const int j = node->Number;
    node->Layers[0].H = 1.0 + 0.01 * (j % 7);
    node->Layers[1].T = 50.0 + 40.0 * std::sin(0.3 * j);
    node->Layers[1].C = 200.0 + 10.0 * (j % 5);
    node->Layers[2].T = 800.0 + 300.0 * std::cos(0.17 * j);
    node->Layers[2].C = (j % 9 == 0) ? 0.0 : -150.0;  // some nodes decoupled, negative acts as 150
    node->SetValue(ParamKind::AnisoDirection, 2, 35.0);
    node->SetValue(ParamKind::AnisoFactor, 2, 40.0);
    model.TopSystem.SetTop(j, 0, 0.0008, ParamKind::Precipitation);
    if (node->IsBoundary() && node->X == 0.0) {
      node->Layers[2].H = -0.5;
      node->SetFixed(2, true);
    }
  }
  model.Node(RectangleNode(16, 8, 6))->Layers[2].Q = 2500.0;
  model.Node(RectangleNode(16, 3, 9))->Layers[1].Q = -300.0;
  model.Node(RectangleNode(16, 12, 2))->Layers[1].H = 3.0;
  model.Node(RectangleNode(16, 12, 2))->SetFixed(1, true);

  TCalcEngine engine(model);
  engine.Settings.ERROR = error;
  const TSolveResult result = engine.RunSteady();
  ASSERT_EQ(result.Status, TSolveStatus::Converged);
  const std::vector<double> direct = DirectSteadyHeads(model, engine.Equations());
  double largest = 0.0;
  for (int a = 1; a <= 2; ++a)
    for (const Tnode* node : model.Nodes) {
      SCOPED_TRACE(testing::Message() << "aquifer " << a << " node " << node->Number);
      const double difference =
          node->Layers[static_cast<std::size_t>(a)].H - direct[engine.Equations().DiagIndex(a, node->Number)];
      largest = std::max(largest, std::fabs(difference));
      EXPECT_NEAR(difference, 0.0, 100.0 * error);
    }
}

}  // namespace aquarond::test
