/*
 * Turns each head-dependent top system at a node into a linear term Cond (h - Level) for a given
 * reference head, and copies the per-node parameters into flat arrays. Gather must run before any
 * lookup; it sizes the arrays from the model's system counts and leaves the arrays of absent
 * optional systems empty. Drain, River, Evaporation and Wadi index those arrays with a 0-based
 * node and a 1-based system and pass the stored values to the free term functions. Aquifer1 adds
 * the active terms into Ct and St for the solver's diagonal and right-hand side.
 */
#include "calc/TopSystemTerms.h"

#include <algorithm>
#include <cmath>

#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "support/Index.h"

namespace aquarond {

// With level 2, resistance 100 d, area 500 m2 and head 3 this returns Cond 5 m2/d and level 2; at
// a head of 2 or below it returns the inactive default term.
THeadTerm DrainTerm(double level, double resistance, double area, double head) {
  if (head > level && std::fabs(resistance) > 0.0) return {area / std::fabs(resistance), level};
  return {};
}

// The resistance switches at the river level, so at a head exactly equal to the level the
// infiltration resistance applies; a zero resistance gives the inactive default term.
THeadTerm RiverTerm(double level, double drainage, double infiltration, double area, double head) {
  const double resistance = head > level ? drainage : infiltration;  // d
  if (resistance != 0.0) return {area / std::fabs(resistance), level};
  return {};
}

// Example: EL 1, EH 3, EM 0.002, A 1000 and h 2 give G = 3 and Cond = 2 / 2 = 1, so the outflow is
// 1 m3/d, half of EM A.
THeadTerm EvaporationTerm(double low, double high, double maxRate, double area, double head) {
  const double g = std::max(high, head);  // G, m
  if (head > low && g != low) return {area * maxRate / (g - low), low};
  return {};
}

THeadTerm WadiTerm(double bed, double water, double resistance, double area, double head) {
  // The bed resistance acts with its absolute value, as every other resistance does.
  if (std::fabs(resistance) > 0.0) {
    const double g = std::max(water, bed);  // G, m
    // Below the bed the level follows the head, so Cond (h - level) stays at Cond (WL - G); for
    // example WL 5, WH 6 and h 4 give level 5 and an outflow of -1 Cond.
    return {area / std::fabs(resistance), head >= bed ? g : g + head - bed};
  }
  return {};
}

void TTopSystemField::Gather(const TModel& model) {
  const TTopSystem& top = model.TopSystem;
  nodeCount_ = model.NodeCount();
  drainCount_ = top.DrainCount();
  riverCount_ = top.RiverCount();
  // River 2 moves to aquifer 2 only when ModelOption is set, there are at least two river systems
  // and there are at least two layers.
  river2OnAquifer2_ = model.ModelOption && riverCount_ >= 2 && model.LayerCount() >= 2;
  const auto n = static_cast<std::size_t>(nodeCount_);
  // An absent precipitation, evaporation or wadi system leaves its array empty, and the accessors
  // test for emptiness rather than for a count.
  precipitation_.assign(top.PrecipitationCount() > 0 ? n : 0, 0.0);
  drains_.assign(n * 2 * static_cast<std::size_t>(drainCount_), 0.0);
  rivers_.assign(n * 3 * static_cast<std::size_t>(riverCount_), 0.0);
  evaporation_.assign(top.EvaporationCount() > 0 ? 3 * n : 0, 0.0);
  wadi_.assign(top.WadiCount() > 0 ? 3 * n : 0, 0.0);
  for (int node = 1; node <= nodeCount_; ++node) {
    const auto j = ZeroBased(node);
    if (!precipitation_.empty()) precipitation_[j] = top.GetTop(node, 0, ParamKind::Precipitation);
    for (int s = 1; s <= drainCount_; ++s) {
      // Records are node-major: drain s of node j starts at (j drainCount + s - 1) 2, so with 3
      // drains, drain 1 of 0-based node 2 is at 12.
      const std::size_t at = (j * static_cast<std::size_t>(drainCount_) + ZeroBased(s)) * 2;
      drains_[at] = top.GetTop(node, s, ParamKind::DrainLevel);
      drains_[at + 1] = top.GetTop(node, s, ParamKind::DrainResistance);
    }
    for (int s = 1; s <= riverCount_; ++s) {
      const std::size_t at = (j * static_cast<std::size_t>(riverCount_) + ZeroBased(s)) * 3;
      rivers_[at] = top.GetTop(node, s, ParamKind::RiverLevel);
      rivers_[at + 1] = top.GetTop(node, s, ParamKind::RiverResistance);
      rivers_[at + 2] = top.GetTop(node, s, ParamKind::RiverInfiltration);
    }
    if (!evaporation_.empty()) {
      evaporation_[3 * j] = top.GetTop(node, 1, ParamKind::EvaporationL);
      evaporation_[3 * j + 1] = top.GetTop(node, 1, ParamKind::EvaporationH);
      evaporation_[3 * j + 2] = top.GetTop(node, 1, ParamKind::EvaporationM);
    }
    if (!wadi_.empty()) {
      wadi_[3 * j] = top.GetTop(node, 1, ParamKind::WadiL);
      wadi_[3 * j + 1] = top.GetTop(node, 1, ParamKind::WadiH);
      wadi_[3 * j + 2] = top.GetTop(node, 1, ParamKind::WadiC);
    }
  }
}

THeadTerm TTopSystemField::Drain(int s, int j, double area, double head) const {
  const std::size_t at = (static_cast<std::size_t>(j) * static_cast<std::size_t>(drainCount_) + ZeroBased(s)) * 2;
  return DrainTerm(drains_[at], drains_[at + 1], area, head);
}

THeadTerm TTopSystemField::River(int s, int j, double area, double head) const {
  const std::size_t at = (static_cast<std::size_t>(j) * static_cast<std::size_t>(riverCount_) + ZeroBased(s)) * 3;
  return RiverTerm(rivers_[at], rivers_[at + 1], rivers_[at + 2], area, head);
}

THeadTerm TTopSystemField::Evaporation(int j, double area, double head) const {
  const std::size_t at = 3 * static_cast<std::size_t>(j);
  return EvaporationTerm(evaporation_[at], evaporation_[at + 1], evaporation_[at + 2], area, head);
}

THeadTerm TTopSystemField::Wadi(int j, double area, double head) const {
  const std::size_t at = 3 * static_cast<std::size_t>(j);
  return WadiTerm(wadi_[at], wadi_[at + 1], wadi_[at + 2], area, head);
}

TTopSums TTopSystemField::Aquifer1(int j, double area, double head) const {
  TTopSums sums;
  const auto add = [&sums](const THeadTerm& term) {
    sums.Ct += term.Cond;
    sums.St += term.Cond * term.Level;
  };
  for (int s = 1; s <= drainCount_; ++s) add(Drain(s, j, area, head));
  // When river 2 acts on aquifer 2, only river 1 is summed here; the solver adds river 2 for
  // aquifer 2.
  const int riversHere = river2OnAquifer2_ ? 1 : riverCount_;
  for (int s = 1; s <= riversHere; ++s) add(River(s, j, area, head));
  if (!evaporation_.empty()) add(Evaporation(j, area, head));
  if (!wadi_.empty()) add(Wadi(j, area, head));
  return sums;
}

}  // namespace aquarond
