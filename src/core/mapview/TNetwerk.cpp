/*
 * Holds the map view: the frame that maps model coordinates onto the canvas, the list of layers,
 * and a drawing machine that works in steps. StartRedraw clears the canvas and then either resets
 * the node states for a network drawing or places the nodes without drawing. DrawStep advances one
 * unit per call until FinishDrawing, and StopDrawing ends a drawing early. Pass spreads outwards
 * from placed nodes through their neighbours, so only network parts reached from visible nodes are
 * drawn. Node ViewState, screen positions and crossings are shared by drawing, picking and
 * marking. Zoom, fit and pan change the frame while keeping the current node and the model extent
 * in view.
 */
#include "mapview/TNetwerk.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "mapview/MapColors.h"
#include "model/TModel.h"
#include "model/Tnode.h"
#include "options/TGlobalOptions.h"
#include "support/Rounding.h"

namespace aquarond {

namespace {

/// Largest number of zoom steps any loop takes: from the smallest to the largest scale number
/// the sequence has far fewer values.
constexpr int MaxZoomSteps = 400;

/// Rounds a screen coordinate; false when it is not finite or does not fit an int.
bool RoundPixel(double value, int& pixel) {
  // NaN and infinities fail before rounding, and a finite value beyond the int range fails instead
  // of wrapping, so callers treat that point as one that cannot be placed.
  if (!std::isfinite(value)) return false;
  const double rounded = RoundHalfEven(value);
  if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) return false;
  pixel = static_cast<int>(rounded);
  return true;
}

// Examine records a point that cannot be converted by setting both coordinates to OffSurface.
bool HasOffSurfacePosition(const Tnode& node) { return node.ScreenX == OffSurface && node.ScreenY == OffSurface; }

}  // namespace

TNetwerk::TNetwerk(TModel& model, const TGlobalOptions& options) : model_(model), options_(options) {
  marksColor_ = options_.GenerateGridColor();
  DrawingColor = options_.GenerateGridColor();
}

TNetwerk::~TNetwerk() = default;

// --- canvas ------------------------------------------------------------------------------------

void TNetwerk::SetCanvasSize(int width, int height) {
  // Negative sizes count as 0, and the centre is the integer half: a width of 801 puts CX at 400.
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  frame_.CX = width_ / 2;
  frame_.CY = height_ / 2;
}

void TNetwerk::Resize(int width, int height, bool maximised) {
  const bool enlarged = width > width_ || height > height_;
  SetCanvasSize(width, height);
  if (model_.NodeCount() == 0) return;
  if (maximised) {
    TPixelPoint a, b;
    // After maximising, the view is refitted only when neither the lower-right nor the upper-left
    // corner of the model is on the canvas.
    const bool cornerA = ToScreen(model_.XMax, model_.YMin, a) && IsInside(a.X, a.Y);
    const bool cornerB = ToScreen(model_.XMin, model_.YMax, b) && IsInside(b.X, b.Y);
    if (!cornerA && !cornerB) Fit();
    return;
  }
  // Only a canvas that did not grow pulls the current node back inside before the model is framed.
  if (!enlarged) KeepCurrentInside();
  FrameModel();
}

// --- geometry ----------------------------------------------------------------------------------

void TNetwerk::SetScale(double scaleNumber) {
  frame_.Scale = scaleNumber;
  // Every screen conversion reads k_, so it is always set together with the scale number; a scale
  // number of 0 gives an infinite k_, which ZoomAllowed rejects.
  k_ = PixelsPerUnitAtOne / scaleNumber;
}

void TNetwerk::SetFrame(const TViewFrame& frame) {
  frame_ = frame;
  SetScale(frame.Scale);
}

void TNetwerk::SetWorldCenter(double x, double y) {
  frame_.X0 = x;
  frame_.Y0 = y;
}

int TNetwerk::ScreenX(double x) const {
  int pixel = 0;
  // The model offset is rounded first and CX added afterwards, as in ToScreen, so both give the
  // same pixel; a value that cannot be converted yields 0.
  return RoundPixel((x - frame_.X0) * k_, pixel) && RoundPixel(double(pixel) + frame_.CX, pixel) ? pixel : 0;
}

int TNetwerk::ScreenY(double y) const {
  int pixel = 0;
  // Screen y grows downwards, so the rounded model offset is subtracted from CY.
  return RoundPixel((y - frame_.Y0) * k_, pixel) && RoundPixel(double(frame_.CY) - pixel, pixel) ? pixel : 0;
}

bool TNetwerk::ToScreen(double x, double y, TPixelPoint& point) const {
  int dx = 0, dy = 0;
  if (!RoundPixel((x - frame_.X0) * k_, dx) || !RoundPixel((y - frame_.Y0) * k_, dy)) return false;
  int sx = 0, sy = 0;
  if (!RoundPixel(double(dx) + frame_.CX, sx) || !RoundPixel(double(frame_.CY) - dy, sy)) return false;
  point = {sx, sy};
  return true;
}

// --- mode and colours --------------------------------------------------------------------------

TColor TNetwerk::BackgroundColor() const { return options_.MapBackgroundColor(); }

TColor TNetwerk::ContrastColor() const { return aquarond::ContrastColor(BackgroundColor()); }

TColor TNetwerk::MarkerColor() const { return aquarond::MarkerColor(mode_, BackgroundColor()); }

TColor TNetwerk::MarkingColor() const { return ReadableOn(options_.MarkingGridColor(), BackgroundColor()); }

