// Assignment to every target quantity: the values, the data sets created for them, the files
// marked modified, fixed heads, marks, labels, and the undo of a run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormulaFixture.h"

namespace aquarond {
namespace {

using test::BuildFormulaModel;
using test::TModelState;

TEST(FormulaTargets, EveryQuantityWithItsDataSetAndFile) {
  struct TCase {
    const char* Target;
    bool Creates;
    TFileRef File;
  };
  const std::vector<TCase> cases = {
      {"H0", false, {TFileKind::Model, 0, 0}},         {"H2", false, {TFileKind::Model, 0, 0}},
      {"V1", false, {TFileKind::Model, 0, 0}},         {"c2", false, {TFileKind::Model, 0, 0}},
      {"T1", false, {TFileKind::Model, 0, 0}},         {"D2", false, {TFileKind::Model, 0, 0}},
      {"Q1", false, {TFileKind::Model, 0, 0}},         {"X", false, {TFileKind::Model, 0, 0}},
      {"Y", false, {TFileKind::Model, 0, 0}},          {"TOP", true, {TFileKind::Thickness, 0, 0}},
      {"MT2", false, {TFileKind::Thickness, 0, 0}},    {"MC1", false, {TFileKind::Thickness, 0, 0}},
      {"S2", true, {TFileKind::Storativity, 0, 0}},    {"AD1", true, {TFileKind::Anisotropy, 0, 0}},
      {"AF2", false, {TFileKind::Anisotropy, 0, 0}},   {"PPN", true, {TFileKind::Precipitation, 0, 0}},
      {"DH2", true, {TFileKind::Drain, 2, 19}},        {"DC1", false, {TFileKind::Drain, 1, 20}},
      {"RH1", true, {TFileKind::River, 1, 21}},        {"RC1", false, {TFileKind::River, 1, 22}},
      {"RI2", true, {TFileKind::River, 2, 23}},        {"EL1", true, {TFileKind::Evaporation, 0, 24}},
      {"EH1", false, {TFileKind::Evaporation, 0, 25}}, {"EM1", false, {TFileKind::Evaporation, 0, 26}},
      {"WL1", true, {TFileKind::Wadi, 0, 27}},         {"WH1", false, {TFileKind::Wadi, 0, 28}},
      {"WC1", false, {TFileKind::Wadi, 0, 29}},        {"X4", true, {TFileKind::Extra, 0, 0}},
      {"X1", false, {TFileKind::Extra, 0, 0}},
  };
  // One model for the whole table: a data set made for one row is there for the next.
  TModel model;
  BuildFormulaModel(model);
  test::TFileLog files;
  model.SetRegistryLink(&files);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Target);
    files.Modified.clear();
    TFormulaContext context;
    context.CreateDataSet = true;
    const TFormulaResult result = EvaluateFormula(model, c.Target, "n+0.25", context);
    ASSERT_TRUE(result.Ok()) << result.Message;
    EXPECT_EQ(result.AssignedCount, 12);
    EXPECT_EQ(result.CreatedDataSet, c.Creates);
    EXPECT_EQ(files.Modified, std::vector<TFileRef>{c.File});
    for (const Tnode* node : model.Nodes)
      EXPECT_EQ(test::At(test::ValuesOf(model, c.Target), node->Number), node->Number + 0.25);
  }
  EXPECT_EQ(model.TopSystem.DrainCount(), 2);
  EXPECT_EQ(model.TopSystem.RiverCount(), 2);
  EXPECT_EQ(model.TopSystem.XtraCount(), 4);
}

TEST(FormulaTargets, MissingDataSetWithoutCreation) {
  // The tables never create data sets: a target without its data is no quantity of the model.
  TModel model;
  BuildFormulaModel(model);
  const TFormulaResult result = EvaluateFormula(model, "S1", "0.001", {});
  EXPECT_TRUE(result.TargetInvalid);
  EXPECT_EQ(result.Message, "Error in formula 0.001");
  EXPECT_FALSE(model.HasStorativity());
}

