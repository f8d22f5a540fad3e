// The model: nodes and aquifers, data sets and the registry, marks and searches, geometry,
// working copy and undo.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "RecordingRegistry.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "support/Errors.h"

namespace aquarond {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace K = ParamKind;

/// Appends count unconnected nodes at (number, 0) to a model with layerCount aquifers.
void MakeNodes(TModel& model, int count, int layerCount = 1) {
  // The aquifers must exist before the nodes, so that each appended node gets its layer records. X
  // = i gives each node its own position.
  model.CreateAquifers(layerCount);
  for (int i = 1; i <= count; ++i) model.AppendNode().X = i;
}

// Lists node numbers in list order, so renumbering and reordering can be compared as plain
// vectors.
std::vector<int> Numbers(const TNodeList& list) {
  std::vector<int> numbers;
  for (const Tnode* node : list) numbers.push_back(node->Number);
  return numbers;
}

// Runs the action and returns the text of a TDataError, or "no error" when it returns normally.
// Any other exception passes through and fails the test.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const TDataError& error) {
    return error.what();
  }
  return "no error";
}

// --- nodes -----------------------------------------------------------------------------------

TEST(ModelNodes, ANewNodeGetsTheModelsLayersAndLists) {
  TModel model;
  MakeNodes(model, 1, 2);
  model.CreateThickness();
  model.CreateAnisotropy();
  Tnode& node = model.AppendNode();
  EXPECT_EQ(node.Number, 2);
  // Two aquifers give three layer records, because index 0 is kept as well (other tests use
  // Layers[0]). A new node gets five label slots at -1 although the model has no label sets.
  // Storativity stays empty because only thickness and anisotropy were created.
  EXPECT_THAT(node.Layers, ElementsAre(TLayerRecord{}, TLayerRecord{}, TLayerRecord{}));
  EXPECT_THAT(node.Labels, ElementsAre(-1, -1, -1, -1, -1));
  EXPECT_EQ(node.Thickness.Count(), 5);
  EXPECT_EQ(node.Anisotropy.Count(), 4);
  EXPECT_TRUE(node.Storativity.Empty());
  EXPECT_EQ(model.Node(2), &node);
}

TEST(ModelNodes, CreateNodeBuildsInOrderOnly) {
  TModel model;
  MakeNodes(model, 3);
  // With three nodes present, only number 4 can be created next. Both 5 and 2 are rejected, and
  // the node count is unchanged.
  EXPECT_EQ(MessageOf([&] { model.CreateNode(5); }), "No access to node 5");
  EXPECT_EQ(MessageOf([&] { model.CreateNode(2); }), "No access to node 2");
  EXPECT_EQ(model.NodeCount(), 3);

  TModel full;
  MakeNodes(full, MaxNodes);
  // Once MaxNodes is reached, both appending and inserting fail with the same message, and the
  // count stays at the limit.
  EXPECT_EQ(MessageOf([&] { full.AppendNode(); }), "To many nodes");
  EXPECT_EQ(MessageOf([&] { full.InsertNode(1); }), "To many nodes");
  EXPECT_EQ(full.NodeCount(), MaxNodes);
}