TColor TNetwerk::ConnectionColor(const Tnode& a, const Tnode& b) const {
  // Generator modes draw every connection in the generate colour; otherwise a connection gets the
  // marking colour only when both of its ends are marked.
  if (IsGeneratorMode(mode_)) return options_.GenerateGridColor();
  if (a.IsMarked() && b.IsMarked()) return MarkingColor();
  return ContrastColor();
}

// --- layers ------------------------------------------------------------------------------------

TTekening& TNetwerk::AddLayer(std::unique_ptr<TTekening> layer) {
  layers_.push_back(std::move(layer));
  return *layers_.back();
}

TTekening& TNetwerk::InsertLayerFront(std::unique_ptr<TTekening> layer) {
  layers_.insert(layers_.begin(), std::move(layer));
  return *layers_.front();
}

void TNetwerk::MoveLayerToEnd(const TTekening* layer) {
  const auto at =
      std::find_if(layers_.begin(), layers_.end(), [layer](const auto& item) { return item.get() == layer; });
  // rotate moves the found layer to the back and keeps the order of the others; an unknown pointer
  // changes nothing.
  if (at != layers_.end()) std::rotate(at, at + 1, layers_.end());
}

TTekening* TNetwerk::FindLayer(const std::string& name) const {
  for (const auto& layer : layers_)
    if (layer->Name == name) return layer.get();
  return nullptr;
}

int TNetwerk::LayerIndex(const TTekening* layer) const {
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].get() == layer) return static_cast<int>(i);
  return -1;
}

TTekening& TNetwerk::ShowNamedLayer(const std::string& name, TColor color) {
  const int index = LayerIndex(FindLayer(name));
  // An existing layer of that name is taken out and appended again, so it is drawn last, shown,
  // and with the given colour as its own.
  if (index < 0) return AddLayer(MakeNamedLayer(name, color));
  auto layer = std::move(layers_[static_cast<std::size_t>(index)]);
  layers_.erase(layers_.begin() + index);
  layer->Color = color;
  layer->OwnColor = true;
  layer->Visible = true;
  return AddLayer(std::move(layer));
}

void TNetwerk::RemoveLayer(const TTekening* layer) {
  StopDrawing();  // first: it may release invalid layers, which moves the others
  const int index = LayerIndex(layer);
  if (index >= 0) layers_.erase(layers_.begin() + index);
}

void TNetwerk::ClearLayers() {
  StopDrawing();
  layers_.clear();
}

void TNetwerk::ReorderLayers(const std::vector<const TTekening*>& order) {
  StopDrawing();
  std::vector<std::unique_ptr<TTekening>> reordered;
  for (const TTekening* wanted : order) {
    const int index = LayerIndex(wanted);
    // Layers are moved in the order given; a pointer that is not in the list is skipped.
    if (index >= 0) reordered.push_back(std::move(layers_[static_cast<std::size_t>(index)]));
  }
  layers_ = std::move(reordered);  // the layers not named are released here
}

void TNetwerk::ClearOwnColors() {
  for (const auto& layer : layers_)
    if (layer->Name == LayerName::ModelGrid || layer->Name == LayerName::ModelBoundary) layer->OwnColor = false;
}

// --- drawing -----------------------------------------------------------------------------------

int TNetwerk::CurrentNumber() const { return model_.Node(model_.CurrentNode) ? model_.CurrentNode : 0; }

Tnode* TNetwerk::CurrentNode() const { return model_.Node(model_.CurrentNode); }

void TNetwerk::StartRedraw(TRedrawKind kind) {
  redrawKind_ = kind;
  interrupted_ = false;
  activeLayer_ = nullptr;
  layerIndex_ = 0;
  // The background picture is drawn straight after clearing, before the network or any layer, so
  // everything else lies on top of it.
  if (canvas_) canvas_->Clear(BackgroundColor());
  if (Background && Background->Visible) Background->Draw(*this);
  if (kind == TRedrawKind::Network) {
    ResetViewStates();
    stage_ = Stage::Network;
    return;
  }
  // Layers need node screen positions and states, so Place computes them with no canvas attached
  // before the first layer starts.
  Place();
  stage_ = Stage::Layers;
}

// Each call does one unit of work: one Pass, one layer started, or one Continue of the active
// layer. Finish runs FinishDrawing once and only then returns false; Idle returns false at once.
bool TNetwerk::DrawStep() {
  switch (stage_) {
    case Stage::Idle: return false;
    case Stage::Network:
      if (!Pass({})) stage_ = Stage::Finish;
      return true;
    case Stage::Layers:
      if (!StartNextLayer()) stage_ = Stage::Finish;
      return true;
    case Stage::LayerSteps:
      // A layer whose Continue returns false is done, and the next call picks the layer after it.
      if (!activeLayer_->Continue(*this)) {
        activeLayer_ = nullptr;
        stage_ = Stage::Layers;
      }
      return true;
    case Stage::Finish:
      FinishDrawing();
      stage_ = Stage::Idle;
      return false;
  }
  return false;
}

void TNetwerk::Redraw(TRedrawKind kind) {
  StartRedraw(kind);
  while (DrawStep()) {
  }
}

void TNetwerk::StopDrawing() {
  // When idle nothing happens, so FinishDrawing runs once per drawing; interrupted_ tells
  // FinishDrawing and the loops over nodes to skip the rest of their work.
  if (stage_ == Stage::Idle) return;
  interrupted_ = true;
  activeLayer_ = nullptr;
  FinishDrawing();
  stage_ = Stage::Idle;
}

