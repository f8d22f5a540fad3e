// The 1-based node list: positions, growth, limits and the messages of failed writes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/TNodeList.h"
#include "model/Tnode.h"
#include "support/Errors.h"

namespace aquarond {
namespace {

using ::testing::ElementsAre;

/// A handful of nodes the lists refer to.
class NodeListTest : public ::testing::Test {
protected:
  // Five nodes numbered 1 to 5, owned by the fixture; the list only holds raw pointers to them, so
  // they outlive every list operation in a test.
  NodeListTest() {
    for (int i = 1; i <= 5; ++i) nodes_.push_back(std::make_unique<Tnode>(i));
  }
  // Maps a node number to its fixture node: N(1) is nodes_[0]; valid only for 1 to 5.
  Tnode* N(int i) { return nodes_[static_cast<std::size_t>(i - 1)].get(); }
  static std::vector<int> Numbers(const TNodeList& list) {
    std::vector<int> numbers;
    // An empty entry is written as 0, so null slots left by SetCount show up as zeros in the
    // expectations.
    for (const Tnode* node : list) numbers.push_back(node ? node->Number : 0);
    return numbers;
  }
  // Answers the text of a TDataError thrown by action, or "no error" when it returns normally; any
  // other exception type escapes and fails the test.
  static std::string MessageOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const TDataError& error) {
      return error.what();
    }
    return "no error";
  }

  std::vector<std::unique_ptr<Tnode>> nodes_;
  TNodeList list_;
};

TEST_F(NodeListTest, AddInsertDeleteKeepOneBasedPositions) {
  EXPECT_EQ(list_.Add(N(1)), 0);  // Add answers the 0-based position of the new entry
  EXPECT_EQ(list_.Add(N(3)), 1);
  // Insert takes a 1-based position: inserting at 2 into [1, 3] moves 3 up to position 3, giving
  // [1, 3] -> [1, 2, 3].
  list_.Insert(2, N(2));
  list_.Insert(4, N(4));  // Count + 1 appends
  EXPECT_THAT(Numbers(list_), ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(list_.Get(1), N(1));
  // IndexOf answers 1-based positions, unlike Add, and -1 for a node not in the list.
  EXPECT_EQ(list_.IndexOf(N(3)), 3);
  EXPECT_EQ(list_.IndexOf(N(5)), -1);

  // Deleting position 1 moves every later entry down by one.
  list_.Delete(1);
  EXPECT_THAT(Numbers(list_), ElementsAre(2, 3, 4));
  EXPECT_EQ(N(1)->Number, 1) << "the list never frees or changes a node";
}

TEST_F(NodeListTest, ReadsOutsideTheEntriesGiveNoNode) {
  list_.Add(N(1));
  list_.Add(N(2));
  // -1 and 0 lie before the 1-based range, and 3, 2500 and 2501 lie past the two entries; reads do
  // not throw and answer null.
  for (int position : {-1, 0, 3, 2500, 2501}) {
    SCOPED_TRACE(position);
    EXPECT_EQ(list_.Get(position), nullptr);
  }
}

TEST_F(NodeListTest, FailedWritesNameThePositionAndChangeNothing) {
  list_.Add(N(1));
  list_.Add(N(2));
  struct TCase {
    const char* What;
    std::function<void(TNodeList&)> Action;
    const char* Message;
  };
  // Each message names the position asked for, even -1 for a negative count; only a count past the
  // limit gives the limit message instead.
  const std::vector<TCase> cases = {
      {"put behind the entries", [&](TNodeList& l) { l.Put(3, N(3)); }, "No access to node 3"},
      {"put at 0", [&](TNodeList& l) { l.Put(0, N(3)); }, "No access to node 0"},
      {"put beyond the limit", [&](TNodeList& l) { l.Put(2501, N(3)); }, "No access to node 2501"},
      {"insert with a gap", [&](TNodeList& l) { l.Insert(4, N(3)); }, "No access to node 4"},
      {"insert at 0", [&](TNodeList& l) { l.Insert(0, N(3)); }, "No access to node 0"},
      {"delete behind the entries", [&](TNodeList& l) { l.Delete(3); }, "No access to node 3"},
      {"count beyond the limit", [&](TNodeList& l) { l.SetCount(2501); }, "To many nodes"},
      {"negative count", [&](TNodeList& l) { l.SetCount(-1); }, "No access to node -1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(MessageOf([&] { c.Action(list_); }), c.Message);
    // Checked after every case, so a failed write must leave the list exactly as it was, with no
    // partial change.
    EXPECT_THAT(Numbers(list_), ElementsAre(1, 2));
  }
}

TEST_F(NodeListTest, AFullListRefusesMoreEntries) {
  // Fills the list with null entries up to the limit, so the last position reads null and any
  // further Add or Insert throws without changing Count.
  list_.SetCount(MaxNodes);
  EXPECT_EQ(list_.Count(), MaxNodes);
  EXPECT_EQ(list_.Get(MaxNodes), nullptr) << "new entries are empty";
  EXPECT_EQ(MessageOf([&] { list_.Add(N(1)); }), "To many nodes");
  EXPECT_EQ(MessageOf([&] { list_.Insert(1, N(1)); }), "To many nodes");
  EXPECT_EQ(list_.Count(), MaxNodes);
}

TEST_F(NodeListTest, CapacityGrowsByHundredsWithinTheLimit) {
  list_.Add(N(1));
  // The first Add allocates 100 slots; SetCapacity clamps its argument between Count and MaxNodes,
  // and Grow at the limit stays at MaxNodes.
  EXPECT_EQ(list_.Capacity(), 100);
  list_.SetCapacity(0);
  EXPECT_EQ(list_.Capacity(), 1) << "never below Count";
  list_.SetCapacity(99999);
  EXPECT_EQ(list_.Capacity(), MaxNodes);
  list_.Grow();
  EXPECT_EQ(list_.Capacity(), MaxNodes);
  // Clear drops both the entries and the allocated slots.
  list_.Clear();
  EXPECT_EQ(list_.Count(), 0);
  EXPECT_EQ(list_.Capacity(), 0);
}

TEST_F(NodeListTest, SetCountAndPack) {
  list_.Add(N(1));
  // Growing the count pads with null entries; Put at 3 fills one of them, Pack then removes the
  // nulls while keeping order, and SetCount(1) cuts the rest.
  list_.SetCount(4);
  list_.Put(3, N(3));
  EXPECT_THAT(Numbers(list_), ElementsAre(1, 0, 3, 0));
  list_.Pack();
  EXPECT_THAT(Numbers(list_), ElementsAre(1, 3));
  list_.SetCount(1);
  EXPECT_THAT(Numbers(list_), ElementsAre(1));
}

}  // namespace
}  // namespace aquarond