TEST(ModelNodes, InsertNodeRenumbersAndShiftsTheTopSystem) {
  TModel model;
  MakeNodes(model, 3);
  model.EnsureDataSet(K::DrainLevel, 1);
  model.EnsureDataSet(K::Precipitation, 0);
  model.TopSystem.SetXtraCount(3, 1);
  // The Xtra value of each node is its own number, so the list shows where the inserted node's
  // entry goes.
  for (Tnode* node : model.Nodes) model.SetValue(*node, 1, node->Number, K::Xtra);
  Tnode* oldFirst = model.Node(1);

  // Inserting at 1 renumbers the old nodes one up. The top-system lists each grow with the node
  // count, and the new node's Xtra entry is 0 at the front.
  Tnode& inserted = model.InsertNode(1);
  EXPECT_THAT(Numbers(model.Nodes), ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(model.Node(1), &inserted);
  EXPECT_EQ(model.Node(2), oldFirst);
  EXPECT_EQ(model.TopSystem.List(K::DrainLevel, 1).size(), 8u);
  EXPECT_EQ(model.TopSystem.List(K::Precipitation, 0).size(), 4u);
  EXPECT_THAT(model.TopSystem.List(K::Xtra, 1), ElementsAre(0, 1, 2, 3));

  // Valid insert positions run from 1 to one past the last node, so with four nodes 5 appends and
  // 6 fails.
  EXPECT_EQ(MessageOf([&] { model.InsertNode(0); }), "No access to node 0");
  EXPECT_EQ(MessageOf([&] { model.InsertNode(6); }), "No access to node 6");
  model.InsertNode(5);
  EXPECT_THAT(Numbers(model.Nodes), ElementsAre(1, 2, 3, 4, 5));
}

TEST(ModelNodes, DeleteNodeRenumbersAndForgetsTheNode) {
  struct TCase {
    int Current, Deleted, CurrentAfter;
  };
  // Each case gives the current node, the deleted node and the current node expected afterwards. A
  // current node above the deleted one moves down one number. Deleting the current node makes the
  // one below it current, so deleting current node 1 leaves 0.
  for (const TCase& c : std::vector<TCase>{{2, 3, 2}, {3, 3, 2}, {4, 3, 3}, {1, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "current " << c.Current << " deleted " << c.Deleted);
    TModel model;
    test::BuildRectangle(model, 2, 2);  // 3 4 / 1 2, diagonal 1-4
    model.TopSystem.SetXtraCount(4, 1);
    for (Tnode* node : model.Nodes) model.SetValue(*node, 1, node->Number, K::Xtra);
    model.CurrentNode = c.Current;
    // Keeps a pointer to a node other than the deleted one, to check that deleting leaves the
    // surviving objects in the list.
    Tnode* kept = model.Node(c.Deleted == 1 ? 2 : 1);

    model.DeleteNode(c.Deleted);
    EXPECT_THAT(Numbers(model.Nodes), ElementsAre(1, 2, 3));
    EXPECT_EQ(model.CurrentNode, c.CurrentAfter);
    EXPECT_EQ(model.TopSystem.List(K::Xtra, 1).size(), 3u);
    // After renumbering, every neighbour that remains must be in the list at the position equal to
    // its Number.
    for (const Tnode* node : model.Nodes)
      for (const Tnode* neighbour : node->Neighbours) EXPECT_EQ(model.Nodes.IndexOf(neighbour), neighbour->Number);
    EXPECT_NE(model.Nodes.IndexOf(kept), -1);
  }
}

TEST(ModelNodes, TruncateNodesAndReorder) {
  TModel model;
  test::BuildRectangle(model, 3, 2);  // 4 5 6 / 1 2 3
  model.TopSystem.SetXtraCount(6, 1);
  for (Tnode* node : model.Nodes) model.SetValue(*node, 1, 10.0 * node->Number, K::Xtra);
  Tnode* six = model.Node(6);
  model.CurrentNode = 6;

  // The order lists old numbers by new position, so old node 6 becomes node 1. The current node
  // and the Xtra values follow their nodes.
  model.ApplyNodeOrder({6, 5, 4, 3, 2, 1});
  EXPECT_EQ(model.Node(1), six);
  EXPECT_THAT(Numbers(model.Nodes), ElementsAre(1, 2, 3, 4, 5, 6));
  EXPECT_EQ(model.CurrentNode, 1);
  EXPECT_THAT(model.TopSystem.List(K::Xtra, 1), ElementsAre(60, 50, 40, 30, 20, 10));
  // An order with a duplicate or of the wrong length is rejected before anything moves: node 1 is
  // still the old node 6.
  EXPECT_EQ(MessageOf([&] { model.ApplyNodeOrder({1, 2, 3, 4, 5, 5}); }), "Invalid node order");
  EXPECT_EQ(MessageOf([&] { model.ApplyNodeOrder({1, 2, 3}); }), "Invalid node order");
  EXPECT_EQ(model.Node(1), six);

  // Truncating keeps the first two nodes, shrinks the capacity to match, trims the top-system
  // lists and drops neighbour links to the removed nodes.
  model.TruncateNodes(2);
  EXPECT_EQ(model.NodeCount(), 2);
  EXPECT_EQ(model.Nodes.Capacity(), 2);
  EXPECT_THAT(model.TopSystem.List(K::Xtra, 1), ElementsAre(60, 50));
  EXPECT_THAT(Numbers(model.Node(1)->Neighbours), ElementsAre(2)) << "references to removed nodes are gone";
}

TEST(ModelNodes, ConnectionsOneDirectionAtATime) {
  TModel model;
  MakeNodes(model, 3);
  Tnode& a = *model.Node(1);
  Tnode& b = *model.Node(2);
  // A connection is added in one direction only, so b does not list a. A node is never its own
  // neighbour, and number 0 matches no neighbour.
  model.AddConnection(a, b);
  EXPECT_TRUE(TModel::IsNeighbour(a, b));
  EXPECT_FALSE(TModel::IsNeighbour(b, a));
  EXPECT_FALSE(TModel::IsNeighbour(a, a));
  EXPECT_TRUE(TModel::HasNeighbourNumber(a, 2));
  EXPECT_FALSE(TModel::HasNeighbourNumber(a, 0));
  EXPECT_FALSE(TModel::HasNeighbourNumber(a, 3));
  // Removing a connection that does not exist (to node 3) is a no-op. Removing the one to node 2
  // leaves a with degree 0.
  model.RemoveConnection(a, 3);
  model.RemoveConnection(a, 2);
  EXPECT_EQ(a.Degree(), 0);
}

// --- aquifers ----------------------------------------------------------------------------------

TEST(ModelAquifers, InsertAndDeleteLayerShiftTheFixedHeads) {
  TModel model;
  MakeNodes(model, 2, 1);
  Tnode& node = *model.Node(1);
  node.SetValue(K::FixedHead, 1, 3.0);
  node.Layers[1].T = 50.0;

  // Inserting aquifer 1 shifts both the fixed-head flag and the layer record of old aquifer 1 up
  // to index 2 on every node. DeleteLayer(1) moves them back.
  model.InsertLayer(1);
  EXPECT_EQ(model.LayerCount(), 2);
  EXPECT_FALSE(node.IsFixed(1));
  EXPECT_TRUE(node.IsFixed(2));
  EXPECT_EQ(node.Layers[2].T, 50.0);
  EXPECT_EQ(model.Node(2)->LayerCount(), 2);

  model.DeleteLayer(1);
  EXPECT_EQ(model.LayerCount(), 1);
  EXPECT_TRUE(node.IsFixed(1));
  EXPECT_FALSE(node.IsFixed(2));
  EXPECT_EQ(node.Layers[1].T, 50.0);
}

TEST(ModelAquifers, LimitsOfTheNumberOfAquifers) {
  TModel model;
  MakeNodes(model, 1, 2);
  // In this build the limit is two aquifers, for both insertion and creation, and the count is
  // left as it was.
  EXPECT_EQ(MessageOf([&] { model.InsertLayer(1); }), "Cannot exceed the maximum number of layers [2]");
  EXPECT_EQ(MessageOf([&] { model.CreateAquifers(3); }), "Cannot exceed the maximum number of layers [2]");
  EXPECT_EQ(model.LayerCount(), 2);
  // Out-of-range deletes are ignored. Deleting down to one aquifer stops there, and inserting at
  // 3, beyond one past the last, is ignored.
  model.DeleteLayer(3);
  model.DeleteLayer(0);
  EXPECT_EQ(model.LayerCount(), 2);
  model.DeleteLayer(2);
  model.DeleteLayer(1);
  EXPECT_EQ(model.LayerCount(), 1) << "the last aquifer stays";
  model.InsertLayer(3);
  EXPECT_EQ(model.LayerCount(), 1);
}

TEST(ModelAquifers, TheUndoSnapshotGoesWithEveryChangeOfNodesOrAquifers) {
  // Each change must invalidate a saved snapshot. In "delete layer" the snapshot is saved after
  // the insertion, so the invalidation being checked comes from the delete alone.
  const std::vector<std::pair<const char*, std::function<void(TModel&)>>> changes = {
      {"append", [](TModel& m) { m.AppendNode(); }},
      {"insert node", [](TModel& m) { m.InsertNode(1); }},
      {"delete node", [](TModel& m) { m.DeleteNode(2); }},
      {"truncate", [](TModel& m) { m.TruncateNodes(1); }},
      {"reorder",
       [](TModel& m) {
         m.ApplyNodeOrder({3, 2, 1});
       }},
      {"insert layer", [](TModel& m) { m.InsertLayer(2); }},
      {"delete layer",
       [](TModel& m) {
         m.InsertLayer(2);
         m.SaveUndo();
         m.DeleteLayer(2);
       }},
      {"create aquifers", [](TModel& m) { m.CreateAquifers(1); }},
      {"clear", [](TModel& m) { m.Clear(); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    TModel model;
    MakeNodes(model, 3);
    // SaveUndo reports true when it has taken a snapshot.
    ASSERT_TRUE(model.SaveUndo());
    change(model);
    EXPECT_FALSE(model.UndoValid());
    model.RestoreUndo();  // must not write a stale snapshot
  }
}

TEST(ModelAquifers, UndoGivesBackTheCalculatedValues) {
  TModel model;
  MakeNodes(model, 2, 2);
  model.CreateThickness();
  Tnode& node = *model.Node(2);
  // The snapshot holds H and T of every layer and the thickness values. It does not hold C and Q:
  // after the restore these keep 13 and 14, the values written after saving.
  node.Layers[1] = {.H = 1.0, .T = 2.0, .C = 3.0, .Q = 4.0};
  node.Layers[2].H = 5.0;
  node.SetValue(K::Top, 0, 6.0);
  node.SetValue(K::AquiferThickness, 1, 7.0);
  ASSERT_TRUE(model.SaveUndo());

  node.Layers[1] = {.H = 11.0, .T = 12.0, .C = 13.0, .Q = 14.0};
  node.Layers[2].H = 15.0;
  node.SetValue(K::Top, 0, 16.0);
  node.SetValue(K::AquiferThickness, 1, 17.0);
  model.RestoreUndo();
  EXPECT_EQ(node.Layers[1], (TLayerRecord{.H = 1.0, .T = 2.0, .C = 13.0, .Q = 14.0}));
  EXPECT_EQ(node.Layers[2].H, 5.0);
  EXPECT_EQ(node.GetValue(K::Top, 0), 6.0);
  EXPECT_EQ(node.GetValue(K::AquiferThickness, 1), 7.0);
  EXPECT_FALSE(model.UndoValid());

  node.Layers[2].H = 25.0;
  // A restore uses up the snapshot, so this second call leaves the value at 25.
  model.RestoreUndo();
  EXPECT_EQ(node.Layers[2].H, 25.0) << "a snapshot is restored once";
}

// --- data sets and the registry --------------------------------------------------------------

/// A model of four nodes with a recording registry attached after building.
class ModelRegistryTest : public ::testing::Test {
protected:
  ModelRegistryTest() {
    // The registry is attached after building, so the tests record only calls made by the model
    // methods they check.
    test::BuildRectangle(model_, 2, 2, 1.0, 1.0, 2);
    model_.SetRegistryLink(&registry_);
  }
  TModel model_;
  test::TRecordingRegistry registry_;
};

TEST_F(ModelRegistryTest, MarkModifiedNamesTheFileOfTheQuantity) {
  struct TCase {
    int Kind, Index;
    const char* Call;  ///< nullptr: no file holds it
  };
  // Label set 1 and the network quantities map to the model file. Higher sets and each drain or
  // river index map to their own numbered file. Indices with no file, such as label set 6 or drain
  // 4 of this two-aquifer model, give no call. So do kinds that no file holds.
  const std::vector<TCase> cases = {
      {K::Resistance, 1, "modified Model 0 0"},
      {K::Head, 0, "modified Model 0 0"},
      {K::Discharge, 2, "modified Model 0 0"},
      {K::Label, 1, "modified Model 0 0"},
      {K::Label, 3, "modified Label 3 0"},
      {K::Top, 0, "modified Thickness 0 0"},
      {K::AquitardThickness, 2, "modified Thickness 0 0"},
      {K::AnisoDirection, 1, "modified Anisotropy 0 0"},
      {K::AnisoFactor, 2, "modified Anisotropy 0 0"},
      {K::Storativity, 1, "modified Storativity 0 0"},
      {K::Precipitation, 0, "modified Precipitation 0 0"},
      {K::DrainLevel, 2, "modified Drain 2 19"},
      {K::DrainResistance, 3, "modified Drain 3 20"},
      {K::RiverInfiltration, 2, "modified River 2 23"},
      {K::EvaporationL, 1, "modified Evaporation 0 24"},
      {K::WadiC, 1, "modified Wadi 0 29"},
      {K::Xtra, 4, "modified Extra 0 0"},
      {K::Label, 6, nullptr},
      {K::DrainLevel, 4, nullptr},
      {K::VectorX, 0, nullptr},
      {K::FixedHead, 1, "modified Model 0 0"},
      {K::CoordX, 0, "modified Model 0 0"},
      {K::CoordY, 0, "modified Model 0 0"},
      {K::Mark, 0, nullptr},
      {99, 1, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " index " << c.Index);
    model_.MarkModified(c.Kind, c.Index);
    if (c.Call)
      EXPECT_THAT(registry_.Take(), ElementsAre(c.Call));
    else
      EXPECT_THAT(registry_.Take(), IsEmpty());
  }
}

TEST_F(ModelRegistryTest, NetworkChangesMarkTheFilesOfTheNetwork) {
  // Before thickness and storativity exist, a network change marks only the model file. Afterwards
  // each network change marks all three. Anisotropy was not created here, so it is not marked.
  model_.MarkNetworkModified();
  EXPECT_THAT(registry_.Take(), ElementsAre("modified Model 0 0"));
  model_.CreateThickness();
  model_.CreateStorativity();
  registry_.Take();
  model_.AddConnection(*model_.Node(2), *model_.Node(3));
  EXPECT_THAT(registry_.Take(),
              ElementsAre("modified Model 0 0", "modified Thickness 0 0", "modified Storativity 0 0"));
  model_.DeleteNode(4);
  model_.DeleteLayer(1);
  model_.InsertLayer(1);
  // DeleteNode, DeleteLayer and InsertLayer each mark the same three files.
  EXPECT_EQ(registry_.Take().size(), 9u) << "three times the three files";
}

TEST_F(ModelRegistryTest, OptionalDataSetsComeAndGoWithTheirFiles) {
  // Each Create call registers an untitled file. The anisotropy of each of the two aquifers starts
  // as the pair 0, 100.
  model_.CreateThickness();
  model_.CreateAnisotropy();
  model_.CreateStorativity();
  EXPECT_THAT(registry_.Take(),
              ElementsAre("untitled Thickness 0 0", "untitled Anisotropy 0 0", "untitled Storativity 0 0"));
  EXPECT_TRUE(model_.HasThickness() && model_.HasAnisotropy() && model_.HasStorativity());
  EXPECT_THAT(model_.Node(3)->Anisotropy.Values, ElementsAre(0, 100, 0, 100));

  model_.Node(3)->SetValue(K::Top, 0, 5.0);
  // Creating thickness again replaces the existing data with zeros instead of keeping it.
  model_.CreateThickness();
  EXPECT_EQ(model_.Node(3)->GetValue(K::Top, 0), 0.0) << "old data is discarded";

  model_.DropThickness();
  model_.DropAnisotropy();
  model_.DropStorativity();
  model_.DropStorativity();
  registry_.Take();
  EXPECT_FALSE(model_.HasThickness() || model_.HasAnisotropy() || model_.HasStorativity());
  for (const Tnode* node : model_.Nodes)
    EXPECT_TRUE(node->Thickness.Empty() && node->Anisotropy.Empty() && node->Storativity.Empty());
}

TEST_F(ModelRegistryTest, DropsTellTheRegistryOnce) {
  model_.CreateAnisotropy();
  registry_.Take();
  // The second drop finds nothing to remove, so the registry hears about it only once.
  model_.DropAnisotropy();
  model_.DropAnisotropy();
  EXPECT_THAT(registry_.Take(), ElementsAre("unregister Anisotropy 0"));
}

TEST_F(ModelRegistryTest, EnsureDataSetCreatesWhatIsMissing) {
  struct TCase {
    int Kind, Index;
    bool Created;
    std::vector<std::string> Calls;
  };
  // The flag is true when something was created. Label 2 brings the count to two sets but
  // registers only set 2. Drain index 2 creates drains 1 and 2, with two files each. Drain 4 then
  // adds only drain 3. Thickness, transmissivity and Xtra are never created here.
  const std::vector<TCase> cases = {
      {K::Label, 2, true, {"untitled Label 2 0"}},
      {K::Label, 2, false, {}},
      {K::AnisoFactor, 1, true, {"untitled Anisotropy 0 0"}},
      {K::AnisoDirection, 2, false, {}},
      {K::Storativity, 1, true, {"untitled Storativity 0 0"}},
      {K::Precipitation, 0, true, {"untitled Precipitation 0 0"}},
      {K::DrainResistance,
       2,
       true,
       {"untitled Drain 1 19", "untitled Drain 1 20", "untitled Drain 2 19", "untitled Drain 2 20"}},
      {K::DrainLevel, 4, true, {"untitled Drain 3 19", "untitled Drain 3 20"}},
      {K::RiverResistance, 1, true, {"untitled River 1 21", "untitled River 1 22", "untitled River 1 23"}},
      {K::EvaporationH,
       1,
       true,
       {"untitled Evaporation 0 24", "untitled Evaporation 0 25", "untitled Evaporation 0 26"}},
      {K::WadiL, 1, true, {"untitled Wadi 0 27", "untitled Wadi 0 28", "untitled Wadi 0 29"}},
      {K::Transmissivity, 1, false, {}},
      {K::Top, 0, false, {}},
      {K::Xtra, 1, false, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " index " << c.Index);
    EXPECT_EQ(model_.EnsureDataSet(c.Kind, c.Index), c.Created);
    EXPECT_EQ(registry_.Take(), c.Calls);
  }
  EXPECT_EQ(model_.LabelSetCount(), 2);
  EXPECT_EQ(model_.TopSystem.DrainCount(), 3);
  // A drain list has eight entries for the four nodes of this model.
  EXPECT_EQ(model_.TopSystem.List(K::DrainLevel, 3).size(), 8u);
  EXPECT_FALSE(model_.HasThickness());
}

TEST_F(ModelRegistryTest, ValuesAreRoutedByKind) {
  model_.EnsureDataSet(K::RiverLevel, 1);
  Tnode& node = *model_.Node(2);
  // SetValue sends each kind to its own store: river resistance to the top system, transmissivity
  // to the layer record, and Mark to the node's mark flag.
  model_.SetValue(node, 1, 4.5, K::RiverResistance);
  model_.SetValue(node, 2, 8.0, K::Transmissivity);
  model_.SetValue(node, 0, -1.0, K::Mark);
  EXPECT_EQ(model_.TopSystem.GetTop(2, 1, K::RiverResistance), 4.5);
  EXPECT_EQ(model_.GetValue(node, 1, K::RiverResistance), 4.5);
  EXPECT_EQ(model_.GetValue(*model_.Node(1), 1, K::RiverResistance), 0.0);
  EXPECT_EQ(model_.GetValue(node, 2, K::Transmissivity), 8.0);
  EXPECT_TRUE(node.IsMarked());
  // An unknown kind such as 40 reads as 0, and so does a river value of a node that was never set.
  EXPECT_EQ(model_.GetValue(node, 0, 40), 0.0);
  registry_.Take();
  model_.SetValue(node, 1, 1.0, K::Head);
  EXPECT_THAT(registry_.Calls, IsEmpty()) << "writing does not mark; the caller marks once";
}

TEST_F(ModelRegistryTest, ClearEmptiesTheModelAndClosesItsFiles) {
  // All of these are set so the test can check that Clear resets each one.
  model_.AddLabelSet();
  model_.AddLabelSet();
  model_.CreateThickness();
  model_.EnsureDataSet(K::DrainLevel, 1);
  model_.TopSystem.SetXtraCount(4, 2);
  model_.Header[3] = "Project";
  model_.ModelOption = true;
  model_.ElementCount = 2;
  model_.CurrentNode = 3;
  registry_.Take();

  model_.Clear();
  // Clear closes the model files and then unregisters each drain and the Xtra data. It sends no
  // separate calls for labels or thickness.
  EXPECT_THAT(registry_.Take(), ElementsAre("close model files", "unregister Drain 1", "unregister Extra 0"));
  EXPECT_EQ(model_.NodeCount(), 0);
  EXPECT_EQ(model_.ElementCount, 0);
  EXPECT_EQ(model_.LayerCount(), 0);
  EXPECT_EQ(model_.LabelSetCount(), 0);
  EXPECT_EQ(model_.CurrentNode, 0);
  EXPECT_FALSE(model_.ModelOption);
  EXPECT_FALSE(model_.HasThickness());
  EXPECT_EQ(model_.TopSystem.XtraCount(), 0);
  for (const std::string& line : model_.Header) EXPECT_EQ(line, " ");
  EXPECT_EQ(TModel::ModelHeaderLine("Polder"), "Aqua-Rond  Finite  Element  Model    Polder");
}

// --- marks and searches ----------------------------------------------------------------------

TEST(ModelMarks, SetMarksModes) {
  TModel model;
  // Mode 2 marks the eight boundary nodes and keeps the interior mark on node 5.
  test::BuildRectangle(model, 3, 3);  // node 5 is the only interior node
  model.Node(5)->SetMarked(true);
  model.Node(1)->SetMarked(true);

  model.SetMarks(2);
  EXPECT_EQ(model.CountMarked(), 9) << "interior marks stay";
  EXPECT_EQ(model.CountMarkedBoundary(), 8);
  model.Node(5)->SetMarked(false);
  model.Node(2)->SetMarked(false);
  // After node 5 and node 2 are unmarked, seven of nine nodes are marked. Mode 1 inverts the
  // marks, which leaves exactly 5 and 2 marked. Mode 7 changes nothing, and mode 0 clears all
  // marks.
  model.SetMarks(1);
  EXPECT_EQ(model.CountMarked(), 2);
  EXPECT_TRUE(model.Node(5)->IsMarked() && model.Node(2)->IsMarked());
  model.SetMarks(7);
  EXPECT_EQ(model.CountMarked(), 2);
  model.SetMarks(0);
  EXPECT_EQ(model.CountMarked(), 0);
}

TEST(ModelMarks, AnyVisibleUnmarked) {
  TModel model;
  MakeNodes(model, 2);
  EXPECT_FALSE(model.AnyVisibleUnmarked());
  // The default view state does not count as visible. ViewState 5 makes node 2 count until it is
  // marked.
  model.Node(2)->ViewState = 5;
  EXPECT_TRUE(model.AnyVisibleUnmarked());
  model.Node(2)->SetMarked(true);
  EXPECT_FALSE(model.AnyVisibleUnmarked());
}

/// A 7 x 7 rectangle whose ring of nodes two steps around the centre is marked.
class RegionFillTest : public ::testing::Test {
protected:
  RegionFillTest() {
    test::BuildRectangle(model_, 7, 7);
    // Marks the 16 nodes on the border of the 5 x 5 block at indices 1 to 5. The 9 nodes at
    // indices 2 to 4 lie inside the ring.
    for (int j = 1; j <= 5; ++j)
      for (int i = 1; i <= 5; ++i)
        if (i == 1 || i == 5 || j == 1 || j == 5) model_.Node(Node(i, j))->SetMarked(true);
    model_.CurrentNode = Node(3, 3);
  }
  static int Node(int i, int j) { return test::RectangleNode(7, i, j); }
  std::vector<int> Filled() const {
    std::vector<int> filled;
    for (const Tnode* node : model_.Nodes)
      if (node->SearchState == SearchDone) filled.push_back(node->Number);
    return filled;
  }
  TModel model_;
};

TEST_F(RegionFillTest, StopsBeforeTheRing) {
  // The fill spreads from the current node (3, 3) and stops at marked nodes. It returns the number
  // of nodes filled.
  EXPECT_EQ(model_.FillUpToMarked(TFillMode::UpToMarked), 9);
  std::vector<int> interior;
  for (int j = 2; j <= 4; ++j)
    for (int i = 2; i <= 4; ++i) interior.push_back(Node(i, j));
  EXPECT_EQ(Filled(), interior);
}

TEST_F(RegionFillTest, IntoMarkedTakesInTheRingNodesNextToTheRegion) {
  // The ring corners at lower right and upper left touch no interior node: the diagonals run
  // from lower left to upper right.
  EXPECT_EQ(model_.FillUpToMarked(TFillMode::IntoMarked), 9 + 14);
  const std::vector<int> filled = Filled();
  EXPECT_EQ(std::count(filled.begin(), filled.end(), Node(5, 1)), 0);
  EXPECT_EQ(std::count(filled.begin(), filled.end(), Node(1, 5)), 0);
  EXPECT_EQ(std::count(filled.begin(), filled.end(), Node(1, 1)), 1);
  // Index 0 is the grid corner outside the ring, so it must stay unfilled.
  EXPECT_EQ(std::count(filled.begin(), filled.end(), Node(0, 0)), 0);
}

TEST_F(RegionFillTest, FromOutsideTheRingAndWithoutACurrentNode) {
  model_.CurrentNode = 1;
  // Starting from node 1 fills everything outside the ring: 49 minus 16 ring nodes minus 9 inner
  // nodes leaves 24. Without a current node the fill does nothing.
  EXPECT_EQ(model_.FillUpToMarked(TFillMode::UpToMarked), 49 - 16 - 9);
  model_.CurrentNode = 0;
  EXPECT_EQ(model_.FillUpToMarked(TFillMode::UpToMarked), 0);
}

TEST(ModelDistance, AlongAMarkedChain) {
  TModel model;
  test::BuildRectangle(model, 4, 1);  // a line 1 - 2 - 3 - 4 of unit connections
  for (int i = 1; i <= 3; ++i) model.Node(i)->SetMarked(true);
  model.Node(4)->Layers[0].T = 99.0;
  // Distances are written into Layers[0].T. Each step along a connection adds 0.00001 to its
  // length, so node 2 ends at 1.00001. Unmarked node 4 is reset from 99 to 0.
  ASSERT_TRUE(model.DistanceAlongMarked(1));
  std::vector<double> distances;
  for (const Tnode* node : model.Nodes) distances.push_back(node->Layers[0].T);
  EXPECT_THAT(distances, ElementsAre(0.0, testing::DoubleEq(1.00001), testing::DoubleEq(2.00002), 0.0));

  // An unmarked start, or one that is not a node, returns false and leaves every distance at 0.
  EXPECT_FALSE(model.DistanceAlongMarked(4)) << "an unmarked start";
  for (const Tnode* node : model.Nodes) EXPECT_EQ(node->Layers[0].T, 0.0);
  EXPECT_FALSE(model.DistanceAlongMarked(9));
}

TEST(ModelDistance, ShortestPathThroughAMarkedArea) {
  TModel model;
  test::BuildRectangle(model, 3, 3);  // 7 8 9 / 4 5 6 / 1 2 3, diagonals 1-5, 2-6, 4-8, 5-9
  // Mode 1 inverts the empty marks, which marks every node. Node 5 is then unmarked, so paths must
  // go round the centre, and node 5 keeps distance 0.
  model.SetMarks(1);
  model.Node(5)->SetMarked(false);
  ASSERT_TRUE(model.DistanceAlongMarked(9));
  const double step = 0.00001;
  const double diagonal = std::sqrt(2.0);
  struct TCase {
    int Node;
    double Distance;
  };
  // For example, node 2 is reached from 9 through 6, using the diagonal 2-6. That gives 1 + sqrt 2
  // + 2 steps.
  for (const TCase& c : std::vector<TCase>{{9, 0.0},
                                           {6, 1 + step},
                                           {3, 2 + 2 * step},
                                           {2, 1 + diagonal + 2 * step},
                                           {1, 2 + diagonal + 3 * step},
                                           {8, 1 + step},
                                           {7, 2 + 2 * step},
                                           {4, 1 + diagonal + 2 * step},
                                           {5, 0.0}}) {
    SCOPED_TRACE(c.Node);
    EXPECT_NEAR(model.Node(c.Node)->Layers[0].T, c.Distance, 1e-12);
  }
}

TEST(ModelDistance, AFinishedNodeIsReopenedForAShorterPath) {
  // Node 2 is first reached the long way round through node 3 and finished; the short way
  // through nodes 4 and 5 arrives a pass later and must carry on to node 6.
  TModel model;
  test::BuildNetwork(model, {{0, 0}, {0, 3}, {0, -10}, {1, 1}, {1, 2}, {0, 4}},
                     {{1, 3}, {3, 2}, {1, 4}, {4, 5}, {5, 2}, {2, 6}});
  model.SetMarks(1);
  ASSERT_TRUE(model.DistanceAlongMarked(1));
  const double step = 0.00001;
  EXPECT_NEAR(model.Node(2)->Layers[0].T, 2 * std::sqrt(2.0) + 1 + 3 * step, 1e-12);
  EXPECT_NEAR(model.Node(6)->Layers[0].T, 2 * std::sqrt(2.0) + 2 + 4 * step, 1e-12);
}

// --- geometry --------------------------------------------------------------------------------

TEST(ModelGeometry, ExtentCentreAndSpan) {
  TModel empty;
  empty.XMin = empty.YMin = -5.0;
  empty.XMax = empty.YMax = 5.0;
  // Without nodes, ComputeExtent sets the bounds to 0, and NodeNearestCenter returns node 0.
  empty.ComputeExtent();
  EXPECT_EQ(empty.XMin, 0.0);
  EXPECT_EQ(empty.XMax, 0.0);
  EXPECT_EQ(empty.YMax, 0.0);
  EXPECT_EQ(empty.NodeNearestCenter(), (std::pair<int, double>{0, 0.0}));

  TModel model;
  test::BuildRectangle(model, 3, 2, 10.0, 4.0);
  model.Node(3)->X = 50.0;
  // Moving node 3 to x 50 widens the extent from 0 to 50, which puts the centre at x 25.
  model.ComputeExtent();
  model.ComputeCenter();
  EXPECT_EQ(model.XMin, 0.0);
  EXPECT_EQ(model.XMax, 50.0);
  EXPECT_EQ(model.YMax, 4.0);
  EXPECT_EQ(model.CenterX, 25.0);
  EXPECT_EQ(model.Width(), 50.0);
  EXPECT_EQ(model.Height(), 4.0);
  EXPECT_EQ(model.NodeNearestCenter(), (std::pair<int, double>{6, 50.0})) << "node 6 at (20, 4), centre (25, 2)";
}

TEST(ModelGeometry, AreasAndShares) {
  TModel model;
  test::BuildRectangle(model, 3, 3);  // unit cells
  EXPECT_DOUBLE_EQ(model.Distance(1, 5), std::sqrt(2.0));
  // The triangle through 1, 2, 5 is wound counter-clockwise, and its doubled area comes back as
  // -1. The same triangle wound clockwise gives 1.
  EXPECT_EQ(model.DoubleArea(1, 2, 5), -1.0) << "counter-clockwise is negative";
  EXPECT_EQ(model.DoubleArea(1, 5, 2), 1.0);
  struct TCase {
    int Node;
    double Share;
  };
  // A third of the surrounding triangles of 0.5 m2 each.
  for (const TCase& c : std::vector<TCase>{{5, 1.0}, {1, 1.0 / 3.0}, {7, 1.0 / 6.0}, {2, 0.5}}) {
    SCOPED_TRACE(c.Node);
    EXPECT_DOUBLE_EQ(model.NodeShare(c.Node), c.Share);
  }
  // A node number beyond the model, such as 10, has no share.
  EXPECT_EQ(model.NodeShare(10), 0.0);
}

TEST(ModelGeometry, MarkedLineHalfLength) {
  TModel model;
  test::BuildRectangle(model, 3, 3);
  for (int n : {1, 5, 9, 2}) model.Node(n)->SetMarked(true);
  // Node 5 links to marked neighbours 1 and 9 along diagonals (sqrt 2 each) and to 2 along a unit
  // edge. Half the sum is the result, and the unmarked node 3 gives 0.
  EXPECT_DOUBLE_EQ(model.MarkedLineHalfLength(5), (2 * std::sqrt(2.0) + 1.0) / 2.0);
  EXPECT_EQ(model.MarkedLineHalfLength(3), 0.0);
}

TEST(ModelGeometry, AngleAtIsMeasuredClockwise) {
  TModel model;
  test::BuildRectangle(model, 3, 3);  // node 5 at (1, 1)
  // Going clockwise from the direction of node 6 (east) to that of node 8 (north) takes three
  // quarter turns.
  EXPECT_NEAR(model.AngleAt(6, 5, 8), 3 * std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(model.AngleAt(8, 5, 6), std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(model.AngleAt(4, 5, 6), std::numbers::pi, 1e-12);
}

TEST(ModelGeometry, InterpolationReproducesALinearField) {
  TModel model;
  // The triangle uses nodes 1 (0, 0), 2 (4, 0) and 4 (4, 2). The test points include vertex 2 and
  // the midpoint (2, 1) of edge 1-4.
  test::BuildRectangle(model, 2, 2, 4.0, 2.0);
  const auto field = [](double x, double y) { return 2.0 * x - 3.0 * y + 1.0; };
  const auto at = [&](int n) { return field(model.Node(n)->X, model.Node(n)->Y); };
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{1.0, 0.2}, {3.5, 0.25}, {4.0, 0.0}, {2.0, 1.0}}) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    EXPECT_NEAR(model.InterpolateInTriangle(1, 2, 4, at(1), at(2), at(4), x, y), field(x, y), 1e-12);
  }
}

TEST(ModelGeometry, VectorsOnTheBoundaryFollowIt) {
  TModel model;
  test::BuildRectangle(model, 3, 3);
  Tnode& bottom = *model.Node(2);  // neighbours from node 3 (first) round to node 1 (last)
  const auto project = [&](Tnode& node) {
    node.VX = 3.0;
    node.VY = 4.0;
    model.ProjectVectorOnBoundary(node, 1);
    return std::pair{node.VX, node.VY};
  };
  // On the bottom edge the vertical part of (3, 4) is removed. Interior nodes, fixed-head nodes
  // and wells, where Q is not zero, keep the vector as it was.
  EXPECT_EQ(project(bottom), (std::pair{3.0, 0.0}));
  EXPECT_EQ(project(*model.Node(5)), (std::pair{3.0, 4.0})) << "interior";
  bottom.SetFixed(1, true);
  EXPECT_EQ(project(bottom), (std::pair{3.0, 4.0})) << "fixed head";
  bottom.SetFixed(1, false);
  bottom.Layers[1].Q = 10.0;
  EXPECT_EQ(project(bottom), (std::pair{3.0, 4.0})) << "well";
}

// --- working copy, derived answers and averaging -----------------------------------------------

TEST(ModelWorkingCopy, RestoresTheCopiedQuantity) {
  TModel model;
  MakeNodes(model, 3, 2);
  for (Tnode* node : model.Nodes) node->Layers[2].T = 10.0 * node->Number;
  // Copies the aquifer 2 transmissivity of every node aside. RestoreWorkingValues then writes it
  // back over the -1 values.
  model.CopyToWorkingValues(2, K::Transmissivity);
  for (Tnode* node : model.Nodes) node->Layers[2].T = -1.0;
  model.RestoreWorkingValues();
  for (const Tnode* node : model.Nodes) EXPECT_EQ(node->Layers[2].T, 10.0 * node->Number);
}

TEST(ModelWorkingCopy, LabelsComeBackWithTheirNames) {
  TModel model;
  MakeNodes(model, 2);
  model.AddLabelSet();
  model.AddLabelSet();
  model.SetLabelByName(*model.Node(1), 2, "well");
  // The label copy keeps the set's names in DisplayLabels. Restoring rebuilds set 2 from the copy,
  // so node 2 loses the label "other" that it got after copying.
  model.CopyToWorkingValues(2, K::Label);
  EXPECT_THAT(model.DisplayLabels, ElementsAre("well"));

  model.ClearLabelSet(2);
  model.SetLabelByName(*model.Node(2), 2, "other");
  model.RestoreWorkingValues();
  EXPECT_THAT(model.LabelSet(2).Names, ElementsAre("well"));
  EXPECT_EQ(model.LabelText(*model.Node(1), 2), "well");
  EXPECT_EQ(model.LabelText(*model.Node(2), 2), "");
}

TEST(ModelDerived, PhreaticPossible) {
  struct TCase {
    const char* What;
    std::vector<std::array<double, 3>> Nodes;  ///< C1, MT1, T1 per node
    bool Expected;
  };
  const std::vector<TCase> cases = {
      {"all nodes phreatic", {{0, 5, 10}, {0, 5, 10}}, true},
      {"one phreatic node suffices", {{100, 5, 10}, {0, 5, 10}}, true},
      {"no transmissivity", {{0, 5, 0}, {100, 5, 10}}, false},
      {"all nodes confined", {{100, 5, 10}, {100, 5, 10}}, false},
      {"a node without resistance and thickness ends the scan", {{0, 5, 10}, {0, 0, 10}}, false},
      {"stopped before the phreatic node", {{0, 0, 10}, {0, 5, 10}}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TModel model;
    MakeNodes(model, static_cast<int>(c.Nodes.size()));
    // Without thickness data the answer is false whatever the layers hold.
    EXPECT_FALSE(model.PhreaticPossible()) << "no thickness data";
    model.CreateThickness();
    for (std::size_t i = 0; i < c.Nodes.size(); ++i) {
      Tnode& node = *model.Node(static_cast<int>(i) + 1);
      node.Layers[1].C = c.Nodes[i][0];
      node.SetValue(K::AquiferThickness, 1, c.Nodes[i][1]);
      node.Layers[1].T = c.Nodes[i][2];
    }
    EXPECT_EQ(model.PhreaticPossible(), c.Expected);
  }
}

TEST(ModelDerived, DefaultIterations) {
  struct TCase {
    int Nodes, Layers, Expected;
  };
  // sqrt(L N) / 4 rounded half to even, plus 25: 400 -> 5, 100 -> 2.5 -> 2, 36 -> 1.5 -> 2,
  // 2 x 2 -> 0.5 -> 0, 2 x 2500 -> 17.7 -> 18.
  for (const TCase& c : std::vector<TCase>{{400, 1, 30}, {100, 1, 27}, {36, 1, 27}, {2, 2, 25}, {2500, 2, 43}}) {
    SCOPED_TRACE(testing::Message() << c.Nodes << " nodes, " << c.Layers << " aquifers");
    TModel model;
    MakeNodes(model, c.Nodes, c.Layers);
    EXPECT_EQ(model.DefaultIterations(), c.Expected);
  }
  // An empty model yields only the base of 25.
  EXPECT_EQ(TModel().DefaultIterations(), 25);
}

TEST(ModelAverage, AnisotropyDirections) {
  struct TCase {
    double A, B, Expected;
  };
  // Directions are not averaged as plain numbers. The cases show that 0 and 180 give 180, 0 and 90
  // give 0, and 170 and 10 give 180.
  for (const TCase& c : std::vector<TCase>{{0, 180, 180}, {0, 90, 0}, {10, 20, 15}, {170, 10, 180}, {30, 100, 0}}) {
    SCOPED_TRACE(testing::Message() << c.A << " and " << c.B);
    TModel model;
    MakeNodes(model, 3);
    model.CreateAnisotropy();
    model.Node(1)->SetValue(K::AnisoDirection, 1, c.A);
    model.Node(2)->SetValue(K::AnisoDirection, 1, c.B);
    model.AverageNode(3, 1, 2);
    EXPECT_DOUBLE_EQ(model.Node(3)->GetValue(K::AnisoDirection, 1), c.Expected);
  }
}

TEST(ModelAverage, EveryQuantityIsTheMeanOfBothEnds) {
  TModel model;
  MakeNodes(model, 3, 2);
  model.CreateThickness();
  model.EnsureDataSet(K::Storativity, 1);
  model.EnsureDataSet(K::WadiH, 1);
  model.AddLabelSet();
  model.AddLabelSet();
  Tnode& a = *model.Node(1);
  Tnode& b = *model.Node(2);
  a.X = 0;
  a.Y = 10;
  b.X = 4;
  b.Y = 20;
  a.Layers = {{.H = 1}, {.H = 2, .T = 3, .C = 4, .Q = 5}, {.H = 6, .T = 7, .C = 8, .Q = 9}};
  b.Layers = {{.H = 3}, {.H = 4, .T = 5, .C = 6, .Q = 7}, {.H = 8, .T = 9, .C = 10, .Q = 11}};
  a.FixedHeads = 0b11;
  b.FixedHeads = 0b10;
  model.SetLabelByName(a, 1, "same");
  model.SetLabelByName(b, 1, "same");
  model.SetLabelByName(a, 2, "left");
  model.SetLabelByName(b, 2, "right");
  a.Thickness.Values = {10, 1, 2, 3, 4};
  b.Thickness.Values = {20, 3, 4, 5, 6};
  a.Storativity.Values = {0.1, 0.3};
  model.SetValue(a, 1, 2.0, K::WadiH);

  // Node 3 takes the midpoint of the two ends and the mean of each layer's H, T and C, while Q
  // becomes 0. A head stays fixed only where both ends are fixed (0b11 and 0b10 give 0b10). A
  // label stays only where the names agree. Storativity and wadi values missing at b count as 0,
  // so 0.1 becomes 0.05 and 2 becomes 1.
  model.AverageNode(3, 1, 2);
  const Tnode& n = *model.Node(3);
  EXPECT_EQ(n.X, 2.0);
  EXPECT_EQ(n.Y, 15.0);
  EXPECT_EQ(n.FixedHeads, 0b10u);
  EXPECT_EQ(model.LabelText(n, 1), "same");
  EXPECT_EQ(n.LabelIndex(2), -1);
  EXPECT_THAT(n.Layers, ElementsAre(TLayerRecord{.H = 2}, TLayerRecord{.H = 3, .T = 4, .C = 5, .Q = 0},
                                    TLayerRecord{.H = 7, .T = 8, .C = 9, .Q = 0}));
  EXPECT_THAT(n.Thickness.Values, ElementsAre(15, 2, 3, 4, 5));
  EXPECT_THAT(n.Storativity.Values, ElementsAre(0.05, 0.15));
  EXPECT_EQ(model.GetValue(n, 1, K::WadiH), 1.0);
}

}  // namespace
}  // namespace aquarond