bool TNetwerk::StartNextLayer() {
  // An automatic full-colour contour layer covers everything before it: only the map grids
  // before the last such layer are drawn.
  std::size_t coverFrom = 0;
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i]->Visible && layers_[i]->CoversEarlierLayers()) coverFrom = i;
  while (layerIndex_ < layers_.size()) {
    TTekening& layer = *layers_[layerIndex_++];
    if (!layer.Visible) continue;
    // layerIndex_ has already been advanced, so layerIndex_ - 1 is the index of this layer.
    if (layerIndex_ - 1 < coverFrom && layer.Kind() != TTekeningKind::MapGrid) continue;
    if (layer.Name == LayerName::MarkedNodePoints) marksColor_ = layer.Color;
    // A layer whose Start returns false is already finished; true leaves it active for Continue
    // steps. Either way, one layer is handled per call.
    if (layer.Start(*this)) {
      activeLayer_ = &layer;
      stage_ = Stage::LayerSteps;
    }
    return true;
  }
  return false;
}

void TNetwerk::FinishDrawing() {
  if (redrawKind_ == TRedrawKind::Network) {
    // The value layer and the balance areas are added only after a network drawing that ran to its
    // end in the matching modes.
    if (!interrupted_ && ValueLayer && ValueLayer->Visible && (mode_ == moWalk || mode_ == moEnter))
      ValueLayer->Draw(*this);
    if (mode_ == moWalk) {
      marksColor_ = options_.GenerateGridColor();
      if (ShowBalanceAreas && !interrupted_) DrawBalanceAreas();
    }
  } else {
    if (mode_ == moDraw && !interrupted_ && AfterLayers) AfterLayers();
    // Layers flagged Invalid are released only here, when no layer is active any more.
    std::erase_if(layers_, [](const std::unique_ptr<TTekening>& layer) { return layer->Invalid; });
  }
  if (DrawEditState) DrawEditState();
}

void TNetwerk::ResetViewStates() {
  crossings_.clear();
  for (Tnode* node : model_.Nodes) node->ViewState = ViewState::NotExamined;
  // At first only the current node is examined; Pass spreads out from it when it lies on the
  // canvas.
  if (Tnode* current = CurrentNode()) Examine(*current);
}

void TNetwerk::Examine(Tnode& node) {
  // Each node is examined once per drawing; later calls keep its state, including Drawing and
  // Drawn.
  if (node.ViewState != ViewState::NotExamined) return;
  TPixelPoint point;
  if (!ToScreen(node.X, node.Y, point)) {
    node.ScreenX = OffSurface;
    node.ScreenY = OffSurface;
    node.ViewState = ViewState::Outside;
    return;
  }
  node.ScreenX = point.X;
  node.ScreenY = point.Y;
  // A node that converts but lies off the canvas is Outside and keeps a real position, so
  // connections to it can still be drawn.
  node.ViewState = IsInside(point.X, point.Y) ? ViewState::Placed : ViewState::Outside;
}

void TNetwerk::DrawNetworkConnection(Tnode& from, Tnode& to, const TGridPen& pen) {
  // Ends that could not be converted are skipped; ends that merely lie outside the canvas are
  // still drawn.
  if (!canvas_ || HasOffSurfacePosition(from) || HasOffSurfacePosition(to)) return;
  SetPenColor(pen.Fixed ? pen.Color : ConnectionColor(from, to));
  Segment(from.ScreenX, from.ScreenY, to.ScreenX, to.ScreenY);
}

// One step of the spreading: Placed nodes become Drawing. Each Drawing node draws its connections
// to every neighbour not yet Drawn and examines those neighbours, so the ones on the canvas become
// Placed for the next pass. The node then ends as Drawn. Returns true while work remains.
bool TNetwerk::Pass(const TGridPen& pen) {
  bool anyPlaced = false;
  for (Tnode* node : model_.Nodes) {
    if (node->ViewState == ViewState::Placed) {
      node->ViewState = ViewState::Drawing;
      anyPlaced = true;
    }
  }
  const int current = CurrentNumber();
  int drawnCount = 0;
  bool onlyCurrent = true;
  if (anyPlaced) {
    for (Tnode* node : model_.Nodes) {
      if (node->ViewState != ViewState::Drawing) continue;
      for (Tnode* neighbour : node->Neighbours) {
        // Skipping Drawn neighbours draws a connection between two nodes of the same pass once,
        // from the end handled first.
        if (neighbour->ViewState == ViewState::Drawn) continue;
        Examine(*neighbour);
        DrawNetworkConnection(*node, *neighbour, pen);
      }
      node->ViewState = ViewState::Drawn;
      ++drawnCount;
      onlyCurrent = onlyCurrent && node->Number == current;
    }
  }
  // Example: a pass that drew only the current node, or nothing, falls through; two nodes, or one
  // node other than the current, mean another pass.
  if (drawnCount > 1 || (drawnCount == 1 && !onlyCurrent)) return true;

  // Nothing new but the current node: show the connections that cross the canvas with both ends
  // outside (those with an end inside are drawn from that end), each once per drawing, and find
  // visible parts that the current node does not reach through visible nodes.
  for (Tnode* node : model_.Nodes) {
    if (node->ViewState != ViewState::Outside) continue;
    for (Tnode* neighbour : node->Neighbours) {
      // The number order handles each pair from its lower end, and crossings_ stops a pair from
      // being drawn again in a later pass.
      if (neighbour->ViewState != ViewState::Outside || neighbour->Number < node->Number) continue;
      if (crossings_.insert({node->Number, neighbour->Number}).second) DrawNetworkConnection(*node, *neighbour, pen);
    }
  }
  bool found = false;
  for (Tnode* node : model_.Nodes) {
    // Only boundary nodes still unexamined can be seeds; each one found on the canvas becomes
    // Placed, and the next pass draws from it.
    if (!node->IsBoundary() || node->ViewState != ViewState::NotExamined) continue;
    TPixelPoint point;
    if (ToScreen(node->X, node->Y, point) && IsInside(point.X, point.Y)) {
      node->ScreenX = point.X;
      node->ScreenY = point.Y;
      node->ViewState = ViewState::Placed;
      found = true;
    }
  }
  // The lone current node counts as progress, so one more pass runs after it.
  return drawnCount > 0 || found;
}

