/*
 * Lays out and draws the picture of values along a line. The free functions choose tick steps,
 * tick values and tick texts. LayOut uses them to fix margins, ranges and pixel scales in layout_,
 * which DataX, DataY, Clamped and PolylineOf then read. Draw samples and lays out again only when
 * the data or the picture size changed. It then draws grids, the derived class's content, clears
 * the margins to clip it, and writes the queued layer numbers, the ticks and the axes. ZoomIn,
 * ZoomOut and FitToScale change only the shared settings and mark the view changed, so they show
 * on the next Draw.
 */
#include "charts/TProfView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "charts/CurveScales.h"
#include "flow/Tsectie.h"
#include "options/TPersistentProfile.h"
#include "support/Errors.h"
#include "support/Rounding.h"

namespace aquarond {

namespace {

/// A little above ln 10, so that exact powers of ten fall below the next integer.
constexpr double Ln10Divisor = 2.302585093;
/// Values closer to zero than this are written as 0; ticks this close to an end are in range.
constexpr double TickTolerance = 1e-7;
/// Offsets from the axes' minimum are clamped to this many pixels either way.
constexpr double MaxPixelOffset = 10000.0;
/// Pixels between an axis and its tick numbers, and the length of a tick.
constexpr int TickLength = 5;
/// Room for the tick numbers and labels beside their text, pixels.
constexpr int MarginExtra = 13;
/// Margin of an axis without numbers, pixels.
constexpr int BareMargin = 3;
/// No axis gets more ticks than this, whatever its numbers.
constexpr int MaxTicks = 10000;
/// Palette index of the colour of a label that has no head colour of its own.
constexpr int HeadColorCount = 3;

// Negative p divides instead: PowerOfTen(-2) gives 0.01.
double PowerOfTen(int p) {
  double value = 1.0;
  for (int i = 0; i < p; ++i) value *= 10.0;
  for (int i = 0; i > p; --i) value /= 10.0;
  return value;
}

/// Decimals a step needs: the fewest (at most 15) that write it without remainder.
int DecimalsOf(double step) {
  // Example: 0.25 is not whole at d = 0 or d = 1 (2.5), but it is at d = 2 (25), so two decimals.
  // The tolerance scales with the size of the value to absorb binary rounding.
  for (int d = 0; d < 15; ++d) {
    const double scaled = step * PowerOfTen(d);
    if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::fabs(scaled))) return d;
  }
  return 15;
}

double RoundToDecimals(double x, int decimals) {
  const double factor = PowerOfTen(decimals);
  // ProfTicks uses this to remove the drift of repeated addition: 0.1 + 0.2 gives
  // 0.30000000000000004, which is 0.3 at one decimal.
  return RoundHalfEven(x * factor) / factor;
}

/// Removes trailing zeros after a decimal point, then the point itself.
void TrimZeros(std::string& text) {
  // Text without a point keeps its zeros, so "100" stays; "2.500" becomes "2.5" and "3.000"
  // becomes "3".
  if (text.find('.') == std::string::npos) return;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
}

}  // namespace

TProfTickStep ProfAutomaticStep(double v) {
  // A spacing that is zero, negative, NaN or infinite gives the default step: interval 1, exponent
  // 0.
  if (!(v > 0.0) || !std::isfinite(v)) return {};
  // Truncating toward zero already rounds negative quotients up, so only v >= 1 needs the
  // increment. Example: v = 50 gives ln 50 / 2.3026 = 1.699, truncated to 1, plus one, so the step
  // is 100. v = 10 falls just below 1 and truncates to 0, plus one, so the step is 10.
  int p = static_cast<int>(std::trunc((std::log(v) - 1e-10) / Ln10Divisor));
  if (v >= 1.0) ++p;
  if (p < -5) return {ProfMinimumRange, -5};
  return {PowerOfTen(p), p};
}

