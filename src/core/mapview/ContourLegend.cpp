/*
 * Lays out and draws the legend of a full-colour contour layer in two steps. LayoutContourLegend
 * derives the band count, box rows, palette indices and tick texts from the legend range, the
 * interval and the window size, using the canvas only to measure text. DrawContourLegend then
 * paints that layout. A layout flagged Close draws only the background.
 */
#include "mapview/ContourLegend.h"

#include <algorithm>
#include <cmath>

#include "mapview/Contours.h"
#include "mapview/TCanvas.h"
#include "support/Rounding.h"

namespace aquarond {
namespace {

// Pure green in this byte order, used to outline every box.
constexpr TColor Green = 0x0000FF00;  // 0x00BBGGRR
constexpr int BoxLeft = 10, BoxRight = 25, TickRight = 33, TextLeft = 35;
constexpr int BottomMargin = 50;

}  // namespace

TContourLegendLayout LayoutContourLegend(double legendMin, double legendMax, double interval, int colorNumber,
                                         int width, int height, const TCanvas& canvas) {
  TContourLegendLayout layout;
  layout.Width = width;
  // E.g. range 0 to 10 with interval 2 gives 5 bands; a zero or negative interval gives 0.
  const double bands = interval > 0.0 ? RoundHalfEven((legendMax - legendMin) / interval) : 0.0;
  // The negated test also catches NaN; more than a million bands closes the window as well.
  if (!(bands >= 2.0) || bands > 1.0e6) {
    layout.Close = true;
    return layout;
  }
  const int n = static_cast<int>(bands);
  layout.Bands = n;
  // E.g. height 460 and 5 bands give boxes (460 - 60) / 5 = 80 pixels high.
  layout.BoxHeight = std::max(1, (height - 60) / n);
  const int textHeight = canvas.TextHeight();
  // Keeps labelled ticks at least two text heights apart; e.g. text height 16 and boxes 10 pixels
  // high give 32 / 10 + 1 = 4, a tick at every fourth boundary.
  layout.TickEvery = 2 * textHeight / layout.BoxHeight + 1;
  const int bottom = height - BottomMargin;
  for (int j = 1; j <= n; ++j)
    layout.Boxes.push_back({bottom - j * layout.BoxHeight, bottom - (j - 1) * layout.BoxHeight,
                            ((colorNumber - 1 + j) % 256 + 256) % 256 % 15});
  int widest = 0;
  for (int j = 0; j <= n; j += layout.TickEvery) {
    double level = legendMin + j * interval;
    // A level within 1e-5 intervals of zero left by rounding prints as 0, not as a tiny signed
    // number.
    if (std::fabs(level) < 1e-5 * interval) level = 0.0;
    std::string text = IntervalText(level, interval);
    // IntervalText may pad to five characters; the padding goes so the text starts at TextLeft and
    // its measured width is true.
    text.erase(0, text.find_first_not_of(' '));
    widest = std::max(widest, canvas.TextWidth(text));
    layout.Ticks.push_back({bottom - j * layout.BoxHeight, text});
  }
  // The window only grows, never shrinks below the requested width.
  layout.Width = std::max(width, TextLeft + widest + 10);
  return layout;
}

void DrawContourLegend(TCanvas& canvas, const TContourLegendLayout& layout, const TPalette& palette, TColor background,
                       TColor text) {
  // Cleared even for a closing layout.
  canvas.Clear(background);
  if (layout.Close) return;
  for (std::size_t j = 0; j < layout.Boxes.size(); ++j) {
    const TLegendBox& box = layout.Boxes[j];
    const TColor color = palette[static_cast<std::size_t>(box.Color)];
    canvas.SetBrush(color, TBrushPattern::Solid);
    canvas.SetPenColor(Green);
    canvas.Polygon({{BoxLeft, box.Top}, {BoxRight, box.Top}, {BoxRight, box.Bottom}, {BoxLeft, box.Bottom}});
    if (j > 0) {  // the line between two boxes in the upper one's colour
      canvas.SetPenColor(color);
      // Starting one pixel right of BoxLeft keeps the green left edge intact.
      canvas.Line(BoxLeft + 1, box.Bottom, BoxRight, box.Bottom);
    }
  }
  const int textHeight = canvas.TextHeight();
  canvas.SetPenColor(text);
  for (const TLegendTick& tick : layout.Ticks) {
    canvas.Line(BoxRight, tick.Y, TickRight + 1, tick.Y);
    // Half a text height up centres the level on its tick.
    canvas.Text(TextLeft, tick.Y - textHeight / 2, tick.Text);
  }
}

}  // namespace aquarond
