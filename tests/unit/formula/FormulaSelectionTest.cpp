// The nodes a formula run selects: node modes, the region fills from the current node, and
// label texts.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FormulaFixture.h"

namespace aquarond {
namespace {

using test::BuildFormulaModel;

std::vector<int> Numbers(const std::vector<Tnode*>& nodes) {
  std::vector<int> numbers;
  for (const Tnode* node : nodes) numbers.push_back(node->Number);
  return numbers;
}

TEST(FormulaSelection, NodeModes) {
  // Column 2 (nodes 2, 6, 10) is marked and splits the rectangle:
  //    9 10 11 12
  //    5  6  7  8
  //    1  2  3  4
  TModel model;
  BuildFormulaModel(model);
  test::MarkNodes(model, {2, 6, 10});
  struct TCase {
    TFormulaNodes Mode;
    int Current;
    std::vector<int> Expected;
  };
  const std::vector<TCase> cases = {
      {TFormulaNodes::All, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {TFormulaNodes::Marked, 1, {2, 6, 10}},
      {TFormulaNodes::Unmarked, 1, {1, 3, 4, 5, 7, 8, 9, 11, 12}},
      {TFormulaNodes::Current, 7, {7}},
      {TFormulaNodes::Current, 0, {}},
      {TFormulaNodes::UpToMarked, 1, {1, 5, 9}},
      {TFormulaNodes::IntoMarked, 1, {1, 2, 5, 6, 9, 10}},
      {TFormulaNodes::UpToMarked, 8, {3, 4, 7, 8, 11, 12}},
      {TFormulaNodes::IntoMarked, 8, {2, 3, 4, 6, 7, 8, 10, 11, 12}},
      // A marked current node is taken, and the fill goes on from it.
      {TFormulaNodes::UpToMarked, 6, {1, 3, 4, 5, 6, 7, 8, 9, 11, 12}},
      {TFormulaNodes::UpToMarked, 0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.Mode) << " from " << c.Current);
    model.CurrentNode = c.Current;
    EXPECT_EQ(Numbers(SelectFormulaNodes(model, c.Mode, std::nullopt)), c.Expected);
  }
}

TEST(FormulaSelection, LabelTexts) {
  // Set 1: node 3 "well A", node 7 "well B", node 12 "river"; set 2: node 11 "well".
  TModel model;
  BuildFormulaModel(model);
  test::MarkNodes(model, {2, 6, 7, 10});
  struct TCase {
    const char* Text;
    TFormulaNodes Mode;
    std::vector<int> Expected;
  };
  const std::vector<TCase> cases = {
      {"well", TFormulaNodes::All, {11}},     // an equal name in any set comes first
      {"well ", TFormulaNodes::All, {3, 7}},  // none equal: the names that contain it
      {"ell", TFormulaNodes::All, {3, 7, 11}},    {"well ", TFormulaNodes::Marked, {7}},
      {"well ", TFormulaNodes::Unmarked, {3}},    {"WELL", TFormulaNodes::All, {}},  // names are compared as written
      {"river", TFormulaNodes::UpToMarked, {12}},  // filled afresh from the current node 8
      {"river", TFormulaNodes::IntoMarked, {12}}, {"well ", TFormulaNodes::IntoMarked, {3, 7}},
      {"well ", TFormulaNodes::UpToMarked, {3}},  {"lake", TFormulaNodes::All, {}},
  };
  model.CurrentNode = 8;
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Text << " / " << static_cast<int>(c.Mode));
    EXPECT_EQ(Numbers(SelectFormulaNodes(model, c.Mode, std::string(c.Text))), c.Expected);
  }
}

TEST(FormulaSelection, BatchNodeModes) {
  struct TCase {
    const char* Text;
    TFormulaNodes Mode;
  };
  for (const TCase& c : std::vector<TCase>{{"marked", TFormulaNodes::Marked},
                                           {"UNMARKED", TFormulaNodes::Unmarked},
                                           {"UpToMarked", TFormulaNodes::UpToMarked},
                                           {"intomarked", TFormulaNodes::IntoMarked},
                                           {"all", TFormulaNodes::All},
                                           {"", TFormulaNodes::All},
                                           {"mark", TFormulaNodes::All}}) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ParseFormulaNodes(c.Text), c.Mode);
  }
}

TEST(FormulaSelection, ARunAssignsOnlyTheSelectedNodes) {
  TModel model;
  BuildFormulaModel(model);
  test::MarkNodes(model, {2, 6, 10});
  TFormulaContext context;
  context.Nodes = TFormulaNodes::UpToMarked;  // from the current node 1
  const TFormulaResult result = EvaluateFormula(model, "T2", "N", context);
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(result.AssignedCount, 3);
  EXPECT_EQ(test::ValuesOf(model, "T2"), (std::vector<double>{1, 5, 5, 5, 5, 5, 5, 5, 9, 5, 5, 5}));

  context.Nodes = TFormulaNodes::All;
  context.LabelText = "well ";
  const TFormulaResult labelled = EvaluateFormula(model, "T2", "0", context);
  EXPECT_EQ(labelled.AssignedCount, 2);
  EXPECT_EQ(
      test::NodesWhere(model, [&](const Tnode& n) { return model.GetValue(n, 2, ParamKind::Transmissivity) == 0.0; }),
      (std::vector<int>{3, 7}));
}

}  // namespace
}  // namespace aquarond
