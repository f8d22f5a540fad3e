// Label sets: names, node labels by name, adding and deleting sets, finding nodes by text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingRegistry.h"
#include "model/TModel.h"

namespace aquarond {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Four nodes and three label sets: set 1 {"well A", "well B"}, set 2 {"zone"}, set 3 {"obs 1"}.
class LabelTest : public ::testing::Test {
protected:
  LabelTest() {
    // Aquifers are created before nodes are appended, because a new node takes its layer records
    // from the model.
    model_.CreateAquifers(1);
    for (int i = 0; i < 4; ++i) model_.AppendNode();
    for (int k = 1; k <= 3; ++k) model_.AddLabelSet();
    model_.SetLabelByName(Node(1), 1, "well A");
    model_.SetLabelByName(Node(2), 1, "well B");
    model_.SetLabelByName(Node(3), 2, "zone");
    model_.SetLabelByName(Node(4), 2, "zone");
    model_.SetLabelByName(Node(4), 3, "obs 1");
    // The registry is attached last, so the setup calls are not recorded and each test sees only
    // the calls it makes itself.
    model_.SetRegistryLink(&registry_);
  }
  Tnode& Node(int n) { return *model_.Node(n); }
  // Collects the label index that each node has in the given set, in node order. Here -1 stands
  // for no label.
  std::vector<int> LabelsOf(int set) {
    std::vector<int> labels;
    for (const Tnode* node : model_.Nodes) labels.push_back(node->LabelIndex(set));
    return labels;
  }

