/*
 * Draws time–head curves or distance–head profiles from a time–head file through a plotter, and
 * keeps a zoom history. The Times, Columns and Layers flags pick what is drawn, and Validate
 * checks the picks and the scales; Draw throws Validate's message. Draw builds the curves in data
 * values, derives the ranges, and makes the axes with LinearAxis or LogAxis. It then stores the
 * transform, marks the chart drawn and paints grid, frame, ticks, labels, curves clipped to the
 * plot area and curve labels. ZoomIn relies on that stored transform. Time scales are stored in
 * days and shown in the chosen unit.
 */
#include "charts/TCurveChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "support/Errors.h"
#include "support/Index.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

/// Smallest interval a hand-set scale may have.
constexpr double MinimumInterval = 1e-6;
/// Length of a tick mark outside the axis, pixels.
constexpr int TickLength = 5;
/// Room between the widest head label and the head axis, pixels.
constexpr int LabelRoom = 13;
/// Pen of the axes, grid and texts; curves take pens 2 and 3 by layer.
constexpr int AxesPen = 1;

/// Colours of the curves when they do not take their layer's colour.
constexpr TColor CurvePalette[] = {MakeColor(0, 0, 255),   MakeColor(255, 0, 0),   MakeColor(0, 128, 0),
                                   MakeColor(255, 0, 255), MakeColor(0, 128, 128), MakeColor(128, 64, 0),
                                   MakeColor(128, 0, 128), MakeColor(96, 96, 96)};

/// "%1.3g" of a number.
std::string ThreeDigits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%1.3g", value);
  return text;
}

/// Clips the segment a-b (pixels) to the rectangle; false when nothing of it lies inside.
bool ClipSegment(double& ax, double& ay, double& bx, double& by, double left, double top, double right, double bottom) {
  // This is Liang–Barsky clipping. [t0, t1] is the part of the segment inside the rectangle, and
  // each edge narrows it. Worked: a 10 pixels left of Left and b 10 right of it give dx = 20 and r
  // = 0.5 on the left edge, so t0 = 0.5 and a moves onto the edge.
  double t0 = 0.0;
  double t1 = 1.0;
  const double dx = bx - ax;
  const double dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - left, right - ax, ay - top, bottom - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  // Both new ends are computed from the original a, so a is overwritten only after b is computed.
  const double x0 = ax + t0 * dx;
  const double y0 = ay + t0 * dy;
  bx = ax + t1 * dx;
  by = ay + t1 * dy;
  ax = x0;
  ay = y0;
  return true;
}

/// The pieces of a curve inside the plot area, in data values (clipped ends recomputed, the
/// points inside kept exactly).
std::vector<std::vector<TGraphPoint>> ClipCurve(const std::vector<TGraphPoint>& points, const TGraphTransform& t) {
  std::vector<std::vector<TGraphPoint>> pieces;
  const double left = t.Left;
  const double right = t.Right;
  const double top = t.Top;
  const double bottom = t.Bottom;
  // The inside test is in pixels and includes the border.
  const auto inside = [&](double px, double py) { return px >= left && px <= right && py >= top && py <= bottom; };
  std::vector<TGraphPoint> piece;
  const auto flush = [&] {
    if (!piece.empty()) pieces.push_back(std::move(piece));
    // The clear puts the moved-from vector back into a known empty state before it is reused.
    piece.clear();
  };
  // A lone point has no segment to clip, so it is kept whole only when it falls inside.
  if (points.size() == 1) {
    if (inside(t.PixelX(points[0].X), t.PixelY(points[0].Y))) pieces.push_back(points);
    return pieces;
  }
  // The pixel position of each segment's start is carried over from the previous step, so each
  // point is converted only once.
  double nextX = t.PixelX(points[0].X);
  double nextY = t.PixelY(points[0].Y);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const TGraphPoint& a = points[i - 1];
    const TGraphPoint& b = points[i];
    double ax = nextX;
    double ay = nextY;
    double bx = t.PixelX(b.X);
    double by = t.PixelY(b.Y);
    nextX = bx;
    nextY = by;
    const bool aInside = inside(ax, ay);
    const bool bInside = inside(bx, by);
    if (aInside && bInside) {
      // When both ends are inside, the original data points are kept. a is added only when it
      // starts a new piece, since otherwise it is already the last point.
      if (piece.empty()) piece.push_back(a);
      piece.push_back(b);
      continue;
    }
    // A segment wholly outside closes any open piece.
    if (!ClipSegment(ax, ay, bx, by, left, top, right, bottom)) {
      flush();
      continue;
    }
    // Clipped ends are turned back into data values. A segment that leaves the area closes its
    // piece, so a curve that comes back in starts a new piece.
    if (piece.empty()) piece.push_back(aInside ? a : TGraphPoint{t.DataX(ax), t.DataY(ay)});
    piece.push_back(bInside ? b : TGraphPoint{t.DataX(bx), t.DataY(by)});
    if (!bInside) flush();
  }
  flush();
  return pieces;
}

