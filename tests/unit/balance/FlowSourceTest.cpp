// The formula functions read the flow of the model through the balance's flow source.
#include <gtest/gtest.h>

#include "BalanceTestModels.h"
#include "calc/balance/TBalanceFlowSource.h"
#include "calc/formula/EvaluateFormula.h"

namespace aquarond::test {

TEST(BalanceFlowSource, FormulasReadFlowVectorsAndBoundaryFlows) {
  // Linear heads h = 2 - 0.01 x + 0.02 y on a 4 x 3 grid of 10 m, kD 10: the flow per metre of
  // width is (0.1, -0.2) m2/d everywhere. The corner node 1 is fixed; its triangles give off
  // kD / 2 (gx (y_first - y_last) + gy (x_last - x_first)) = 5 (0.1 - 0.2) = -0.5 m3/d, so its
  // fixed head takes 0.5 m3/d out of the aquifer and FLUXB, the inflow there, is -0.5.
  TModel model;
  BuildRectangle(model, 4, 3, 10.0, 10.0, 1);
  SetAquifer(model, 1, 10.0, 0.0);
  for (Tnode* node : model.Nodes) node->Layers[1].H = 2.0 - 0.01 * node->X + 0.02 * node->Y;
  model.Node(1)->SetFixed(1, true);
  TBalanceFlowSource source;
  TFormulaContext context;
  context.Flow = &source;
  context.CreateDataSet = true;
  struct Row {
    const char* formula;
    int node;
    double expected;
  };
  for (const Row& row : {Row{"FLUXX(1)", 6, 0.1}, Row{"FLUXY(1)", 7, -0.2}, Row{"FLUXB(1)", 1, -0.5}, Row{"FLUXB(1)", 6, 0.0}}) {
    SCOPED_TRACE(row.formula);
    const TFormulaResult result = EvaluateFormula(model, "X1", row.formula, context);
    ASSERT_TRUE(result.Ok()) << result.Message;
    EXPECT_NEAR(model.GetValue(*model.Node(row.node), 1, ParamKind::Xtra), row.expected, 1e-12);
  }
}

}  // namespace aquarond::test