  TModel model_;
  test::TRecordingRegistry registry_;
};

TEST_F(LabelTest, NewSetsAreNamedAndRegistered) {
  TModel model;
  test::TRecordingRegistry registry;
  model.SetRegistryLink(&registry);
  // AddLabelSet returns the number of the new set, counting from 1, and names it from that number.
  EXPECT_EQ(model.AddLabelSet(), 1);
  EXPECT_EQ(model.AddLabelSet(), 2);
  EXPECT_EQ(model.LabelSet(1).SetName, "label 1");
  EXPECT_EQ(model.LabelSet(2).SetName, "label 2");
  EXPECT_THAT(registry.Calls, ElementsAre("untitled Label 2 0")) << "set 1 lives in the model file";
}

TEST_F(LabelTest, SetLabelByNameReusesKnownNames) {
  // "well B" already sits at index 1 of set 1, so the node reuses that index and no name is
  // appended.
  model_.SetLabelByName(Node(3), 1, "well B");
  EXPECT_EQ(Node(3).LabelIndex(1), 1);
  EXPECT_THAT(model_.LabelSet(1).Names, ElementsAre("well A", "well B"));

  // This spelling differs only in case, so it is appended as a new name at index 2.
  model_.SetLabelByName(Node(3), 1, "Well B");
  EXPECT_EQ(Node(3).LabelIndex(1), 2) << "names are case-sensitive";
  // An empty name sets the node back to -1 and does not add a name.
  model_.SetLabelByName(Node(3), 1, "");
  EXPECT_EQ(Node(3).LabelIndex(1), -1);
  model_.SetLabelByName(Node(3), 4, "nowhere");
  EXPECT_EQ(Node(3).LabelIndex(4), -1) << "no set 4";
  // FindName returns the zero-based position of a name in a set, or -1 for an unknown name or an
  // unknown set such as 9.
  EXPECT_EQ(model_.FindName(1, "Well B"), 2);
  EXPECT_EQ(model_.FindName(1, "well C"), -1);
  EXPECT_EQ(model_.FindName(9, "well A"), -1);
}

TEST_F(LabelTest, LabelTextOfMissingLabelsIsEmpty) {
  struct TCase {
    const char* What;
    int Node, Set, Index;  ///< Index: written into the node first unless -2
    const char* Text;
  };
  const std::vector<TCase> cases = {
      {"a label", 2, 1, -2, "well B"},  {"no label", 3, 1, -2, ""},           {"index behind the names", 1, 1, 5, ""},
      {"index below -1", 1, 2, -3, ""}, {"set does not exist", 1, 4, -2, ""}, {"set 0", 1, 0, -2, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Indices that lie outside the set's names, such as 5 and -3, are written into the node raw.
    // This way LabelText is checked on indices that no SetLabelByName call would produce.
    if (c.Index != -2) Node(c.Node).SetLabelIndex(c.Set, c.Index);
    EXPECT_EQ(model_.LabelText(Node(c.Node), c.Set), c.Text);
  }
}

TEST_F(LabelTest, DeletingASetMovesTheHigherSetsDown) {
  // Deleting set 2 moves set 3 down into slot 2 with its name, its names list and the nodes'
  // indices. Slot 3 then reads -1 on every node, and set 1 is untouched. Only the deleted number
  // is unregistered.
  model_.DeleteLabelSet(2);
  EXPECT_EQ(model_.LabelSetCount(), 2);
  EXPECT_EQ(model_.LabelSet(2).SetName, "label 3");
  EXPECT_THAT(model_.LabelSet(2).Names, ElementsAre("obs 1"));
  EXPECT_THAT(LabelsOf(2), ElementsAre(-1, -1, -1, 0));
  EXPECT_THAT(LabelsOf(3), ElementsAre(-1, -1, -1, -1));
  EXPECT_THAT(LabelsOf(1), ElementsAre(0, 1, -1, -1));
  EXPECT_THAT(registry_.Take(), ElementsAre("unregister Label 2"));

  // Once only two sets are left, 3 and 0 are out of range. Both deletes are ignored and make no
  // registry call.
  model_.DeleteLabelSet(3);
  model_.DeleteLabelSet(0);
  EXPECT_EQ(model_.LabelSetCount(), 2);
  EXPECT_THAT(registry_.Calls, IsEmpty());
}

TEST_F(LabelTest, ASixthSetReplacesSetFive) {
  // Two more sets bring the model to five. The label in set 5 lets the test check that this set
  // really gets emptied.
  model_.AddLabelSet();
  model_.AddLabelSet();
  model_.SetLabelByName(Node(1), 5, "old five");
  registry_.Take();

  // With five sets present, another AddLabelSet gives back 5: set 5 is emptied, renamed and
  // re-registered, and sets 1 to 4 keep their data.
  EXPECT_EQ(model_.AddLabelSet(), 5);
  EXPECT_EQ(model_.LabelSetCount(), 5);
  EXPECT_EQ(model_.LabelSet(5).SetName, "label 5");
  EXPECT_THAT(model_.LabelSet(5).Names, IsEmpty());
  EXPECT_THAT(LabelsOf(5), ElementsAre(-1, -1, -1, -1));
  EXPECT_THAT(model_.LabelSet(3).Names, ElementsAre("obs 1"));
  EXPECT_THAT(registry_.Take(), ElementsAre("unregister Label 5", "untitled Label 5 0"));
}

TEST_F(LabelTest, ClearLabelSet) {
  // Clearing empties the names of set 2 and resets every node's index in that set. Set 1 keeps its
  // indices.
  model_.ClearLabelSet(2);
  EXPECT_THAT(model_.LabelSet(2).Names, IsEmpty());
  EXPECT_THAT(LabelsOf(2), ElementsAre(-1, -1, -1, -1));
  EXPECT_THAT(LabelsOf(1), ElementsAre(0, 1, -1, -1));
}

TEST_F(LabelTest, AllLabelNamesInSetOrder) {
  std::vector<std::string> names{"kept"};
  // The names are appended after what the vector already holds. "zone" appears once because set 2
  // lists it once, even though two nodes carry it.
  model_.AllLabelNames(names);
  EXPECT_THAT(names, ElementsAre("kept", "well A", "well B", "zone", "obs 1"));
}

TEST_F(LabelTest, NodesWithLabelText) {
  struct TCase {
    const char* Text;
    std::vector<int> Nodes;
  };
  // Node 3 has no label in sets 1 and 3, so it matches an empty text; so do 1, 2 (sets 2, 3)
  // and 4 (set 1).
  const std::vector<TCase> cases = {
      {"well", {1, 2}}, {"B", {2}}, {"o", {3, 4}}, {"zone", {3, 4}}, {"", {1, 2, 3, 4}}, {"x", {}}, {"WELL", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TNodeList found;
    // The return value is the number of matches. A node matches when its label text in any set
    // contains the text, which is why node 4 is listed once for "o" although "zone" and "obs 1"
    // both contain it.
    EXPECT_EQ(model_.NodesWithLabelText(found, c.Text), static_cast<int>(c.Nodes.size()));
    std::vector<int> numbers;
    for (const Tnode* node : found) numbers.push_back(node->Number);
    EXPECT_EQ(numbers, c.Nodes) << "each node once";
  }

  TModel unlabelled;
  unlabelled.CreateAquifers(1);
  unlabelled.AppendNode();
  TNodeList found;
  // An empty text still needs a label set whose text can be compared, so a model without sets
  // yields nothing.
  EXPECT_EQ(unlabelled.NodesWithLabelText(found, ""), 0) << "without label sets nothing matches";
}

}  // namespace
}  // namespace aquarond