/// Widens a range of (almost) no span at its maximum, as the head axis is widened.
void Widen(double& min, double& max) {
  // Worked: min = max = 5 becomes 5 to 5.0000100010, so no axis has a zero span.
  if (max - min < MinimumAxisSpan) max += MinimumAxisSpan;
}

}  // namespace

double SecondsPerTimeUnit(int unit) {
  static constexpr double Seconds[TimeUnitCount] = {1.0, 60.0, 3600.0, 86400.0, 31556736.0};
  // Units outside the table are clamped to its first or last entry.
  return Seconds[std::clamp(unit, 0, TimeUnitCount - 1)];
}

std::string TimeUnitName(int unit) {
  static const char* const Names[TimeUnitCount] = {"seconds", "minutes", "hours", "days", "years"};
  return Names[std::clamp(unit, 0, TimeUnitCount - 1)];
}

double TimeInUnit(double days, int unit) {
  // Days are converted through seconds: in hours, one day is 86400 / 3600 = 24.
  return unit == TimeUnitDays ? days : days * SecondsPerTimeUnit(TimeUnitDays) / SecondsPerTimeUnit(unit);
}

double TimeInDays(double value, int unit) {
  return unit == TimeUnitDays ? value : value * SecondsPerTimeUnit(unit) / SecondsPerTimeUnit(TimeUnitDays);
}

TColor DefaultLayerColor(int l) {
  static constexpr TColor Colors[] = {MakeColor(0, 0, 255), MakeColor(255, 0, 0), MakeColor(0, 128, 0),
                                      MakeColor(255, 0, 255)};
  // The four colours repeat with the layer number.
  return Colors[ZeroBased(l) % std::size(Colors)];
}

TCurveChart::TCurveChart(const TTimeHeadFile& file)
    : Times(file.Times.size(), true),
      Columns(file.Columns.size(), true),
      Layers(file.LayerNumbers.size(), true),
      file_(file) {
  // Every time, column and layer starts out ticked, and every layer gets a default colour.
  for (int l = 1; l <= file.LayerCount(); ++l) Options.LayerColors.push_back(DefaultLayerColor(l));
}

int TCurveChart::CountTicked(const std::vector<bool>& ticks) const {
  return static_cast<int>(std::count(ticks.begin(), ticks.end(), true));
}

std::vector<int> TCurveChart::DrawnTimes() const {
  std::vector<int> drawn;
  for (int t = 1; t <= file_.TimeCount(); ++t) {
    if (!Times[ZeroBased(t)]) continue;
    // A logarithmic time axis starts at the first time after 0.
    if (Options.Kind == TCurveKind::TimeHead && Options.LogHorizontal && file_.Time(t) <= 0.0) continue;
    drawn.push_back(t);
  }
  return drawn;
}