TEST(FormulaTargets, FixedHeads) {
  TModel model;
  BuildFormulaModel(model);  // node 1 fixed in aquifer 1 at 2.1
  // Below 10000 fixes at the value; 10000 or more frees and keeps the head. Only nodes that end
  // fixed count.
  const TFormulaResult result = EvaluateFormula(model, "F1", "9995+N", {});
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(result.AssignedCount, 4);
  EXPECT_EQ(test::NodesWhere(model, [](const Tnode& n) { return n.IsFixed(1); }), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(model.Node(4)->Layers[1].H, 9999.0);
  EXPECT_DOUBLE_EQ(model.Node(5)->Layers[1].H, 2.5);
  EXPECT_TRUE(test::NodesWhere(model, [](const Tnode& n) { return n.IsFixed(2); }).empty());

  // P of a fixed-head target is the head.
  ASSERT_TRUE(EvaluateFormula(model, "F1", "P-9990", {}).Ok());
  EXPECT_EQ(model.Node(3)->Layers[1].H, 8.0);
  EXPECT_EQ(test::NodesWhere(model, [](const Tnode& n) { return n.IsFixed(1); }).size(), 12u);
}

TEST(FormulaTargets, Marks) {
  TModel model;
  BuildFormulaModel(model);
  test::TFileLog files;
  model.SetRegistryLink(&files);
  test::MarkNodes(model, {12});
  const TFormulaResult result = EvaluateFormula(model, "MK", "N-6.5", {});
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(result.AssignedCount, 12);
  EXPECT_EQ(test::NodesWhere(model, [](const Tnode& n) { return n.IsMarked(); }), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(files.Modified.empty());  // marks are kept in no file

  // P of the mark is 0, so a run can only mark or unmark, never read the mark.
  ASSERT_TRUE(EvaluateFormula(model, "MK", "P-1", {}).Ok());
  EXPECT_EQ(model.CountMarked(), 12);
}

TEST(FormulaTargets, LabelColumns) {
  TModel model;
  BuildFormulaModel(model);  // set 1: node 3 "well A", node 7 "well B", node 12 "river"
  test::TFileLog files;
  model.SetRegistryLink(&files);
  test::MarkNodes(model, {1, 3});
  TFormulaContext marked;
  marked.Nodes = TFormulaNodes::Marked;

  // The text is taken as it is; "well A" is used no more, so it goes and the numbers close up.
  const TFormulaResult result = EvaluateFormula(model, TParamLaag{ParamKind::Label, 1}, "well c", marked);
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(result.AssignedCount, 2);
  EXPECT_EQ(model.LabelSet(1).Names, (std::vector<std::string>{"well B", "river", "well c"}));
  EXPECT_EQ(model.LabelText(*model.Node(1), 1), "well c");
  EXPECT_EQ(model.LabelText(*model.Node(3), 1), "well c");
  EXPECT_EQ(model.LabelText(*model.Node(7), 1), "well B");
  EXPECT_EQ(model.LabelText(*model.Node(12), 1), "river");
  EXPECT_EQ(files.Modified, (std::vector<TFileRef>{TFileRef{TFileKind::Model, 0, 0}}));

  // An empty text clears the label; undo gives back labels and names.
  const TModelState beforeClear = TModelState::Of(model);
  const TFormulaResult cleared = EvaluateFormula(model, TParamLaag{ParamKind::Label, 1}, "", marked);
  ASSERT_TRUE(cleared.Ok());
  EXPECT_EQ(model.Node(1)->LabelIndex(1), -1);
  EXPECT_EQ(model.LabelSet(1).Names, (std::vector<std::string>{"well B", "river"}));
  cleared.Undo.Restore(model);
  model.DisplayKind = beforeClear.DisplayKind;
  model.DisplayIndex = beforeClear.DisplayIndex;
  for (Tnode* node : model.Nodes) node->Layers[0].Q = beforeClear.Node(node->Number).Layers[0].Q;
  EXPECT_TRUE(TModelState::Of(model) == beforeClear);

  // A label set that does not exist yet is made when the run may create data sets.
  TFormulaContext create;
  create.CreateDataSet = true;
  create.Nodes = TFormulaNodes::Current;
  const TFormulaResult third = EvaluateFormula(model, TParamLaag{ParamKind::Label, 3}, "pumping station", create);
  ASSERT_TRUE(third.Ok());
  EXPECT_TRUE(third.CreatedDataSet);
  EXPECT_EQ(model.LabelSetCount(), 3);
  EXPECT_EQ(model.LabelText(*model.Node(1), 3), "pumping station");
}

TEST(FormulaTargets, UndoAndWorkingCopyHoldTheValuesFromBefore) {
  TModel model;
  BuildFormulaModel(model);
  test::MarkNodes(model, {5});
  for (const char* target : {"H1", "F1", "MK", "X"}) {
    SCOPED_TRACE(target);
    const TModelState before = TModelState::Of(model);
    const std::vector<double> values = test::ValuesOf(model, target);
    const TFormulaResult result = EvaluateFormula(model, target, "-N", {});
    ASSERT_TRUE(result.Ok());

    const std::optional<TParamLaag> code = ParseQuantityCode(target, nullptr);
    EXPECT_EQ(model.DisplayKind, code->Kind);
    EXPECT_EQ(model.DisplayIndex, code->Index);
    for (const Tnode* node : model.Nodes) {
      // The working copy reads back through a write of the target: a free node 10000, a
      // marked one -1.
      double expected = test::At(values, node->Number);
      if (code->Kind == ParamKind::FixedHead && !before.Node(node->Number).FixedHeads) expected = 10000.0;
      if (code->Kind == ParamKind::Mark) expected = node->Number == 5 ? -1.0 : 0.0;
      EXPECT_EQ(TModel::WorkingValue(*node), expected) << node->Number;
    }

    result.Undo.Restore(model);
    model.DisplayKind = before.DisplayKind;
    model.DisplayIndex = before.DisplayIndex;
    for (Tnode* node : model.Nodes) node->Layers[0].Q = before.Node(node->Number).Layers[0].Q;
    EXPECT_TRUE(TModelState::Of(model) == before);
  }
}

}  // namespace
}  // namespace aquarond