void TNetwerk::Place() {
  TCanvas* canvas = canvas_;
  // The canvas is detached so that every drawing call is skipped while positions and states are
  // computed; it is restored after the last pass.
  canvas_ = nullptr;
  ResetViewStates();
  while (Pass({})) {
  }
  canvas_ = canvas;
}

// --- primitives --------------------------------------------------------------------------------

void TNetwerk::SetPenColor(TColor color) {
  penColor_ = color;
  if (canvas_) canvas_->SetPenColor(color);
}

void TNetwerk::SetXorMode(bool on) {
  if (canvas_) canvas_->SetXorMode(on);
}

void TNetwerk::Line(int x1, int y1, int x2, int y2) {
  if (canvas_) canvas_->Line(x1, y1, x2, y2);
}

void TNetwerk::Segment(int x1, int y1, int x2, int y2) {
  if (!canvas_) return;
  canvas_->Line(x1, y1, x2, y2);
  canvas_->Pixel(x2, y2, penColor_);
}

void TNetwerk::PixelAt(int x, int y) {
  if (canvas_) canvas_->Pixel(x, y, penColor_);
}

void TNetwerk::EllipseBox(int left, int top, int right, int bottom) {
  if (canvas_) canvas_->Ellipse(left, top, right, bottom);
}

void TNetwerk::DrawConnection(const Tnode& a, const Tnode& b, TColor color) {
  TPixelPoint pa, pb;
  if (!canvas_ || !ToScreen(a.X, a.Y, pa) || !ToScreen(b.X, b.Y, pb)) return;
  SetPenColor(color);
  Segment(pa.X, pa.Y, pb.X, pb.Y);
}

void TNetwerk::DrawNodePoint(const Tnode& node, TColor color) {
  TPixelPoint point;
  if (canvas_ && ToScreen(node.X, node.Y, point)) canvas_->Pixel(point.X, point.Y, color);
}

// --- layers drawn by name ----------------------------------------------------------------------

void TNetwerk::DrawNodePoints(TColor color, bool markedOnly) {
  if (!canvas_) return;
  for (const Tnode* node : model_.Nodes) {
    if (interrupted_) return;
    // Only Drawn nodes have a screen position from this drawing; other nodes may still hold
    // positions from an earlier frame.
    if (node->ViewState != ViewState::Drawn || (markedOnly && !node->IsMarked())) continue;
    canvas_->Pixel(node->ScreenX, node->ScreenY, color);
  }
}

void TNetwerk::DrawConnectedMarked(TColor color) {
  if (!canvas_) return;
  SetPenColor(color);
  for (const Tnode* node : model_.Nodes) {
    if (interrupted_) return;
    // Outside nodes with a real position count, so marked connections that leave the canvas still
    // show; each pair is drawn once, from its lower-numbered end.
    if (!node->IsMarked() || node->ViewState == ViewState::NotExamined || HasOffSurfacePosition(*node)) continue;
    for (const Tnode* neighbour : node->Neighbours) {
      if (neighbour->Number < node->Number || !neighbour->IsMarked()) continue;
      if (neighbour->ViewState == ViewState::NotExamined || HasOffSurfacePosition(*neighbour)) continue;
      Segment(node->ScreenX, node->ScreenY, neighbour->ScreenX, neighbour->ScreenY);
    }
  }
}

void TNetwerk::DrawBoundary(bool ownColor, TColor color) {
  if (!canvas_ || model_.NodeCount() == 0) return;
  const int limit = model_.NodeCount();  // a boundary has fewer connections than the network has nodes
  const auto drawn = [](const Tnode& node) { return node.ViewState == ViewState::Drawn; };
  Tnode* start = nullptr;
  // With its own colour the walk starts at the first boundary node in list order. Otherwise it
  // follows first neighbours from node 1, for at most limit steps, until it meets a boundary node.
  if (ownColor) {
    for (Tnode* node : model_.Nodes)
      if (node->IsBoundary()) {
        start = node;
        break;
      }
  } else {
    start = model_.Node(1);
    for (int steps = 0; start && !start->IsBoundary() && steps < limit; ++steps) start = start->Neighbours.Get(1);
    if (start && !start->IsBoundary()) start = nullptr;
  }
  if (!start) return;
  SetPenColor(ownColor ? color : MarkingColor());
  Tnode* node = start;
  // Walks first neighbours around the boundary until it is back at the start, meets a missing
  // neighbour, or has taken limit steps.
  for (int steps = 0; steps < limit; ++steps) {
    Tnode* next = node->Neighbours.Get(1);
    if (!next) return;
    // Own colour: a connection shows when its far end is drawn or its near end is (the far end
    // of the connection before it); the first always. Default: when either end is drawn.
    const bool show = ownColor ? (steps == 0 || drawn(*next) || drawn(*node)) : (drawn(*next) || drawn(*node));
    if (show) DrawConnection(*node, *next, penColor_);
    node = next;
    if (node == start) return;
  }
}

