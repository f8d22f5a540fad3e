// Marking nodes by the value of a quantity, by a label name, up to the marked nodes and by fixed
// heads; fixing and releasing the heads of the marked nodes.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "NetworkBuilders.h"
#include "RecordingRegistry.h"
#include "model/NodeMarking.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond {
namespace {

/// A 3 x 2 rectangle (nodes 1 .. 6), one aquifer. H1 of node n is n; H0 of node n is 7 - n.
/// Label set 1: node 2 "well A", node 5 "well AB"; set 2: node 4 "well A". Node 1 is marked
/// beforehand.
class NodeMarkingTest : public ::testing::Test {
protected:
  NodeMarkingTest() {
    test::BuildRectangle(model_, 3, 2, 10.0, 10.0, 1);
    for (int n = 1; n <= 6; ++n) {
      model_.SetValue(*model_.Node(n), 1, n, ParamKind::Head);
      model_.SetValue(*model_.Node(n), 0, 7 - n, ParamKind::Head);
    }
    model_.AddLabelSet();
    model_.AddLabelSet();
    model_.SetLabelByName(*model_.Node(2), 1, "well A");
    model_.SetLabelByName(*model_.Node(5), 1, "well AB");
    model_.SetLabelByName(*model_.Node(4), 2, "well A");
    model_.Node(1)->SetMarked(true);
  }

  std::set<int> Marked() const {
    std::set<int> marked;
    for (int n = 1; n <= model_.NodeCount(); ++n)
      if (model_.Node(n)->IsMarked()) marked.insert(n);
    return marked;
  }

  TModel model_;
};

TEST_F(NodeMarkingTest, ByValueMarksStrictlyAndKeepsEarlierMarks) {
  struct TCase {
    const char* What;
    int Index;
    TValueCriterion Criterion;
    double A, B;
    int Matched;
    std::set<int> Marked;  // node 1 was marked before
  };
  const TCase cases[] = {
      {"above", 1, TValueCriterion::Above, 3.0, 0.0, 3, {1, 4, 5, 6}},
      {"above the largest value: equal is not above", 1, TValueCriterion::Above, 6.0, 0.0, 0, {1}},
      {"between", 1, TValueCriterion::Between, 2.0, 5.0, 2, {1, 3, 4}},
      {"between, bounds reversed", 1, TValueCriterion::Between, 5.0, 2.0, 2, {1, 3, 4}},
      {"between equal bounds", 1, TValueCriterion::Between, 3.0, 3.0, 0, {1}},
      {"below counts the node marked before", 1, TValueCriterion::Below, 3.0, 0.0, 2, {1, 2}},
      {"below the smallest value: equal is not below", 1, TValueCriterion::Below, 1.0, 0.0, 0, {1}},
      {"the index chooses the quantity (H0)", 0, TValueCriterion::Above, 4.0, 0.0, 2, {1, 2}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    model_.SetMarks(0);
    model_.Node(1)->SetMarked(true);
    EXPECT_EQ(MarkNodesByValue(model_, ParamKind::Head, c.Index, c.Criterion, c.A, c.B), c.Matched);
    EXPECT_EQ(Marked(), c.Marked);
  }
}

TEST_F(NodeMarkingTest, ByValueReadsTopSystemKinds) {
  model_.SetMarks(0);
  model_.EnsureDataSet(ParamKind::Precipitation, 1);
  model_.SetValue(*model_.Node(3), 1, 0.002, ParamKind::Precipitation);
  EXPECT_EQ(MarkNodesByValue(model_, ParamKind::Precipitation, 1, TValueCriterion::Above, 0.001), 1);
  EXPECT_EQ(Marked(), (std::set<int>{3}));
}

TEST_F(NodeMarkingTest, WithLabelMatchesTheWholeNameInThatSetOnly) {
  struct TCase {
    const char* What;
    int Set;
    std::string Label;
    int Matched;
    std::set<int> Marked;  // node 1 was marked before
  };
  const TCase cases[] = {
      {"exact name in set 1", 1, "well A", 1, {1, 2}},     {"same name in set 2", 2, "well A", 1, {1, 4}},
      {"a part of a name is no match", 1, "well", 0, {1}}, {"case counts", 1, "WELL A", 0, {1}},
      {"set that does not exist", 3, "well A", 0, {1}},    {"empty name does not mark unlabelled nodes", 1, "", 0, {1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    model_.SetMarks(0);
    model_.Node(1)->SetMarked(true);
    EXPECT_EQ(MarkNodesWithLabel(model_, c.Set, c.Label), c.Matched);
    EXPECT_EQ(Marked(), c.Marked);
  }
}

TEST_F(NodeMarkingTest, UpToMarkedMarksTheRegionOfTheCurrentNodeOnly) {
  // Nodes 1 2 3 in the lower row, 4 5 6 above; nodes 2 and 5 marked too wall node 6 in with 3.
  model_.Node(2)->SetMarked(true);
  model_.Node(5)->SetMarked(true);
  model_.CurrentNode = 0;
  EXPECT_EQ(MarkUpToMarked(model_), 0);
  EXPECT_EQ(Marked(), (std::set<int>{1, 2, 5}));
  model_.CurrentNode = 6;
  EXPECT_EQ(MarkUpToMarked(model_), 2);
  EXPECT_EQ(Marked(), (std::set<int>{1, 2, 3, 5, 6}));
}

TEST_F(NodeMarkingTest, FixingHeadsChangesTheMarkedNodesAndFlagsTheFileOnlyOnAChange) {
  test::TRecordingRegistry registry;
  model_.SetRegistryLink(&registry);
  model_.Node(3)->SetFixed(1, true);
  model_.Node(3)->SetMarked(true);  // marked: 1 and 3; 3 is fixed already
  EXPECT_EQ(SetHeadsFixed(model_, 1, true), 1);
  EXPECT_FALSE(registry.Take().empty());
  EXPECT_EQ(SetHeadsFixed(model_, 1, true), 0);
  EXPECT_TRUE(registry.Take().empty());

  model_.SetMarks(MarksUnmarkAll);
  EXPECT_EQ(MarkFixedHeads(model_, 1), 2);
  EXPECT_EQ(Marked(), (std::set<int>{1, 3}));

  model_.Node(1)->SetMarked(false);
  EXPECT_EQ(SetHeadsFixed(model_, 1, false), 1);
  EXPECT_TRUE(model_.Node(1)->IsFixed(1));
  EXPECT_FALSE(model_.Node(3)->IsFixed(1));
  model_.SetRegistryLink(nullptr);
}

}  // namespace
}  // namespace aquarond