std::string ProfTickText(double value, int exponent) {
  // Tiny values become positive zero so that they print as "0" rather than "-0".
  if (std::fabs(value) < TickTolerance) value = 0.0;
  char buffer[400];
  // The exponent's size is the number of decimals whatever its sign. Example: 250 with exponent 2
  // prints "250.00", which is trimmed to "250".
  std::snprintf(buffer, sizeof buffer, "%.*f", std::abs(exponent), value);
  std::string text = buffer;
  TrimZeros(text);
  const bool endsInThousands = text.size() >= 3 && text.compare(text.size() - 3, 3, "000") == 0;
  // "5000" and "0.005" switch to exponent form, but "500" does not. For "5000", %.14E gives
  // mantissa "5.00000000000000" and power "3" (stoi drops the sign and the zeros). The mantissa is
  // cut to 6 characters, trimmed to "5", and the result is "5E3".
  if (text.size() >= 4 && (endsInThousands || text.rfind("0.0", 0) == 0)) {
    std::snprintf(buffer, sizeof buffer, "%.14E", value);
    const std::string full = buffer;
    const std::size_t e = full.find('E');
    std::string mantissa = full.substr(0, e);
    const std::string power = std::to_string(std::stoi(full.substr(e + 1)));
    while (mantissa.size() > 1 && mantissa.size() + 1 + power.size() > 8) mantissa.pop_back();
    TrimZeros(mantissa);
    return mantissa + "E" + power;
  }
  // The cut does not round.
  return text.substr(0, 8);
}

std::vector<double> ProfTicks(double min, double max, double interval) {
  std::vector<double> ticks;
  // A non-positive or NaN interval, or a non-finite end, gives no ticks.
  if (!(interval > 0.0) || !std::isfinite(min) || !std::isfinite(max)) return ticks;
  const int decimals = DecimalsOf(interval);
  // The first tick is the multiple of the interval at or below min, so ticks fall on multiples.
  // With min 3.7 and interval 2, the start 2 is skipped and 4, 6 and so on follow.
  double tick = std::floor(min / interval) * interval;
  // MaxTicks bounds the loop when the interval is tiny against the range. The tolerance keeps a
  // tick that drifted just past max.
  for (int i = 0; i < MaxTicks && tick <= max + TickTolerance; ++i) {
    if (tick >= min - TickTolerance) ticks.push_back(tick);
    // Each tick is rounded from the previous one, not computed as start plus i intervals.
    tick = RoundToDecimals(tick + interval, decimals);
  }
  return ticks;
}

TProfView::TProfView(Tsectie& line, TPersistentProf& settings) : line_(line), settings_(settings) {}

const std::vector<TSectRec>& TProfView::RecordList() const { return line_.Records().Records(); }

bool TProfView::HasRecords() const { return !line_.Records().Empty(); }

double TProfView::DataX(double px) const {
  // Column Left is Distance.Min. Example: Left 40, Min 0 and 2 pixels per unit put column 140 at
  // 50.
  return layout_.Distance.Min + (px - layout_.Left) / layout_.Distance.PixelsPerUnit;
}

double TProfView::DataY(double py) const {
  // Rows count up from Bottom, which is Value.Min, so higher rows give larger values.
  return layout_.Value.Min + (layout_.Bottom - py) / layout_.Value.PixelsPerUnit;
}

TGraphPoint TProfView::Clamped(double distance, double value) const {
  // The window is worked out in data units, so every point stays within MaxPixelOffset pixels of
  // the axes' minimum even when its value lies far outside the view.
  const double dx = MaxPixelOffset / layout_.Distance.PixelsPerUnit;
  const double dy = MaxPixelOffset / layout_.Value.PixelsPerUnit;
  return {std::clamp(distance, layout_.Distance.Min - dx, layout_.Distance.Min + dx),
          std::clamp(value, layout_.Value.Min - dy, layout_.Value.Min + dy)};
}

std::size_t TProfView::FirstRecord() const {
  const std::vector<TSectRec>& records = RecordList();
  std::size_t i = 0;
  while (i < records.size() && records[i].S < layout_.Distance.Min) ++i;
  // When every record is left of the minimum, records.size() comes back and PolylineOf draws
  // nothing.
  if (i == records.size()) return i;
  // Starting one record early lets the polyline enter the plot from its left edge; Draw's margin
  // clearing hides the part outside.
  return i > 0 ? i - 1 : 0;
}

