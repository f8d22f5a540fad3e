/// Deep copies of a model for calculations that must not touch the user's model.

#include <cstddef>
#include <memory>

#include "model/TModel.h"

namespace aquarond {

namespace {

/// Copies the value fields of a node; the neighbour list is the caller's.
void CopyNodeValues(const Tnode& from, Tnode& to) {
  // Number is not copied because the caller builds the node with the source's number, and
  // Neighbours is left alone because its entries have to point at the target model's own nodes,
  // not at the source's.
  to.Flags = from.Flags;
  to.FrontLink = from.FrontLink;
  to.Layers = from.Layers;
  to.ConnectionNumbers = from.ConnectionNumbers;
  to.OutputFiles = from.OutputFiles;
  to.X = from.X;
  to.Y = from.Y;
  to.VX = from.VX;
  to.VY = from.VY;
  to.NodeArea = from.NodeArea;
  to.ScreenX = from.ScreenX;
  to.ScreenY = from.ScreenY;
  to.ViewState = from.ViewState;
  to.SearchState = from.SearchState;
  to.FixedHeads = from.FixedHeads;
  to.Labels = from.Labels;
  to.Thickness = from.Thickness;
  to.Storativity = from.Storativity;
  to.Anisotropy = from.Anisotropy;
}

}  // namespace

// Copies the value vectors and their counts but not the registry link, so a copy used for a
// calculation stays detached from the registry.
void TTopSystem::CopyValuesFrom(const TTopSystem& other) {
  drains_ = other.drains_;
  rivers_ = other.rivers_;
  evaporation_ = other.evaporation_;
  precipitation_ = other.precipitation_;
  wadi_ = other.wadi_;
  precipitationCount_ = other.precipitationCount_;
  drainCount_ = other.drainCount_;
  riverCount_ = other.riverCount_;
  evaporationCount_ = other.evaporationCount_;
  wadiCount_ = other.wadiCount_;
  xtra_ = other.xtra_;
  xtraNames_ = other.xtraNames_;
}

void TModel::CopyForCalculation(const TModel& source) {
  // Copying onto itself must stop here, since Clear would destroy the very nodes that are about to
  // be read.
  if (&source == this) return;
  // Both links are cut before Clear, so the copy keeps no registry link and Clear does not report
  // to the link this model had.
  registry_ = nullptr;
  TopSystem.SetRegistryLink(nullptr);
  Clear();
  layerCount_ = source.layerCount_;
  hasThickness_ = source.hasThickness_;
  hasAnisotropy_ = source.hasAnisotropy_;
  hasStorativity_ = source.hasStorativity_;
  labelSets_ = source.labelSets_;
  Header = source.Header;
  ModelOption = source.ModelOption;
  ElementCount = source.ElementCount;
  XMin = source.XMin;
  XMax = source.XMax;
  YMin = source.YMin;
  YMax = source.YMax;
  DisplayIndex = source.DisplayIndex;
  DisplayKind = source.DisplayKind;
  DisplayLabels = source.DisplayLabels;
  CurrentNode = source.CurrentNode;
  CenterX = source.CenterX;
  CenterY = source.CenterY;

  // Setting the capacity and reserve once avoids Add growing the list by 100 at a time for a large
  // network.
  Nodes.SetCapacity(source.NodeCount());
  store_.reserve(static_cast<std::size_t>(source.NodeCount()));
  // All nodes are created first, at positions equal to their numbers, so that the second pass can
  // look up any neighbour by number.
  for (const Tnode* from : source.Nodes) {
    Tnode& to = AdoptNode(std::make_unique<Tnode>(from->Number));
    CopyNodeValues(*from, to);
    Nodes.Add(&to);
  }
  // The neighbour lists refer to this model's nodes of the same numbers.
  for (const Tnode* from : source.Nodes) {
    Tnode& to = *Node(from->Number);
    for (const Tnode* neighbour : from->Neighbours) to.Neighbours.Add(Node(neighbour->Number));
  }
  TopSystem.CopyValuesFrom(source.TopSystem);
}

void TModel::ResetCalculationValues(const TModel& source) {
  // The smaller count keeps both Node calls non-null, so with 10 nodes here and 12 in source only
  // nodes 1 .. 10 are reset.
  const int count = NodeCount() < source.NodeCount() ? NodeCount() : source.NodeCount();
  for (int j = 1; j <= count; ++j) {
    const Tnode& from = *source.Node(j);
    Tnode& to = *Node(j);
    // Assigning vectors of the same size reuses the existing storage, which is why nothing is
    // allocated when the shapes agree.
    to.Layers = from.Layers;
    to.FixedHeads = from.FixedHeads;
    to.Thickness = from.Thickness;
    to.Storativity = from.Storativity;
    to.Anisotropy = from.Anisotropy;
  }
  TopSystem.CopyValuesFrom(source.TopSystem);
}

}  // namespace aquarond
