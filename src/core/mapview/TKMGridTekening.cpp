/*
 * Draws a dotted map grid and proposes its spacing. Draw finds the index of the first line at the
 * canvas's left or bottom edge with FirstLine. It then steps from index to index, rounding each
 * line to a pixel, until the line leaves the canvas. ShowMapGrid reuses a matching grid layer and
 * moves it to the end of the list, or appends a new one.
 */
#include "mapview/TKMGridTekening.h"

#include <cmath>
#include <memory>

#include "mapview/MapScale.h"
#include "mapview/TCanvas.h"
#include "mapview/TNetwerk.h"
#include "support/Rounding.h"

namespace aquarond {

namespace {

/// The first whole j with origin + j spacing >= from, in 64 bits; nothing where j does not fit.
std::optional<long long> FirstLine(double from, double origin, double spacing) {
  // Example: from 1250, origin 0 and spacing 500 give j = ceil(2.5) = 3, the line at 1500. The
  // bound also rejects NaN.
  const double j = std::ceil((from - origin) / spacing);
  if (!(std::abs(j) < 9.0e18)) return std::nullopt;
  return static_cast<long long>(j);
}

}  // namespace

double ProposedGridSpacing(double scaleNumber) {
  // Example: S 25000 leaves d at 10000 in the first loop. 12·10000 > 25000 halves d to 5000, which
  // is still too large, so it is divided by 5 to 1000, and 12000 <= 25000 ends the loop.
  double d = 10000.0;
  while (60.0 * d < scaleNumber) d *= 10.0;
  while (12.0 * d > scaleNumber) {
    d /= 2.0;
    if (12.0 * d > scaleNumber) d /= 5.0;
  }
  return d;
}

TKMGridTekening::TKMGridTekening(TColor color, double spacing, double offsetX, double offsetY)
    : TTekening(LayerName::MapGrid, color, TTekeningKind::MapGrid),
      Spacing(spacing),
      OffsetX(offsetX),
      OffsetY(offsetY) {}

void TKMGridTekening::Draw(TNetwerk& view) {
  TCanvas* canvas = view.Canvas();
  const int width = view.Width(), height = view.Height();
  // Lines at least 5 pixels apart: d 3762 / S > 5.
  if (canvas == nullptr || !(Spacing * 0.2 * PixelsPerUnitAtOne > view.Scale())) return;
  const double k = view.PixelsPerUnit();
  const TViewFrame& frame = view.Frame();
  // Vertical lines from the left edge to the right one, dotted at the rows divisible by 3.
  if (const auto first = FirstLine(view.ModelX(0), OffsetX, Spacing)) {
    for (long long j = *first;; ++j) {
      const double sx = RoundHalfEven((OffsetX + static_cast<double>(j) * Spacing - frame.X0) * k) + frame.CX;
      // The count test also ends the loop once more lines than the canvas has columns have been
      // tried.
      if (!(sx < width) || j - *first > width) break;
      if (sx < 0) continue;
      for (int y = 0; y < height; y += 3) canvas->Pixel(static_cast<int>(sx), y, Color);
    }
  }
  // Horizontal lines from the bottom edge upwards, dotted at the columns divisible by 3.
  if (const auto first = FirstLine(view.ModelY(height), OffsetY, Spacing)) {
    for (long long j = *first;; ++j) {
      const double sy = frame.CY - RoundHalfEven((OffsetY + static_cast<double>(j) * Spacing - frame.Y0) * k);
      // Screen rows run downwards, so a rising j moves the line up; the loop ends once sy lies
      // above row 0.
      if (!(sy >= 0) || j - *first > height) break;
      if (sy >= height) continue;
      for (int x = 0; x < width; x += 3) canvas->Pixel(x, static_cast<int>(sy), Color);
    }
  }
}

void TKMGridTekening::DrawLegend(TCanvas& canvas) const {
  for (int i = 0; i < LegendSize; i += 2) {
    canvas.Pixel(LegendSize / 2, i, Color);
    canvas.Pixel(i, LegendSize / 2, Color);
  }
}

TKMGridTekening& ShowMapGrid(TNetwerk& view, double spacing, double offsetX, double offsetY, TColor color) {
  for (const auto& layer : view.Layers()) {
    auto* grid = dynamic_cast<TKMGridTekening*>(layer.get());
    if (grid == nullptr) continue;
    // A grid layer is taken when its colour matches, or when its spacing and both offsets do; any
    // other grid layer is left as it is.
    if (grid->Color != color && !(grid->Spacing == spacing && grid->OffsetX == offsetX && grid->OffsetY == offsetY))
      continue;
    grid->Color = color;
    grid->Spacing = spacing;
    grid->OffsetX = offsetX;
    grid->OffsetY = offsetY;
    view.MoveLayerToEnd(grid);
    return *grid;
  }
  return static_cast<TKMGridTekening&>(
      view.AddLayer(std::make_unique<TKMGridTekening>(color, spacing, offsetX, offsetY)));
}

}  // namespace aquarond