std::vector<TGraphPoint> TProfView::PolylineOf(const std::function<double(const TSectRec&)>& value) const {
  const std::vector<TSectRec>& records = RecordList();
  const double max = layout_.Distance.Max;
  std::vector<TGraphPoint> points;
  const std::size_t first = FirstRecord();
  for (std::size_t i = first; i < records.size(); ++i) {
    const TSectRec& record = records[i];
    if (record.S < max) {
      points.push_back(Clamped(record.S, value(record)));
      continue;
    }
    // When the first record taken is already at or past the maximum, nothing is added for it.
    if (i > first) {
      // The segment from the last record inside to this one, cut at the maximum.
      const TSectRec& previous = records[i - 1];
      const double v0 = value(previous);
      // Example: previous record at S 90 with value 2, this one at S 110 with value 6, maximum
      // 100. Then t = 0.5 and the point is (100, 4).
      const double t = (max - previous.S) / (record.S - previous.S);
      points.push_back(Clamped(max, v0 + t * (value(record) - v0)));
    }
    break;
  }
  return points;
}

void TProfView::WriteLabel(TGraphPlotter& plotter, int number, double value) {
  // Numbers outside the 21 slots of labelRows_ are ignored.
  if (number < 0 || number >= static_cast<int>(labelRows_.size())) return;
  // This is the same mapping Draw gives the plotter, used here to find the pixel row of the value
  // at the right edge.
  const TGraphTransform transform =
      TGraphTransform::Make(layout_.Left, layout_.Top, layout_.Right, layout_.Bottom, layout_.Distance.Min,
                            layout_.Distance.Max, layout_.Value.Min, layout_.Value.Max, false, false);
  const TGraphPoint at = Clamped(layout_.Distance.Max, value);
  const int row = static_cast<int>(RoundToInt(transform.PixelY(at.Y)));
  int centre = row;
  const int half = ProfTextLine / 2;
  // With ProfTextLine 8 the half is 4, so a row at Top + 2 gets its centre moved to Top + 6.
  if (centre - half < layout_.Top) centre += half;
  if (centre + half > layout_.Bottom) centre -= half;
  for (std::size_t i = 0; i < labelRows_.size(); ++i)
    if (labelUsed_[i] && std::abs(labelRows_[i] - centre) < ProfTextLine) return;
  labelUsed_[static_cast<std::size_t>(number)] = true;
  labelRows_[static_cast<std::size_t>(number)] = centre;
  // Written BareMargin + 1 pixels right of the maximum; the vertical offset moves the text from
  // the value's row so that its top is half a line above the centre.
  plotter.Text({at, BareMargin + 1, centre - row - half}, std::to_string(number));
}

