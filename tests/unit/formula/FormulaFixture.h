#pragma once
/// The small model the formula tests run on, heads with a chosen flow, a registry that records
/// the files marked modified, and a snapshot of everything a formula run may change.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "calc/formula/EvaluateFormula.h"
#include "model/TModel.h"
#include "model/TRegistryLink.h"

namespace aquarond::test {

/// Columns and rows of the test rectangle, and its spacing (m).
inline constexpr int FixtureColumns = 4;
inline constexpr int FixtureRows = 3;
inline constexpr double FixtureSpacing = 10.0;

/// Records the files the model reports as modified, created and dropped.
class TFileLog : public TRegistryLink {
public:
  void MarkFileModified(const TFileRef& file) override { Modified.push_back(file); }
  void RegisterUntitled(const TFileRef& file) override { Created.push_back(file); }
  void UnregisterDataSet(TFileKind kind, int number) override { Dropped.push_back({kind, number, 0}); }
  void CloseModelFiles() override {}
  std::vector<TFileRef> Modified;
  std::vector<TFileRef> Created;
  std::vector<TFileRef> Dropped;
};

/// A 4 x 3 rectangle, spacing 10 m, nodes numbered row by row from (0, 0), with two aquifers:
///   node n:  H0 = 1, H1 = 2 + n/10, H2 = 3 + n/10, C1 = 100, C2 = 200 + n, T1 = 10 n, T2 = 5,
///            Q1 = 0, Q2 = n
///   label set 1: node 3 "well A", node 7 "well B", node 12 "river"; set 2: node 11 "well"
///   extra registers 1 and 2: X1 = n, X2 = 100 n
///   node 1 is fixed in aquifer 1; no node is marked; current node 1.
/// Without thickness, anisotropy, storativity and top systems (tests add what they need).
inline void BuildFormulaModel(TModel& model) {
  BuildRectangle(model, FixtureColumns, FixtureRows, FixtureSpacing, FixtureSpacing, 2);
  for (Tnode* node : model.Nodes) {
    const double n = node->Number;
    node->Layers[0].H = 1.0;
    node->Layers[1] = {2.0 + n / 10.0, 10.0 * n, 100.0, 0.0};
    node->Layers[2] = {3.0 + n / 10.0, 5.0, 200.0 + n, n};
  }
  model.Node(1)->SetFixed(1, true);
  model.AddLabelSet();
  model.AddLabelSet();
  model.SetLabelByName(*model.Node(3), 1, "well A");
  model.SetLabelByName(*model.Node(7), 1, "well B");
  model.SetLabelByName(*model.Node(12), 1, "river");
  model.SetLabelByName(*model.Node(11), 2, "well");
  model.TopSystem.SetXtraCount(model.NodeCount(), 2);
  for (Tnode* node : model.Nodes) {
    model.SetValue(*node, 1, node->Number, ParamKind::Xtra);
    model.SetValue(*node, 2, 100.0 * node->Number, ParamKind::Xtra);
  }
  model.CurrentNode = 1;
}

/// Gives aquifer a the transmissivity t (m2/d) at every node and the linear heads
/// h = 5 - (qx x + qy y) / t, so that the flow per unit width is (qx, qy) m2/d in every triangle.
inline void SetLinearFlow(TModel& model, int aquifer, double t, double qx, double qy) {
  for (Tnode* node : model.Nodes) {
    TLayerRecord& layer = node->Layers[static_cast<std::size_t>(aquifer)];
    layer.T = t;
    layer.H = 5.0 - (qx * node->X + qy * node->Y) / t;
  }
}

/// Gives the model thickness data: TOP 10, MC1 2, MT1 5, MC2 3, MT2 4 at every node.
inline void AddThickness(TModel& model) {
  model.CreateThickness();
  for (Tnode* node : model.Nodes) node->Thickness.Values = {10.0, 2.0, 5.0, 3.0, 4.0};
}

/// Marks exactly the nodes listed.
inline void MarkNodes(TModel& model, const std::vector<int>& numbers) {
  model.SetMarks(0);
  for (int number : numbers) model.Node(number)->SetMarked(true);
}

/// Everything of a model a formula run may change (the scratch slot of the distance search
/// excepted).
struct TModelState {
  struct TNodeState {
    std::uint32_t Flags = 0;
    std::uint32_t FixedHeads = 0;
    std::array<int, NodeLabelCount> Labels{};
    double X = 0.0, Y = 0.0, VX = 0.0, VY = 0.0;
    std::vector<TLayerRecord> Layers;
    TGetallenLijst Thickness, Storativity, Anisotropy;
    bool operator==(const TNodeState&) const = default;
  };
  std::vector<TNodeState> Nodes;
  std::vector<std::vector<double>> TopLists;
  std::vector<std::string> XtraNames;
  std::vector<TLabelFile> LabelSets;
  bool Thickness = false, Anisotropy = false, Storativity = false;
  int DisplayKind = 0, DisplayIndex = 0;
  bool operator==(const TModelState&) const = default;
  /// The state of node number (1-based).
  const TNodeState& Node(int number) const { return Nodes.at(static_cast<std::size_t>(number - 1)); }

  static TModelState Of(const TModel& model) {
    TModelState state;
    for (const Tnode* node : model.Nodes) {
      TNodeState n{node->Flags, node->FixedHeads, node->Labels,    node->X,           node->Y,         node->VX,
                   node->VY,    node->Layers,     node->Thickness, node->Storativity, node->Anisotropy};
      if (!n.Layers.empty()) n.Layers[0].T = 0.0;
      state.Nodes.push_back(n);
    }
    for (int kind = ParamKind::Precipitation; kind <= ParamKind::Xtra; ++kind)
      for (int index = 1; index <= 3; ++index) state.TopLists.push_back(model.TopSystem.List(kind, index));
    state.XtraNames = model.TopSystem.XtraNames();
    for (int k = 1; k <= model.LabelSetCount(); ++k) state.LabelSets.push_back(model.LabelSet(k));
    state.Thickness = model.HasThickness();
    state.Anisotropy = model.HasAnisotropy();
    state.Storativity = model.HasStorativity();
    state.DisplayKind = model.DisplayKind;
    state.DisplayIndex = model.DisplayIndex;
    return state;
  }
};

/// The target's value at every node, node 1 first.
inline std::vector<double> ValuesOf(const TModel& model, const std::string& target) {
  const std::optional<TParamLaag> code = ParseQuantityCode(target, nullptr);
  std::vector<double> values;
  if (!code) return values;
  for (const Tnode* node : model.Nodes) values.push_back(model.GetValue(*node, code->Index, code->Kind));
  return values;
}

/// The value of node number (1-based) in a list of values per node, node 1 first.
inline double At(const std::vector<double>& values, int number) {
  return values.at(static_cast<std::size_t>(number - 1));
}

/// The numbers of the nodes for which pick holds.
template <typename Pick>
std::vector<int> NodesWhere(const TModel& model, Pick&& pick) {
  std::vector<int> numbers;
  for (const Tnode* node : model.Nodes)
    if (pick(*node)) numbers.push_back(node->Number);
  return numbers;
}

}  // namespace aquarond::test
