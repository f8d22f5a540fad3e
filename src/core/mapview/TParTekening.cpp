/*
 * Draws the contours of a node quantity as a map layer, in steps. Start resets the per-redraw
 * state, settles the levels and range, reads every node's value, collects the triangles to draw
 * and runs the first step. Each later Continue draws up to TrianglesPerStep more, and the last one
 * calls Finish, which sets the legend range in full-colour mode. ExaminedRange supplies data
 * ranges both to the layer and to TETekenContouren, which builds new layers, takes an interval
 * from a template layer and adds a layer to the map, possibly replacing an equal one.
 */
#include "mapview/TParTekening.h"

#include <algorithm>

#include "mapview/TCanvas.h"
#include "mapview/TNetwerk.h"
#include "model/TModel.h"
#include "model/Tnode.h"
#include "model/Triangles.h"
#include "options/TGlobalOptions.h"

namespace aquarond {

// The current node's value seeds the range even if that node fails the filters below. Its
// neighbours at positions 1 and Degree() are the boundary nodes exempted later. Without a current
// node and with no qualifying node, the default 0 .. 0 is returned.
TContourRange ExaminedRange(const TModel& model, int kind, int index, bool drawnOnly) {
  TContourRange range;
  const Tnode* current = model.Node(model.CurrentNode);
  const Tnode* first = nullptr;
  const Tnode* last = nullptr;
  bool started = false;
  if (current != nullptr) {
    range.Minimum = range.Maximum = model.GetValue(*current, index, kind);
    started = true;
    if (current->Degree() > 0) {
      first = current->Neighbours.Get(1);
      last = current->Neighbours.Get(current->Degree());
    }
  }
  for (const Tnode* node : model.Nodes) {
    const int state = node->ViewState;
    if (state == ViewState::NotExamined || (drawnOnly && state != ViewState::Drawn)) continue;
    // An undrawn boundary node counts only when it is one of those two neighbours.
    if (node->IsBoundary() && state != ViewState::Drawn && node != first && node != last) continue;
    const double value = model.GetValue(*node, index, kind);
    if (!started) {
      range.Minimum = range.Maximum = value;
      started = true;
    }
    range.Minimum = std::min(range.Minimum, value);
    range.Maximum = std::max(range.Maximum, value);
  }
  return range;
}

// --- the layer ----------------------------------------------------------------------------------

TParTekening::TParTekening(std::string name, TColor color, int kind, int layerNumber)
    : TTekening(std::move(name), color, TTekeningKind::Contours), LayerNumber(layerNumber), QuantityKind(kind) {}

TContourMode TParTekening::Mode() const {
  // Labels and interval 0 are always drawn as borders, whatever FullColor says.
  if (QuantityKind == LabelKind || Interval == 0.0) return TContourMode::Borders;
  return FullColor ? TContourMode::FullColour : TContourMode::Lines;
}

bool TParTekening::CoversEarlierLayers() const {
  // Only an automatic full-colour layer over all triangles counts as covering the layers below it.
  return Automatic && !NonMarkedOnly && Mode() == TContourMode::FullColour;
}

std::optional<std::string> TParTekening::IntervalText() const { return aquarond::IntervalText(Interval, Interval); }

bool TParTekening::Start(TNetwerk& view) {
  const TModel& model = view.Model();
  triangles_.clear();
  brush_ = -1;
  next_ = 0;
  drawn_ = 0;
  counted_ = false;
  const TContourMode mode = Mode();
  // Borders need no levels, so range and start level are left unchanged in that mode.
  if (mode != TContourMode::Borders) {
    if (Automatic) {
      const TContourRange range = ExaminedRange(model, QuantityKind, LayerNumber);
      RangeMin = range.Minimum;
      RangeMax = range.Maximum;
      if (mode == TContourMode::Lines) {
        // In line mode the legend range follows only the drawn nodes, while the levels span all
        // examined ones.
        const TContourRange drawn = ExaminedRange(model, QuantityKind, LayerNumber, true);
        LegendMin = drawn.Minimum;
        LegendMax = drawn.Maximum;
      }
    }
    if (!DrawableRange(RangeMin, RangeMax, Interval)) {
      // A refused range stops the redraw before any triangle is collected.
      if (OnRefused) OnRefused();
      return false;
    }
    StartLevel = StartLevelNumber(RangeMin, Interval);
  }
  // levels_ holds copies of these fields, so every triangle of one redraw is cut with the same
  // levels.
  levels_ = {Interval, Automatic, RangeMin, RangeMax, StartLevel};
  // The triangles touching the drawn part of the map: a corner drawn, or examined and inside.
  const auto shown = [](const Tnode& node) {
    return node.ViewState == ViewState::Drawn || (node.ViewState != ViewState::NotExamined && !node.IsBoundary());
  };
  // Values are stored by node number - 1, so node numbers are taken to run from 1 to NodeCount.
  values_.resize(static_cast<std::size_t>(model.NodeCount()));
  for (const Tnode* node : model.Nodes)
    values_[static_cast<std::size_t>(node->Number - 1)] = model.GetValue(*node, LayerNumber, QuantityKind);
  ForEachTriangle(model.Nodes, [&](const Tnode& a, const Tnode& b, const Tnode& c) {
    // A triangle is kept when any one of its corners is shown.
    if (!shown(a) && !shown(b) && !shown(c)) return;
    if (NonMarkedOnly && a.IsMarked() && b.IsMarked() && c.IsMarked()) return;
    triangles_.push_back({&a, &b, &c});
  });
  return Continue(view);
}

bool TParTekening::Continue(TNetwerk& view) {
  // An interruption keeps next_, so drawing ends without Finish and the legend range stays as it
  // was.
  if (view.Interrupted()) return false;
  brush_ = -1;  // others may have drawn between the steps
  // At least one triangle per step, even when TrianglesPerStep is 0 or negative. Example: 1000
  // triangles at 400 per step end at 400, 800 and 1000, and only the third call finishes and
  // returns false.
  const std::size_t end = std::min(triangles_.size(), next_ + static_cast<std::size_t>(std::max(1, TrianglesPerStep)));
  for (; next_ < end; ++next_) DrawTriangle(view, triangles_[next_]);
  if (next_ < triangles_.size()) return true;
  Finish(view);
  return false;
}

void TParTekening::DrawTriangle(TNetwerk& view, const std::array<const Tnode*, 3>& corners) {
  std::array<TContourCorner, 3> values;
  for (std::size_t i = 0; i < 3; ++i)
    values[i] = {corners[i]->X, corners[i]->Y, values_[static_cast<std::size_t>(corners[i]->Number - 1)]};
  geometry_.Clear();
  ContourTriangle(values, Mode(), levels_, geometry_);
  ++drawn_;
  TCanvas* canvas = view.Canvas();
  TPixelPoint a, b;
  if (!geometry_.Segments.empty()) {
    view.SetPenColor(Color);
    // Lines change the pen, so the remembered fill colour no longer matches the pen and must be
    // set again.
    brush_ = -1;
    for (const TContourSegment& segment : geometry_.Segments)
      if (view.ToScreen(segment.A.X, segment.A.Y, a) && view.ToScreen(segment.B.X, segment.B.Y, b))
        view.Line(a.X, a.Y, b.X, b.Y);
  }
  if (!geometry_.Pieces.empty() && canvas != nullptr) {
    std::vector<TPixelPoint>& polygon = polygon_;
    for (const TContourPiece& piece : geometry_.Pieces) {
      polygon.clear();
      for (int i = 0; i < piece.Count; ++i) {
        TPixelPoint p;
        if (!view.ToScreen(piece.Points[static_cast<std::size_t>(i)].X, piece.Points[static_cast<std::size_t>(i)].Y, p))
          break;
        polygon.push_back(p);
      }
      // A piece with any corner that does not map to the screen is skipped whole.
      if (static_cast<int>(polygon.size()) != piece.Count) continue;
      if (piece.Color != brush_) {  // pen and brush change only with the colour
        const TColor color = view.Options().Palette(piece.Color);
        view.SetPenColor(color);
        canvas->SetBrush(color, TBrushPattern::Solid);
        brush_ = piece.Color;
      }
      canvas->Polygon(polygon);
    }
  }
  // Only levels that pass through the triangle and have an end inside the view are counted for the
  // legend.
  for (const TContourCrossing& crossing : geometry_.Crossings) {
    if (!crossing.Passes) continue;
    const bool inside = (view.ToScreen(crossing.A.X, crossing.A.Y, a) && view.IsInside(a.X, a.Y)) ||
                        (view.ToScreen(crossing.B.X, crossing.B.Y, b) && view.IsInside(b.X, b.Y));
    if (!inside) continue;
    if (!counted_) {
      lowestCounted_ = highestCounted_ = crossing.Level;
      counted_ = true;
    }
    lowestCounted_ = std::min(lowestCounted_, crossing.Level);
    highestCounted_ = std::max(highestCounted_, crossing.Level);
  }
}

void TParTekening::Finish(TNetwerk&) {
  if (Mode() != TContourMode::FullColour) return;
  // A drawing that counted no level keeps the legend range it had.
  if (counted_) {
    // Example: levels 3 to 7 at interval 0.5 give a legend from 1.5 - 0.5 = 1.0 to 3.5 + 0.5 =
    // 4.0.
    LegendMin = static_cast<double>(lowestCounted_) * Interval - Interval;
    LegendMax = static_cast<double>(highestCounted_) * Interval + Interval;
    LegendColorNumber = ContourColorNumber(lowestCounted_);
  }
  // The callback runs even when no level was counted.
  if (OnLegend) OnLegend(*this);
}

void TParTekening::DrawLegend(TCanvas& canvas) const {
  // Three wavy level lines.
  canvas.SetPenColor(Color);
  // Zigzag lines at y = 2, 5, 8, ... for as long as y stays below LegendSize.
  for (int y = 2; y < LegendSize; y += 3) canvas.Polyline({{0, y + 1}, {3, y}, {6, y + 1}, {10, y}});
}

// --- the drawer ---------------------------------------------------------------------------------

std::unique_ptr<TParTekening> TETekenContouren::NewLayer(const TNetwerk& view, int kind, int index,
                                                         const std::string& name) const {
  auto layer = std::make_unique<TParTekening>(name, view.DrawingColor, kind, index);
  layer->FullColor = view.FullColor && kind != LabelKind;
  const TContourRange range = ExaminedRange(view.Model(), kind, index);
  // The dialog values, the drawing range and the legend range all start as the same examined
  // range.
  layer->Minimum = layer->RangeMin = layer->LegendMin = range.Minimum;
  layer->Maximum = layer->RangeMax = layer->LegendMax = range.Maximum;
  return layer;
}

bool TETekenContouren::ChooseInterval(TNetwerk& view, TParTekening& layer) const {
  for (const auto& item : view.Layers()) {
    auto* earlier = dynamic_cast<TParTekening*>(item.get());
    // Layers that are not contour layers, or no longer templates, are passed over. Only the first
    // template found is examined.
    if (earlier == nullptr || !earlier->Template) continue;
    earlier->Template = false;
    if (earlier->QuantityKind == layer.QuantityKind && earlier->LayerNumber == layer.LayerNumber) {
      layer.Interval = earlier->Interval;
      layer.Automatic = earlier->Automatic;
      layer.Minimum = earlier->Minimum;
      layer.Maximum = earlier->Maximum;
      return true;
    }
    // A template of another quantity loses its mark too but ends the search, so the interval is
    // then chosen automatically.
    break;
  }
  layer.Interval = AutomaticInterval(layer.Minimum, layer.Maximum);
  return false;
}

TParTekening& TETekenContouren::AddLayer(TNetwerk& view, std::unique_ptr<TParTekening> layer) const {
  // The start level is only computed for a positive interval. With 0 the borders need none.
  if (layer->Interval > 0.0) layer->StartLevel = StartLevelNumber(layer->RangeMin, layer->Interval);
  const TTekening* replaced = nullptr;
  if (layer->Automatic) {
    // Only an automatic layer replaces an earlier one, and only the first matching layer in the
    // list.
    for (const auto& item : view.Layers()) {
      const auto* earlier = dynamic_cast<const TParTekening*>(item.get());
      if (earlier != nullptr && earlier->LayerNumber == layer->LayerNumber &&
          earlier->QuantityKind == layer->QuantityKind && earlier->FullColor == layer->FullColor &&
          (layer->QuantityKind == LabelKind || earlier->Interval == layer->Interval)) {
        replaced = earlier;
        break;
      }
    }
  }
  auto& added = static_cast<TParTekening&>(view.AddLayer(std::move(layer)));
  // The new layer is added before the matching earlier one is removed, and replaced is used only
  // to name that earlier layer.
  if (replaced != nullptr) view.RemoveLayer(replaced);
  return added;
}

}  // namespace aquarond