void TProfView::LayOut(TGraphPlotter& plotter, int width, int height) {
  settings_.CheckScales();
  TProfLayout layout;
  layout.Left = 1;
  layout.Top = 4;
  layout.Right = width;
  // Room for the distance numbers below is kept only when they are shown. The right margin takes
  // the width of "0" plus MarginExtra for layer numbers.
  layout.Bottom = height - (settings_.DistanceScale ? ProfTextLine + MarginExtra : BareMargin);
  layout.Right -= settings_.LayerLabels ? plotter.TextWidth("0") + MarginExtra : BareMargin;
  const int textHeight = plotter.TextHeight();

  // The value axis.
  TProfAxis& value = layout.Value;
  if (settings_.AutoVertical) {
    // Starting from opposite extremes lets ValueRange only widen the range. When nothing widens
    // it, Min stays above Max and 0 .. 1 is used.
    value.Min = 1e30;
    value.Max = -1e30;
    ValueRange(value.Min, value.Max);
    if (value.Min > value.Max) value.Min = 0.0, value.Max = 1.0;  // nothing in view: any unit range
  } else {
    value.Min = settings_.VerticalMin;
    value.Max = settings_.VerticalMax;
  }
  // A flat range, such as equal heads everywhere, gets ProfMinimumRange added at the top, which
  // keeps PixelsPerUnit finite.
  if (value.Max - value.Min < ProfMinimumRange) value.Max += ProfMinimumRange;
  const int plotHeight = std::max(layout.Bottom - layout.Top, 1);
  if (settings_.AutoVertical) {
    // The wanted spacing is a text height plus 4 pixels, turned into data units. Example: text 8,
    // plot height 400 and range 20 give 12 / 20 = 0.6, so the step is 1 with exponent 0.
    const TProfTickStep step = ProfAutomaticStep((textHeight + 4) / (plotHeight / (value.Max - value.Min)));
    value.Interval = step.Interval;
    value.Exponent = step.Exponent;
    value.Min = RoundAt(value.Min, step.Exponent, TRounding::Down);
    value.Max = RoundAt(value.Max, step.Exponent, TRounding::Up);
    // When rounding leaves the range too small, one step is added on each side.
    if (value.Max - value.Min < ProfMinimumRange) value.Min -= step.Interval, value.Max += step.Interval;
    // The automatic scales are written back to the settings, so hand-set scales or a zoom start
    // from them.
    settings_.VerticalMin = value.Min;
    settings_.VerticalMax = value.Max;
    settings_.VerticalInterval = value.Interval;
  } else {
    value.Interval = settings_.VerticalInterval;
    value.Exponent = Decade(value.Interval).Exponent - 1;
  }

  // The distance axis.
  TProfAxis& distance = layout.Distance;
  if (settings_.AutoHorizontal) {
    // The automatic distance axis always runs from 0 to the line's length. Its spacing is two text
    // heights plus 8 pixels, about twice the value axis's.
    distance.Min = 0.0;
    distance.Max = line_.Length();
    const int plotWidth = std::max(layout.Right - layout.Left, 1);
    const TProfTickStep step = ProfAutomaticStep((2 * textHeight + 8) / (plotWidth / (distance.Max - distance.Min)));
    distance.Interval = step.Interval;
    distance.Exponent = step.Exponent;
    distance.Min = RoundAt(distance.Min, step.Exponent, TRounding::Down);
    distance.Max = RoundAt(distance.Max, step.Exponent, TRounding::Up);
    settings_.HorizontalMin = distance.Min;
    settings_.HorizontalMax = distance.Max;
    settings_.HorizontalInterval = distance.Interval;
  } else {
    distance.Min = settings_.HorizontalMin;
    distance.Max = settings_.HorizontalMax;
    distance.Interval = settings_.HorizontalInterval;
    distance.Exponent = Decade(distance.Interval).Exponent - 1;
  }

  // The left margin holds the widest value number.
  value.Ticks = ProfTicks(value.Min, value.Max, value.Interval);
  int widest = 0;
  for (double tick : value.Ticks) widest = std::max(widest, plotter.TextWidth(ProfTickText(tick, value.Exponent)));
  layout.Left += settings_.ValueScale ? widest + MarginExtra : BareMargin;
  // A tiny picture still gets a plot one pixel across, so PixelsPerUnit stays positive.
  if (layout.Right <= layout.Left) layout.Right = layout.Left + 1;
  if (layout.Bottom <= layout.Top) layout.Bottom = layout.Top + 1;

  value.PixelsPerUnit = (layout.Bottom - layout.Top) / (value.Max - value.Min);
  distance.PixelsPerUnit = (layout.Right - layout.Left) / (distance.Max - distance.Min);
  distance.Ticks = ProfTicks(distance.Min, distance.Max, distance.Interval);
  // layout_ is replaced only here, once everything is computed.
  layout_ = std::move(layout);
}

