/*
 * Holds a network of nodes: store_ owns every Tnode while Nodes lists them in order, and each
 * node's Number is reset to its list position after nodes are inserted, deleted or reordered.
 * TopSystem keeps one slot per node, which each of those node changes shifts in step, and adding,
 * removing or reordering nodes or changing layers drops the undo snapshot. Values go through
 * GetValue and SetValue, which send top-system kinds to TopSystem and every other kind to the
 * node. Data-set and network changes are reported through an optional registry link; with none
 * set, nothing is reported. Searches leave their result in Tnode::SearchState, and the distance
 * search keeps its lengths in T of layer record 0.
 */
#include "model/TModel.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <new>
#include <numbers>

#include "model/NeighbourOrder.h"
#include "model/Triangles.h"
#include "support/Errors.h"
#include "support/Index.h"
#include "support/Rounding.h"

namespace aquarond {

namespace {
/// Added to every step of the distance search so that every reached node but the start is > 0.
constexpr double DistanceStep = 0.00001;
/// Header line text of a blank line.
const char* const BlankLine = " ";

/// Scratch slot of the distance search: T of layer record 0.
double& DistanceSlot(Tnode& node) {
  // DistanceAlongMarked overwrites this slot on every node, so the T held in layer record 0 is
  // lost after a distance search.
  assert(!node.Layers.empty());
  return node.Layers[0].T;
}

std::string LayerLimitMessage() {
  return "Cannot exceed the maximum number of layers [" + std::to_string(MaxAquifers) + "]";
}
}  // namespace

// Every header line starts as a single space; Clear refills them the same way.
TModel::TModel() { Header.fill(BlankLine); }

TModel::~TModel() = default;

// The same link goes to TopSystem, so both report to one registry; a null link silences the Tell*
// and Mark* calls here.
void TModel::SetRegistryLink(TRegistryLink* link) {
  registry_ = link;
  TopSystem.SetRegistryLink(link);
}

void TModel::TellRegisterUntitled(const TFileRef& file) const {
  if (registry_ != nullptr) registry_->RegisterUntitled(file);
}

void TModel::TellUnregister(TFileKind kind, int number) const {
  if (registry_ != nullptr) registry_->UnregisterDataSet(kind, number);
}

// --- access by parameter kind ------------------------------------------------------------------

double TModel::GetValue(const Tnode& node, int index, int kind) const {
  // Top-system kinds are stored per node number in TopSystem, not in the node, so the node's
  // Number must match its position.
  if (ParamKind::IsTopSystem(kind)) return TopSystem.GetTop(node.Number, index, kind);
  return node.GetValue(kind, index);
}

void TModel::SetValue(Tnode& node, int index, double value, int kind) {
  if (ParamKind::IsTopSystem(kind))
    TopSystem.SetTop(node.Number, index, value, kind);
  else
    node.SetValue(kind, index, value);
}

void TModel::MarkModified(int kind, int index) {
  if (registry_ == nullptr) return;
  // Only quantities that FileOfQuantity maps to a file are reported.
  if (const auto file = FileOfQuantity(kind, index)) registry_->MarkFileModified(*file);
}

void TModel::MarkNetworkModified() {
  if (registry_ == nullptr) return;
  // The model file is always marked; the thickness, anisotropy and storativity files only while
  // those per-node lists exist.
  registry_->MarkFileModified({TFileKind::Model, 0, 0});
  if (hasThickness_) registry_->MarkFileModified({TFileKind::Thickness, 0, 0});
  if (hasAnisotropy_) registry_->MarkFileModified({TFileKind::Anisotropy, 0, 0});
  if (hasStorativity_) registry_->MarkFileModified({TFileKind::Storativity, 0, 0});
}

// Returns true only when something was created. For labels, sets are added until index exist: with
// 1 set and index 3, sets 2 and 3 are added and true is returned; with 3 sets already, false.
bool TModel::EnsureDataSet(int kind, int index) {
  const int nodeCount = NodeCount();
  bool created = false;
  switch (kind) {
    case ParamKind::Label:
      if (index < 1 || index > MaxLabelSets) return false;
      while (LabelSetCount() < index) {
        AddLabelSet();
        created = true;
      }
      return created;
    case ParamKind::AnisoDirection:
    case ParamKind::AnisoFactor:
      if (hasAnisotropy_) return false;
      CreateAnisotropy();
      return true;
    case ParamKind::Storativity:
      if (hasStorativity_) return false;
      CreateStorativity();
      return true;
    case ParamKind::Precipitation: return TopSystem.CreatePrecipitation(nodeCount);
    case ParamKind::DrainLevel:
    case ParamKind::DrainResistance:
      while (TopSystem.DrainCount() < index && TopSystem.AddDrainSystem(nodeCount)) created = true;
      return created;
    case ParamKind::RiverLevel:
    case ParamKind::RiverResistance:
    case ParamKind::RiverInfiltration:
      while (TopSystem.RiverCount() < index && TopSystem.AddRiverSystem(nodeCount)) created = true;
      return created;
    case ParamKind::EvaporationL:
    case ParamKind::EvaporationH:
    case ParamKind::EvaporationM: return TopSystem.CreateEvaporation(nodeCount);
    case ParamKind::WadiL:
    case ParamKind::WadiH:
    case ParamKind::WadiC: return TopSystem.CreateWadiRecharge(nodeCount);
    default: return false;
  }
}

// --- nodes -----------------------------------------------------------------------------------

void TModel::PrepareNewNode(Tnode& node) const {
  // A new node gets the layer records and the optional lists the model currently has, so all nodes
  // share one shape.
  node.AllocLayers(layerCount_);
  if (hasThickness_) node.AllocThickness(layerCount_);
  if (hasAnisotropy_) node.AllocAnisotropy(layerCount_);
  if (hasStorativity_) node.AllocStorativity(layerCount_);
}

// Nodes holds raw pointers into store_; the unique_ptr keeps each Tnode at a fixed address while
// store_ grows, so the reference stays valid until DestroyNodes.
Tnode& TModel::AdoptNode(std::unique_ptr<Tnode> node) {
  store_.push_back(std::move(node));
  return *store_.back();
}

void TModel::DestroyNodes(const std::vector<Tnode*>& gone) {
  // Callers remove the nodes from Nodes first; this removes them from the remaining neighbour
  // lists and then frees them.
  if (gone.empty()) return;
  std::vector<Tnode*> sorted(gone);
  std::sort(sorted.begin(), sorted.end());
  const auto isGone = [&sorted](Tnode* node) { return std::binary_search(sorted.begin(), sorted.end(), node); };
  // The nodes are out of Nodes already; no remaining neighbour list may refer to them.
  for (Tnode* node : Nodes) {
    if (node == nullptr) continue;
    // Walking backwards keeps the positions still to be checked valid after a Delete.
    for (int i = node->Neighbours.Count(); i >= 1; --i)
      if (isGone(node->Neighbours.Get(i))) node->Neighbours.Delete(i);
  }
  // Frees the owned nodes; any pointer to them still held elsewhere dangles from here on.
  std::erase_if(store_, [&isGone](const std::unique_ptr<Tnode>& held) { return isGone(held.get()); });
}

Tnode& TModel::CreateNode(int position) {
  // Only appending is allowed: with 10 nodes, only position 11 is accepted.
  if (position == NodeCount() + 1 && NodeCount() >= MaxNodes) throw TDataError("To many nodes");
  if (position != NodeCount() + 1) throw TDataError("No access to node " + std::to_string(position));
  auto node = std::make_unique<Tnode>(position);
  PrepareNewNode(*node);
  Tnode& created = AdoptNode(std::move(node));
  Nodes.Add(&created);
  TopSystem.InsertNodeSlot(position);
  DropUndo();
  return created;
}

Tnode& TModel::InsertNode(int position) {
  const int oldCount = NodeCount();
  if (oldCount >= MaxNodes) throw TDataError("To many nodes");
  // Any position from 1 to NodeCount + 1 is accepted; NodeCount + 1 appends.
  if (position < 1 || position > oldCount + 1) throw TDataError("No access to node " + std::to_string(position));
  auto node = std::make_unique<Tnode>(position);
  PrepareNewNode(*node);
  Tnode& inserted = AdoptNode(std::move(node));
  Nodes.Insert(position, &inserted);
  // The nodes behind the new one move up a number: inserting at 3 among 5 nodes turns old 3 .. 5
  // into 4 .. 6.
  for (int i = position + 1; i <= NodeCount(); ++i) Nodes.Get(i)->Number = i;
  TopSystem.SetCapacity(NodeCount());
  TopSystem.InsertNodeSlot(position);
  DropUndo();
  return inserted;
}

void TModel::DeleteNode(int position) {
  Tnode* node = Nodes.Get(position);
  if (node == nullptr) return;
  // The node leaves Nodes before DestroyNodes, which only cleans the neighbour lists of nodes
  // still listed.
  Nodes.Delete(position);
  for (int i = position; i <= NodeCount(); ++i) Nodes.Get(i)->Number = i;
  // The current node follows its node down a number, and deleting it selects the one before:
  // current 5 becomes 4 when node 3 goes, current 3 becomes 2 when node 3 goes, and deleting node
  // 1 while it is current leaves 0 (none).
  if (CurrentNode >= position) --CurrentNode;
  TopSystem.DeleteNodeSlot(position);
  TopSystem.SetCapacity(NodeCount());
  DestroyNodes({node});
  DropUndo();
  MarkNetworkModified();
}

void TModel::TruncateNodes(int n) {
  n = std::clamp(n, 0, NodeCount());
  std::vector<Tnode*> gone;
  // Slots are removed from the highest position down, so each position is still valid for
  // TopSystem when it is removed.
  for (int position = NodeCount(); position > n; --position) {
    gone.push_back(Nodes.Get(position));
    TopSystem.DeleteNodeSlot(position);
  }
  Nodes.SetCount(n);
  Nodes.SetCapacity(n);
  DestroyNodes(gone);
  DropUndo();
}

void TModel::RenumberNodes() {
  for (int i = 1; i <= NodeCount(); ++i) Nodes.Get(i)->Number = i;
}

// oldNumberOfNew[k - 1] is the old number of the node that becomes number k, and it must be a
// permutation of 1 .. NodeCount. With {3, 1, 2}, old node 3 becomes node 1.
void TModel::ApplyNodeOrder(const std::vector<int>& oldNumberOfNew) {
  const int count = NodeCount();
  std::vector<bool> seen(static_cast<std::size_t>(count) + 1, false);
  bool valid = static_cast<int>(oldNumberOfNew.size()) == count;
  for (int oldNumber : oldNumberOfNew) {
    if (!valid) break;
    valid = oldNumber >= 1 && oldNumber <= count && !seen[static_cast<std::size_t>(oldNumber)];
    if (valid) seen[static_cast<std::size_t>(oldNumber)] = true;
  }
  if (!valid) throw TDataError("Invalid node order");

  // A copy is needed because Nodes is overwritten in place.
  std::vector<Tnode*> old(Nodes.begin(), Nodes.end());
  for (int k = 1; k <= count; ++k) Nodes.Put(k, old[ZeroBased(oldNumberOfNew[ZeroBased(k)])]);
  // The current node keeps its node: with {3, 1, 2}, current old node 1 is found at index 1 and
  // becomes current node 2.
  if (CurrentNode >= 1 && CurrentNode <= count)
    CurrentNode = static_cast<int>(std::find(oldNumberOfNew.begin(), oldNumberOfNew.end(), CurrentNode) -
                                   oldNumberOfNew.begin()) +
                  1;
  RenumberNodes();
  TopSystem.ApplyNodeOrder(oldNumberOfNew);
  DropUndo();
}

void TModel::AddConnection(Tnode& a, Tnode& b) {
  // Adds b to a's list only; the link from b back to a is added separately. No duplicate check is
  // made.
  a.Neighbours.Add(&b);
  MarkNetworkModified();
}

void TModel::RemoveConnection(Tnode& a, int numberB) {
  // Only the first entry with that number is removed.
  for (int i = 1; i <= a.Neighbours.Count(); ++i) {
    if (a.Neighbours.Get(i)->Number == numberB) {
      a.Neighbours.Delete(i);
      return;
    }
  }
}

// IndexOf is 1-based, so a result above 0 means found; a node is never its own neighbour.
bool TModel::IsNeighbour(const Tnode& a, const Tnode& b) { return &a != &b && a.Neighbours.IndexOf(&b) > 0; }

bool TModel::HasNeighbourNumber(const Tnode& node, int number) {
  // Numbers of 0 or below never match a node.
  if (number <= 0) return false;
  return std::any_of(node.Neighbours.begin(), node.Neighbours.end(),
                     [number](const Tnode* neighbour) { return neighbour->Number == number; });
}

// Every node is tried; the numbers of those whose neighbours OrderNeighbours could not order are
// returned.
std::vector<int> TModel::OrderAllNeighbours() {
  std::vector<int> invalid;
  for (Tnode* node : Nodes)
    if (!OrderNeighbours(*node)) invalid.push_back(node->Number);
  return invalid;
}

// --- aquifers --------------------------------------------------------------------------------

void TModel::CreateAquifers(int layerCount) {
  // Too many layers throws; a count below 1 leaves the model unchanged. Each node's fixed-head
  // bits are cleared and its layer records and optional lists are allocated for the new count.
  if (layerCount > MaxAquifers) throw TDataError(LayerLimitMessage());
  if (layerCount < 1) return;
  layerCount_ = layerCount;
  for (Tnode* node : Nodes) {
    node->FixedHeads = 0;
    PrepareNewNode(*node);
  }
  DropUndo();
}

void TModel::ShiftFixedBitsUp(Tnode& node, int n) const {
  // Runs from the top down so each bit is read before it is overwritten; the old layerCount_ + 1
  // is the new top. With 3 layers and n = 2: bit 4 takes 3, bit 3 takes 2, and bit 2 is cleared.
  for (int j = layerCount_ + 1; j >= n + 1; --j) node.SetFixed(j, node.IsFixed(j - 1));
  node.SetFixed(n, false);
}

void TModel::ShiftFixedBitsDown(Tnode& node, int n) const {
  // Runs upwards, each bit taking the one above; the bits are shifted before layerCount_ drops, so
  // the old top bit is cleared.
  for (int j = n; j <= layerCount_ - 1; ++j) node.SetFixed(j, node.IsFixed(j + 1));
  node.SetFixed(layerCount_, false);
}

void TModel::InsertLayer(int n) {
  if (layerCount_ >= MaxAquifers) throw TDataError(LayerLimitMessage());
  // n = layerCount_ + 1 adds a layer below the lowest; other out-of-range n do nothing. The limit
  // check comes first, so a full model throws even for such n.
  if (n < 1 || n > layerCount_ + 1) return;
  for (Tnode* node : Nodes) {
    node->InsertLayer(n);
    ShiftFixedBitsUp(*node, n);
  }
  ++layerCount_;
  DropUndo();
  MarkNetworkModified();
}

void TModel::DeleteLayer(int n) {
  // The last remaining layer is never deleted.
  if (n < 1 || n > layerCount_ || layerCount_ <= 1) return;
  for (Tnode* node : Nodes) {
    node->DeleteLayer(n);
    ShiftFixedBitsDown(*node, n);
  }
  --layerCount_;
  DropUndo();
  MarkNetworkModified();
}

// --- marks and searches ------------------------------------------------------------------------

int TModel::CountMarked() const {
  return static_cast<int>(std::count_if(Nodes.begin(), Nodes.end(), [](const Tnode* n) { return n->IsMarked(); }));
}

int TModel::CountMarkedBoundary() const {
  return static_cast<int>(
      std::count_if(Nodes.begin(), Nodes.end(), [](const Tnode* n) { return n->IsMarked() && n->IsBoundary(); }));
}

void TModel::SetMarks(int mode) {
  for (Tnode* node : Nodes) {
    switch (mode) {
      case MarksUnmarkAll: node->SetMarked(false); break;
      case MarksToggleAll: node->SetMarked(!node->IsMarked()); break;
      case MarksAddBoundary:
        if (node->IsBoundary()) node->SetMarked(true);
        break;
      // An unknown mode returns at the first node, so no mark changes.
      default: return;
    }
  }
}

bool TModel::AnyVisibleUnmarked() const {
  return std::any_of(Nodes.begin(), Nodes.end(), [](const Tnode* n) { return !n->IsMarked() && n->ViewState == 5; });
}

// Marked nodes get the border state of the mode, the others Unvisited; the fill starts at the
// current node and returns how many nodes end Done. Border nodes are never opened, so the fill
// does not pass through them. On a chain 1-2-3-4 with 3 marked and current node 1, UpToMarked
// gives {1, 2} (2) and IntoMarked gives {1, 2, 3} (3).
int TModel::FillUpToMarked(TFillMode mode) {
  const TSearchState border = mode == TFillMode::IntoMarked ? SearchBorderIncluded : SearchBorderExcluded;
  for (Tnode* node : Nodes) node->SearchState = node->IsMarked() ? border : SearchUnvisited;
  Tnode* start = Node(CurrentNode);
  // Without a current node the states are still reset, and nothing is Done.
  if (start == nullptr) return 0;

  // Every open node opens its unvisited neighbours and takes in the included border
  // nodes next to it. The order of the work list does not change the final set.
  start->SearchState = SearchOpen;
  std::vector<Tnode*> open{start};
  int reached = 0;
  while (!open.empty()) {
    Tnode* node = open.back();
    open.pop_back();
    for (Tnode* neighbour : node->Neighbours) {
      if (neighbour->SearchState == SearchUnvisited) {
        neighbour->SearchState = SearchOpen;
        open.push_back(neighbour);
      } else if (neighbour->SearchState == SearchBorderIncluded) {
        neighbour->SearchState = SearchDone;
        ++reached;
      }
    }
    node->SearchState = SearchDone;
    ++reached;
  }
  return reached;
}

// Unmarked nodes start Done, so the search only moves along marked nodes; marked nodes it never
// reaches stay Unvisited with length 0. Returns false when start is no node or is unmarked.
bool TModel::DistanceAlongMarked(int start) {
  for (Tnode* node : Nodes) {
    DistanceSlot(*node) = 0.0;
    node->SearchState = node->IsMarked() ? SearchUnvisited : SearchDone;
  }
  Tnode* first = Node(start);
  if (first == nullptr || !first->IsMarked()) return false;
  first->SearchState = SearchOpen;

  // Passes in node order until no node is open; a finished node is reopened when a shorter
  // path to it turns up.
  bool anyOpen = true;
  while (anyOpen) {
    anyOpen = false;
    for (Tnode* node : Nodes) {
      if (node->SearchState != SearchOpen) continue;
      anyOpen = true;
      for (Tnode* neighbour : node->Neighbours) {
        if (!neighbour->IsMarked()) continue;
        // The step makes every reached node above 0: a neighbour 10 away gets 10.00001 and one 5
        // further 15.00002, so 0 is left only for the start and unreached nodes.
        const double length = DistanceSlot(*node) + Distance(node->Number, neighbour->Number) + DistanceStep;
        // A node already Open or Done is updated and reopened only when the new length is shorter.
        if (neighbour->SearchState == SearchUnvisited || DistanceSlot(*neighbour) > length) {
          DistanceSlot(*neighbour) = length;
          neighbour->SearchState = SearchOpen;
        }
      }
      node->SearchState = SearchDone;
    }
  }
  return true;
}

int TModel::NodesWithLabelText(TNodeList& list, const std::string& text) const {
  // Each node is appended at most once, and the list is not cleared first. An empty text matches a
  // node with an empty label text in some set, which includes a node without a label in that set.
  int appended = 0;
  for (Tnode* node : Nodes) {
    for (int k = 1; k <= LabelSetCount(); ++k) {
      const std::string name = LabelText(*node, k);
      const bool matches = text.empty() ? name.empty() : name.find(text) != std::string::npos;
      if (matches) {
        list.Add(node);
        ++appended;
        break;
      }
    }
  }
  return appended;
}

// --- geometry --------------------------------------------------------------------------------

double TModel::Distance(int a, int b) const {
  const Tnode* na = Node(a);
  const Tnode* nb = Node(b);
  // A number that is no node gives 0.
  if (na == nullptr || nb == nullptr) return 0.0;
  return std::hypot(nb->X - na->X, nb->Y - na->Y);
}

double TModel::DoubleAreaXY(double xa, double ya, double xb, double yb, double xc, double yc) {
  // Twice the signed triangle area, negative for a counter-clockwise a, b, c: (0,0), (1,0), (0,1)
  // gives -1, twice the area 0.5.
  return (xb - xa) * (ya - yc) + (xa - xc) * (ya - yb);
}

double TModel::DoubleArea(int a, int b, int c) const {
  const Tnode* na = Node(a);
  const Tnode* nb = Node(b);
  const Tnode* nc = Node(c);
  if (na == nullptr || nb == nullptr || nc == nullptr) return 0.0;
  return DoubleAreaXY(na->X, na->Y, nb->X, nb->Y, nc->X, nc->Y);
}

double TModel::NodeShare(int a) const {
  const Tnode* node = Node(a);
  if (node == nullptr) return 0.0;
  double sum = 0.0;
  // Which triangles are visited is decided by ForEachNodeTriangle.
  ForEachNodeTriangle(*node, [&sum](const Tnode& p, const Tnode& q, const Tnode& r) {
    sum += std::fabs(DoubleAreaXY(p.X, p.Y, q.X, q.Y, r.X, r.Y));
  });
  // |DoubleArea| is twice a triangle's area; the node takes a third of each.
  return sum / 6.0;
}

// Half the total length of the lines to marked neighbours: marked neighbours at 4 and 6 give 5. An
// unmarked node gives 0.
double TModel::MarkedLineHalfLength(int a) const {
  const Tnode* node = Node(a);
  if (node == nullptr || !node->IsMarked()) return 0.0;
  double sum = 0.0;
  for (const Tnode* neighbour : node->Neighbours)
    if (neighbour->IsMarked()) sum += std::hypot(neighbour->X - node->X, neighbour->Y - node->Y);
  return sum / 2.0;
}

double TModel::AngleAt(int p, int q, int r) const {
  const Tnode* np = Node(p);
  const Tnode* nq = Node(q);
  const Tnode* nr = Node(r);
  if (np == nullptr || nq == nullptr || nr == nullptr) return 0.0;
  // Cross and dot product of the vectors from q to r and from q to p; Direction turns them into
  // the angle at q.
  const double cross = (nr->X - nq->X) * (np->Y - nq->Y) - (np->X - nq->X) * (nr->Y - nq->Y);
  const double dot = (nr->X - nq->X) * (np->X - nq->X) + (np->Y - nq->Y) * (nr->Y - nq->Y);
  return Direction(cross, dot);
}

double TModel::InterpolateInTriangle(int a, int b, int c, double va, double vb, double vc, double x, double y) const {
  const Tnode* na = Node(a);
  const Tnode* nb = Node(b);
  const Tnode* nc = Node(c);
  // A number that is no node gives 0.
  if (na == nullptr || nb == nullptr || nc == nullptr) return 0.0;
  // Each corner weighs with the (signed) area of the sub-triangle opposite to it.
  const double wa = DoubleAreaXY(nb->X, nb->Y, nc->X, nc->Y, x, y);
  const double wb = DoubleAreaXY(nc->X, nc->Y, na->X, na->Y, x, y);
  const double wc = DoubleAreaXY(na->X, na->Y, nb->X, nb->Y, x, y);
  const double total = wa + wb + wc;
  // A degenerate triangle has a total of 0 and yields 0. A point at corner a gives wb = wc = 0 and
  // so va; a point outside the triangle gets negative weights and the result is extrapolated.
  if (total == 0.0) return 0.0;
  return (wa * va + wb * vb + wc * vc) / total;
}

// The else branches assume min <= max, so each coordinate can only pass one side; ComputeExtent
// sets both from node 1 before widening.
void TModel::UpdateExtent(double x, double y) {
  if (x > XMax)
    XMax = x;
  else if (x < XMin)
    XMin = x;
  if (y > YMax)
    YMax = y;
  else if (y < YMin)
    YMin = y;
}

void TModel::ComputeExtent() {
  const Tnode* first = Node(1);
  // An empty model gets the extent 0 .. 0.
  if (first == nullptr) {
    XMin = XMax = YMin = YMax = 0.0;
    return;
  }
  XMin = XMax = first->X;
  YMin = YMax = first->Y;
  for (int i = 2; i <= NodeCount(); ++i) UpdateExtent(Nodes.Get(i)->X, Nodes.Get(i)->Y);
}

void TModel::ComputeCenter() {
  CenterX = (XMax + XMin) / 2.0;
  CenterY = (YMax + YMin) / 2.0;
}

double TModel::Span() const { return std::max(Width(), Height()); }

// Uses CenterX and CenterY as ComputeCenter last set them, so ComputeExtent and ComputeCenter go
// first. Ties keep the lower number; an empty model gives node 0.
std::pair<int, double> TModel::NodeNearestCenter() const {
  int nearest = 0;
  double best = 0.0;
  for (const Tnode* node : Nodes) {
    const double distance = std::hypot(node->X - CenterX, node->Y - CenterY);
    if (nearest == 0 || distance < best) {
      nearest = node->Number;
      best = distance;
    }
  }
  return {nearest, Span()};
}

void TModel::ProjectVectorOnBoundary(Tnode& node, int layer) const {
  // Only a boundary node that is not fixed and has no discharge in that layer is changed.
  if (!node.IsBoundary() || node.IsFixed(layer) || node.GetValue(ParamKind::Discharge, layer) != 0.0) return;
  const int degree = node.Neighbours.Count();
  if (degree < 2) return;
  const Tnode& last = *node.Neighbours.Get(degree);
  const Tnode& first = *node.Neighbours.Get(1);
  const double dx = first.X - last.X;
  const double dy = first.Y - last.Y;
  const double lengthSquared = dx * dx + dy * dy;
  if (lengthSquared == 0.0) return;
  // (VX, VY) is replaced by its projection on the line from the last neighbour to the first: with
  // dx = 2, dy = 0 and V = (3, 4), along = 6 / 4 = 1.5 and V becomes (3, 0).
  const double along = (node.VX * dx + node.VY * dy) / lengthSquared;
  node.VX = along * dx;
  node.VY = along * dy;
}

// --- life cycle --------------------------------------------------------------------------------

void TModel::Clear() {
  // Nodes is emptied before store_ frees the nodes it points to.
  DropUndo();
  Nodes.Clear();
  store_.clear();
  ElementCount = 0;
  layerCount_ = 0;
  labelSets_.clear();
  hasThickness_ = hasAnisotropy_ = hasStorativity_ = false;
  if (registry_ != nullptr) registry_->CloseModelFiles();
  TopSystem.RemoveAll();
  Header.fill(BlankLine);
  ModelOption = false;
  CurrentNode = 0;
}

std::string TModel::ModelHeaderLine(const std::string& title) { return ModelHeaderStart + title; }

// --- optional data sets ----------------------------------------------------------------------

void TModel::CreateThickness() {
  for (Tnode* node : Nodes) {
    // Existing thickness values are cleared first, so every node gets a freshly allocated list.
    node->Thickness.Clear();
    node->AllocThickness(layerCount_);
  }
  hasThickness_ = true;
  TellRegisterUntitled({TFileKind::Thickness, 0, 0});
}

void TModel::CreateAnisotropy() {
  for (Tnode* node : Nodes) node->AllocAnisotropy(layerCount_);
  hasAnisotropy_ = true;
  TellRegisterUntitled({TFileKind::Anisotropy, 0, 0});
}

void TModel::CreateStorativity() {
  for (Tnode* node : Nodes) node->AllocStorativity(layerCount_);
  hasStorativity_ = true;
  TellRegisterUntitled({TFileKind::Storativity, 0, 0});
}

void TModel::DropThickness() {
  // Dropping a list that does not exist does nothing, so the registry is not told twice.
  if (!hasThickness_) return;
  for (Tnode* node : Nodes) node->Thickness.Clear();
  hasThickness_ = false;
  TellUnregister(TFileKind::Thickness, 0);
}

void TModel::DropAnisotropy() {
  if (!hasAnisotropy_) return;
  for (Tnode* node : Nodes) node->Anisotropy.Clear();
  hasAnisotropy_ = false;
  TellUnregister(TFileKind::Anisotropy, 0);
}

void TModel::DropStorativity() {
  if (!hasStorativity_) return;
  for (Tnode* node : Nodes) node->Storativity.Clear();
  hasStorativity_ = false;
  TellUnregister(TFileKind::Storativity, 0);
}

// --- labels ------------------------------------------------------------------------------------

TLabelFile& TModel::LabelSet(int k) {
  // k is 1-based and must name an existing set.
  assert(LabelSetExists(k));
  return labelSets_[ZeroBased(k)];
}

const TLabelFile& TModel::LabelSet(int k) const {
  assert(LabelSetExists(k));
  return labelSets_[ZeroBased(k)];
}

int TModel::FindName(int set, const std::string& name) const {
  return LabelSetExists(set) ? LabelSet(set).FindName(name) : -1;
}

std::string TModel::LabelText(const Tnode& node, int set) const {
  // Gives "" for a missing set and, through NameAt, for a node without a label in that set (-1).
  return LabelSetExists(set) ? LabelSet(set).NameAt(node.LabelIndex(set)) : std::string();
}

void TModel::SetLabelByName(Tnode& node, int set, const std::string& name) {
  if (!LabelSetExists(set)) return;
  // An empty name stores -1, which takes the node's label away; a new name is appended to the set.
  node.SetLabelIndex(set, LabelSet(set).IndexOfOrAdd(name));
}

void TModel::ClearLabelSet(int set) {
  if (!LabelSetExists(set)) return;
  // The set and its name stay; only its names and every node's index in it go.
  LabelSet(set).Names.clear();
  for (Tnode* node : Nodes) node->SetLabelIndex(set, -1);
}

int TModel::AddLabelSet() {
  // At the limit the last set is deleted first, so the new set takes its place.
  if (LabelSetCount() >= MaxLabelSets) DeleteLabelSet(MaxLabelSets);
  const int k = LabelSetCount() + 1;
  labelSets_.emplace_back("label " + std::to_string(k));
  for (Tnode* node : Nodes) node->SetLabelIndex(k, -1);
  // Set 1 is not registered as an untitled file.
  if (k >= 2) TellRegisterUntitled({TFileKind::Label, k, 0});
  return k;
}

void TModel::DeleteLabelSet(int k) {
  if (!LabelSetExists(k)) return;
  const int count = LabelSetCount();
  labelSets_.erase(labelSets_.begin() + static_cast<std::ptrdiff_t>(ZeroBased(k)));
  for (Tnode* node : Nodes) {
    // The later sets move down one: with 3 sets, deleting set 2 gives each node set 3's index in
    // set 2 and -1 in set 3.
    for (int j = k; j <= count - 1; ++j) node->SetLabelIndex(j, node->LabelIndex(j + 1));
    node->SetLabelIndex(count, -1);
  }
  TellUnregister(TFileKind::Label, k);
}

void TModel::AllLabelNames(std::vector<std::string>& list) const {
  // Appends to list; a name used in several sets appears once per set.
  for (const TLabelFile& set : labelSets_) list.insert(list.end(), set.Names.begin(), set.Names.end());
}

// --- working copy ----------------------------------------------------------------------------

void TModel::CopyToWorkingValues(int index, int kind) {
  for (Tnode* node : Nodes)
    if (!node->Layers.empty()) node->Layers[0].Q = GetValue(*node, index, kind);
  DisplayIndex = index;
  DisplayKind = kind;
  if (kind == ParamKind::Label)
    DisplayLabels = LabelSetExists(index) ? LabelSet(index).Names : std::vector<std::string>{};
}

void TModel::RestoreWorkingValues() {
  // The label names go back before the indexes in Q are written.
  if (DisplayKind == ParamKind::Label && LabelSetExists(DisplayIndex)) LabelSet(DisplayIndex).Names = DisplayLabels;
  for (Tnode* node : Nodes)
    if (!node->Layers.empty()) SetValue(*node, DisplayIndex, node->Layers[0].Q, DisplayKind);
}

// --- undo of a calculation -----------------------------------------------------------------

bool TModel::SaveUndo() {
  // Per node, at index Number - 1: T of layer 1, the head of each layer and, with thickness, Top
  // and the thickness of layer 1. When memory runs out the snapshot is dropped and false is
  // returned.
  try {
    undo_.assign(static_cast<std::size_t>(NodeCount()), {});
    for (const Tnode* node : Nodes) {
      std::vector<double>& values = undo_[ZeroBased(node->Number)];
      values.push_back(node->GetValue(ParamKind::Transmissivity, 1));
      for (int n = 1; n <= layerCount_; ++n) values.push_back(node->GetValue(ParamKind::Head, n));
      if (hasThickness_) {
        values.push_back(node->GetValue(ParamKind::Top, 0));
        values.push_back(node->GetValue(ParamKind::AquiferThickness, 1));
      }
    }
    undoValid_ = true;
  } catch (const std::bad_alloc&) {
    DropUndo();
  }
  return undoValid_;
}

void TModel::RestoreUndo() {
  if (!undoValid_) return;
  for (Tnode* node : Nodes) {
    const std::size_t slot = ZeroBased(node->Number);
    if (slot >= undo_.size()) break;
    const std::vector<double>& values = undo_[slot];
    std::size_t next = 0;
    // A value missing from the snapshot reads as 0.
    const auto take = [&]() { return next < values.size() ? values[next++] : 0.0; };
    node->SetValue(ParamKind::Transmissivity, 1, take());
    for (int n = 1; n <= layerCount_; ++n) node->SetValue(ParamKind::Head, n, take());
    // Top and thickness are restored only when two values remain: 2 layers with thickness gives 5
    // values, next is 3 after the heads, 3 + 2 <= 5.
    if (next + 2 <= values.size()) {
      node->SetValue(ParamKind::Top, 0, take());
      node->SetValue(ParamKind::AquiferThickness, 1, take());
    }
  }
  // A snapshot restores once.
  undoValid_ = false;
}

void TModel::DropUndo() {
  undo_.clear();
  // shrink_to_fit also returns the memory.
  undo_.shrink_to_fit();
  undoValid_ = false;
}

// --- derived answers -------------------------------------------------------------------------

bool TModel::PhreaticPossible() const {
  // False without thickness, and false as soon as any node has both resistance and thickness 0 in
  // layer 1; otherwise true when some node has resistance 0, thickness above 0 and T above 0 in
  // layer 1.
  if (!hasThickness_) return false;
  bool candidate = false;
  for (const Tnode* node : Nodes) {
    const double c1 = node->GetValue(ParamKind::Resistance, 1);
    const double mt1 = node->GetValue(ParamKind::AquiferThickness, 1);
    if (c1 == 0.0 && mt1 == 0.0) return false;
    if (c1 == 0.0 && mt1 > 0.0 && node->GetValue(ParamKind::Transmissivity, 1) > 0.0) candidate = true;
  }
  return candidate;
}

int TModel::DefaultIterations() const {
  // 0.25 * sqrt(layers * nodes), rounded, plus 25: 2 layers and 800 nodes give 10 + 25 = 35.
  const double size = std::sqrt(static_cast<double>(layerCount_) * NodeCount());
  return static_cast<int>(RoundToInt(size * 0.25)) + 25;
}

void TModel::AverageNode(int newNode, int a, int b) {
  Tnode* node = Node(newNode);
  const Tnode* na = Node(a);
  const Tnode* nb = Node(b);
  if (node == nullptr || na == nullptr || nb == nullptr) return;

  node->X = (na->X + nb->X) / 2.0;
  node->Y = (na->Y + nb->Y) / 2.0;
  // A layer stays fixed only where both source nodes are fixed.
  node->FixedHeads = na->FixedHeads & nb->FixedHeads;
  for (int k = 1; k <= NodeLabelCount; ++k)
    node->SetLabelIndex(k, na->LabelIndex(k) == nb->LabelIndex(k) ? na->LabelIndex(k) : -1);

  // Only the layers all three nodes have are averaged; record 0 takes part with its H only.
  const int layers = std::min({node->LayerCount(), na->LayerCount(), nb->LayerCount()});
  if (!node->Layers.empty() && !na->Layers.empty() && !nb->Layers.empty())
    node->Layers[0].H = (na->Layers[0].H + nb->Layers[0].H) / 2.0;
  for (int n = 1; n <= layers; ++n) {
    const auto i = static_cast<std::size_t>(n);
    node->Layers[i].H = (na->Layers[i].H + nb->Layers[i].H) / 2.0;
    node->Layers[i].C = (na->Layers[i].C + nb->Layers[i].C) / 2.0;
    node->Layers[i].T = (na->Layers[i].T + nb->Layers[i].T) / 2.0;
  }

  // Each optional list is averaged over the length all three share.
  const auto averageList = [](TGetallenLijst& target, const TGetallenLijst& from1, const TGetallenLijst& from2) {
    const int count = std::min({target.Count(), from1.Count(), from2.Count()});
    for (int i = 0; i < count; ++i) target[i] = (from1[i] + from2[i]) / 2.0;
  };
  averageList(node->Thickness, na->Thickness, nb->Thickness);
  averageList(node->Storativity, na->Storativity, nb->Storativity);
  averageList(node->Anisotropy, na->Anisotropy, nb->Anisotropy);
  TopSystem.AverageNode(newNode, a, b);

  if (hasAnisotropy_) {
    // Directions of a principal axis are equal modulo 180 degrees: two directions about a
    // right angle apart have no meaningful mean (0), two nearly opposite ones turn the mean by
    // 90 degrees.
    for (int n = 1; n <= layers; ++n) {
      const double delta = (na->GetValue(ParamKind::AnisoDirection, n) - nb->GetValue(ParamKind::AnisoDirection, n)) *
                           std::numbers::pi / 180.0;
      const double mean = node->GetValue(ParamKind::AnisoDirection, n);
      // 10 and 170 degrees differ by 160, so cos is below -0.5 and a held mean of 90 becomes 180,
      // the same axis as 0, between 10 and -10. Differences from 60 to 120 degrees give 0.
      if (std::cos(delta) < -0.5)
        node->SetValue(ParamKind::AnisoDirection, n, mean + 90.0);
      else if (std::cos(delta) < 0.5)
        node->SetValue(ParamKind::AnisoDirection, n, 0.0);
    }
  }
}

}  // namespace aquarond
