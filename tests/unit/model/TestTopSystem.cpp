// The top-system store: systems come and go with their files, node slots follow the nodes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "RecordingRegistry.h"
#include "model/TParamLaag.h"
#include "model/TTopSystem.h"

namespace aquarond {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace K = ParamKind;

/// A store for five nodes with a recording registry.
class TopSystemTest : public ::testing::Test {
protected:
  // The node count every system in these tests is sized for.
  static constexpr int Nodes = 5;
  // The registry records each register and unregister call as a string; linking it before any
  // system exists lets the tests see every call.
  TopSystemTest() { top_.SetRegistryLink(&registry_); }

  /// Writes level = 10 * system + node and resistance = 100 * system + node into every drain.
  void FillDrains() {
    // The value carries system and node: system 3, node 2 gets level 32 and resistance 302, so
    // after a removal the values show which system moved where.
    for (int s = 1; s <= top_.DrainCount(); ++s)
      for (int node = 1; node <= Nodes; ++node) {
        top_.SetTop(node, s, 10.0 * s + node, K::DrainLevel);
        top_.SetTop(node, s, 100.0 * s + node, K::DrainResistance);
      }
  }

  test::TRecordingRegistry registry_;
  TTopSystem top_;
};

TEST_F(TopSystemTest, SystemsRegisterTheirFilesWhenCreated) {
  EXPECT_TRUE(top_.AddDrainSystem(Nodes));
  EXPECT_TRUE(top_.AddRiverSystem(Nodes));
  EXPECT_TRUE(top_.CreateEvaporation(Nodes));
  EXPECT_TRUE(top_.CreateWadiRecharge(Nodes));
  EXPECT_TRUE(top_.CreatePrecipitation(Nodes));
  top_.SetXtraCount(Nodes, 2);
  // Each file of a system makes one registry call, so two drain files, three for river,
  // evaporation and wadi, and one each for precipitation and the extra system, however many extra
  // registers it has.
  EXPECT_THAT(registry_.Take(),
              ElementsAre("untitled Drain 1 19", "untitled Drain 1 20", "untitled River 1 21", "untitled River 1 22",
                          "untitled River 1 23", "untitled Evaporation 0 24", "untitled Evaporation 0 25",
                          "untitled Evaporation 0 26", "untitled Wadi 0 27", "untitled Wadi 0 28", "untitled Wadi 0 29",
                          "untitled Precipitation 0 0", "untitled Extra 0 0"));
  // List answers the whole array of a system with the values of each node side by side: 15 values
  // for 5 nodes for river and evaporation, 5 for precipitation.
  EXPECT_EQ(top_.List(K::RiverLevel, 1).size(), 15u);
  EXPECT_EQ(top_.List(K::EvaporationM, 0).size(), 15u);
  EXPECT_EQ(top_.List(K::Precipitation, 0).size(), 5u);

  // Creating an evaporation, wadi or precipitation system that exists answers false, and raising
  // the extra count from 2 to 3 makes no registry call.
  EXPECT_FALSE(top_.CreateEvaporation(Nodes));
  EXPECT_FALSE(top_.CreateWadiRecharge(Nodes));
  EXPECT_FALSE(top_.CreatePrecipitation(Nodes));
  top_.SetXtraCount(Nodes, 3);
  EXPECT_THAT(registry_.Take(), IsEmpty()) << "existing systems are not created again";
}

TEST_F(TopSystemTest, AFourthDrainSystemChangesNothing) {
  for (int s = 1; s <= 3; ++s) EXPECT_TRUE(top_.AddDrainSystem(Nodes));
  FillDrains();
  // Take empties the recorded calls so later checks see only new ones, while Calls is read without
  // emptying it.
  registry_.Take();
  // At most three drain systems: a fourth answers false and leaves the count, the registry and the
  // data untouched, so system 3, node 2 still reads 32; rivers stop at two.
  EXPECT_FALSE(top_.AddDrainSystem(Nodes));
  EXPECT_EQ(top_.DrainCount(), 3);
  EXPECT_THAT(registry_.Calls, IsEmpty());
  EXPECT_EQ(top_.GetTop(2, 3, K::DrainLevel), 32.0);

  EXPECT_TRUE(top_.AddRiverSystem(Nodes));
  EXPECT_TRUE(top_.AddRiverSystem(Nodes));
  EXPECT_FALSE(top_.AddRiverSystem(Nodes));
}

TEST_F(TopSystemTest, RemovingADrainSystemMovesTheHigherOnesDown) {
  for (int s = 1; s <= 3; ++s) top_.AddDrainSystem(Nodes);
  FillDrains();
  registry_.Take();

  // Either drain kind removes the whole system, and systems 2 and 3 become 1 and 2: list 1 now
  // holds the former system 2 values 21, 201 and so on, and node 4 of the new system 2 reads 304
  // from the former system 3.
  top_.Remove(K::DrainResistance, 1);
  EXPECT_EQ(top_.DrainCount(), 2);
  EXPECT_THAT(top_.List(K::DrainLevel, 1), ElementsAre(21, 201, 22, 202, 23, 203, 24, 204, 25, 205));
  EXPECT_EQ(top_.GetTop(4, 2, K::DrainResistance), 304.0);
  EXPECT_EQ(top_.GetTop(4, 3, K::DrainResistance), 0.0) << "system 3 is gone";
  EXPECT_THAT(registry_.Take(), ElementsAre("unregister Drain 1"));
}

TEST_F(TopSystemTest, RemovingRiverOneOfTwoKeepsSystemTwoAsOne) {
  top_.AddRiverSystem(Nodes);
  top_.AddRiverSystem(Nodes);
  top_.SetTop(3, 2, 7.5, K::RiverInfiltration);
  registry_.Take();
  // A river removal moves system 2 down to 1 in the same way, keeping its infiltration value.
  top_.Remove(K::RiverLevel, 1);
  EXPECT_EQ(top_.RiverCount(), 1);
  EXPECT_EQ(top_.GetTop(3, 1, K::RiverInfiltration), 7.5);
  EXPECT_THAT(registry_.Take(), ElementsAre("unregister River 1"));
}

TEST_F(TopSystemTest, RemoveAllTellsTheRegistryOfEverySystem) {
  top_.AddDrainSystem(Nodes);
  top_.AddDrainSystem(Nodes);
  top_.AddRiverSystem(Nodes);
  top_.CreatePrecipitation(Nodes);
  top_.CreateWadiRecharge(Nodes);
  top_.SetXtraCount(Nodes, 1);
  registry_.Take();
  top_.RemoveAll();
  // Drains are unregistered from the highest index down, then the river, precipitation, wadi and
  // extra systems, one call each.
  EXPECT_THAT(registry_.Take(), ElementsAre("unregister Drain 2", "unregister Drain 1", "unregister River 1",
                                            "unregister Precipitation 0", "unregister Wadi 0", "unregister Extra 0"));
  EXPECT_EQ(top_.DrainCount() + top_.RiverCount() + top_.PrecipitationCount() + top_.WadiCount() + top_.XtraCount(), 0);
  EXPECT_THAT(top_.XtraNames(), IsEmpty());
  // These systems are gone, so the removals make no registry call.
  top_.Remove(K::EvaporationL, 1);
  top_.Remove(K::DrainLevel, 1);
  EXPECT_THAT(registry_.Calls, IsEmpty()) << "absent systems are not removed";
}

TEST_F(TopSystemTest, AbsentSystemsReadZeroAndIgnoreWrites) {
  top_.AddDrainSystem(Nodes);
  struct TCase {
    int Node, Index, Kind;
  };
  // With only drain system 1 present, writes to a missing system, to index 0, to node 0 or node 6,
  // or of a kind the store does not hold such as Head, are dropped and reads answer 0.
  for (const TCase& c : std::vector<TCase>{{1, 2, K::DrainLevel},
                                           {1, 0, K::DrainLevel},
                                           {0, 1, K::DrainLevel},
                                           {6, 1, K::DrainLevel},
                                           {1, 1, K::RiverLevel},
                                           {1, 0, K::Precipitation},
                                           {1, 1, K::Xtra},
                                           {1, 1, K::Head}}) {
    SCOPED_TRACE(testing::Message() << "node " << c.Node << " index " << c.Index << " kind " << c.Kind);
    top_.SetTop(c.Node, c.Index, 9.0, c.Kind);
    EXPECT_EQ(top_.GetTop(c.Node, c.Index, c.Kind), 0.0);
  }
  // All zeros: none of the dropped writes reached drain system 1.
  EXPECT_THAT(top_.List(K::DrainLevel, 1), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(TopSystemTest, NodeSlotsFollowTheNodes) {
  top_.AddRiverSystem(Nodes);
  top_.SetXtraCount(Nodes, 1);
  for (int node = 1; node <= Nodes; ++node) {
    top_.SetTop(node, 1, node, K::RiverLevel);
    top_.SetTop(node, 1, 10.0 * node, K::Xtra);
  }
  // Inserting slot 1 puts a zero before node 1 in every system: the river list grows from 15 to 18
  // with three leading zeros, and the extra register from 5 to 6.
  top_.InsertNodeSlot(1);
  const std::vector<double>& river = top_.List(K::RiverLevel, 1);
  ASSERT_EQ(river.size(), 18u);
  EXPECT_THAT(std::vector<double>(river.begin(), river.begin() + 4), ElementsAre(0, 0, 0, 1));
  EXPECT_THAT(top_.List(K::Xtra, 1), ElementsAre(0, 10, 20, 30, 40, 50));

  top_.DeleteNodeSlot(3);  // the former node 2
  // Deleting slot 3 removes the value 20 of the former node 2; node 3 now holds the former node 3,
  // whose river level is 3.
  EXPECT_THAT(top_.List(K::Xtra, 1), ElementsAre(0, 10, 30, 40, 50));
  EXPECT_EQ(top_.GetTop(3, 1, K::RiverLevel), 3.0);

  // New position i takes the node at order[i]: the extra values [0, 10, 30, 40, 50] become [50,
  // 40, 30, 10, 0], and node 1 gets river level 5.
  top_.ApplyNodeOrder({5, 4, 3, 2, 1});
  EXPECT_THAT(top_.List(K::Xtra, 1), ElementsAre(50, 40, 30, 10, 0));
  EXPECT_EQ(top_.GetTop(1, 1, K::RiverLevel), 5.0);

  // Sets node 5 to the mean of nodes 1 and 2 in each system: extra (50 + 40) / 2 = 45, river level
  // (5 + 4) / 2 = 4.5.
  top_.AverageNode(5, 1, 2);
  EXPECT_EQ(top_.GetTop(5, 1, K::Xtra), 45.0);
  EXPECT_EQ(top_.GetTop(5, 1, K::RiverLevel), 4.5);
}

TEST_F(TopSystemTest, ExtraRegistersAndTheirNames) {
  top_.SetXtraCount(Nodes, 3);
  // New registers are named "...", and names are 1-based, so "wells" goes to the second.
  EXPECT_THAT(top_.XtraNames(), ElementsAre("...", "...", "..."));
  top_.SetXtraName(2, "wells");
  top_.SetTop(4, 3, 1.0, K::Xtra);
  top_.SetTop(5, 3, -2.0, K::Xtra);
  // CountNonZeroXtra counts the nodes with a non-zero value in a register, negative values
  // included; an absent register counts 0.
  EXPECT_EQ(top_.CountNonZeroXtra(3), 2);
  EXPECT_EQ(top_.CountNonZeroXtra(4), 0);

  // A register inserted at 1 moves the others up: "wells" becomes the third name and the former
  // register 3 with its two values becomes register 4.
  top_.InsertXtraRegister(Nodes, 1);
  EXPECT_THAT(top_.XtraNames(), ElementsAre("...", "...", "wells", "..."));
  EXPECT_EQ(top_.CountNonZeroXtra(4), 2);
  top_.DeleteXtraRegister(2);
  EXPECT_THAT(top_.XtraNames(), ElementsAre("...", "wells", "..."));
  EXPECT_EQ(top_.XtraName(2), "wells");
  // A name past the present registers reads as an empty string.
  EXPECT_EQ(top_.XtraName(4), "");

  // Lowering the count cuts the names to match.
  top_.SetXtraCount(Nodes, 1);
  EXPECT_EQ(top_.XtraCount(), 1);
  EXPECT_THAT(top_.XtraNames(), ElementsAre("..."));

  top_.SetXtraName(3, "later");
  EXPECT_THAT(top_.XtraNames(), ElementsAre("...", "...", "later")) << "names beyond the present ones are filled";
  // Only the first SetXtraCount created the extra system; changing its registers afterwards made
  // no registry call.
  EXPECT_THAT(registry_.Take(), ElementsAre("untitled Extra 0 0"));
}

}  // namespace
}  // namespace aquarond