void TProfView::Draw(TGraphPlotter& plotter, int width, int height, const TModel& model, const TPalette& palette) {
  // A new size forces sampling and layout just as DataChanged does.
  if (width != lastWidth_ || height != lastHeight_) changed_ = true;
  lastWidth_ = width;
  lastHeight_ = height;
  if (changed_) {
    changed_ = false;
    // Only sampling is guarded. On bad_alloc the records are cleared, a background-only picture is
    // drawn, and the failure goes on as TDataError.
    try {
      Sample(model);
    } catch (const std::bad_alloc&) {
      // Nothing sampled: the picture shows its background, the scales stay as they were.
      line_.ClearRecords();
      plotter.Begin(width, height,
                    palette[static_cast<std::size_t>(
                        IsPaletteIndex(settings_.BackgroundColorIndex) ? settings_.BackgroundColorIndex : 0)]);
      plotter.End();
      throw TDataError("Out of Memory");
    }
    // Without records the old layout and laidOut_ stay as they were.
    if (HasRecords()) {
      LayOut(plotter, width, height);
      laidOut_ = true;
    }
  }
  // An index that fails IsPaletteIndex falls back to palette entry 0.
  const auto colour = [&](int index) { return palette[static_cast<std::size_t>(IsPaletteIndex(index) ? index : 0)]; };
  const TColor background = colour(settings_.BackgroundColorIndex);
  const TColor axes = colour(settings_.AxisColorIndex);
  plotter.Begin(width, height, background);
  // With no records, or before any layout, the picture is only its background.
  if (!HasRecords() || !laidOut_) {
    plotter.End();
    return;
  }
  const TProfLayout& l = layout_;
  plotter.SetTransform(TGraphTransform::Make(l.Left, l.Top, l.Right, l.Bottom, l.Distance.Min, l.Distance.Max,
                                             l.Value.Min, l.Value.Max, false, false));

  // Grids.
  plotter.SetPen(2, axes);
  if (settings_.VerticalGrid)
    for (double d : l.Distance.Ticks) plotter.Line({{d, l.Value.Min}}, {{d, l.Value.Max}}, TGraphLine::Dotted);
  if (settings_.HorizontalGrid)
    for (double v : l.Value.Ticks) plotter.Line({{l.Distance.Min, v}}, {{l.Distance.Max, v}}, TGraphLine::Dotted);

  // The content, clipped by clearing the margins around the plot again; the numbers at the
  // right are written after that.
  labelUsed_.fill(false);
  pendingLabels_.clear();
  DrawContent(plotter, model, palette);
  // Content is clipped by painting over it: the strip left of Left, all below Bottom and all right
  // of Right. The strip above Top is not cleared.
  plotter.FillPixels(0, 0, l.Left, height, background);
  plotter.FillPixels(0, l.Bottom + 1, width, height, background);
  plotter.FillPixels(l.Right + 1, 0, width, height, background);
  // The numbers are written after the clearing so that they stay in the right margin.
  for (const TPendingLabel& label : pendingLabels_) {
    plotter.SetPen(1, label.Color);
    WriteLabel(plotter, label.Number, label.Value);
  }

  // Ticks with their numbers, then the axes.
  plotter.SetPen(1, axes);
  if (settings_.ValueScale)
    for (double v : l.Value.Ticks) {
      const std::string text = ProfTickText(v, l.Value.Exponent);
      // Value ticks run TickLength pixels left of the axis. Their numbers end 3 pixels further
      // left and are centred on the tick by half a text line.
      plotter.Line({{l.Distance.Min, v}, -TickLength, 0}, {{l.Distance.Min, v}}, TGraphLine::Solid);
      plotter.Text({{l.Distance.Min, v}, -TickLength - 3 - plotter.TextWidth(text), -ProfTextLine / 2}, text);
    }
  if (settings_.DistanceScale)
    for (double d : l.Distance.Ticks) {
      const std::string text = ProfTickText(d, l.Distance.Exponent);
      // Distance ticks run TickLength pixels down, with their numbers centred below them, 7 pixels
      // under the axis.
      plotter.Line({{d, l.Value.Min}}, {{d, l.Value.Min}, 0, TickLength}, TGraphLine::Solid);
      plotter.Text({{d, l.Value.Min}, -plotter.TextWidth(text) / 2, 7}, text);
    }
  // The axes come last, so they lie over the grids and the content.
  plotter.Line({{l.Distance.Min, l.Value.Max}}, {{l.Distance.Min, l.Value.Min}}, TGraphLine::Solid);
  plotter.Line({{l.Distance.Min, l.Value.Min}}, {{l.Distance.Max, l.Value.Min}}, TGraphLine::Solid);
  plotter.End();
}

void TProfView::AddLabel(int number, double value, TColor color) { pendingLabels_.push_back({number, value, color}); }

