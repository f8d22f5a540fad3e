// A node's quantities by parameter kind, its layers and optional lists.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "model/TParamLaag.h"
#include "model/Tnode.h"

namespace aquarond {
namespace {

using ::testing::ElementsAre;
namespace K = ParamKind;

/// A node of a two-aquifer model with every optional list and distinct values everywhere.
class NodeTest : public ::testing::Test {
protected:
  NodeTest() : node_(7) {
    // AllocLayers(2) makes three records, with record 0 for the top and 1 and 2 for the aquifers.
    // The thickness list holds 1 + 2 × 2 values, the anisotropy list 2 × 2 and the storativity
    // list one value per aquifer.
    node_.AllocLayers(2);
    node_.AllocThickness(2);
    node_.AllocAnisotropy(2);
    node_.AllocStorativity(2);
    // Fields not named in the initializer keep their defaults.
    node_.Layers[0] = {.H = 5.0};
    node_.Layers[1] = {.H = 1.5, .T = 100.0, .C = 200.0, .Q = 300.0};
    node_.Layers[2] = {.H = 2.5, .T = 110.0, .C = 210.0, .Q = 310.0};
    node_.Thickness.Values = {10.0, 1.0, 2.0, 3.0, 4.0};  // TOP, MC1, MT1, MC2, MT2
    node_.Anisotropy.Values = {30.0, 50.0, 60.0, 70.0};   // AD1, AF1, AD2, AF2
    node_.Storativity.Values = {0.1, 0.2};
    node_.X = 11.0;
    node_.Y = 12.0;
  }
  Tnode node_;
};

TEST(NewNode, StartsEmptyWithoutLabels) {
  Tnode node(3);
  EXPECT_EQ(node.Number, 3);
  // A new node has five label sets, each set to -1 for no label.
  EXPECT_THAT(node.Labels, ElementsAre(-1, -1, -1, -1, -1));
  EXPECT_TRUE(node.Layers.empty());
  EXPECT_EQ(node.Neighbours.Count(), 0);
  EXPECT_EQ(node.Flags, 0u);
  EXPECT_TRUE(node.OutputFiles.none());
  EXPECT_FALSE(node.HasThickness());

  node.AllocLayers(2);
  // AllocLayers(n) makes n + 1 default records.
  EXPECT_THAT(node.Layers, ElementsAre(TLayerRecord{}, TLayerRecord{}, TLayerRecord{}));
}

TEST(NewNode, OptionalListsGetTheirDefaults) {
  Tnode node(1);
  node.AllocThickness(2);
  node.AllocAnisotropy(2);
  node.AllocStorativity(2);
  EXPECT_THAT(node.Thickness.Values, ElementsAre(0, 0, 0, 0, 0));
  // Each aquifer's anisotropy starts at direction 0 and factor 100.
  EXPECT_THAT(node.Anisotropy.Values, ElementsAre(0, 100, 0, 100));
  EXPECT_THAT(node.Storativity.Values, ElementsAre(0, 0));
}

TEST_F(NodeTest, ReadsEveryKindFromItsPlace) {
  struct TCase {
    int Kind;
    int Index;
    double Expected;
  };
  // Top reads TOP at any index, and AquiferThickness 0 reads TOP as well. For aquifer i, MC is at
  // position 2i - 1 and MT at 2i; for example, AquiferThickness 2 reads position 4, which is 4.0.
  // FixedHead reads the head H.
  const std::vector<TCase> cases = {
      {K::Resistance, 2, 210.0},
      {K::Transmissivity, 1, 100.0},
      {K::Head, 0, 5.0},
      {K::Head, 2, 2.5},
      {K::Discharge, 1, 300.0},
      {K::Top, 0, 10.0},
      {K::Top, 2, 10.0},
      {K::AquiferThickness, 0, 10.0},
      {K::AquiferThickness, 2, 4.0},
      {K::AquitardThickness, 1, 1.0},
      {K::AquitardThickness, 2, 3.0},
      {K::AnisoDirection, 2, 60.0},
      {K::AnisoFactor, 1, 50.0},
      {K::Storativity, 2, 0.2},
      {K::FixedHead, 1, 1.5},
      {K::CoordX, 0, 11.0},
      {K::CoordY, 0, 12.0},
      {K::Mark, 0, 0.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " index " << c.Index);
    EXPECT_DOUBLE_EQ(node_.GetValue(c.Kind, c.Index), c.Expected);
  }
}

TEST_F(NodeTest, IndicesOutsideTheirRangesReadZeroAndAreIgnoredOnWriting) {
  struct TCase {
    int Kind;
    int Index;
  };
  // Resistance and Discharge accept only aquifers 1 and 2, Head accepts 0 to 2, and Label accepts
  // sets 1 to 5. Kinds -1, 34 and 255 are outside the kind range.
  const std::vector<TCase> cases = {
      {K::Resistance, 0},
      {K::Resistance, 3},
      {K::Transmissivity, -1},
      {K::Head, 3},
      {K::Head, -1},
      {K::Discharge, 0},
      {K::Label, 0},
      {K::Label, 6},
      {K::AquitardThickness, 0},
      {K::AnisoFactor, 3},
      {K::Storativity, 0},
      {K::FixedHead, 0},
      {K::Unused8, 1},
      {K::Precipitation, 0},
      {K::Xtra, 1},
      {-1, 1},
      {34, 1},
      {255, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " index " << c.Index);
    EXPECT_EQ(node_.GetValue(c.Kind, c.Index), 0.0);
    // The snapshots show that a write at an ignored position changes nothing, and FixedHeads
    // staying 0 shows that no fixed bit was set.
    const std::vector<TLayerRecord> layersBefore = node_.Layers;
    const auto labelsBefore = node_.Labels;
    const auto thicknessBefore = node_.Thickness;
    node_.SetValue(c.Kind, c.Index, 99.0);
    EXPECT_EQ(node_.Layers, layersBefore);
    EXPECT_EQ(node_.Labels, labelsBefore);
    EXPECT_EQ(node_.Thickness, thicknessBefore);
    EXPECT_EQ(node_.FixedHeads, 0u);
  }
}

TEST_F(NodeTest, WritesReachTheSamePlacesAsReads) {
  for (int kind : {K::Resistance, K::Transmissivity, K::Head, K::Discharge, K::AquiferThickness, K::AquitardThickness,
                   K::AnisoDirection, K::AnisoFactor, K::Storativity, K::VectorX, K::VectorY, K::CoordX, K::CoordY}) {
    SCOPED_TRACE(kind);
    node_.SetValue(kind, 2, 42.5);
    EXPECT_EQ(node_.GetValue(kind, 2), 42.5);
  }
  node_.SetValue(K::Top, 1, -3.0);
  EXPECT_EQ(node_.Thickness[0], -3.0) << "TOP whatever the index";
  node_.SetValue(K::AquiferThickness, 0, -4.0);
  EXPECT_EQ(node_.Thickness[0], -4.0) << "MT with index 0 is TOP";
}

TEST_F(NodeTest, OptionalKindsWithoutTheirDataReadZeroAndIgnoreWrites) {
  Tnode plain(1);
  plain.AllocLayers(1);
  for (int kind :
       {K::Top, K::AquiferThickness, K::AquitardThickness, K::AnisoDirection, K::AnisoFactor, K::Storativity}) {
    SCOPED_TRACE(kind);
    // Without the optional lists, writes are dropped and nothing is allocated, so HasThickness
    // stays false afterwards.
    plain.SetValue(kind, 1, 5.0);
    EXPECT_EQ(plain.GetValue(kind, 1), 0.0);
  }
  EXPECT_FALSE(plain.HasThickness());
}

TEST_F(NodeTest, LabelValuesAreRoundedHalfToEven) {
  struct TCase {
    double Written;
    double Read;
  };
  // The value 2.5 becomes 2 and 3.5 becomes 4. Any negative value, for example -7, is stored as
  // -1, which means no label.
  for (const TCase& c : std::vector<TCase>{{2.6, 3}, {2.5, 2}, {3.5, 4}, {-1, -1}, {-7, -1}, {0.4, 0}}) {
    SCOPED_TRACE(c.Written);
    node_.SetValue(K::Label, 4, c.Written);
    EXPECT_EQ(node_.GetValue(K::Label, 4), c.Read);
    EXPECT_EQ(node_.LabelIndex(4), static_cast<int>(c.Read));
  }
  EXPECT_EQ(node_.LabelIndex(1), -1) << "other sets untouched";
}

TEST_F(NodeTest, FixedHeadSetsOrReleases) {
  // A head of 9999.9 is written and fixes aquifer 2 only.
  node_.SetValue(K::FixedHead, 2, 9999.9);
  EXPECT_EQ(node_.Layers[2].H, 9999.9);
  EXPECT_TRUE(node_.IsFixed(2));
  EXPECT_FALSE(node_.IsFixed(1));

  // Writing 10000 releases the node but leaves the stored head as it was.
  node_.SetValue(K::FixedHead, 2, 10000.0);
  EXPECT_FALSE(node_.IsFixed(2));
  EXPECT_EQ(node_.Layers[2].H, 9999.9) << "releasing keeps the head";
  EXPECT_EQ(node_.GetValue(K::FixedHead, 2), 9999.9);
}

TEST_F(NodeTest, MarkIsWriteOnly) {
  // A value of -1 marks the node and 0 clears it; reading Mark gives 0 in both states.
  node_.SetValue(K::Mark, 0, -1.0);
  EXPECT_TRUE(node_.IsMarked());
  EXPECT_EQ(node_.GetValue(K::Mark, 0), 0.0);
  node_.SetValue(K::Mark, 0, 0.0);
  EXPECT_FALSE(node_.IsMarked());
}

TEST_F(NodeTest, DerivedKinds) {
  struct TCase {
    const char* What;
    double VX, VY;
    double Expected;
  };
  // Kind 14: |VY / VX| * T2 when VX != 0 and VY > 0.
  for (const TCase& c : std::vector<TCase>{{"slope", -2.0, 1.0, 55.0},
                                           {"VX zero", 0.0, 1.0, 0.0},
                                           {"VY zero", 2.0, 0.0, 0.0},
                                           {"VY negative", 2.0, -1.0, 0.0}}) {
    SCOPED_TRACE(c.What);
    node_.VX = c.VX;
    node_.VY = c.VY;
    // For the slope case, |1 / -2| × T2 (110) = 55.
    EXPECT_DOUBLE_EQ(node_.GetValue(K::DerivedTp, 2), c.Expected);
  }

  // Kind 15: C1, but 0 for a negative C1 under a top head above H1.
  EXPECT_EQ(node_.GetValue(K::DerivedVp, 0), 200.0);
  node_.Layers[1].C = -5.0;
  // C1 is -5 and the top head of 5 is above H1 (1.5), so the result is 0; once the top head equals
  // H1, C1 itself is returned.
  EXPECT_EQ(node_.GetValue(K::DerivedVp, 0), 0.0);
  node_.Layers[0].H = node_.Layers[1].H;
  EXPECT_EQ(node_.GetValue(K::DerivedVp, 0), -5.0);

  node_.SetValue(K::DerivedTp, 1, 7.0);
  node_.SetValue(K::DerivedVp, 1, 7.0);
  EXPECT_EQ(node_.Layers[1].T, 100.0) << "read-only kinds ignore writes";

  // Kind 16 writes VY and reads VX.
  node_.VX = 1.0;
  node_.SetValue(K::VectorPair, 0, 8.0);
  EXPECT_EQ(node_.VY, 8.0);
  EXPECT_EQ(node_.GetValue(K::VectorPair, 0), 1.0);
}

TEST_F(NodeTest, InsertLayerMakesRoomEverywhere) {
  // Inserting at 1 adds an empty aquifer there and shifts the rest down. Each optional list gains
  // zeros for it; the anisotropy gets direction 0 and factor 0, not the default factor 100.
  node_.InsertLayer(1);
  ASSERT_EQ(node_.LayerCount(), 3);
  EXPECT_EQ(node_.Layers[1], TLayerRecord{});
  EXPECT_EQ(node_.Layers[2].T, 100.0);
  EXPECT_EQ(node_.Layers[3].T, 110.0);
  EXPECT_EQ(node_.Layers[0].H, 5.0);
  EXPECT_THAT(node_.Thickness.Values, ElementsAre(10, 0, 0, 1, 2, 3, 4));
  EXPECT_THAT(node_.Anisotropy.Values, ElementsAre(0, 0, 30, 50, 60, 70));
  EXPECT_THAT(node_.Storativity.Values, ElementsAre(0, 0.1, 0.2));

  // Deleting aquifer 1 restores every list exactly.
  node_.DeleteLayer(1);
  EXPECT_EQ(node_.LayerCount(), 2);
  EXPECT_EQ(node_.Layers[1].T, 100.0);
  EXPECT_THAT(node_.Thickness.Values, ElementsAre(10, 1, 2, 3, 4));
  EXPECT_THAT(node_.Anisotropy.Values, ElementsAre(30, 50, 60, 70));
  EXPECT_THAT(node_.Storativity.Values, ElementsAre(0.1, 0.2));
}

TEST_F(NodeTest, InsertLayerAtTheBottomAndOutOfRange) {
  // Inserting at 3 with two aquifers appends at the bottom. Insertions at 5 and 0 and the deletion
  // of aquifer 4 are all ignored, so the count stays 3.
  node_.InsertLayer(3);
  EXPECT_EQ(node_.LayerCount(), 3);
  EXPECT_THAT(node_.Thickness.Values, ElementsAre(10, 1, 2, 3, 4, 0, 0));
  node_.InsertLayer(5);
  node_.InsertLayer(0);
  node_.DeleteLayer(4);
  EXPECT_EQ(node_.LayerCount(), 3);
}

// Each level is found by going down from TOP: AquiferTop(1) = 10 - 1 = 9, AquiferBottom(1) = 9 - 2
// = 7, AquiferTop(2) = 7 - 3 = 4, and AquiferBottom(2) = 4 - 4 = 0.
TEST_F(NodeTest, LevelsOfTheAquifers) {
  // TOP 10, MC1 1, MT1 2, MC2 3, MT2 4.
  EXPECT_EQ(node_.AquiferTop(1), 9.0);
  EXPECT_EQ(node_.AquiferBottom(1), 7.0);
  EXPECT_EQ(node_.AquiferTop(2), 4.0);
  EXPECT_EQ(node_.AquiferBottom(2), 0.0);
}

TEST_F(NodeTest, AnisotropyFactor) {
  // AnisoFactor returns the size of the stored factor, and 1 when the factor is 0.
  EXPECT_EQ(node_.AnisoFactor(1), 50.0);
  node_.Anisotropy[3] = -70.0;
  EXPECT_EQ(node_.AnisoFactor(2), 70.0);
  node_.Anisotropy[3] = 0.0;
  EXPECT_EQ(node_.AnisoFactor(2), 1.0);
}

TEST_F(NodeTest, FlagAndSlotAccessorsKeepToTheirRanges) {
  node_.SetBoundary(true);
  node_.SetBalanceNode(true);
  EXPECT_EQ(node_.Flags, NodeFlag::Boundary | NodeFlag::Balance);
  node_.SetBoundary(false);
  EXPECT_EQ(node_.Flags, NodeFlag::Balance);

  // Output slots run from 1 to MaxResultSlots; slots 0 and MaxResultSlots + 1 are ignored, so only
  // two are set.
  node_.SetOutputFile(1, true);
  node_.SetOutputFile(MaxResultSlots, true);
  node_.SetOutputFile(0, true);
  node_.SetOutputFile(MaxResultSlots + 1, true);
  EXPECT_EQ(node_.OutputFiles.count(), 2u);
  EXPECT_TRUE(node_.InOutputFile(MaxResultSlots));
  EXPECT_FALSE(node_.InOutputFile(0));
  node_.ClearOutputFiles();
  EXPECT_TRUE(node_.OutputFiles.none());

  // Label sets 0 and 6 are outside 1 to 5, so all labels stay -1.
  node_.SetLabelIndex(0, 3);
  node_.SetLabelIndex(6, 3);
  EXPECT_THAT(node_.Labels, ElementsAre(-1, -1, -1, -1, -1));
}

TEST(NodeConnections, NumbersPerNeighbourSlot) {
  Tnode centre(1), a(2), b(3);
  centre.Neighbours.Add(&a);
  centre.Neighbours.Add(&b);
  EXPECT_EQ(centre.NeighbourNumber(2), 3);
  // Asking for a slot past the degree gives 0.
  EXPECT_EQ(centre.NeighbourNumber(3), 0);

  centre.AllocConnectionNumbers();
  // Connection numbers start at -1 for each neighbour slot. A write to slot 3, past the degree, is
  // ignored, and once the numbers are freed every read gives -1.
  centre.SetConnectionNumber(2, 17);
  centre.SetConnectionNumber(3, 99);
  EXPECT_EQ(centre.ConnectionNumber(1), -1);
  EXPECT_EQ(centre.ConnectionNumber(2), 17);
  EXPECT_EQ(centre.ConnectionNumber(3), -1);
  centre.FreeConnectionNumbers();
  EXPECT_EQ(centre.ConnectionNumber(2), -1);
}

}  // namespace
}  // namespace aquarond