void TNetwerk::DrawBalanceAreas() {
  if (!canvas_) return;
  const TColor color = ContrastColor();
  struct TPointD {
    double X, Y;
  };
  const auto screen = [this](double x, double y) {
    return TPointD{(x - frame_.X0) * k_ + frame_.CX, frame_.CY - (y - frame_.Y0) * k_};
  };
  for (const Tnode* node : model_.Nodes) {
    if (interrupted_) return;
    if (!node->IsBalanceNode()) continue;
    if (node->ViewState != ViewState::Outside && node->ViewState != ViewState::Drawn) continue;
    // A balance node is shaded when it or any neighbour was drawn; Outside nodes are kept because
    // their area can still overlap the canvas.
    bool seen = node->ViewState == ViewState::Drawn;
    for (const Tnode* neighbour : node->Neighbours) seen = seen || neighbour->ViewState == ViewState::Drawn;
    if (!seen) continue;
    const int degree = node->Degree();
    // A boundary node has one gap in its ring of neighbours, so it has one pair fewer. Each pair
    // k, k+1 (wrapping to 1) spans a quadrilateral: the node, two edge midpoints, and the centroid
    // of the triangle.
    const int pairs = node->IsBoundary() ? degree - 1 : degree;
    for (int k = 1; k <= pairs && degree >= 2; ++k) {
      const Tnode& a = *node->Neighbours.Get(k);
      const Tnode& b = *node->Neighbours.Get(k == degree ? 1 : k + 1);
      const TPointD quad[4] = {screen(node->X, node->Y), screen((node->X + a.X) / 2, (node->Y + a.Y) / 2),
                               screen((node->X + a.X + b.X) / 3, (node->Y + a.Y + b.Y) / 3),
                               screen((node->X + b.X) / 2, (node->Y + b.Y) / 2)};
      double top = quad[0].Y, bottom = quad[0].Y;
      for (const TPointD& p : quad) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
      }
      const int firstRow = std::max(1, static_cast<int>(std::ceil(top)));
      const int lastRow = std::min(height_ - 1, static_cast<int>(std::floor(bottom)));
      // Only odd rows from 1 to height-1 are filled. Example: top 4.2 gives firstRow 5, then rows
      // 7, 9 and so on; a firstRow of 6 would start at 7.
      for (int y = firstRow | 1; y <= lastRow; y += 2) {
        // Crossings of the row with the quadrilateral's sides (half-open in y), filled pairwise.
        double crossings[4];
        int count = 0;
        for (int i = 0; i < 4; ++i) {
          const TPointD& p = quad[i];
          const TPointD& q = quad[(i + 1) % 4];
          // The half-open test counts a vertex lying on the row only once, which keeps the number
          // of crossings even.
          if ((p.Y <= y && q.Y > y) || (q.Y <= y && p.Y > y))
            crossings[count++] = p.X + (y - p.Y) / (q.Y - p.Y) * (q.X - p.X);
        }
        for (int i = 1; i < count; ++i)  // at most four crossings: insertion sort
          for (int j = i; j > 0 && crossings[j] < crossings[j - 1]; --j) std::swap(crossings[j], crossings[j - 1]);
        for (int c = 0; c + 1 < count; c += 2) {
          const int from = std::max(1, static_cast<int>(std::ceil(crossings[c])));
          const int to = std::min(width_ - 1, static_cast<int>(std::floor(crossings[c + 1])));
          for (int x = from | 1; x <= to; x += 2)
            if ((x + y) % 4 == 0) canvas_->Pixel(x, y, color);
        }
      }
    }
  }
}

// --- overlays ----------------------------------------------------------------------------------

void TNetwerk::DrawNodeMarker(TCanvas& canvas) const {
  const Tnode* current = CurrentNode();
  TPixelPoint point;
  if (!current || !ToScreen(current->X, current->Y, point)) return;
  // The marker is skipped when the node lies more than 2 pixels beyond an edge of the canvas.
  if (point.X < -2 || point.Y < -2 || point.X > width_ + 2 || point.Y > height_ + 2) return;
  // A wide diamond in the marker colour around a small one in the grid's colour: found at a glance
  // whatever the density of the network.
  canvas.SetPenColor(MarkerColor());
  canvas.Mark(point.X, point.Y, TMarkShape::LargeDiamond);
  // When the contrast colour equals the marker colour, the inner diamond takes the background
  // colour so the two diamonds stay apart.
  canvas.SetPenColor(ContrastColor() == MarkerColor() ? BackgroundColor() : ContrastColor());
  canvas.Mark(point.X, point.Y, TMarkShape::Diamond);
}

void TNetwerk::DrawMarks(TCanvas& canvas, bool lit) const {
  // marksColor_ is taken from the marked-node-points layer during a layer drawing and reset to the
  // generate colour after a network drawing in walk mode.
  const TColor color = lit ? marksColor_ : MakeColor(0, 0, 0);
  for (const Tnode* node : model_.Nodes)
    if (node->IsMarked() && node->ViewState == ViewState::Drawn) canvas.Pixel(node->ScreenX, node->ScreenY, color);
}