// Pixels map to data through layout_, so nothing can be zoomed before a layout.
bool TProfView::ZoomIn(int x1, int y1, int x2, int y2) {
  if (!laidOut_ || x1 == x2 || y1 == y2) return false;
  const double hMin = DataX(std::min(x1, x2)), hMax = DataX(std::max(x1, x2));
  // The larger pixel row is lower on the screen, so it gives the vertical minimum.
  const double vMin = DataY(std::max(y1, y2)), vMax = DataY(std::min(y1, y2));
  if (hMax - hMin < ProfMinimumZoom || vMax - vMin < ProfMinimumZoom) return false;
  // Only one level is kept: a second ZoomIn overwrites before_, so ZoomOut returns to the scales
  // just before the last zoom.
  before_ = {settings_.HorizontalMin, settings_.HorizontalMax,    settings_.HorizontalInterval, settings_.VerticalMin,
             settings_.VerticalMax,   settings_.VerticalInterval, settings_.AutoHorizontal,     settings_.AutoVertical};
  saved_ = true;
  // Example: interval 10 on a new range of 5 becomes 1. A non-positive or NaN interval is left
  // alone.
  const auto narrow = [](double& interval, double range) {
    if (!(interval > 0.0)) return;
    while (interval >= range) interval /= 10.0;
  };
  settings_.HorizontalMin = hMin;
  settings_.HorizontalMax = hMax;
  narrow(settings_.HorizontalInterval, hMax - hMin);
  settings_.VerticalMin = vMin;
  settings_.VerticalMax = vMax;
  narrow(settings_.VerticalInterval, vMax - vMin);
  // Hand-set axes make the next LayOut take the rectangle instead of recomputing the ranges.
  settings_.AutoHorizontal = false;
  settings_.AutoVertical = false;
  changed_ = true;
  return true;
}

bool TProfView::ZoomOut() {
  if (!saved_) return false;
  settings_.HorizontalMin = before_.HorizontalMin;
  settings_.HorizontalMax = before_.HorizontalMax;
  settings_.HorizontalInterval = before_.HorizontalInterval;
  settings_.VerticalMin = before_.VerticalMin;
  settings_.VerticalMax = before_.VerticalMax;
  settings_.VerticalInterval = before_.VerticalInterval;
  settings_.AutoHorizontal = before_.AutoHorizontal;
  settings_.AutoVertical = before_.AutoVertical;
  // Clearing saved_ makes a second ZoomOut return false.
  saved_ = false;
  changed_ = true;
  return true;
}

void TProfView::FitToScale() {
  // Setting changed_ makes the next Draw lay out again and write the automatic ranges back to the
  // settings.
  settings_.AutoHorizontal = true;
  settings_.AutoVertical = true;
  changed_ = true;
}

TProfileView::TProfileView(Tsectie& line, TPersistentProfile& settings)
    : TProfView(line, settings), profile_(settings) {}

int TProfileView::HeadColorIndex(int head) const {
  // A negative head takes the colour of head 0; head 3 and above take the colour of head 2.
  return profile_.HeadColorIndex[static_cast<std::size_t>(std::clamp(head, 0, HeadColorCount - 1))];
}

void TProfileView::Sample(const TModel& model) { line_.Sample(model, TSectKind::Heads); }

void TProfileView::ValueRange(double& min, double& max) const {
  for (const TSectRec& record : line_.Records().Records())
    for (int k = 0; k < static_cast<int>(record.Heads.size()); ++k) {
      // Hidden heads do not widen the range, so the automatic axis fits only the heads drawn.
      if (!profile_.IsHeadShown(k)) continue;
      min = std::min(min, record.Head(k));
      max = std::max(max, record.Head(k));
    }
}

void TProfileView::DrawContent(TGraphPlotter& plotter, const TModel& /*model*/, const TPalette& palette) {
  const int heads = line_.Records().Empty() ? 0 : static_cast<int>(line_.Records().Get(1).Heads.size());
  for (int k = 0; k < heads; ++k) {
    if (!profile_.IsHeadShown(k)) continue;
    const std::vector<TGraphPoint> points = PolylineOf([k](const TSectRec& record) { return record.Head(k); });
    if (points.empty()) continue;
    const int index = HeadColorIndex(k);
    const TColor color = palette[static_cast<std::size_t>(IsPaletteIndex(index) ? index : 0)];
    plotter.SetPen(1, color);
    plotter.Polyline(points);
    // The number is the head index, placed at the last point's value: the value interpolated at
    // the maximum, or the last record when the line ends inside the view.
    if (settings_.LayerLabels) AddLabel(k, points.back().Y, color);
  }
}

}  // namespace aquarond
