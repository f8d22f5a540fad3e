// Forward searches of the jump command: next node with a label text, next well in an aquifer.

#include <gtest/gtest.h>

#include <string>

#include "NetworkBuilders.h"
#include "model/NodeSearch.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond {
namespace {

/// A 3 x 2 rectangle (nodes 1 .. 6) with two aquifers and two label sets:
///   set 1: node 2 "well A", node 5 "well AB"; set 2: node 4 "A", node 6 "obs".
/// Wells: aquifer 1 at node 3 (100) and node 6 (-50, an infiltration counts too); aquifer 2
/// at node 1 only.
class NodeSearchTest : public ::testing::Test {
protected:
  // The label sets are added before any label is written, because the label tests show that a name
  // given for a set the model lacks is dropped and leaves -1. The discharges are set after the
  // labels and are independent of them.
  NodeSearchTest() {
    test::BuildRectangle(model_, 3, 2, 10.0, 10.0, 2);
    model_.AddLabelSet();
    model_.AddLabelSet();
    model_.SetLabelByName(Node(2), 1, "well A");
    model_.SetLabelByName(Node(5), 1, "well AB");
    model_.SetLabelByName(Node(4), 2, "A");
    model_.SetLabelByName(Node(6), 2, "obs");
    // A discharge is stored per aquifer, so node 1 counts as a well only when the search asks for
    // aquifer 2.
    model_.SetValue(Node(3), 1, 100.0, ParamKind::Discharge);
    model_.SetValue(Node(6), 1, -50.0, ParamKind::Discharge);
    model_.SetValue(Node(1), 2, 20.0, ParamKind::Discharge);
  }
  // Gives the node with number n as a reference, because SetLabelByName and SetValue take Tnode&.
  Tnode& Node(int n) { return *model_.Node(n); }

  TModel model_;
};

TEST_F(NodeSearchTest, NextLabelNode) {
  struct TCase {
    const char* What;
    int Start;
    std::string Text;
    int Expected;
  };
  // Trace of the second case, which starts at node 2 with "well A". The search looks at node 3 (no
  // label), node 4 ("A"), node 5 ("well AB", which only contains the text) and node 6. It then
  // wraps round to node 1 and reaches node 2, whose label is exactly "well A", so node 2 wins over
  // node 5.
  const TCase cases[] = {
      {"exact match ahead", 1, "well A", 2},
      {"exact match beats an earlier contains (node 5), found after wrapping to the start", 2, "well A", 2},
      {"exact match in set 2 beats contains in set 1 (node 2 comes first)", 5, "A", 4},
      {"contains when no label equals the text", 2, "well", 5},
      {"contains wraps from the last node to the first", 5, "well", 2},
      {"the start is the only match: found again", 6, "bs", 6},
      {"start on an unlabelled node", 3, "obs", 6},
      {"no current node searches from node 1", 0, "well", 2},
      {"start beyond the last node searches from node 1", 99, "obs", 6},
      {"an empty text finds the next labelled node", 2, "", 4},
      {"labels are case-sensitive", 1, "WELL A", 0},
      {"none found", 3, "zzz", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case names the node the search should land on, and 0 means that no node matched. Read
    // with the fixture, the cases show several rules. A label equal to the text beats one that
    // only contains it, even when the containing label comes first in search order. The start node
    // is checked last, after the search wraps around. A start of 0, or one past the last node,
    // begins the search at node 1.
    EXPECT_EQ(NextLabelNode(model_, c.Start, c.Text), c.Expected);
  }
}

TEST_F(NodeSearchTest, NextWellNode) {
  struct TCase {
    const char* What;
    int Start;
    int Aquifer;
    int Expected;
  };
  // Trace of the first case, which starts at 3 in aquifer 1. Nodes 4 and 5 have no discharge
  // there, so the search stops at node 6, whose -50 shows that any nonzero value counts as a well.
  const TCase cases[] = {
      {"next well ahead, negative discharge counts", 3, 1, 6},
      {"wraps from the last node to the first", 6, 1, 3},
      {"no current node searches from node 1", 0, 1, 3},
      {"only the discharge of the asked aquifer counts", 2, 2, 1},
      {"the start is the only well: found again", 1, 2, 1},
      {"index 0 is no aquifer", 1, 0, 0},
      {"an aquifer the model does not have", 1, 3, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(NextWellNode(model_, c.Start, c.Aquifer), c.Expected);
  }
}

TEST_F(NodeSearchTest, NothingToFind) {
  // Setting the only aquifer 2 discharge to zero leaves that aquifer without wells. The search
  // then gives 0 instead of finding its start node again.
  model_.SetValue(Node(1), 2, 0.0, ParamKind::Discharge);
  EXPECT_EQ(NextWellNode(model_, 1, 2), 0) << "no well left in aquifer 2";

  TModel empty;
  EXPECT_EQ(NextWellNode(empty, 0, 1), 0);
  EXPECT_EQ(NextLabelNode(empty, 0, ""), 0);

  TModel unlabelled;
  test::BuildRectangle(unlabelled, 2, 2);
  unlabelled.AddLabelSet();
  // Even an empty text, which every label contains, needs at least one labelled node to match.
  EXPECT_EQ(NextLabelNode(unlabelled, 1, ""), 0) << "nodes without a label never match";
}

}  // namespace
}  // namespace aquarond