TManualScale TCurveChart::HorizontalScaleShown() const {
  if (Options.Kind == TCurveKind::DistanceHead) return Options.DistanceScale;
  const TManualScale& days = Options.TimeScale;
  return {TimeInUnit(days.Min, Options.TimeUnit), TimeInUnit(days.Max, Options.TimeUnit),
          TimeInUnit(days.Interval, Options.TimeUnit)};
}

TManualScale& TCurveChart::HorizontalScaleStored() {
  return Options.Kind == TCurveKind::DistanceHead ? Options.DistanceScale : Options.TimeScale;
}

std::vector<TProfileNode> TCurveChart::ProfileNodes() const {
  std::vector<TProfileNode> nodes;
  for (int c = 1; c <= file_.ColumnCount(); ++c) {
    if (!Columns[ZeroBased(c)]) continue;
    // Distances are measured from the first ticked column, because nodes.front() is the first node
    // pushed until the sort.
    const TCurveColumn& first = file_.Column(nodes.empty() ? c : nodes.front().Column);
    const TCurveColumn& column = file_.Column(c);
    nodes.push_back({c, std::hypot(column.X - first.X, column.Y - first.Y)});
  }
  // The stable sort keeps column order among equal distances. The first node, at distance 0, comes
  // first unless another node shares that distance.
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const TProfileNode& a, const TProfileNode& b) { return a.Distance < b.Distance; });
  return nodes;
}

std::string TCurveChart::Validate() const {
  const bool profile = Options.Kind == TCurveKind::DistanceHead;
  const int columns = CountTicked(Columns);
  if (profile && columns == 2) {
    std::vector<int> numbers;
    for (int c = 1; c <= file_.ColumnCount(); ++c) {
      if (Columns[ZeroBased(c)]) numbers.push_back(file_.Column(c).Number);
    }
    // Exactly two numbers are present here, one for each ticked column.
    if (numbers[0] == numbers[1]) return "The two selected nodes are the same";
  }
  if (profile && columns < 2) return "To draw a profile you have to select 2 nodes at least";
  if (!profile && columns < 1) return "To draw a TH-curve you have to select 1 node at least";
  if (!profile && CountTicked(Times) < 2) return "To draw a TH-curve you have to select 2 times at least";
  if (CountTicked(Layers) == 0) return "No layers specified";
  // Three nodes are needed because the first node, at distance 0, serves only as the origin on a
  // logarithmic axis and is not drawn.
  if (profile && Options.LogHorizontal && columns < 3) {
    return "To draw a logarithmic Distance-Head profile, you have to select three nodes at least";
  }
  const TManualScale horizontal = HorizontalScaleShown();
  const TManualScale& head = Options.HeadScale;
  const bool manualHorizontal = !Options.AutoHorizontal;
  const bool manualHead = !Options.AutoHead;
  if ((manualHorizontal && horizontal.Max < horizontal.Min) || (manualHead && head.Max < head.Min)) {
    return "Higher scale value can not be lower than lower scale value";
  }
  // An interval of 0 means "compute it". Any other value not above 1e-6, negatives included, is
  // rejected.
  const auto badInterval = [](const TManualScale& s) { return s.Interval != 0.0 && s.Interval <= MinimumInterval; };
  if ((manualHorizontal && badInterval(horizontal)) || (manualHead && badInterval(head))) {
    return "Scale intervals have to be greater than 1E-6";
  }
  if (manualHorizontal && Options.LogHorizontal && (horizontal.Min <= 0.0 || horizontal.Max <= 0.0)) {
    return "Horizontal scale values have to be positive";
  }

  // Beyond the table: what would leave an axis without a finite, positive range.
  if (profile && file_.Fluxes) return "A file of fluxes has no distances: draw Time - Head curves";
  if (profile && CountTicked(Times) < 1) return "To draw a profile you have to select 1 time at least";
  // On a logarithmic time axis DrawnTimes drops times at or below 0. With none left there would be
  // no range.
  if (!profile && Options.LogHorizontal && Options.AutoHorizontal && DrawnTimes().empty()) {
    return "Horizontal scale values have to be positive";
  }
  const std::vector<TProfileNode> nodes = profile ? ProfileNodes() : std::vector<TProfileNode>{};
  // nodes[1] exists because at least three columns were checked above. After the sort it is the
  // nearest node besides the origin, so a distance of 0 there would put a node on the log axis at
  // 0.
  if (profile && Options.LogHorizontal && nodes[1].Distance <= 0.0) {
    return "On a logarithmic distance axis the nodes have to lie away from the first node";
  }
  if (Options.LogHead) {
    if (manualHead && (head.Min <= 0.0 || head.Max <= 0.0)) return "Vertical scale values have to be positive";
    if (!manualHead) {
      bool positive = true;
      for (int l = 1; l <= file_.LayerCount() && positive; ++l) {
        if (!Layers[ZeroBased(l)]) continue;
        if (profile) {
          for (int t = 1; t <= file_.TimeCount() && positive; ++t) {
            if (!Times[ZeroBased(t)]) continue;
            // On a logarithmic profile the origin node is skipped, as in Draw. The loops stop as
            // soon as one value is not positive.
            for (std::size_t j = Options.LogHorizontal ? 1 : 0; j < nodes.size(); ++j) {
              positive = positive && file_.Value(l, nodes[j].Column, t) > 0.0;
            }
          }
        } else {
          const std::vector<int> times = DrawnTimes();
          for (int c = 1; c <= file_.ColumnCount() && positive; ++c) {
            if (!Columns[ZeroBased(c)]) continue;
            for (int t : times) positive = positive && file_.Value(l, c, t) > 0.0;
          }
        }
      }
      if (!positive) return "Vertical scale values have to be positive";
    }
  }
  return "";
}