void TNetwerk::DrawRubberBand(TCanvas& canvas, TPixelPoint a, TPixelPoint b) {
  // Drawing in XOR means that drawing the same rectangle again restores the pixels beneath it; the
  // mode is switched off afterwards.
  canvas.SetXorMode(true);
  canvas.SetPenColor(MakeColor(255, 255, 255));
  canvas.Polyline({{a.X, a.Y}, {b.X, a.Y}, {b.X, b.Y}, {a.X, b.Y}, {a.X, a.Y}});
  canvas.SetXorMode(false);
}

// --- zoom, pan, fit ----------------------------------------------------------------------------

bool TNetwerk::ExtentTransformable() const {
  TPixelPoint a, b;
  return ToScreen(model_.XMin, model_.YMin, a) && ToScreen(model_.XMax, model_.YMax, b);
}

bool TNetwerk::ZoomAllowed() const {
  // !(Scale > 0) also rejects a NaN scale, and k_ turns infinite for a positive scale number too
  // small for the division.
  if (!(frame_.Scale > 0.0) || frame_.Scale > MaxScaleNumber || !std::isfinite(k_)) return false;
  if (frame_.Scale < MinSafeScaleNumber && model_.NodeCount() > 0 && !ExtentTransformable()) return false;
  if (const Tnode* current = CurrentNode()) {
    if (const Tnode* first = current->Neighbours.Get(1)) {
      // The distance is measured from the world centre, not from the current node, in pixels at
      // the new scale.
      const double distance = std::hypot(first->X - frame_.X0, first->Y - frame_.Y0) * k_;
      if (distance > MaxNeighbourPixels) return false;
    }
  }
  return true;
}

bool TNetwerk::ZoomStep(bool zoomIn) {
  // The whole frame is saved so that a refused step restores both scale and centre exactly.
  const TViewFrame before = frame_;
  const Tnode* current = CurrentNode();
  TPixelPoint place;
  const bool keepNode = current && ToScreen(current->X, current->Y, place);
  frame_.CX = width_ / 2;
  frame_.CY = height_ / 2;
  SetScale(zoomIn ? ZoomInScale(frame_.Scale) : ZoomOutScale(frame_.Scale));
  if (keepNode) {
    // Picks X0 and Y0 so the current node stays on the pixel it had before the step; y is added
    // because screen y runs downwards.
    frame_.X0 = current->X - (place.X - frame_.CX) / k_;
    frame_.Y0 = current->Y + (place.Y - frame_.CY) / k_;
  }
  if (!ZoomAllowed()) {
    SetFrame(before);
    return false;
  }
  FrameModel();
  // Any zoom step discards the view that ZoomToRectangle saved for PreviousView.
  hasPrevious_ = false;
  return true;
}

bool TNetwerk::ZoomIn() { return ZoomStep(true); }

bool TNetwerk::ZoomOut() { return ZoomStep(false); }

void TNetwerk::Fit() {
  frame_.CX = width_ / 2;
  frame_.CY = height_ / 2;
  TModelRect extent;
  if (model_.NodeCount() > 0) {
    // With nodes, the view centres on the node NodeNearestCenter returns and makes it current, and
    // the corners checked below are those of the model.
    const auto [nearest, span] = model_.NodeNearestCenter();
    model_.CurrentNode = nearest;
    const Tnode& node = *model_.Node(nearest);
    SetWorldCenter(node.X, node.Y);
    SetScale(FitScale(span));
    extent = {model_.XMin, model_.YMin, model_.XMax, model_.YMax};
  } else {
    bool any = false;
    std::vector<const TTekening*> fitted;
    for (const auto& layer : layers_) fitted.push_back(layer.get());
    if (Background) fitted.push_back(Background.get());
    for (const TTekening* layer : fitted) {
      if (!layer->Visible) continue;
      const auto box = layer->Extent();
      if (!box) continue;
      // The union of the extents of all visible layers, the background picture included; layers
      // without an extent are skipped.
      extent = any ? TModelRect{std::min(extent.XMin, box->XMin), std::min(extent.YMin, box->YMin),
                                std::max(extent.XMax, box->XMax), std::max(extent.YMax, box->YMax)}
                   : *box;
      any = true;
    }
    if (!any) {
      // With nothing to fit, only the default scale is set and the centre is kept.
      SetScale(DefaultScaleNumber);
      return;
    }
    SetWorldCenter((extent.XMin + extent.XMax) / 2, (extent.YMin + extent.YMax) / 2);
    SetScale(FitScale(std::max(extent.XMax - extent.XMin, extent.YMax - extent.YMin)));
  }
  // Zoom out around the world centre until both corners of the extent are inside.
  const auto cornersInside = [&] {
    TPixelPoint a, b;
    return ToScreen(extent.XMin, extent.YMin, a) && IsInside(a.X, a.Y) && ToScreen(extent.XMax, extent.YMax, b) &&
           IsInside(b.X, b.Y);
  };
  // MaxZoomSteps and MaxScaleNumber bound the loop, so an extent that never fits cannot make it
  // run forever.
  for (int step = 0; step < MaxZoomSteps && !cornersInside(); ++step) {
    const double wider = ZoomOutScale(frame_.Scale);
    if (wider > MaxScaleNumber) break;
    SetScale(wider);
  }
  FrameModel();
}

