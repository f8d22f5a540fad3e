/*
 * Defines the base map layer, which draws by its name, and the grid and boundary layers that
 * override it. The map begins each layer with Start and keeps calling Continue while it returns
 * true. The base Start draws everything in one go and asks for no further steps. The grid layer
 * instead resets the view states and then draws pass by pass. MakeNamedLayer picks the class for a
 * layer name.
 */
#include "mapview/TTekening.h"

#include "mapview/TCanvas.h"
#include "mapview/TNetwerk.h"

namespace aquarond {

TTekening::TTekening(std::string name, TColor color, TTekeningKind kind)
    : Name(std::move(name)), Color(color), kind_(kind) {}

TTekening::~TTekening() = default;

// Returning false tells the map that this layer needs no Continue steps.
bool TTekening::Start(TNetwerk& view) {
  Draw(view);
  return false;
}

bool TTekening::Continue(TNetwerk&) { return false; }

// A name other than the three listed draws nothing.
void TTekening::Draw(TNetwerk& view) {
  if (Name == LayerName::NodePoints)
    view.DrawNodePoints(Color, false);
  else if (Name == LayerName::MarkedNodePoints)
    view.DrawNodePoints(Color, true);
  else if (Name == LayerName::ConnectedMarkedNodes)
    view.DrawConnectedMarked(Color);
}

// Staggered dots: rows y = 2, 5, 8 start at x = 2, 3, 2 in turn, each row stepping 3 pixels, for
// nine pixels in all.
void TTekening::DrawLegend(TCanvas& canvas) const {
  // A few dots in the layer's colour.
  for (int y = 2; y < LegendSize; y += 3)
    for (int x = 2 + (y / 3) % 2; x < LegendSize; x += 3) canvas.Pixel(x, y, Color);
}

TNetwerkTekening::TNetwerkTekening(TColor color) : TTekening(LayerName::ModelGrid, color, TTekeningKind::Grid) {
  OwnColor = true;
}

// Returning true makes the map go on with Continue, where the drawing itself happens.
bool TNetwerkTekening::Start(TNetwerk& view) {
  view.ResetViewStates();
  return true;
}

bool TNetwerkTekening::Continue(TNetwerk& view) { return view.Pass({OwnColor, Color}); }

void TNetwerkTekening::DrawLegend(TCanvas& canvas) const {
  // Two triangles of a network.
  canvas.SetPenColor(Color);
  // A square outline closed at (1,9), followed by the diagonal from (1,9) to (9,1).
  canvas.Polyline({{1, 9}, {9, 9}, {9, 1}, {1, 1}, {1, 9}, {9, 1}});
}

TRandTekening::TRandTekening(TColor color) : TTekening(LayerName::ModelBoundary, color, TTekeningKind::Boundary) {
  OwnColor = true;
}

void TRandTekening::Draw(TNetwerk& view) { view.DrawBoundary(OwnColor, Color); }

void TRandTekening::DrawLegend(TCanvas& canvas) const {
  canvas.SetPenColor(Color);
  canvas.Polyline({{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}});
}

std::unique_ptr<TTekening> MakeNamedLayer(const std::string& name, TColor color) {
  if (name == LayerName::ModelGrid) return std::make_unique<TNetwerkTekening>(color);
  if (name == LayerName::ModelBoundary) return std::make_unique<TRandTekening>(color);
  // Any other name gets the base kind, with the default Points kind code.
  return std::make_unique<TTekening>(name, color);
}

}  // namespace aquarond