void TCurveChart::Draw(TGraphPlotter& plotter, int width, int height) {
  const std::string failure = Validate();
  // Draw therefore paints nothing, and changes no state, unless Validate passes.
  if (!failure.empty()) throw TDataError(failure);

  const bool profile = Options.Kind == TCurveKind::DistanceHead;
  const int h = plotter.TextHeight();

  // The curves in data values, with their layers and labels.
  struct TCurve {
    int Layer = 1;
    std::string Label;
    std::vector<TGraphPoint> Points;
  };
  std::vector<TCurve> curves;
  std::vector<TProfileNode> nodes;
  if (profile) {
    nodes = ProfileNodes();
    const std::size_t first = Options.LogHorizontal ? 1 : 0;  // the first node is the origin only
    for (int t = 1; t <= file_.TimeCount(); ++t) {
      if (!Times[ZeroBased(t)]) continue;
      for (int l = 1; l <= file_.LayerCount(); ++l) {
        if (!Layers[ZeroBased(l)]) continue;
        // A profile's label is its time in the chosen unit, to three significant digits.
        TCurve curve{l, ThreeDigits(TimeInUnit(file_.Time(t), Options.TimeUnit)), {}};
        for (std::size_t j = first; j < nodes.size(); ++j) {
          curve.Points.push_back({nodes[j].Distance, file_.Value(l, nodes[j].Column, t)});
        }
        curves.push_back(std::move(curve));
      }
    }
  } else {
    const std::vector<int> times = DrawnTimes();
    for (int c = 1; c <= file_.ColumnCount(); ++c) {
      if (!Columns[ZeroBased(c)]) continue;
      const TCurveColumn& column = file_.Column(c);
      const std::string label =
          Options.NodesAsLabels && !column.Label.empty() ? column.Label : std::to_string(column.Number);
      for (int l = 1; l <= file_.LayerCount(); ++l) {
        if (!Layers[ZeroBased(l)]) continue;
        TCurve curve{l, label, {}};
        curve.Points.reserve(times.size());
        for (int t : times) curve.Points.push_back({TimeInUnit(file_.Time(t), Options.TimeUnit), file_.Value(l, c, t)});
        curves.push_back(std::move(curve));
      }
    }
  }

  // The ranges: from what is drawn, or hand-set.
  double xMin = std::numeric_limits<double>::infinity();
  // Starting at ±infinity lets the first point set every bound. Hand-set scales then override, and
  // the horizontal one is already in the shown unit, like the points.
  double xMax = -xMin;
  double yMin = xMin;
  double yMax = -xMin;
  for (const TCurve& curve : curves) {
    for (const TGraphPoint& p : curve.Points) {
      xMin = std::min(xMin, p.X);
      xMax = std::max(xMax, p.X);
      yMin = std::min(yMin, p.Y);
      yMax = std::max(yMax, p.Y);
    }
  }
  if (!Options.AutoHorizontal) {
    const TManualScale scale = HorizontalScaleShown();
    xMin = scale.Min;
    xMax = scale.Max;
  }
  if (!Options.AutoHead) {
    yMin = Options.HeadScale.Min;
    yMax = Options.HeadScale.Max;
  }
  Widen(xMin, xMax);
  Widen(yMin, yMax);

  // Margins: the head labels on the left, the horizontal labels and the axis's name below, the
  // curve labels on the right.
  const int top = h / 2 + 6;
  // Worked, h = 12: below the plot area the tick, the label row and the axis-name row take
  // 5+3+12+4+12+4 = 40 pixels.
  const int bottom = height - (TickLength + 3 + h + 4 + h + 4);
  const int vertical = std::max(bottom - top, 1);
  // The head axis is built first because its widest label sets the left margin, which in turn sets
  // the length of the horizontal axis.
  head_ = Options.LogHead ? LogAxis(yMin, yMax, vertical, h)
                          : LinearAxis(yMin, yMax, vertical, h, Options.AutoHead, Options.HeadScale.Interval);
  const auto headText = [&](double v) { return head_.Logarithmic ? LogTickText(v) : TickText(v, head_.Exponent); };
  int widestHead = 0;
  for (double tick : head_.Ticks) widestHead = std::max(widestHead, plotter.TextWidth(headText(tick)));
  const int left = widestHead + LabelRoom;
  // Without curve labels, half the width of "9E99" is kept on the right so that the last
  // horizontal label fits.
  int right = width - 10 - plotter.TextWidth("9E99") / 2;
  if (Options.CurveLabels) {
    int widestLabel = 0;
    for (const TCurve& curve : curves) widestLabel = std::max(widestLabel, plotter.TextWidth(curve.Label));
    right = width - widestLabel - 10;
  }
  // The plot area is kept at least one pixel wide.
  right = std::max(right, left + 1);
  const int horizontalLength = right - left;
  const TManualScale horizontalScale = HorizontalScaleShown();
  horizontal_ = Options.LogHorizontal
                    ? LogAxis(xMin, xMax, horizontalLength, plotter.TextWidth("9E99"))
                    : LinearAxis(xMin, xMax, horizontalLength, h, Options.AutoHorizontal, horizontalScale.Interval);
  const auto horizontalText = [&](double v) {
    return horizontal_.Logarithmic ? LogTickText(v) : TickText(v, horizontal_.Exponent);
  };

  transform_ = TGraphTransform::Make(left, top, right, bottom, horizontal_.Min, horizontal_.Max, head_.Min, head_.Max,
                                     horizontal_.Logarithmic, head_.Logarithmic);
  // drawn_ and transform_ are what ZoomIn later uses to turn mouse pixels into data values.
  drawn_ = true;

  plotter.Begin(width, height, Options.Background);
  plotter.SetTransform(transform_);
  plotter.SetPen(AxesPen, Options.Axes);
  const TGraphPoint lowLeft{transform_.XMin, transform_.YMin};
  const TGraphPoint lowRight{transform_.XMax, transform_.YMin};
  const TGraphPoint highLeft{transform_.XMin, transform_.YMax};
  const TGraphPoint highRight{transform_.XMax, transform_.YMax};

  // Grid lines, dotted, under everything else.
  if (Options.HorizontalGrid) {
    for (double tick : head_.Ticks)
      plotter.Line({{transform_.XMin, tick}}, {{transform_.XMax, tick}}, TGraphLine::Dotted);
  }
  if (Options.VerticalGrid) {
    for (double tick : horizontal_.Ticks) {
      plotter.Line({{tick, transform_.YMin}}, {{tick, transform_.YMax}}, TGraphLine::Dotted);
    }
  }

  // The frame of the plot area, the ticks and their labels.
  plotter.Line({lowLeft}, {lowRight}, TGraphLine::Solid);
  plotter.Line({lowRight}, {highRight}, TGraphLine::Solid);
  plotter.Line({highRight}, {highLeft}, TGraphLine::Solid);
  plotter.Line({highLeft}, {lowLeft}, TGraphLine::Solid);
  for (double tick : head_.Ticks) {
    const TGraphPoint at{transform_.XMin, tick};
    // The mark runs TickLength pixels left of the axis. Its label ends 3 pixels before the mark
    // and is centred on the tick's row.
    plotter.Line({at}, {at, -TickLength, 0}, TGraphLine::Solid);
    const std::string text = headText(tick);
    plotter.Text({at, -TickLength - 3 - plotter.TextWidth(text), -h / 2}, text);
  }
  int lastLabelEnd = std::numeric_limits<int>::min();
  for (double tick : horizontal_.Ticks) {
    const TGraphPoint at{tick, transform_.YMin};
    plotter.Line({at}, {at, 0, TickLength}, TGraphLine::Solid);
    const std::string text = horizontalText(tick);
    const int textWidth = plotter.TextWidth(text);
    // A label that would run into the one before is left out; its tick stays.
    const int start = static_cast<int>(std::lround(transform_.PixelX(tick))) - textWidth / 2;
    // Worked: if the previous label ended at pixel 100, a label starting at 104 or earlier is
    // skipped, and one starting at 105 is drawn.
    if (start <= lastLabelEnd + 4) continue;
    lastLabelEnd = start + textWidth;
    plotter.Text({at, -textWidth / 2, TickLength + 3}, text);
  }
  const std::string axisName = profile ? std::string("distance (m)") : "time (" + TimeUnitName(Options.TimeUnit) + ")";
  // The axis name is right-aligned under the lower right corner, one text row below the tick
  // labels.
  plotter.Text({lowRight, -plotter.TextWidth(axisName), TickLength + 3 + h + 4}, axisName);
  if (profile && Options.NodesInProfile) {
    for (std::size_t j = Options.LogHorizontal ? 1 : 0; j < nodes.size(); ++j) {
      const TGraphPoint at{nodes[j].Distance, transform_.YMin};
      // Node marks are drawn only inside the horizontal range, whichever way the range runs. They
      // point up into the plot area.
      if (at.X >= std::min(transform_.XMin, transform_.XMax) && at.X <= std::max(transform_.XMin, transform_.XMax)) {
        plotter.Line({at}, {at, 0, -2 * TickLength}, TGraphLine::Solid);
      }
    }
  }

  // The curves; each is labelled at the end of its last piece inside the plot area, labels that
  // would cover one another moved down just far enough to be read.
  struct TLabel {
    TGraphPoint At;
    int Row = 0;  ///< pixel row of the label's top
    int Pen = 1;
    TColor Color = 0;
    std::string Text;
  };
  std::vector<TLabel> labels;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const TCurve& curve = curves[i];
    // The layer's colour is used only when ColorPerLayer is set and that layer has a colour.
    // Otherwise the colour cycles through the eight palette colours by curve index.
    const TColor color = Options.ColorPerLayer && ZeroBased(curve.Layer) < Options.LayerColors.size()
                             ? Options.LayerColors[ZeroBased(curve.Layer)]
                             : CurvePalette[i % std::size(CurvePalette)];
    // Odd layers draw with pen 2 and even layers with pen 3.
    const int pen = 2 + (curve.Layer - 1) % 2;
    plotter.SetPen(pen, color);
    const std::vector<std::vector<TGraphPoint>> pieces = ClipCurve(curve.Points, transform_);
    for (const std::vector<TGraphPoint>& piece : pieces) plotter.Polyline(piece);
    if (Options.CurveLabels && !pieces.empty()) {
      const TGraphPoint end = pieces.back().back();
      // Row is the pixel top of a label centred on the end point of the curve's last piece.
      labels.push_back({end, static_cast<int>(std::lround(transform_.PixelY(end.Y))) - h / 2, pen, color, curve.Label});
    }
  }
  std::vector<std::size_t> order(labels.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The stable sort keeps curve order among equal rows. Each label then takes its own row or the
  // first free row below the label before it, so labels are at least h apart. Worked, h = 12: rows
  // 100 and 105 become 100 and 112.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return labels[a].Row < labels[b].Row; });
  int nextFree = std::numeric_limits<int>::min();
  for (std::size_t i : order) {
    TLabel& label = labels[i];
    const int row = std::max(label.Row, nextFree);
    nextFree = row + h;
    plotter.SetPen(label.Pen, label.Color);
    // The vertical offset is the shift from the label's own row, so a label that did not move is
    // centred on its end point.
    plotter.Text({label.At, 4, row - label.Row - h / 2}, label.Text);
  }
  plotter.End();
}