bool TNetwerk::ZoomToRectangle(TPixelPoint a, TPixelPoint b) {
  const double dx = std::abs(ModelX(a.X) - ModelX(b.X));
  const double dy = std::abs(ModelY(a.Y) - ModelY(b.Y));
  if (!(dx > 0.0) || !(dy > 0.0) || width_ <= 0 || height_ <= 0) return false;
  // The smaller ratio makes the whole dragged rectangle fit. Example: an 800 by 600 canvas over a
  // rectangle of 400 by 100 m gives k = min(2, 6) = 2 pixels per metre.
  const double k = std::min(width_ / dx, height_ / dy);
  const double scaleNumber = PixelsPerUnitAtOne / k;
  if (!std::isfinite(k) || !(scaleNumber > 0.0) || !std::isfinite(scaleNumber)) return false;
  // The frame is saved only once the new scale has passed its checks, so PreviousView returns to
  // the view from before this zoom.
  previous_ = frame_;
  hasPrevious_ = true;
  const double centerX = (ModelX(a.X) + ModelX(b.X)) / 2;
  const double centerY = (ModelY(a.Y) + ModelY(b.Y)) / 2;
  frame_.CX = width_ / 2;
  frame_.CY = height_ / 2;
  SetWorldCenter(centerX, centerY);
  SetScale(scaleNumber);
  if (model_.NodeCount() == 0) return true;

  int nearest = 0;
  double best = std::numeric_limits<double>::infinity();
  // The node nearest the rectangle's centre becomes current; on a tie the first in list order
  // wins.
  for (const Tnode* node : model_.Nodes) {
    const double distance = std::hypot(node->X - centerX, node->Y - centerY);
    if (distance < best) {
      best = distance;
      nearest = node->Number;
    }
  }
  model_.CurrentNode = nearest;
  const Tnode& current = *model_.Node(nearest);
  // Zoom out around the world centre while the rule asks for it.
  const auto zoomOutWhile = [&](auto condition) {
    for (int step = 0; step < MaxZoomSteps && condition(); ++step) {
      const double wider = ZoomOutScale(frame_.Scale);
      if (wider > MaxScaleNumber) return;
      SetScale(wider);
    }
  };
  zoomOutWhile([&] {
    TPixelPoint point;
    return !ToScreen(current.X, current.Y, point) || !IsInside(point.X, point.Y);
  });
  if (!IsGeneratorMode(mode_)) {
    if (const Tnode* first = current.Neighbours.Get(1)) {
      zoomOutWhile([&] {
        TPixelPoint p, q;
        if (!ToScreen(current.X, current.Y, p) || !ToScreen(first->X, first->Y, q)) return true;
        return std::hypot(double(p.X) - q.X, double(p.Y) - q.Y) > MaxNeighbourPixels;
      });
    }
  } else if (GeneratorScale > 0.0) {
    // In generator modes the scale number is raised to at least a fiftieth of GeneratorScale:
    // GeneratorScale 50000 means at least 1000.
    zoomOutWhile([&] { return frame_.Scale < GeneratorScale / 50.0; });
  }
  return true;
}

bool TNetwerk::PreviousView() {
  if (!hasPrevious_) return false;
  SetFrame(previous_);
  hasPrevious_ = false;
  return true;
}

void TNetwerk::Pan(int dx, int dy) {
  // A drag of dx pixels to the right moves the world centre dx / k_ units to the left, so the
  // content follows the pointer; y is inverted.
  frame_.X0 -= dx / k_;
  frame_.Y0 += dy / k_;
  KeepCurrentInside();
}

void TNetwerk::FrameModel() {
  if (model_.NodeCount() == 0) return;
  const int w = width_, h = height_, m = FrameMargin;
  int left = ScreenX(model_.XMin), right = ScreenX(model_.XMax);
  // A model cut off on one side only is moved through CX so that side comes back to the margin;
  // after that, a model that fits between the margins is centred.
  if (right < w - m && left < m)
    frame_.CX += (w - m) - right;  // cut off on the left only
  else if (right > w - m && left > m)
    frame_.CX -= left - m;  // cut off on the right only
  left = ScreenX(model_.XMin);
  right = ScreenX(model_.XMax);
  // Example: width 800, left 100 and right 500 give CX += 150 - 50 = 100, which puts the model at
  // 200 .. 600.
  if (right <= w - m && left > m - 1) frame_.CX += (w - right) / 2 - left / 2;  // fits across: centre

  int bottom = ScreenY(model_.YMin), top = ScreenY(model_.YMax);
  if (bottom > h - m && top > m)
    frame_.CY -= top - m;  // cut off at the bottom only
  else if (bottom < h - m && top < m)
    frame_.CY += (h - m) - bottom;  // cut off at the top only
  bottom = ScreenY(model_.YMin);
  top = ScreenY(model_.YMax);
  // The same for y, where the top of the model has the smaller screen value.
  if (bottom <= h - m && top >= m) frame_.CY += (h - bottom) / 2 - top / 2;
}

void TNetwerk::KeepCurrentInside() {
  const Tnode* current = CurrentNode();
  TPixelPoint point;
  if (!current || !ToScreen(current->X, current->Y, point)) return;
  const int m = FrameMargin;
  // The world centre is moved, not CX, so the node lands exactly on the margin of the side it
  // crossed.
  if (point.X < m)
    frame_.X0 = current->X - (m - frame_.CX) / k_;
  else if (point.X > width_ - m)
    frame_.X0 = current->X - (width_ - m - frame_.CX) / k_;
  if (point.Y < m)
    frame_.Y0 = current->Y - (frame_.CY - m) / k_;
  else if (point.Y > height_ - m)
    frame_.Y0 = current->Y - (frame_.CY - (height_ - m)) / k_;
}

