#pragma once
/// The choices of the "Map options" dialog as plain values: the layer list's order and
/// visibility, the picture brightness, the snap settings and the colour choices.

#include <array>
#include <vector>

namespace aquarond {

class TGlobalOptions;
class TNetwerk;
class TTekening;

/// One row of the dialog's layer list.
struct TMapOptionsLayer {
  TTekening* Layer = nullptr;  ///< a layer of the map (refers, never owns)
  bool Visible = true;         ///< ticked
  bool operator==(const TMapOptionsLayer&) const = default;
};

/// What the dialog shows and what OK stores.
struct TMapOptionsChoice {
  std::vector<TMapOptionsLayer> Layers;         ///< drawing order, first drawn first; a deleted layer is left out
  int Brightness = 50;                          ///< 0 .. 100: 100 minus the picture blend of the map
  bool Snap = false;                            ///< snap a node dragged in alter-grid mode
  double SnapX = 0.01;                          ///< x rounding-off, m
  double SnapY = 0.01;                          ///< y rounding-off, m
  int BackgroundIndex = 0;                      ///< palette index of the map background
  int DrawingIndex = 15;                        ///< palette index of the drawing colour (GenerateGridColor)
  int MarkingIndex = 10;                        ///< palette index of marked parts
  int NegativeIndex = 8;                        ///< palette index of circles of negative values
  std::array<int, 3> FlowLineIndex{10, 10, 1};  ///< palette index of flowlines per aquifer number 0 .. 2
  bool operator==(const TMapOptionsChoice&) const = default;
};

/// The present settings of the map and the options as the dialog starts with them.
TMapOptionsChoice ReadMapOptions(const TNetwerk& view, const TGlobalOptions& options);

/// Stores the choice: the layer list takes its order and visibility (layers left out are
/// released), the picture blend becomes 100 minus the brightness, the snap settings and the
/// colour indices are stored and the drawing colour becomes the map's colour for new layers.
/// Indices outside the palette keep the old value. The caller redraws.
void ApplyMapOptions(TNetwerk& view, TGlobalOptions& options, const TMapOptionsChoice& choice);

/// True when the map holds a background-picture layer (the brightness is shown only then).
bool HasPictureLayer(const TNetwerk& view);

}  // namespace aquarond
