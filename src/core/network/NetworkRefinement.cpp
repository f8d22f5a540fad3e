/*
 * Refines a marked part of a network by splitting every connection between two marked nodes, and
 * marks nodes whose neighbours leave too wide a gap or that have too many connections.
 * RefineMarkedArea works in stages: it gathers the connections to split and the inner connections
 * they need, and checks the node and neighbour limits before anything changes. It then inserts the
 * middle nodes, rewires the neighbour lists and orders them again. The lists of every touched node
 * are copied first, so an allocation failure can restore them.
 */
#include "network/NetworkRefinement.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <numbers>

#include "model/NeighbourOrder.h"
#include "model/Triangles.h"
#include "support/Limits.h"

namespace aquarond {

namespace {

constexpr double Pi = std::numbers::pi;
/// Directions closer than this (radians) count as equal when gaps are compared with a limit.
constexpr double AngleTolerance = 1e-9;

TEditResult Notice(TEditNotice notice, std::string message) {
  TEditResult result;
  result.Notice = notice;
  result.Message = std::move(message);
  return result;
}

/// A connection between two marked nodes and the node that will split it.
struct TSplitEdge {
  Tnode* Low = nullptr;     ///< end with the lower number
  Tnode* High = nullptr;    ///< end with the higher number
  bool Boundary = false;    ///< lies on the outer boundary
  Tnode* Middle = nullptr;  ///< the new node, once inserted
};

/// A connection of the refined network inside an old triangle: from the middle of edge From to
/// the middle of edge To, or to the corner Corner when To is -1.
struct TInnerConnection {
  int From = 0;
  int To = -1;
  Tnode* Corner = nullptr;
};

using TEdgeKey = std::pair<const Tnode*, const Tnode*>;
// Orders the pair by node number, so a connection gets the same map key from either end.
TEdgeKey KeyOf(const Tnode* a, const Tnode* b) { return a->Number < b->Number ? TEdgeKey{a, b} : TEdgeKey{b, a}; }

}  // namespace

TEditResult RefineMarkedArea(TModel& model, const TInsertionWatch& watch) {
  if (model.CountMarked() == 0) return Notice(TEditNotice::Error, EditText::NoMarkedNodes);

  std::vector<TSplitEdge> edges;
  std::map<TEdgeKey, int> edgeIndex;
  for (Tnode* node : model.Nodes) {
    if (!node->IsMarked()) continue;
    for (Tnode* other : node->Neighbours) {
      // Each connection is met from both ends; keeping only the visit from its lower-numbered end
      // stores it once, with that end as Low.
      if (!other->IsMarked() || other->Number < node->Number) continue;
      edgeIndex[KeyOf(node, other)] = static_cast<int>(edges.size());
      edges.push_back({node, other, IsBoundaryEdge(*node, *other)});
    }
  }
  // Each split connection adds exactly one node, so the count after refinement is known before
  // anything changes.
  if (model.NodeCount() + static_cast<int>(edges.size()) > MaxNodes)
    return Notice(TEditNotice::Warning, RefineText::TooManyNodes);

  // An unmarked node gains a connection for every marked pair that follows each other round it.
  for (const Tnode* node : model.Nodes) {
    if (node->IsMarked()) continue;
    int gained = 0;
    ForEachNodeTriangle(*node, [&](const Tnode&, const Tnode& b, const Tnode& c) {
      if (b.IsMarked() && c.IsMarked()) ++gained;
    });
    // Checked before any change, so a refusal needs no undo; the offending node becomes current so
    // the user can find it.
    if (gained > 0 && node->Degree() + gained > MaxNeighbours) {
      TEditResult refused = Notice(TEditNotice::Warning, RefineText::TooManyNeighbours + std::to_string(node->Number));
      refused.CurrentNode = node->Number;
      return refused;
    }
  }

  std::vector<TInnerConnection> inner;
  std::vector<Tnode*> touched;
  for (Tnode* node : model.Nodes) {
    if (!node->IsMarked()) continue;
    touched.push_back(node);
    // Seen from a marked corner p, a triangle p, q, r with q marked yields one inner connection
    // from the middle of p - q: to the middle of p - r when r is marked too, otherwise to the
    // unmarked corner r itself.
    ForEachNodeTriangle(*node, [&](const Tnode& p, const Tnode& q, const Tnode& r) {
      if (!q.IsMarked()) return;
      TInnerConnection connection{edgeIndex.at(KeyOf(&p, &q))};
      if (r.IsMarked()) {
        connection.To = edgeIndex.at(KeyOf(&p, &r));
      } else {
        // The callback gives const corners, but r gains a connection later, so it is stored as
        // non-const and joins touched to have its list saved and reordered.
        connection.Corner = const_cast<Tnode*>(&r);
        touched.push_back(connection.Corner);
      }
      inner.push_back(connection);
    });
  }
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());

  // Everything that changes is kept, so that running out of memory leaves the network as before.
  std::vector<std::vector<Tnode*>> keptLists;
  for (const Tnode* node : touched) keptLists.emplace_back(node->Neighbours.begin(), node->Neighbours.end());
  // Kept as a pointer because insertions shift numbers; the same node is made current again on
  // success and after a rollback.
  const Tnode* current = model.Node(model.CurrentNode);
  const int keptElements = model.ElementCount;
  const double keptExtent[4] = {model.XMin, model.XMax, model.YMin, model.YMax};

