// The calibration example: its four wrong parameters are fitted back to the truth it was made
// with (tools/make_calibration_example.cpp).

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "files/ProjectFile.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "files/TPrompt.h"
#include "model/TModel.h"
#include "optimize/COptimizeController.h"
#include "options/TCalcOptions.h"

namespace aquarond {
namespace {

TEST(CalibrationExample, TheFitFindsTheTruth) {
  TModel model;
  TBestanden registry;
  TCalcOptions options;
  TScriptedPrompt prompt;
  TEFileInOut io(model, registry, options, prompt);
  ASSERT_TRUE(ReadProjectFile(io, test::FixturePath("../../examples/calibration/calibration.fpr").string()));
  ASSERT_EQ(model.TopSystem.XtraCount(), 2);

  DtoOptimization data;
  data.FieldData[0].Register = 1;
  data.MinIterations = model.DefaultIterations();
  for (const char* label : {"north", "south"}) data.Rows.push_back({"T1", -1, 0, label, 0, 100.0, true});
  data.Rows.push_back({"C1", -1, 0, "All Nodes", 0, 100.0, true});
  data.Rows.push_back({"DC1", -1, 0, "All Nodes", 0, 100.0, true});
  COptimizeController controller(model, data);
  ASSERT_EQ(controller.Run(), OptimizeStatus::Found);
  EXPECT_EQ(data.FieldData[0].Count, 20);
  // Truth / model: 800 / 400, 300 / 600, 400 / 800, 25 / 12.5 (the example's heads were solved
  // to 1e-7 m, the fit's to 1e-5 m: 1 % covers the difference).
  const double expected[] = {200.0, 50.0, 50.0, 200.0};
  for (std::size_t r = 0; r < 4; ++r) EXPECT_NEAR(data.Rows[r].RelativeValue, expected[r], 0.01 * expected[r]) << r;
}

}  // namespace
}  // namespace aquarond
