/*
 * Edits the triangular network. The edits are: swapping the connection shared by two triangles,
 * inserting a node on a connection, and removing nodes either fully or by dropping the boundary
 * triangles round them. Each public operation validates first, so a refusal leaves the model
 * unchanged. It then changes connections in both directions through TModel, re-sorts every touched
 * neighbour list with OrderNeighbours, keeps ElementCount in step and reports the new connections
 * and nodes in a TEditResult. Full removal is split into a plan, which only reads the model, and
 * an apply step. The plan re-triangulates the neighbour ring with CloseHole, which cuts triangles
 * off a polygon until three corners remain.
 */
#include "network/NetworkEditing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/NeighbourOrder.h"
#include "support/Errors.h"
#include "support/Limits.h"

namespace aquarond {

namespace {

constexpr double Pi = std::numbers::pi;
/// Angles (radians) and deviations (degrees) closer than this count as equal in the hole closing.
constexpr double TieTolerance = 1e-9;

/// Counter-clockwise angle from direction (x1, y1) to direction (x2, y2), radians [0, 2 pi).
double SweepAngle(double x1, double y1, double x2, double y2) {
  // The atan2 difference lies in (-2 pi, 2 pi); adding 2 pi maps it into [0, 2 pi). Example: from
  // (1, 0) to (0, -1) gives -pi/2, which becomes 3 pi/2.
  double angle = std::atan2(y2, x2) - std::atan2(y1, x1);
  if (angle < 0.0) angle += 2.0 * Pi;
  return angle;
}

/// Twice the area of the triangle, positive when counter-clockwise, m2.
double CcwArea2(const THolePoint& a, const THolePoint& b, const THolePoint& c) {
  return (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
}

/// A triangle of a closing is sound when it is counter-clockwise with an area above the rounding
/// noise of its coordinates.
bool SoundTriangle(const THolePoint& a, const THolePoint& b, const THolePoint& c) {
  // The threshold scales with the square of the largest coordinate difference, so the test does
  // not depend on units. Example: legs of about 1000 m need twice the area above 1e-6 m2.
  // Collinear and clockwise triangles fail.
  const double scale = std::max({std::abs(b.X - a.X), std::abs(b.Y - a.Y), std::abs(c.X - a.X), std::abs(c.Y - a.Y)});
  return CcwArea2(a, b, c) > 1e-12 * scale * scale;
}

/// True when p lies inside or on the counter-clockwise triangle a, b, c.
bool InTriangle(const THolePoint& p, const THolePoint& a, const THolePoint& b, const THolePoint& c) {
  // The comparisons use >=, so a point on an edge or a corner counts as inside and blocks a cut.
  return CcwArea2(a, b, p) >= 0.0 && CcwArea2(b, c, p) >= 0.0 && CcwArea2(c, a, p) >= 0.0;
}

THolePoint PointOf(const Tnode& node) { return {node.X, node.Y}; }

/// Connects two nodes both ways through the model (marks the network modified).
void Connect(TModel& model, Tnode& a, Tnode& b) {
  // Both directions are needed because each node keeps its own neighbour list.
  model.AddConnection(a, b);
  model.AddConnection(b, a);
}

void Disconnect(TModel& model, Tnode& a, Tnode& b) {
  model.RemoveConnection(a, b.Number);
  model.RemoveConnection(b, a.Number);
}

TEditResult Refusal(TEditNotice notice, std::string message = {}) {
  TEditResult result;
  result.Notice = notice;
  result.Message = std::move(message);
  return result;
}

/// The neighbours of a node as a plain list, in list order.
std::vector<Tnode*> NeighbourList(const Tnode& node) { return {node.Neighbours.begin(), node.Neighbours.end()}; }

/// The planned full removal of a node: the new connections, between its neighbours.
struct TRemovalPlan {
  bool Possible = false;
  // Lets RemoveMarkedNodes tell a failed hole closing, which it reports, from the other refusals.
  bool HoleFailed = false;  ///< refused because the hole would not close
  std::vector<std::pair<Tnode*, Tnode*>> NewConnections;
};

TRemovalPlan PlanFullRemoval(const TModel& model, const Tnode& p) {
  TRemovalPlan plan;
  const std::vector<Tnode*> ring = NeighbourList(p);
  const int n = static_cast<int>(ring.size());
  // Fewer than 4 nodes or fewer than 2 neighbours: the plan stays impossible.
  if (model.NodeCount() < 4 || n < 2) return plan;
  if (p.IsBoundary()) {
    // A boundary node's removal adds a new boundary edge from its last neighbour to its first.
    // That edge needs at least 3 neighbours, and the two must not be joined already.
    if (n < 3) return plan;
    const Tnode& first = *ring.front();
    const Tnode& last = *ring.back();
    if (TModel::IsNeighbour(first, last)) return plan;
    for (int k = 1; k < n - 1; ++k) {
      // Seen from an inner neighbour, the new boundary runs from qn round to q1 counter-clockwise.
      const Tnode& q = *ring[static_cast<std::size_t>(k)];
      // At every inner neighbour, the counter-clockwise sweep from last to first must stay below
      // 0.8 pi, which is 144 degrees.
      if (SweepAngle(last.X - q.X, last.Y - q.Y, first.X - q.X, first.Y - q.Y) >= 0.8 * Pi) return plan;
    }
    for (int k = 0; k + 1 < n; ++k) {
      const Tnode& a = *ring[static_cast<std::size_t>(k)];
      const Tnode& b = *ring[static_cast<std::size_t>(k + 1)];
      // Each consecutive pair of neighbours must span more than pi/18, which is 10 degrees, at p.
      if (SweepAngle(a.X - p.X, a.Y - p.Y, b.X - p.X, b.Y - p.Y) <= Pi / 18.0) return plan;
    }
    // The new boundary edge is listed first; the ring polygon below includes that edge as its
    // closing side.
    plan.NewConnections.emplace_back(ring.back(), ring.front());
  }
  std::vector<THolePoint> polygon;
  // Polygon corner indices equal ring indices, so the diagonals from CloseHole map straight back
  // to nodes.
  for (const Tnode* q : ring) polygon.push_back(PointOf(*q));
  const THoleClosing closing = CloseHole(polygon);
  if (!closing.Complete) {
    plan.HoleFailed = true;
    return plan;
  }
  for (const auto& [i, j] : closing.Diagonals) {
    Tnode* a = ring[static_cast<std::size_t>(i)];
    Tnode* b = ring[static_cast<std::size_t>(j)];
    if (TModel::IsNeighbour(*a, *b)) return plan;  // the hole's corners are joined outside it already
    plan.NewConnections.emplace_back(a, b);
  }
  // Each neighbour loses p and gains its new connections.
  for (const Tnode* q : ring) {
    // Each neighbour's degree after removal is its current degree, minus p, plus its new
    // connections; any total above MaxNeighbours makes the plan impossible.
    int degree = q->Degree() - 1;
    for (const auto& [a, b] : plan.NewConnections)
      if (a == q || b == q) ++degree;
    if (degree > MaxNeighbours) return plan;
  }
  plan.Possible = true;
  return plan;
}

// Every consecutive pair of neighbours must be connected, which makes each pair a triangle with p,
// and no such connection may be a boundary edge. Only the first and last neighbours may be
// boundary nodes.
bool BoundaryElementsRemovable(const TModel& model, const Tnode& p) {
  const std::vector<Tnode*> ring = NeighbourList(p);
  const int n = static_cast<int>(ring.size());
  if (model.NodeCount() < 4 || n < 2) return false;
  for (int k = 0; k + 1 < n; ++k) {
    const Tnode& a = *ring[static_cast<std::size_t>(k)];
    const Tnode& b = *ring[static_cast<std::size_t>(k + 1)];
    if (!TModel::IsNeighbour(a, b) || (a.IsBoundary() && b.IsBoundary() && IsBoundaryEdge(a, b))) return false;
    if (k >= 1 && a.IsBoundary()) return false;
  }
  return true;
}

/// Removes p as planned (the plan must be possible).
void ApplyFullRemoval(TModel& model, Tnode& p, const TRemovalPlan& plan) {
  const std::vector<Tnode*> ring = NeighbourList(p);
  const bool boundary = p.IsBoundary();
  // p is disconnected from every neighbour before the new connections are added, and all lists are
  // ordered only afterwards.
  for (Tnode* q : ring) Disconnect(model, p, *q);
  for (const auto& [a, b] : plan.NewConnections) Connect(model, *a, *b);
  for (Tnode* q : ring) OrderNeighbours(*q);
  // n neighbours touch n triangles round an interior node, or n - 1 round a boundary node, and the
  // closing leaves n - 2. Example: an interior node with 6 neighbours: 6 triangles become 4.
  model.ElementCount -= boundary ? 1 : 2;
  model.DeleteNode(p.Number);
}

void ApplyBoundaryElementRemoval(TModel& model, Tnode& p) {
  const std::vector<Tnode*> ring = NeighbourList(p);
  for (Tnode* q : ring) {
    Disconnect(model, p, *q);
    // Every former neighbour lies on the new boundary.
    q->SetBoundary(true);
  }
  for (Tnode* q : ring) OrderNeighbours(*q);
  // All n - 1 triangles round the boundary node go. Example: 4 neighbours remove 3 elements.
  model.ElementCount -= static_cast<int>(ring.size()) - 1;
  model.DeleteNode(p.Number);
}

}  // namespace

// P is the neighbour after c in a's list and Q the one before. The list wraps round only for an
// interior node, whose neighbours close a fan. Each is then kept only when c lists it too; 0 means
// there is no triangle on that side.
TConnectionSides ConnectionSides(const TModel& model, int a, int c) {
  const Tnode* nodeA = model.Node(a);
  const Tnode* nodeC = model.Node(c);
  TConnectionSides sides;
  if (nodeA == nullptr || nodeC == nullptr || !TModel::IsNeighbour(*nodeA, *nodeC)) return sides;
  const int degree = nodeA->Degree();
  const int at = nodeA->Neighbours.IndexOf(nodeC);
  const bool closed = !nodeA->IsBoundary();
  // A boundary node's pair (last, first) spans the outside: no triangle there.
  if (at < degree || closed) sides.P = nodeA->Neighbours.Get(at == degree ? 1 : at + 1)->Number;
  if (at > 1 || closed) sides.Q = nodeA->Neighbours.Get(at == 1 ? degree : at - 1)->Number;
  // A triangle must be one of the network's: the third corner is a neighbour of c as well.
  if (sides.P != 0 && !TModel::HasNeighbourNumber(*nodeC, sides.P)) sides.P = 0;
  if (sides.Q != 0 && !TModel::HasNeighbourNumber(*nodeC, sides.Q)) sides.Q = 0;
  return sides;
}

TEditResult SwapConnection(TModel& model, int a, int c) {
  // One refusal value serves every failed check below.
  const TEditResult refused = Refusal(TEditNotice::Error, EditText::CannotSwap);
  Tnode* nodeA = model.Node(a);
  Tnode* nodeC = model.Node(c);
  if (nodeA == nullptr || nodeC == nullptr || !TModel::IsNeighbour(*nodeA, *nodeC)) return refused;
  // A boundary edge has only one triangle, so there is nothing to swap with.
  if (IsBoundaryEdge(*nodeA, *nodeC)) return refused;
  const TConnectionSides sides = ConnectionSides(model, a, c);
  if (sides.P == 0 || sides.Q == 0 || sides.P == sides.Q) return refused;
  Tnode& nodeP = *model.Node(sides.P);
  Tnode& nodeQ = *model.Node(sides.Q);
  // P and Q each gain a neighbour.
  if (nodeP.Degree() >= MaxNeighbours || nodeQ.Degree() >= MaxNeighbours) return refused;
  if (TModel::IsNeighbour(nodeP, nodeQ)) return refused;
  // DoubleArea is positive for the clockwise order in which (a, P, c) and (a, c, Q) run.
  const double old = model.DoubleArea(a, sides.P, c) + model.DoubleArea(a, c, sides.Q);
  // Each new triangle must keep more than 5% of the old pair's total area. A quadrilateral that is
  // not convex gives a non-positive area and is refused, as is NaN.
  if (!(model.DoubleArea(a, sides.P, sides.Q) > 0.05 * old) || !(model.DoubleArea(c, sides.Q, sides.P) > 0.05 * old))
    return refused;

  Disconnect(model, *nodeA, *nodeC);
  Connect(model, nodeP, nodeQ);
  for (Tnode* node : {&nodeP, &nodeQ, nodeA, nodeC}) OrderNeighbours(*node);
  TEditResult result;
  result.Done = true;
  // The new connection P-Q is reported, with P as the current node and Q as the selected node.
  result.Connections = {{sides.P, sides.Q}};
  result.CurrentNode = sides.P;
  result.SelectedNode = sides.Q;
  return result;
}

TEditResult AddNode(TModel& model, int a, int c) {
  Tnode* nodeA = model.Node(a);
  Tnode* nodeC = model.Node(c);
  if (nodeA == nullptr || nodeC == nullptr || !TModel::IsNeighbour(*nodeA, *nodeC)) return Refusal(TEditNotice::Beep);
  const bool boundary = IsBoundaryEdge(*nodeA, *nodeC);
  TConnectionSides sides = ConnectionSides(model, a, c);
  // A boundary connection has one triangle, so its single third corner serves as both P and Q.
  if (sides.P == 0) sides.P = sides.Q;
  if (sides.Q == 0) sides.Q = sides.P;
  if (sides.P == 0) return Refusal(TEditNotice::Beep);
  Tnode* nodeP = model.Node(sides.P);
  Tnode* nodeQ = model.Node(sides.Q);
  if (model.NodeCount() >= MaxNodes || nodeP->Degree() >= MaxNeighbours || nodeQ->Degree() >= MaxNeighbours)
    return Refusal(TEditNotice::Beep);

  // Integer halves of the two pairs' sums, each divided again by 2. Example: a 10, c 12, P 11, Q
  // 20 give 22/4 + 31/4 = 5 + 7 = 12.
  const int number = (c + a) / 4 + (sides.P + sides.Q) / 4;
  // The current node is held by pointer, so CurrentNode can be set again from its number after the
  // insertion.
  const Tnode* current = model.Node(model.CurrentNode);
  Tnode* inserted = nullptr;
  try {
    // A throwing InsertNode becomes a beep before any connection has been changed.
    inserted = &model.InsertNode(number);
  } catch (const std::exception&) {
    return Refusal(TEditNotice::Beep);
  }
  model.AverageNode(number, nodeA->Number, nodeC->Number);
  inserted->SetBoundary(boundary);
  Disconnect(model, *nodeA, *nodeC);
  Connect(model, *inserted, *nodeA);
  Connect(model, *inserted, *nodeC);
  Connect(model, *inserted, *nodeP);
  // When P equals Q (a boundary connection), the node is connected to it only once.
  if (nodeQ != nodeP) Connect(model, *inserted, *nodeQ);
  for (Tnode* node : {inserted, nodeA, nodeC, nodeP, nodeQ}) OrderNeighbours(*node);
  // An interior connection splits 2 triangles into 4; a boundary connection splits 1 into 2.
  model.ElementCount += boundary ? 1 : 2;
  model.UpdateExtent(inserted->X, inserted->Y);
  if (current != nullptr) model.CurrentNode = current->Number;

  TEditResult result;
  result.Done = true;
  // Every connection of the new node is reported, in its ordered list.
  for (const Tnode* other : inserted->Neighbours) result.Connections.emplace_back(inserted->Number, other->Number);
  result.CurrentNode = inserted->Number;
  result.SelectedNode = nodeC->Number;
  return result;
}

// Interior angles are measured as for a counter-clockwise polygon. Each round picks the corner b
// with the largest angle and cuts off a triangle on one side of it. The cut records the diagonal
// in polygon indices and drops the triangle's middle corner.
THoleClosing CloseHole(const std::vector<THolePoint>& polygon) {
  THoleClosing closing;
  std::vector<int> corners(polygon.size());
  for (std::size_t i = 0; i < corners.size(); ++i) corners[i] = static_cast<int>(i);
  const auto at = [&](int index) -> const THolePoint& { return polygon[static_cast<std::size_t>(index)]; };
  // Fewer than 3 corners: incomplete, with no diagonals.
  if (corners.size() < 3) return closing;

  while (corners.size() > 3) {
    const int n = static_cast<int>(corners.size());
    // The double modulo wraps negative k as well, so corner(-1) is the last corner.
    const auto corner = [&](int k) { return corners[static_cast<std::size_t>(((k % n) + n) % n)]; };
    // Interior angle at k: counter-clockwise from the direction to k + 1 round to that of k - 1.
    const auto interior = [&](int k) {
      const THolePoint& o = at(corner(k));
      const THolePoint& next = at(corner(k + 1));
      const THolePoint& previous = at(corner(k - 1));
      return SweepAngle(next.X - o.X, next.Y - o.Y, previous.X - o.X, previous.Y - o.Y);
    };
    // Angles equal but for rounding count as ties, which the first corner wins.
    int b = 0;
    // The largest interior angle wins, and ties go to the lowest index.
    for (int k = 1; k < n; ++k)
      if (interior(k) > interior(b) + TieTolerance) b = k;
    // The angle at b of a triangle, in degrees, as its distance from 60 (a sharp angle counts double).
    const auto deviation = [&](int u, int v) {
      const THolePoint& o = at(corner(b));
      const double ux = at(u).X - o.X, uy = at(u).Y - o.Y, vx = at(v).X - o.X, vy = at(v).Y - o.Y;
      // atan2(|cross|, dot) gives the unsigned angle in [0, 180] degrees. Example: 90 degrees
      // deviates 30, while 30 degrees deviates 2 * 30 = 60.
      const double degrees = std::atan2(std::abs(ux * vy - uy * vx), ux * vx + uy * vy) * 180.0 / Pi;
      const double d = degrees - 60.0;
      return d < 0.0 ? -2.0 * d : d;
    };
    // A triangle may be cut off when it is sound and no other corner lies in it.
    const auto cuttable = [&](int u, int v, int w) {
      if (!SoundTriangle(at(u), at(v), at(w))) return false;
      for (int other : corners)
        if (other != u && other != v && other != w && InTriangle(at(other), at(u), at(v), at(w))) return false;
      return true;
    };

    bool cut = false;
    // With 4 corners only b itself is tried; otherwise b advances through every corner once.
    const int tries = n == 4 ? 1 : n;
    for (int attempt = 0; attempt < tries && !cut; ++attempt, ++b) {
      const double d1 = deviation(corner(b + 1), corner(b + 2));
      const double d2 = deviation(corner(b - 2), corner(b - 1));
      // Both deviations at 100 or more (angles of at least 160 or at most 10 degrees) skip this b.
      if (d1 >= 100.0 && d2 >= 100.0) continue;
      // Cutting (b - 2, b - 1, b) joins b to b - 2; cutting (b, b + 1, b + 2) joins b to b + 2.
      const bool backFirst = d1 >= d2 - TieTolerance;
      const bool backSound = d2 < 100.0 && cuttable(corner(b - 2), corner(b - 1), corner(b));
      const bool foreSound = d1 < 100.0 && cuttable(corner(b), corner(b + 1), corner(b + 2));
      int removed = 0;
      // The preferred side is used when it is sound; otherwise the other side is used if it is
      // sound.
      if (backSound && (backFirst || !foreSound)) {
        closing.Diagonals.emplace_back(corner(b), corner(b - 2));
        removed = b - 1;
      } else if (foreSound) {
        closing.Diagonals.emplace_back(corner(b), corner(b + 2));
        removed = b + 1;
      } else {
        continue;
      }
      // The middle corner of the cut triangle leaves; its index is taken modulo n.
      corners.erase(corners.begin() + ((removed % n) + n) % n);
      cut = true;
    }
    // No cut in a whole round: incomplete, with the diagonals found so far.
    if (!cut) return closing;
  }
  // The last three corners form the final triangle, which must itself be sound.
  closing.Complete = SoundTriangle(at(corners[0]), at(corners[1]), at(corners[2]));
  return closing;
}

TEditResult RemoveNode(TModel& model, int p, TRemoveMode mode) {
  Tnode* node = model.Node(p);
  if (mode == TRemoveMode::BoundaryElements) {
    if (node == nullptr || !node->IsBoundary()) return Refusal(TEditNotice::Error, EditText::NoBoundaryNode);
    if (!BoundaryElementsRemovable(model, *node)) return Refusal(TEditNotice::Beep);
  }
  TRemovalPlan plan;
  if (mode == TRemoveMode::Full) {
    if (node == nullptr) return Refusal(TEditNotice::Error, EditText::CannotRemove);
    plan = PlanFullRemoval(model, *node);
    if (!plan.Possible) return Refusal(TEditNotice::Error, EditText::CannotRemove);
  }

  // The first neighbour is taken before removal; it becomes the current node when p was current.
  Tnode* first = node->Neighbours.Get(1);
  const bool wasCurrent = model.CurrentNode == p;
  // The current node is held by pointer so its number can be read again after DeleteNode.
  const Tnode* current = model.Node(model.CurrentNode);
  TEditResult result;
  result.Done = true;
  if (mode == TRemoveMode::Full) {
    ApplyFullRemoval(model, *node, plan);
    for (const auto& [a, b] : plan.NewConnections) result.Connections.emplace_back(a->Number, b->Number);
  } else {
    ApplyBoundaryElementRemoval(model, *node);
  }
  model.CurrentNode = wasCurrent ? first->Number : (current != nullptr ? current->Number : 0);
  if (wasCurrent) result.CurrentNode = first->Number;
  // Extent and centre are recomputed from the nodes that remain.
  model.ComputeExtent();
  model.ComputeCenter();
  return result;
}

TEditResult RemoveMarkedNodes(TModel& model, TRemoveMode mode) {
  const bool boundaryOnly = mode == TRemoveMode::BoundaryElements;
  if (model.CountMarked() == 0) return Refusal(TEditNotice::Error, EditText::NoMarkedNodes);
  if (!boundaryOnly && model.CountMarked() == model.NodeCount())
    return Refusal(TEditNotice::Error, EditText::CannotDeleteAll);
  if (boundaryOnly && model.CountMarkedBoundary() == 0) return Refusal(TEditNotice::Error, EditText::NoMarkedBoundary);

  const Tnode* current = model.Node(model.CurrentNode);
  const int startCount = model.NodeCount();
  std::vector<const Tnode*> holeFailed;
  int before = -1;
  // Passes repeat until one removes nothing, since one removal can make another node removable.
  while (before != model.NodeCount()) {
    before = model.NodeCount();
    // Only the last pass, which removed nothing, decides which nodes are reported as skipped, so
    // these pointers stay valid.
    holeFailed.clear();
    // Counts down from the highest number, so the nodes still to visit keep their numbers should
    // deletion renumber the nodes above the one removed.
    for (int number = model.NodeCount(); number >= 1; --number) {
      Tnode* node = model.Node(number);
      if (node == nullptr || !node->IsMarked() || (boundaryOnly && !node->IsBoundary())) continue;
      if (boundaryOnly) {
        if (!BoundaryElementsRemovable(model, *node)) continue;
        if (node == current) current = nullptr;
        ApplyBoundaryElementRemoval(model, *node);
        continue;
      }
      const TRemovalPlan plan = PlanFullRemoval(model, *node);
      if (!plan.Possible) {
        if (plan.HoleFailed) holeFailed.push_back(node);
        continue;
      }
      if (node == current) current = nullptr;
      ApplyFullRemoval(model, *node, plan);
    }
  }
  // If the current node was removed: node 1, or 0 for an empty network.
  model.CurrentNode = current != nullptr ? current->Number : std::min(1, model.NodeCount());
  model.ComputeExtent();
  model.ComputeCenter();

  TEditResult result;
  // The result is done only when at least one node went.
  result.Done = model.NodeCount() < startCount;
  for (const Tnode* node : holeFailed) result.Skipped.push_back(node->Number);
  // Skipped nodes are sorted, each gets one message line, and the notice becomes a warning.
  std::sort(result.Skipped.begin(), result.Skipped.end());
  for (int number : result.Skipped) {
    result.Message +=
        (result.Message.empty() ? "" : "\n") + std::string(EditText::CannotRemove) + " " + std::to_string(number);
  }
  if (!result.Skipped.empty()) result.Notice = TEditNotice::Warning;
  return result;
}

}  // namespace aquarond