  // Highest lower ends first, each middle directly after its lower end: the numbers of nodes
  // already handled move up, those still to come stay.
  std::vector<int> order(edges.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Example: connections 3 - 5 and 7 - 9. 7 - 9 goes first and its middle becomes 8 (9 becomes
  // 10); then 3 - 5 gets 4, moving the earlier middle to 9. Equal lower ends keep their scanning
  // order.
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    return edges[static_cast<std::size_t>(x)].Low->Number > edges[static_cast<std::size_t>(y)].Low->Number;
  });
  int inserted = 0;
  try {
    for (int i : order) {
      TSplitEdge& edge = edges[static_cast<std::size_t>(i)];
      // Called before the insertion, so when it throws, inserted counts only the nodes already
      // made.
      if (watch) watch(inserted);
      edge.Middle = &model.InsertNode(edge.Low->Number + 1);
      ++inserted;
      model.AverageNode(edge.Middle->Number, edge.Low->Number, edge.High->Number);
      edge.Middle->SetBoundary(edge.Boundary);
    }
    for (TSplitEdge& edge : edges) {
      // Put at the old end's index keeps the middle in the place the replaced neighbour held in
      // each list.
      edge.Low->Neighbours.Put(edge.Low->Neighbours.IndexOf(edge.High), edge.Middle);
      edge.High->Neighbours.Put(edge.High->Neighbours.IndexOf(edge.Low), edge.Middle);
      edge.Middle->Neighbours.Add(edge.Low);
      edge.Middle->Neighbours.Add(edge.High);
    }
    for (const TInnerConnection& connection : inner) {
      Tnode* from = edges[static_cast<std::size_t>(connection.From)].Middle;
      Tnode* to = connection.To >= 0 ? edges[static_cast<std::size_t>(connection.To)].Middle : connection.Corner;
      from->Neighbours.Add(to);
      to->Neighbours.Add(from);
    }
  } catch (const std::bad_alloc&) {
    // Only std::bad_alloc is caught; each touched node gets back its saved list, which also drops
    // any middle or inner connection it gained.
    for (std::size_t i = 0; i < touched.size(); ++i) {
      Tnode* node = touched[i];
      node->Neighbours.SetCount(0);
      for (Tnode* neighbour : keptLists[i]) node->Neighbours.Add(neighbour);
    }
    for (TSplitEdge& edge : edges) {
      if (edge.Middle == nullptr) continue;
      edge.Middle->Neighbours.SetCount(0);
      model.DeleteNode(edge.Middle->Number);
    }
    model.ElementCount = keptElements;
    model.CurrentNode = current != nullptr ? current->Number : 0;
    model.XMin = keptExtent[0], model.XMax = keptExtent[1], model.YMin = keptExtent[2], model.YMax = keptExtent[3];
    return Notice(TEditNotice::Error,
                  RefineText::OutOfMemory + std::to_string(inserted) + RefineText::NodesWillBeInserted);
  }

  for (Tnode* node : touched) OrderNeighbours(*node);
  for (TSplitEdge& edge : edges) OrderNeighbours(*edge.Middle);
  model.ElementCount += static_cast<int>(inner.size());
  model.CurrentNode = current != nullptr ? current->Number : 0;
  model.MarkNetworkModified();

  TEditResult result;
  result.Done = true;
  for (const TSplitEdge& edge : edges)
    for (const Tnode* other : edge.Middle->Neighbours)
      result.Connections.emplace_back(edge.Middle->Number, other->Number);
  return result;
}

TEditResult MarkNodesByAngle(TModel& model, double degrees) {
  const double limit = degrees * Pi / 180.0;
  TEditResult result;
  for (Tnode* node : model.Nodes) {
    const int degree = node->Degree();
    if (degree == 0) continue;
    double widest = 0.0;
    const int gaps = node->IsBoundary() ? degree - 1 : degree;
    for (int k = 1; k <= gaps; ++k) {
      const Tnode& a = *node->Neighbours.Get(k);
      const Tnode& b = *node->Neighbours.Get(k == degree ? 1 : k + 1);
      // Counter-clockwise angle from a to b; atan2 gives (-pi, pi], so a negative difference gains
      // a full turn. Example: a at 170 degrees, b at -170 degrees: -340 becomes 20 degrees.
      double gap = std::atan2(b.Y - node->Y, b.X - node->X) - std::atan2(a.Y - node->Y, a.X - node->X);
      if (gap < 0.0) gap += 2.0 * Pi;
      // An inner node with one neighbour has a single gap of a full turn, not the 0 the difference
      // gives.
      if (degree == 1) gap = 2.0 * Pi;
      widest = std::max(widest, gap);
    }
    if (widest > limit + AngleTolerance && !node->IsMarked()) {
      node->SetMarked(true);
      result.Done = true;
    }
    // Only the first node with a gap of half a turn or more sets the warning and the current node;
    // later ones are only marked.
    if (widest >= Pi - AngleTolerance && result.CurrentNode == 0) {
      result.CurrentNode = node->Number;
      result.Notice = TEditNotice::Warning;
      result.Message = RefineText::GridError + std::to_string(node->Number) + "\n" + RefineText::GridErrorHelp1 + "\n" +
                       RefineText::GridErrorHelp2;
    }
  }
  return result;
}

TEditResult MarkNodesByCount(TModel& model, int count) {
  TEditResult result;
  for (Tnode* node : model.Nodes) {
    if (node->Degree() >= count && !node->IsMarked()) {
      node->SetMarked(true);
      result.Done = true;
    }
  }
  return result;
}

}  // namespace aquarond
