/*
 * Decides which symbol layers the dialog offers and makes or updates them. Vectors and Circles
 * first refuse when only non-marked nodes are asked for and none exists. They then look up the
 * layer kept for the aquifer or quantity with FindVectors or FindCircles, append a new one when
 * there is none, and copy the dialog's settings onto it. The returned outcome carries the layer, a
 * warning or a status line; nothing is drawn here.
 */
#include "mapview/TETekenVectors.h"

#include <algorithm>
#include <memory>

#include "calc/balance/FlowVector.h"
#include "mapview/TCircleTekening.h"
#include "mapview/TNetwerk.h"
#include "mapview/TStromingTekening.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

constexpr const char* NoNonMarked = "No non-marked nodes found";

// True when at least one node is not marked; a model with no nodes gives false, so it is refused
// just like a fully marked one.
bool HasNonMarked(const TModel& model) {
  return std::any_of(model.Nodes.begin(), model.Nodes.end(), [](const Tnode* node) { return !node->IsMarked(); });
}

}  // namespace

bool TETekenVectors::VectorsOffered(TParamLaag quantity) {
  return quantity.Kind == ParamKind::Head && quantity.Index > 0;
}

bool TETekenVectors::CirclesOffered(TParamLaag quantity) { return quantity.Kind != ParamKind::Label; }

TStromingTekening* TETekenVectors::FindVectors(const TNetwerk& view, int aquifer) {
  for (const auto& layer : view.Layers()) {
    auto* vectors = dynamic_cast<TStromingTekening*>(layer.get());
    if (vectors != nullptr && vectors->Aquifer == aquifer) return vectors;
  }
  return nullptr;
}

TCircleTekening* TETekenVectors::FindCircles(const TNetwerk& view, TParamLaag quantity) {
  for (const auto& layer : view.Layers()) {
    auto* circles = dynamic_cast<TCircleTekening*>(layer.get());
    if (circles != nullptr && circles->Quantity == quantity) return circles;
  }
  return nullptr;
}

TSymbolOutcome TETekenVectors::Vectors(TNetwerk& view, int aquifer, int maxLength, bool nonMarkedOnly,
                                       TColor color) const {
  TSymbolOutcome outcome;
  if (nonMarkedOnly && !HasNonMarked(view.Model())) {
    outcome.Warning = NoNonMarked;
    return outcome;
  }
  const double vmax = MaxVectorLength(view.Model(), aquifer, nonMarkedOnly);
  // Written as !(vmax > 0) so that a NaN maximum is refused as well as zero or a negative one.
  if (!(vmax > 0.0)) {
    outcome.Warning = "no flow in aquifer " + std::to_string(aquifer);
    return outcome;
  }
  TStromingTekening* layer = FindVectors(view, aquifer);
  if (layer == nullptr)
    layer = static_cast<TStromingTekening*>(&view.AddLayer(std::make_unique<TStromingTekening>(aquifer, color)));
  layer->Color = color;
  layer->MaxLength = maxLength;
  // The longest arrow is maxLength pixels at the present scale S.
  layer->Factor = maxLength * view.Scale() / vmax;
  layer->NonMarkedOnly = nonMarkedOnly;
  // The callback is assigned again on every call, so a changed Beep also reaches a vector layer
  // that is being reused.
  layer->OnTooLong = Beep;
  outcome.Layer = layer;
  outcome.Status = "max. length  = " + FormatFixed(vmax, 2) + " " + view.Options().UnitText() + "/d";
  return outcome;
}

TSymbolOutcome TETekenVectors::Circles(TNetwerk& view, TParamLaag quantity, const std::string& name, int size,
                                       bool discs, bool nonMarkedOnly, TColor color) const {
  TSymbolOutcome outcome;
  if (nonMarkedOnly && !HasNonMarked(view.Model())) {
    outcome.Warning = NoNonMarked;
    return outcome;
  }
  TCircleTekening* layer = FindCircles(view, quantity);
  if (layer == nullptr)
    layer = static_cast<TCircleTekening*>(&view.AddLayer(std::make_unique<TCircleTekening>(name, quantity, color)));
  layer->Color = color;
  layer->Size = size;
  layer->Discs = discs;
  layer->NonMarkedOnly = nonMarkedOnly;
  outcome.Layer = layer;
  return outcome;
}

}  // namespace aquarond
