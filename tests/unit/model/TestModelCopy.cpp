// Deep copies of a model for calculations: every quantity equal, nothing shared.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CalcModels.h"
#include "RecordingRegistry.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond {
namespace {

namespace K = ParamKind;

/// The two-aquifer model with every optional list, top system, labels and an extra register.
void FullModel(TModel& model) {
  // Builds the two-aquifer network with its top system; every call below adds one of the optional
  // parts, so the copy is checked against a model that has all of them.
  test::TwoAquiferTopSystemModel(model, 1.0, 0.7, true);
  // Creates the thickness lists first, so the Top and AquiferThickness values written in the loop
  // are kept; the node tests show that a node without these lists drops such writes.
  model.CreateThickness();
  // Sizes the extra register to the current node count; set 2 gets a name, and the loop fills it
  // through SetTop with the Xtra kind.
  model.TopSystem.SetXtraCount(model.NodeCount(), 2);
  model.TopSystem.SetXtraName(2, "observed");
  // Two label sets exist before the loop, so it can write to sets 1 and 2 by name.
  model.AddLabelSet();
  model.AddLabelSet();
  model.Header[3] = "a header line";
  // Each value depends on the node number, so a copy that mixed up nodes would fail the
  // comparison.
  for (Tnode* node : model.Nodes) {
    node->SetValue(K::Top, 0, 5.0 + node->Number);
    node->SetValue(K::AquiferThickness, 2, 0.5 * node->Number);
    model.TopSystem.SetTop(node->Number, 2, 0.01 * node->Number, K::Xtra);
    model.SetLabelByName(*node, 1, node->X < 100.0 ? "west" : "east");
    // Only every third node gets a label in set 2, so nodes with no label in that set are compared
    // as well.
    if (node->Number % 3 == 0) model.SetLabelByName(*node, 2, "third");
    // Mark reads back as 0 through GetValue, so only the Flags comparison in ExpectSameModel can
    // see these marks.
    node->SetMarked(node->Number % 4 == 0);
  }
}

/// Compares every quantity of every node by kind and index, the neighbour lists by number and
/// the model-wide fields.
void ExpectSameModel(const TModel& a, const TModel& b) {
  // These are ASSERTs because the loops below index both models with the same numbers.
  ASSERT_EQ(a.NodeCount(), b.NodeCount());
  ASSERT_EQ(a.LayerCount(), b.LayerCount());
  EXPECT_EQ(a.HasThickness(), b.HasThickness());
  EXPECT_EQ(a.HasAnisotropy(), b.HasAnisotropy());
  EXPECT_EQ(a.HasStorativity(), b.HasStorativity());
  EXPECT_EQ(a.Header, b.Header);
  EXPECT_EQ(a.ElementCount, b.ElementCount);
  EXPECT_EQ(a.ModelOption, b.ModelOption);
  EXPECT_EQ(a.XMax, b.XMax);
  ASSERT_EQ(a.LabelSetCount(), b.LabelSetCount());
  // Label sets are numbered from 1.
  for (int k = 1; k <= a.LabelSetCount(); ++k) EXPECT_EQ(a.LabelSet(k), b.LabelSet(k));
  EXPECT_EQ(a.TopSystem.XtraNames(), b.TopSystem.XtraNames());
  EXPECT_EQ(a.TopSystem.DrainCount(), b.TopSystem.DrainCount());
  EXPECT_EQ(a.TopSystem.RiverCount(), b.TopSystem.RiverCount());
  for (int j = 1; j <= a.NodeCount(); ++j) {
    SCOPED_TRACE(testing::Message() << "node " << j);
    const Tnode& x = *a.Node(j);
    const Tnode& y = *b.Node(j);
    EXPECT_EQ(x.Number, y.Number);
    EXPECT_EQ(x.Flags, y.Flags);
    EXPECT_EQ(x.FixedHeads, y.FixedHeads);
    EXPECT_EQ(x.Labels, y.Labels);
    EXPECT_EQ(x.Layers, y.Layers);
    EXPECT_EQ(x.Thickness, y.Thickness);
    EXPECT_EQ(x.Anisotropy, y.Anisotropy);
    EXPECT_EQ(x.Storativity, y.Storativity);
    // Must hold before the neighbour loop, which reads both lists up to x's degree.
    ASSERT_EQ(x.Degree(), y.Degree());
    // Compares by number, not by pointer, because each model's lists point into its own nodes.
    for (int i = 1; i <= x.Degree(); ++i) EXPECT_EQ(x.NeighbourNumber(i), y.NeighbourNumber(i));
    // Index 0 to 3 goes past the two aquifers, so out-of-range reads are compared too; they read 0
    // on both sides.
    for (int kind = 0; kind <= K::Last; ++kind)
      for (int index = 0; index <= 3; ++index)
        EXPECT_EQ(a.GetValue(x, index, kind), b.GetValue(y, index, kind)) << "kind " << kind << " index " << index;
  }
}

TEST(ModelCopy, CopyHoldsEveryQuantityAndSharesNothing) {
  TModel source;
  FullModel(source);
  TModel copy;
  // Before the copy this model holds one aquifer and one node; the NodeCount and LayerCount
  // asserts fail unless CopyForCalculation replaces that content.
  copy.CreateAquifers(1);
  copy.AppendNode();  // whatever the copy held before goes
  copy.CopyForCalculation(source);
  ExpectSameModel(source, copy);
  // Each neighbour pointer must be the copy's own node with that number, not the source's node.
  for (int j = 1; j <= copy.NodeCount(); ++j)
    for (int i = 1; i <= copy.Node(j)->Degree(); ++i)
      EXPECT_EQ(copy.Node(j)->Neighbours.Get(i), copy.Node(copy.Node(j)->NeighbourNumber(i)));

  // Changing the copy leaves the source alone.
  copy.Node(5)->Layers[1].T = 1.0;
  copy.Node(5)->Anisotropy[0] = 99.0;
  copy.TopSystem.SetTop(5, 1, 77.0, K::DrainLevel);
  copy.SetLabelByName(*copy.Node(5), 1, "changed");
  // Each check relies on FullModel not having written these values into the source.
  EXPECT_NE(source.Node(5)->Layers[1].T, 1.0);
  EXPECT_NE(source.Node(5)->Anisotropy[0], 99.0);
  EXPECT_NE(source.TopSystem.GetTop(5, 1, K::DrainLevel), 77.0);
  // FindName returns -1 for a name the set does not hold.
  EXPECT_EQ(source.LabelSet(1).FindName("changed"), -1);
}

TEST(ModelCopy, ResetPutsBackEveryCalculationValue) {
  TModel source;
  FullModel(source);
  TModel copy;
  copy.CopyForCalculation(source);
  for (Tnode* node : copy.Nodes) {
    // Overwrites the whole aquifer-1 record and the top head; every value written in this loop
    // differs from what FullModel set.
    node->Layers[1] = {9.0, 9.0, 9.0, 9.0};
    node->Layers[0].H = 9.0;
    // Reverses the fixed-head state of aquifers 1 and 2, so the Flags and FixedHeads comparison
    // sees the difference unless the reset restores it.
    node->SetFixed(1, true);
    node->SetFixed(2, false);
    node->Anisotropy[1] = 9.0;
    node->Thickness[0] = 9.0;
    // Covers every top-system kind from Precipitation through WadiC for aquifer 1.
    for (int kind = K::Precipitation; kind <= K::WadiC; ++kind) copy.TopSystem.SetTop(node->Number, 1, 9.0, kind);
  }
  copy.ResetCalculationValues(source);
  ExpectSameModel(source, copy);
}

TEST(ModelCopy, CopyTellsNoRegistryAndTakesNoUndo) {
  test::TRecordingRegistry registry;
  TModel source;
  // The link is set before FullModel so that the building steps notify the recording registry.
  source.SetRegistryLink(&registry);
  FullModel(source);
  ASSERT_TRUE(source.SaveUndo());
  // Empties the recorded notifications, so the later Take sees only what happens after this line.
  registry.Take();
  TModel copy;
  copy.CopyForCalculation(source);
  EXPECT_EQ(copy.RegistryLink(), nullptr);
  EXPECT_FALSE(copy.UndoValid());
  // These two changes would notify a linked registry; the empty Take below shows the copy reports
  // to none.
  copy.MarkModified(K::Transmissivity, 1);
  copy.TopSystem.Remove(K::DrainLevel, 1);
  EXPECT_TRUE(registry.Take().empty());
  // Copying does not drop the source's undo state.
  EXPECT_TRUE(source.UndoValid());
}

}  // namespace
}  // namespace aquarond
