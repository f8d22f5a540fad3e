#include "flow/Tsectie.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flow/TEDrawFlowlines.h"
#include "model/TModel.h"
#include "model/Tnode.h"
#include "model/Triangles.h"

namespace aquarond {

namespace {

/// Closer than this in x and in y to an end point, a click does not move an end point, m.
constexpr double EndPointTolerance = 0.01;

/// The raw values of a node that a sampling interpolates: the heads of layers 0 .. N, or the
/// thickness list (TOP, MC1, MT1, MC2, MT2, ...) from which the levels follow.
std::vector<double> RawValues(const Tnode& node, int layerCount, TSectKind kind) {
  if (kind == TSectKind::Heads) {
    std::vector<double> heads(static_cast<std::size_t>(layerCount + 1), 0.0);
    for (int k = 0; k <= layerCount && k < static_cast<int>(node.Layers.size()); ++k)
      heads[static_cast<std::size_t>(k)] = node.Layers[static_cast<std::size_t>(k)].H;
    return heads;
  }
  std::vector<double> thickness(static_cast<std::size_t>(2 * layerCount + 1), 0.0);
  for (int i = 0; i <= 2 * layerCount; ++i) thickness[static_cast<std::size_t>(i)] = node.Thickness.ValueOr0(i);
  return thickness;
}

/// A record at s from interpolated raw values: heads as they are; levels accumulated from the
/// thicknesses (the top level, then per aquifer its top below the aquitard and its bottom).
TSectRec MakeRecord(double s, std::vector<double> raw, TSectKind kind) {
  TSectRec record;
  record.S = s;
  if (kind == TSectKind::Heads) {
    record.Heads = std::move(raw);
    return record;
  }
  record.Levels.resize(raw.size());
  double level = raw[0];
  record.Levels[0] = level;
  for (std::size_t i = 1; i < raw.size(); ++i) {
    level -= raw[i];  // MC<k> above the top of aquifer k, then MT<k> down to its bottom
    record.Levels[i] = level;
  }
  return record;
}

/// Twice the signed area of (p, q, r), m2; positive when counter-clockwise.
double Cross(double px, double py, double qx, double qy, double rx, double ry) {
  return (qx - px) * (ry - py) - (rx - px) * (qy - py);
}

/// The corners of the element that contains (x, y), counter-clockwise, found by walking from
/// the elements of the nearest node; when the walk leaves the network (a bay in its outline can
/// lie between), every element is tried. False when the point lies in none.
bool ContainingElement(const TModel& model, double x, double y, std::array<const Tnode*, 3>& corners) {
  const Tnode* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (const Tnode* node : model.Nodes) {
    const double d = (node->X - x) * (node->X - x) + (node->Y - y) * (node->Y - y);
    if (d < best) {
      best = d;
      nearest = node;
    }
  }
  if (nearest == nullptr) return false;
  TFlowElement element;
  if (LocateStartElement(*nearest, x, y, element)) {
    corners = ElementCorners(element);
    return true;
  }
  const int maxSteps = 4 * model.NodeCount() + 16;
  for (int k = 1; k <= nearest->Degree(); ++k) {
    element = {nearest, k};
    if (k == nearest->Degree() && nearest->IsBoundary()) break;
    if (nearest->Degree() < 2) break;
    if (WalkToElement(element, x, y, maxSteps)) {
      corners = ElementCorners(element);
      return true;
    }
  }
  bool found = false;
  ForEachTriangle(model.Nodes, [&](const Tnode& a, const Tnode& b, const Tnode& c) {
    if (found) return;
    if (Cross(a.X, a.Y, b.X, b.Y, x, y) >= 0.0 && Cross(b.X, b.Y, c.X, c.Y, x, y) >= 0.0 &&
        Cross(c.X, c.Y, a.X, a.Y, x, y) >= 0.0) {
      corners = {&a, &b, &c};
      found = true;
    }
  });
  return found;
}

}  // namespace

void TSectList::Add(TSectRec record) {
  if (records_.empty() || record.S <= records_.front().S) {
    records_.insert(records_.begin(), std::move(record));
    return;
  }
  const auto after =
      std::upper_bound(records_.begin(), records_.end(), record.S, [](double s, const TSectRec& r) { return s < r.S; });
  records_.insert(after, std::move(record));
}

void Tsectie::SetDefault(const TModel& model) {
  const double middle = (model.YMin + model.YMax) / 2.0;
  AX = model.XMin;
  AY = middle;
  BX = model.XMax;
  BY = middle;
}

bool Tsectie::SetEndPoint(bool first, double x, double y, const TModel& model) {
  if (model.NodeCount() == 0) return false;
  const auto near = [&](double px, double py) {
    return std::fabs(x - px) < EndPointTolerance && std::fabs(y - py) < EndPointTolerance;
  };
  if (near(AX, AY) || near(BX, BY)) return false;
  (first ? AX : BX) = x;
  (first ? AY : BY) = y;
  return true;
}

double Tsectie::Length() const { return std::hypot(BX - AX, BY - AY); }

double Tsectie::Cos() const {
  const double length = Length();
  return length > 0.0 ? (BX - AX) / length : 0.0;
}

double Tsectie::Sin() const {
  const double length = Length();
  return length > 0.0 ? (BY - AY) / length : 0.0;
}

double Tsectie::DistanceAlong(double x, double y) const { return (x - AX) * Cos() + (y - AY) * Sin(); }

double Tsectie::Offset(double x, double y) const { return -(x - AX) * Sin() + (y - AY) * Cos(); }

void Tsectie::Sample(const TModel& model, TSectKind kind) {
  records_.Clear();
  const double length = Length();
  // A line of zero length has no direction, so no distances: it samples nothing.
  if (!(length > 0.0) || model.NodeCount() == 0) return;
  const double cosine = (BX - AX) / length;
  const double sine = (BY - AY) / length;
  const int layers = model.LayerCount();

  // s and n of every node, by node number.
  const int count = model.NodeCount();
  std::vector<double> s(static_cast<std::size_t>(count + 1)), n(static_cast<std::size_t>(count + 1));
  for (const Tnode* node : model.Nodes) {
    const double dx = node->X - AX, dy = node->Y - AY;
    s[static_cast<std::size_t>(node->Number)] = dx * cosine + dy * sine;
    n[static_cast<std::size_t>(node->Number)] = -dx * sine + dy * cosine;
  }

  // The ends: values weighted by the sub-areas of the element around them (each corner by the
  // area of the triangle the point forms with the opposite edge).
  const auto addEnd = [&](double x, double y, double at) {
    std::array<const Tnode*, 3> corners{};
    if (!ContainingElement(model, x, y, corners)) return;
    const Tnode& c = *corners[0];
    const Tnode& a = *corners[1];
    const Tnode& b = *corners[2];
    const double wc = Cross(a.X, a.Y, b.X, b.Y, x, y);
    const double wa = Cross(b.X, b.Y, c.X, c.Y, x, y);
    const double wb = Cross(c.X, c.Y, a.X, a.Y, x, y);
    const double sum = wc + wa + wb;
    if (!(sum > 0.0)) return;
    const std::vector<double> vc = RawValues(c, layers, kind), va = RawValues(a, layers, kind),
                              vb = RawValues(b, layers, kind);
    std::vector<double> raw(vc.size());
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = (wc * vc[i] + wa * va[i] + wb * vb[i]) / sum;
    records_.Add(MakeRecord(at, std::move(raw), kind));
  };
  addEnd(AX, AY, 0.0);
  addEnd(BX, BY, length);

  for (const Tnode* node : model.Nodes) {
    const std::size_t i = static_cast<std::size_t>(node->Number);
    if (n[i] == 0.0) {
      if (s[i] > 0.0 && s[i] < length) records_.Add(MakeRecord(s[i], RawValues(*node, layers, kind), kind));
      continue;
    }
    if (n[i] > 0.0) continue;
    // Each crossing once, from its node on the negative side to a neighbour on the positive side;
    // a neighbour on the line itself is no crossing.
    for (int k = 1; k <= node->Degree(); ++k) {
      const Tnode& neighbour = *node->Neighbours.Get(k);
      const std::size_t j = static_cast<std::size_t>(neighbour.Number);
      if (!(n[j] > 0.0)) continue;
      const double t = n[i] / (n[i] - n[j]);
      const double at = s[i] + t * (s[j] - s[i]);
      if (!(at > 0.0 && at < length)) continue;
      std::vector<double> raw = RawValues(*node, layers, kind);
      const std::vector<double> other = RawValues(neighbour, layers, kind);
      for (std::size_t v = 0; v < raw.size(); ++v) raw[v] += t * (other[v] - raw[v]);
      records_.Add(MakeRecord(at, std::move(raw), kind));
    }
  }
}

}  // namespace aquarond