bool TNetwerk::MakeCurrent(int number) {
  const Tnode* node = model_.Node(number);
  if (!node) return false;
  model_.CurrentNode = number;
  // A node that is already drawn needs no change of frame; false then tells the caller the frame
  // is unchanged, just as it does for an unknown number.
  if (node->ViewState == ViewState::Drawn) return false;
  KeepCurrentInside();
  FrameModel();
  return true;
}

// --- picking -----------------------------------------------------------------------------------

int TNetwerk::Pick(int sx, int sy) const {
  // Generator modes pick among all nodes; the other modes pick only among nodes drawn in the last
  // network drawing.
  const bool everyNode = IsGeneratorMode(mode_);
  int best = 0;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const Tnode* node : model_.Nodes) {
    if (!everyNode && node->ViewState != ViewState::Drawn) continue;
    TPixelPoint point;
    // Squared distances are enough to compare; a node that cannot be converted gets max and is
    // picked only when no convertible node is eligible. On a tie the first in list order wins.
    double distance = std::numeric_limits<double>::max();  // an overflowing position is very far
    if (ToScreen(node->X, node->Y, point)) {
      const double dx = double(point.X) - sx, dy = double(point.Y) - sy;
      distance = dx * dx + dy * dy;
    }
    if (distance < bestDistance) {
      bestDistance = distance;
      best = node->Number;
    }
  }
  return best;
}

// --- marks -------------------------------------------------------------------------------------

bool TNetwerk::SetNodeMark(Tnode& node, bool state) {
  // Only connections to marked neighbours are redrawn: marking draws them in the marking colour,
  // unmarking draws them back in the contrast colour.
  if (node.IsMarked() == state) return false;
  node.SetMarked(state);
  const TColor color = state ? MarkingColor() : ContrastColor();
  for (const Tnode* neighbour : node.Neighbours)
    if (neighbour->IsMarked()) DrawConnection(node, *neighbour, color);
  return true;
}

TLineMarkResult TNetwerk::LineMarkTo(int target) {
  TLineMarkResult result;
  Tnode* goal = model_.Node(target);
  if (!goal) {
    result.ReachedTarget = false;
    return result;
  }
  Tnode* anchor = model_.Node(lineAnchor_);
  if (!anchor) {
    // The first call only sets the anchor; the next call marks a line from it to its target, and
    // that target becomes the anchor for the call after.
    lineAnchor_ = target;
    result.Anchored = true;
    return result;
  }
  const auto cross = [&](const Tnode& p, const Tnode& s) {
    // The signed area of goal, p and s: its sign tells on which side of the line from the goal to
    // p the node s lies.
    return (p.X - goal->X) * (s.Y - goal->Y) - (s.X - goal->X) * (p.Y - goal->Y);
  };
  const auto distance = [&](const Tnode& node) { return std::hypot(node.X - goal->X, node.Y - goal->Y); };
  const auto mark = [&](Tnode& node) {
    SetNodeMark(node, true);
    result.Marked.push_back(node.Number);
  };

  // The walk may come back to a node it passed (two nodes handing the line to each other where
  // neither lies nearer the goal): it ends there, as an unreached goal.
  std::vector<bool> passed(static_cast<std::size_t>(model_.NodeCount()) + 1, false);
  Tnode* p = anchor;
  Tnode* q = nullptr;
  while (p && p != goal) {
    if (passed[static_cast<std::size_t>(p->Number)]) break;
    passed[static_cast<std::size_t>(p->Number)] = true;
    const int degree = p->Degree();
    const int pairs = p->IsBoundary() ? degree - 1 : degree;
    Tnode* r = nullptr;
    for (int k = 1; k <= pairs && degree >= 2; ++k) {
      Tnode* s = p->Neighbours.Get(k);
      Tnode* s2 = p->Neighbours.Get(k == degree ? 1 : k + 1);
      const double ds = cross(*p, *s), ds2 = cross(*p, *s2);
      // Looks for a pair of neighbours that straddles the line to the goal; of the two, the one
      // with the smaller cross product, nearer the line, is taken.
      if (ds >= 0.0 && ds2 <= 0.0) {
        r = std::abs(ds) >= std::abs(ds2) ? s2 : s;
        break;
      }
    }
    // The walk never steps straight back to the node marked last.
    if (r == q) r = nullptr;
    if (!r && degree >= 1) {
      Tnode* first = p->Neighbours.Get(1);
      Tnode* last = p->Neighbours.Get(degree);
      const double d0 = distance(*p), d1 = distance(*first), dn = distance(*last);
      // When no pair fits, the first or last neighbour is taken, whichever is nearer the goal, but
      // only if it is nearer than p; a tie goes to the last.
      if (d1 < d0 || dn < d0) r = d1 >= dn ? last : first;
    }
    // p is passed over without a mark when the next node already neighbours the node marked last,
    // so the marked line takes no detour.
    if (!(r && q && TModel::IsNeighbour(*q, *r))) {
      mark(*p);
      q = p;
    }
    p = r;
  }
  result.ReachedTarget = p == goal;
  // The goal is marked even when it was not reached, and it becomes the new anchor either way.
  mark(*goal);
  lineAnchor_ = target;
  return result;
}

}  // namespace aquarond
