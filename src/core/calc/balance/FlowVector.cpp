#include "calc/balance/FlowVector.h"

#include <algorithm>
#include <cmath>

#include "calc/Anisotropy.h"
#include "calc/TopSystemTerms.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/Tnode.h"
#include "model/Triangles.h"

namespace aquarond {
namespace {

/// ViewState of a node drawn on the map.
constexpr std::uint8_t ViewDrawn = 5;

/// Transmissivity tensor of aquifer n at node p, m2/d.
TTransmissivityTensor NodeTensor(const Tnode& p, int n, bool anisotropic) {
  const double t = p.Layers[static_cast<std::size_t>(n)].T;
  if (anisotropic)
    return AnisotropicTransmissivity(t, p.GetValue(ParamKind::AnisoDirection, n),
                                     p.GetValue(ParamKind::AnisoFactor, n));
  return {std::fabs(t), std::fabs(t), 0.0};
}

}  // namespace

void NodeFlowVector(const TModel& model, Tnode& node, int aquifer) {
  const auto n = static_cast<std::size_t>(aquifer);
  const bool anisotropic = model.HasAnisotropy();
  double sx = 0.0, sy = 0.0;        // weighted sums of (3 x mean tensor) times gradient, m3/d
  double wxSum = 0.0, wySum = 0.0;  // sums of the weights, m
  double ux = 0.0, uy = 0.0;        // unweighted sums, m2/d
  int triangles = 0;
  if (aquifer >= 1 && aquifer <= node.LayerCount()) {
    ForEachNodeTriangle(node, [&](const Tnode& p0, const Tnode& prev, const Tnode& next) {
      // Twice the signed area of (node, prev, next), m2; positive for the counter-clockwise
      // triangles of an ordered network.
      const double d = (prev.X - p0.X) * (next.Y - p0.Y) - (next.X - p0.X) * (prev.Y - p0.Y);
      if (d == 0.0) return;
      const double h0 = p0.Layers[n].H, hp = prev.Layers[n].H, hn = next.Layers[n].H;  // m
      // Head gradient of the triangle's linear head (-).
      const double gx = (h0 * (prev.Y - next.Y) + hp * (next.Y - p0.Y) + hn * (p0.Y - prev.Y)) / d;
      const double gy = (h0 * (next.X - prev.X) + hp * (p0.X - next.X) + hn * (prev.X - p0.X)) / d;
      // Sum of the corners' tensors: three times the triangle's mean transmissivity, m2/d.
      TTransmissivityTensor k{};
      for (const Tnode* p : {&p0, &prev, &next}) {
        const TTransmissivityTensor kp = NodeTensor(*p, aquifer, anisotropic);
        k.Kxx += kp.Kxx;
        k.Kyy += kp.Kyy;
        k.Kxy += kp.Kxy;
      }
      const double fx = gx * k.Kxx + gy * k.Kxy;     // m2/d
      const double fy = gx * k.Kxy + gy * k.Kyy;     // m2/d
      const double wx = std::fabs(prev.Y - next.Y);  // extent of the outer edge in y, m
      const double wy = std::fabs(next.X - prev.X);  // extent of the outer edge in x, m
      sx += wx * fx;
      sy += wy * fy;
      wxSum += wx;
      wySum += wy;
      ux += fx;
      uy += fy;
      ++triangles;
    });
  }
  if (triangles == 0) {
    node.VX = 0.0;
    node.VY = 0.0;
  } else {
    node.VX = wxSum > 0.0 ? sx / (3.0 * wxSum) : ux / (3.0 * triangles);
    node.VY = wySum > 0.0 ? sy / (3.0 * wySum) : uy / (3.0 * triangles);
  }
  model.ProjectVectorOnBoundary(node, aquifer);
}

TVerticalFlux VerticalFlux(const TModel& model, const Tnode& node, int s) {
  const int layers = std::min(model.LayerCount(), node.LayerCount());
  TVerticalFlux flux;
  if (s < 1 || s > layers) return flux;
  const auto head = [&](int n) { return node.Layers[static_cast<std::size_t>(n)].H; };
  const auto resistance = [&](int n) { return std::fabs(node.Layers[static_cast<std::size_t>(n)].C); };

  // Leakage through the aquitard above: (h(s) - h(s-1)) / |c(s)|, m/d.
  if (resistance(s) > 0.0) flux.Top = (head(s) - head(s - 1)) / resistance(s);

  if (s == 1) {
    // The top systems per unit area: their terms for an area of 1 m2 are in m/d.
    const TTopSystem& top = model.TopSystem;
    const int j = node.Number;
    const double h = head(1);
    const auto get = [&](int kind, int index) { return top.GetTop(j, index, kind); };
    if (top.PrecipitationCount() > 0) flux.Top -= get(ParamKind::Precipitation, 0);
    for (int k = 1; k <= top.DrainCount(); ++k)
      flux.Top += DrainTerm(get(ParamKind::DrainLevel, k), get(ParamKind::DrainResistance, k), 1.0, h).Outflow(h);
    for (int k = 1; k <= top.RiverCount(); ++k) {
      // With the VELUWE option the second river exchanges with aquifer 2 and is driven by its
      // head; its flow still counts at the top of aquifer 1.
      const double riverHead = k == 2 && model.ModelOption && layers >= 2 ? head(2) : h;
      flux.Top += RiverTerm(get(ParamKind::RiverLevel, k), get(ParamKind::RiverResistance, k),
                            get(ParamKind::RiverInfiltration, k), 1.0, riverHead)
                      .Outflow(riverHead);
    }
    if (top.WadiCount() > 0)
      flux.Top +=
          WadiTerm(get(ParamKind::WadiL, 1), get(ParamKind::WadiH, 1), get(ParamKind::WadiC, 1), 1.0, h).Outflow(h);
    if (top.EvaporationCount() > 0)
      flux.Top += EvaporationTerm(get(ParamKind::EvaporationL, 1), get(ParamKind::EvaporationH, 1),
                                  get(ParamKind::EvaporationM, 1), 1.0, h)
                      .Outflow(h);
  }

  // Leakage through the aquitard below: (h(s+1) - h(s)) / |c(s+1)|, m/d.
  if (s < layers && resistance(s + 1) > 0.0) flux.Bottom = (head(s + 1) - head(s)) / resistance(s + 1);
  return flux;
}

double MaxVectorLength(TModel& model, int layer, bool visibleUnmarkedOnly) {
  double largest = 0.0;
  for (Tnode* node : model.Nodes) {
    if (node->ViewState != ViewDrawn || (visibleUnmarkedOnly && node->IsMarked())) continue;
    NodeFlowVector(model, *node, layer);
    largest = std::max(largest, std::hypot(node->VX, node->VY));
  }
  return largest;
}

}  // namespace aquarond
