#include "calc/formula/TFormulaFlowSource.h"

#include <algorithm>
#include <cmath>

#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/Tnode.h"

namespace aquarond {

void TFormulaFlowSource::NodeFlowVector(TModel& model, Tnode& node, int aquifer) {
  (void)model;
  (void)node;
  (void)aquifer;
}

std::pair<double, double> TFormulaFlowSource::VerticalFlux(const TModel& model, const Tnode& node, int s) const {
  namespace K = ParamKind;
  const int layers = model.LayerCount();
  if (s < 1 || s > layers) return {0.0, 0.0};
  const auto head = [&](int n) { return node.GetValue(K::Head, n); };
  const auto resistance = [&](int n) { return std::fabs(node.GetValue(K::Resistance, n)); };
  const auto top = [&](int kind, int index) { return model.GetValue(node, index, kind); };

  // Leakage through the aquitard above: (h(s) - h(s-1)) / |c(s)|, m/d, upwards positive.
  double up = 0.0;
  if (resistance(s) > 0.0) up = (head(s) - head(s - 1)) / resistance(s);

  if (s == 1) {
    const double h = head(1);
    const TTopSystem& systems = model.TopSystem;
    if (systems.PrecipitationCount() > 0) up -= top(K::Precipitation, 0);
    for (int k = 1; k <= systems.DrainCount(); ++k) {
      const double level = top(K::DrainLevel, k);
      const double c = std::fabs(top(K::DrainResistance, k));
      if (h > level && c > 0.0) up += (h - level) / c;
    }
    for (int k = 1; k <= systems.RiverCount(); ++k) {
      // With the model option the second river lies on aquifer 2; it is still counted here.
      const double riverHead = k == 2 && model.ModelOption && layers >= 2 ? head(2) : h;
      const double level = top(K::RiverLevel, k);
      const double c = riverHead > level ? top(K::RiverResistance, k) : top(K::RiverInfiltration, k);
      if (c != 0.0) up += (riverHead - level) / std::fabs(c);
    }
    if (systems.WadiCount() > 0) {
      const double wl = top(K::WadiL, 1);
      const double c = top(K::WadiC, 1);
      if (c > 0.0) {
        // Wadi water level G, lowered by as much as the head lies below the wadi bottom WL.
        double level = std::max(top(K::WadiH, 1), wl);
        if (h < wl) level -= wl - h;
        up += (h - level) / c;
      }
    }
    if (systems.EvaporationCount() > 0) {
      const double el = top(K::EvaporationL, 1);
      if (h > el) {
        // Rate EM at level EH and above, falling linearly to 0 at the extinction level EL.
        const double level = std::max(top(K::EvaporationH, 1), h);
        if (level != el) up += (h - el) * top(K::EvaporationM, 1) / (level - el);
      }
    }
  }

  double down = 0.0;
  if (s < layers && resistance(s + 1) > 0.0) down = (head(s + 1) - head(s)) / resistance(s + 1);
  return {up, down};
}

std::optional<double> TFormulaFlowSource::BoundaryNetTerm(TModel& model, const Tnode& node, int aquifer) {
  (void)model;
  (void)node;
  (void)aquifer;
  return std::nullopt;
}

}  // namespace aquarond
