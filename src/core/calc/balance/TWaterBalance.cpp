#include "calc/balance/TWaterBalance.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calc/Anisotropy.h"
#include "calc/TSolver.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/Tnode.h"
#include "model/Triangles.h"
#include "support/Index.h"

namespace aquarond {
namespace {

/// The computation looks at a stop request after this many nodes.
constexpr int StopPollInterval = 50;

}  // namespace

TStartHeads SolverStartHeads(const TSolver& solver) {
  return [&solver](int aquifer, int node) { return solver.StartHead(aquifer, node); };
}

void TWaterBalance::SetSteady() {
  transient_ = false;
  slot_ = 0;
  dt_ = 0.0;
  startHeads_ = nullptr;
}

void TWaterBalance::SetTransient(int slot, double dt, TStartHeads startHeads) {
  transient_ = true;
  slot_ = slot;
  dt_ = dt;
  startHeads_ = std::move(startHeads);
}

void TWaterBalance::Reset(const TModel& model) {
  model_ = &model;
  layerCount_ = std::min(model.LayerCount(), MaxAquifers);
  anisotropic_ = model.HasAnisotropy();
  storativity_ = model.HasStorativity();
  top_.Gather(model);
  hasTop_ = top_.HasPrecipitation() || top_.DrainCount() > 0 || top_.RiverCount() > 0 || top_.HasEvaporation() ||
            top_.HasWadi();
  totalArea_ = 0.0;
  topBalance_ = {};
  aquifers_.fill({});
}

bool TWaterBalance::InSet(const Tnode& node) const {
  return transient_ ? node.InOutputFile(slot_) : node.IsBalanceNode();
}

bool TWaterBalance::TriangleFlux(const Tnode& a, const Tnode& b, const Tnode& c, double& d,
                                 std::array<double, MaxAquifers>& flux) const {
  const std::array<const Tnode*, 3> corner{&a, &b, &c};
  // Geometry factors of the linear shape functions, m: b_k = y_j - y_l, c_k = x_l - x_j.
  const std::array<double, 3> bk{b.Y - c.Y, c.Y - a.Y, a.Y - b.Y};
  const std::array<double, 3> ck{c.X - b.X, a.X - c.X, b.X - a.X};
  d = std::fabs(ck[0] * bk[1] - ck[1] * bk[0]);  // D: twice the triangle's area, m2
  if (d == 0.0) return false;
  for (int n = 1; n <= layerCount_; ++n) {
    const auto layer = static_cast<std::size_t>(n);
    // Element transmissivity tensor (m2/d): the mean of the three corners.
    TTransmissivityTensor k{};
    for (const Tnode* p : corner) {
      if (anisotropic_) {
        const TTransmissivityTensor kp = AnisotropicTransmissivity(
            p->Layers[layer].T, p->GetValue(ParamKind::AnisoDirection, n), p->GetValue(ParamKind::AnisoFactor, n));
        k.Kxx += kp.Kxx / 3.0;
        k.Kyy += kp.Kyy / 3.0;
        k.Kxy += kp.Kxy / 3.0;
      } else {
        const double t = std::fabs(p->Layers[layer].T) / 3.0;
        k.Kxx += t;
        k.Kyy += t;
      }
    }
    // F_t = sum over the corners k of K_ak h_k, with the element coefficient
    // K_ak = (Kxx b_a b_k + Kxy (b_a c_k + b_k c_a) + Kyy c_a c_k) / (2 D), 1/m2 * m2/d * m2.
    double f = 0.0;
    for (std::size_t m = 0; m < 3; ++m) {
      const double coefficient =
          k.Kxx * bk[0] * bk[m] + k.Kxy * (bk[0] * ck[m] + bk[m] * ck[0]) + k.Kyy * ck[0] * ck[m];
      f += coefficient * corner[m]->Layers[layer].H;
    }
    flux[ZeroBased(n)] = f / (2.0 * d);
  }
  return true;
}

void TWaterBalance::AddSetNode(int number) {
  Tnode& node = *model_->Node(number);
  const int j = number - 1;  // index of the node in the top-system copy
  const auto head = [&](int n) { return node.Layers[static_cast<std::size_t>(n)].H; };

  // Area A (m2): a third of every triangle around the node; lateral flow (m3/d) per aquifer:
  // the sum over the node's triangles, and the part that crosses the edge of the set, i.e. the
  // flux through triangles whose other two corners both lie outside it.
  double area = 0.0;
  std::array<double, MaxAquifers> lateral{};
  ForEachNodeTriangle(node, [&](const Tnode& a, const Tnode& b, const Tnode& c) {
    double d = 0.0;
    std::array<double, MaxAquifers> flux{};
    if (!TriangleFlux(a, b, c, d, flux)) return;  // a triangle of no area carries nothing
    area += d / 6.0;
    const bool edge = !InSet(b) && !InSet(c);
    for (int n = 1; n <= layerCount_; ++n) {
      const double f = flux[ZeroBased(n)];
      lateral[ZeroBased(n)] += f;
      if (edge) {
        TBalanceTerm& term = aquifers_[ZeroBased(n)].Lateral;
        if (f > 0.0)
          term.Out += f;
        else
          term.In -= f;
      }
    }
  });
  if (!transient_) node.NodeArea = area;

  // Top systems at the head h of aquifer 1 (river 2 with the VELUWE option at the head of
  // aquifer 2), m3/d leaving the aquifer.
  double topTotal = 0.0;   // everything on aquifer 1
  double river2Low = 0.0;  // river 2 on aquifer 2
  if (hasTop_ && layerCount_ >= 1) {
    const double h = head(1);
    if (top_.HasPrecipitation()) {
      const double v = -top_.Precipitation(j) * area;  // -P A
      topBalance_.Precipitation.Add(v);
      topTotal += v;
    }
    for (int s = 1; s <= top_.DrainCount(); ++s) {
      const double v = top_.Drain(s, j, area, h).Outflow(h);
      topBalance_.Drain[ZeroBased(s)] += v;
      topTotal += v;
    }
    for (int s = 1; s <= top_.RiverCount(); ++s) {
      if (s == 2 && top_.River2OnAquifer2()) {
        river2Low = top_.River(2, j, area, head(2)).Outflow(head(2));
        topBalance_.River2OnAquifer2.Add(river2Low);
        continue;
      }
      const double v = top_.River(s, j, area, h).Outflow(h);
      (s == 1 ? topBalance_.River1 : topBalance_.River2).Add(v);
      topTotal += v;
    }
    if (top_.HasWadi()) {
      const double v = top_.Wadi(j, area, h).Outflow(h);
      topBalance_.Wadi.Add(v);
      topTotal += v;
    }
    if (top_.HasEvaporation()) {
      const double v = top_.Evaporation(j, area, h).Outflow(h);
      topBalance_.Evaporation += v;
      topTotal += v;
    }
  }

  for (int n = 1; n <= layerCount_; ++n) {
    TAquiferBalance& balance = aquifers_[ZeroBased(n)];
    const TLayerRecord& layer = node.Layers[static_cast<std::size_t>(n)];
    // Leakage up U = (h_n - h_(n-1)) A / |c_n| and down W = (h_n - h_(n+1)) A / |c_(n+1)|, m3/d
    // (h_0 = H0; c in d, A in m2; a resistance of 0 means no vertical connection).
    const double up = layer.C != 0.0 ? (head(n) - head(n - 1)) * area / std::fabs(layer.C) : 0.0;
    double down = 0.0;
    if (n < layerCount_) {
      const double below = node.Layers[static_cast<std::size_t>(n + 1)].C;
      if (below != 0.0) down = (head(n) - head(n + 1)) * area / std::fabs(below);
    }
    const double lateralSum = lateral[ZeroBased(n)];
    const double nodeNet = up + down + lateralSum;  // N, m3/d
    balance.Leakage.Add(up);
    balance.Lateral.Net += lateralSum;
    if (node.IsFixed(n)) {
      // A fixed head supplies what the node's other terms do not balance.
      const double topHere = n == 1 ? topTotal : (n == 2 ? river2Low : 0.0);
      balance.Boundary.Add(-layer.Q - nodeNet - topHere);
    }
    balance.Well.Add(layer.Q);
    if (transient_ && dt_ != 0.0 && storativity_ && startHeads_) {
      // Storage S A (h - h°) / dt, m3/d: positive when the stored volume grows.
      const double s = node.GetValue(ParamKind::Storativity, n);
      balance.Storage.Add(s * area * (head(n) - startHeads_(n, number)) / dt_);
    }
  }
  totalArea_ += area;
}

void TWaterBalance::AddOuterNode(int number) {
  const Tnode& node = *model_->Node(number);
  ForEachNodeTriangle(node, [&](const Tnode& a, const Tnode& b, const Tnode& c) {
    if (!InSet(b) || !InSet(c)) return;
    double d = 0.0;
    std::array<double, MaxAquifers> flux{};
    if (!TriangleFlux(a, b, c, d, flux)) return;
    for (int n = 1; n <= layerCount_; ++n) {
      // -F_t: the flow leaving the set's two corners through this triangle, m3/d.
      const double v = -flux[ZeroBased(n)];
      TBalanceTerm& term = aquifers_[ZeroBased(n)].Lateral;
      if (v > 0.0)
        term.Out += v;
      else
        term.In -= v;
    }
  });
}

void TWaterBalance::Finish() {
  TTopSystemBalance& t = topBalance_;
  const double drains = t.Drain[0] + t.Drain[1] + t.Drain[2];
  t.Total.Out = t.Precipitation.Out + drains + t.Evaporation + t.River1.Out + t.River2.Out + t.Wadi.Out;
  t.Total.In = t.Precipitation.In + t.River1.In + t.River2.In + t.Wadi.In;
  t.Total.Net = t.Total.Out - t.Total.In;

  for (int n = 1; n <= layerCount_; ++n) {
    TAquiferBalance& a = aquifers_[ZeroBased(n)];
    a.TotalOut = a.Leakage.Out + a.Lateral.Out + a.Boundary.Out + a.Well.Out + a.Storage.Out;
    a.TotalIn = a.Leakage.In + a.Lateral.In + a.Boundary.In + a.Well.In + a.Storage.In;
    if (n < layerCount_) {
      // Leakage through the aquitard below, counted by the aquifer below as its leakage up.
      const TBalanceTerm& below = aquifers_[ZeroBased(n + 1)].Leakage;
      a.TotalOut += below.In;
      a.TotalIn += below.Out;
    }
    a.Error = a.TotalOut - a.TotalIn;
  }
}

bool TWaterBalance::Compute(const TModel& model, const std::function<bool()>& stopRequested) {
  Reset(model);
  const int count = model.NodeCount();
  for (int number = 1; number <= count; ++number) {
    if (InSet(*model.Node(number)))
      AddSetNode(number);
    else
      AddOuterNode(number);
    if (number % StopPollInterval == 0 && stopRequested && stopRequested()) return false;
  }
  Finish();
  return true;
}

TBalanceTerm TWaterBalance::AquiferTopTerm(int n) const {
  if (!hasTop_) return {};
  if (n == 1) return topBalance_.Total;
  if (n == 2) return topBalance_.River2OnAquifer2;
  return {};
}

TWaterBalance::TRecord TWaterBalance::Record() const {
  TRecord record{};
  const TTopSystemBalance& t = topBalance_;
  record[0] = {t.Precipitation.Net,
               t.Precipitation.Out,
               t.Precipitation.In,
               t.Drain[0],
               t.Drain[1],
               t.Drain[2],
               t.River1.Net,
               t.River1.Out,
               t.River1.In,
               t.River2.Net,
               t.River2.Out,
               t.River2.In,
               t.Evaporation,
               t.Wadi.Net,
               t.Wadi.Out,
               t.Wadi.In,
               0.0,
               0.0,
               0.0,
               0.0,
               0.0};
  for (int n = 1; n <= layerCount_; ++n) {
    const TAquiferBalance& a = Aquifer(n);
    const TBalanceTerm top = AquiferTopTerm(n);
    record[static_cast<std::size_t>(n)] = {
        top.Net,       top.Out,       top.In,         a.Leakage.Net,  a.Leakage.Out, a.Leakage.In, a.Lateral.Net,
        a.Lateral.Out, a.Lateral.In,  a.Boundary.Net, a.Boundary.Out, a.Boundary.In, a.Well.Net,   a.Well.Out,
        a.Well.In,     a.Storage.Net, a.Storage.Out,  a.Storage.In,   a.Error,       a.TotalOut,   a.TotalIn};
  }
  return record;
}

int SelectBalanceNodes(TModel& model, TBalanceNodeSet set, int currentNode) {
  int count = 0;
  for (Tnode* node : model.Nodes) {
    bool in = false;
    switch (set) {
      case TBalanceNodeSet::Node: in = node->Number == currentNode; break;
      case TBalanceNodeSet::Marked: in = node->IsMarked(); break;
      case TBalanceNodeSet::NonMarked: in = !node->IsMarked(); break;
      case TBalanceNodeSet::All: in = true; break;
    }
    node->SetBalanceNode(in);
    if (in) ++count;
  }
  return count;
}

}  // namespace aquarond