bool TCurveChart::ZoomIn(int x1, int y1, int x2, int y2) {
  // The corners are pixels. A zoom needs a drawn chart and a box of non-zero width and height.
  if (!drawn_ || x1 == x2 || y1 == y2) return false;
  const TManualScale horizontalBefore =
      Options.Kind == TCurveKind::DistanceHead ? Options.DistanceScale : Options.TimeScale;
  // The scales in force before the zoom are pushed, so that ZoomOut can restore them.
  zoomStack_.push_back({Options.AutoHead, Options.AutoHorizontal, horizontalBefore, Options.HeadScale});
  const double xLow = transform_.DataX(std::min(x1, x2));
  const double xHigh = transform_.DataX(std::max(x1, x2));
  TManualScale& horizontal = HorizontalScaleStored();
  if (Options.Kind == TCurveKind::DistanceHead) {
    horizontal = {xLow, xHigh, 0.0};
  } else {
    // Time scales are stored in days, so the shown values are converted back.
    horizontal = {TimeInDays(xLow, Options.TimeUnit), TimeInDays(xHigh, Options.TimeUnit), 0.0};
  }
  // The larger pixel row is the lower head value, since pixel rows grow downward from top to
  // bottom. Intervals of 0 let the next Draw compute them.
  Options.HeadScale = {transform_.DataY(std::max(y1, y2)), transform_.DataY(std::min(y1, y2)), 0.0};
  Options.AutoHead = false;
  Options.AutoHorizontal = false;
  return true;
}

bool TCurveChart::ZoomOut() {
  if (zoomStack_.empty()) return false;
  // Undoes the most recent zoom; an empty history gives false and changes nothing.
  const TScales before = zoomStack_.back();
  zoomStack_.pop_back();
  Options.AutoHead = before.AutoHead;
  Options.AutoHorizontal = before.AutoHorizontal;
  HorizontalScaleStored() = before.Horizontal;
  Options.HeadScale = before.Head;
  return true;
}

void TCurveChart::AutoScale() {
  // The zoom history is left alone, so ZoomOut can still return to the zoomed scales.
  Options.AutoHead = true;
  Options.AutoHorizontal = true;
}

}  // namespace aquarond
