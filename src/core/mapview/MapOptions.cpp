/*
 * Moves the "Map options" dialog's values between the map view and the global options:
 * ReadMapOptions fills a choice from both, and ApplyMapOptions writes an edited choice back,
 * skipping layers the view no longer holds and palette indices that are out of range. Brightness
 * and the picture blend are complements that add up to 100.
 */
#include "mapview/MapOptions.h"

#include <algorithm>

#include "mapview/TNetwerk.h"
#include "options/TGlobalOptions.h"

namespace aquarond {

TMapOptionsChoice ReadMapOptions(const TNetwerk& view, const TGlobalOptions& options) {
  TMapOptionsChoice choice;
  // Rows follow the view's layer order, so the dialog starts with the current drawing order.
  for (const auto& layer : view.Layers()) choice.Layers.push_back({layer.get(), layer->Visible});
  choice.Brightness = 100 - view.ImageBlend;
  choice.Snap = view.Snap;
  choice.SnapX = view.SnapX;
  choice.SnapY = view.SnapY;
  choice.BackgroundIndex = options.MapBackGroundColorIndex;
  choice.DrawingIndex = options.GenerateGridColorIndex;
  choice.MarkingIndex = options.MarkingGridColorIndex;
  choice.NegativeIndex = options.NegDiscColorIndex;
  choice.FlowLineIndex = options.FlowLineOptions.ColorIndexLayer;
  return choice;
}

void ApplyMapOptions(TNetwerk& view, TGlobalOptions& options, const TMapOptionsChoice& choice) {
  std::vector<const TTekening*> order;
  for (const TMapOptionsLayer& row : choice.Layers) {
    // A layer deleted while the dialog was open is neither changed nor passed to ReorderLayers.
    if (view.LayerIndex(row.Layer) < 0) continue;
    row.Layer->Visible = row.Visible;
    order.push_back(row.Layer);
  }
  view.ReorderLayers(order);
  // Clamped first: a brightness of 120 gives 100, so the blend becomes 0.
  view.ImageBlend = 100 - std::clamp(choice.Brightness, 0, 100);
  view.Snap = choice.Snap;
  view.SnapX = choice.SnapX;
  view.SnapY = choice.SnapY;
  const auto store = [](int& field, int index) {
    if (IsPaletteIndex(index)) field = index;
  };
  store(options.MapBackGroundColorIndex, choice.BackgroundIndex);
  store(options.GenerateGridColorIndex, choice.DrawingIndex);
  store(options.MarkingGridColorIndex, choice.MarkingIndex);
  store(options.NegDiscColorIndex, choice.NegativeIndex);
  // One store per aquifer entry, each keeping its old index when the chosen one is outside the
  // palette.
  for (std::size_t i = 0; i < choice.FlowLineIndex.size(); ++i)
    store(options.FlowLineOptions.ColorIndexLayer[i], choice.FlowLineIndex[i]);
  // Must come after the stores, so that the drawing colour follows the newly stored
  // GenerateGridColorIndex.
  view.DrawingColor = options.GenerateGridColor();
}

bool HasPictureLayer(const TNetwerk& view) {
  return std::any_of(view.Layers().begin(), view.Layers().end(),
                     [](const auto& layer) { return layer->Kind() == TTekeningKind::Image; });
}

}  // namespace aquarond
