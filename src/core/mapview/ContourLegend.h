#pragma once
/// The picture of the legend window of a full-colour contour layer: a column of coloured boxes,
/// one per band, with ticks and the levels beside every q-th boundary.

#include <string>
#include <vector>

#include "options/TColor.h"

namespace aquarond {

class TCanvas;

/// One box of the legend: the band ending at legend minimum + j interval.
struct TLegendBox {
  int Top = 0;     ///< pixel row of its upper edge
  int Bottom = 0;  ///< pixel row of its lower edge
  int Color = 0;   ///< palette colour
};

/// A tick with its level.
struct TLegendTick {
  int Y = 0;         ///< pixel row of the boundary
  std::string Text;  ///< the level in the interval format
};

/// Where everything of the legend goes in a window of the given size.
struct TContourLegendLayout {
  bool Close = false;              ///< fewer than two bands: the window closes
  int Bands = 0;                   ///< n = Round((maximum - minimum) / interval)
  int BoxHeight = 1;               ///< (window height - 60) div n, at least 1, pixels
  int TickEvery = 1;               ///< q = (2 text height) div box height + 1
  int Width = 85;                  ///< window width: wide enough for 10 pixels beyond the widest level
  std::vector<TLegendBox> Boxes;   ///< from the bottom up
  std::vector<TLegendTick> Ticks;  ///< from the bottom up
};

/// The layout of the legend of a layer with that legend range, interval and colour number c0 in
/// a window of width x height pixels; texts measured on canvas. Box j (1 .. n) spans x 10 .. 25
/// and stands 50 pixels above the bottom edge plus j - 1 boxes, in palette colour ((c0 - 1 + j)
/// mod 256) mod 15. Every q-th boundary from the bottom one gets a tick (x 25 .. 33) and its level
/// at x 35, vertically centred.
TContourLegendLayout LayoutContourLegend(double legendMin, double legendMax, double interval, int colorNumber,
                                         int width, int height, const TCanvas& canvas);

/// Draws the layout on the canvas: background, boxes outlined in green (the line between two
/// boxes in the upper box's colour), ticks and levels in the pen colour text.
void DrawContourLegend(TCanvas& canvas, const TContourLegendLayout& layout, const TPalette& palette, TColor background,
                       TColor text);

}  // namespace aquarond
