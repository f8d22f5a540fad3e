#pragma once
/// The map view: the plan view of the network with its scale, the transform between model and
/// screen, the progressive drawing outward from the current node, picking, zooming, panning,
/// framing, marking and the ordered list of drawing layers.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mapview/MapScale.h"
#include "mapview/TCanvas.h"
#include "mapview/TTekening.h"
#include "model/Tmode.h"
#include "options/TColor.h"

namespace aquarond {

class TGlobalOptions;
class TModel;
class Tnode;

/// Values of Tnode::ViewState written by the map.
namespace ViewState {
inline constexpr int NotExamined = 0;  ///< not examined in this drawing
inline constexpr int Outside = 2;      ///< examined, outside the canvas or not transformable
inline constexpr int Placed = 3;       ///< examined, inside the canvas, waiting to be drawn
inline constexpr int Drawing = 4;      ///< being drawn in the current pass
inline constexpr int Drawn = 5;        ///< the node and its connections are on the canvas
}  // namespace ViewState

/// Where the map looks: scale number, screen centre and world centre. Saved for "previous view".
struct TViewFrame {
  double Scale = DefaultScaleNumber;  ///< scale number S of the map scale 1 : S
  int CX = 0;                         ///< pixel column of the world centre
  int CY = 0;                         ///< pixel row of the world centre
  double X0 = 0.0;                    ///< model x shown at (CX, CY), m
  double Y0 = 0.0;                    ///< model y shown at (CX, CY), m
  bool operator==(const TViewFrame&) const = default;
};

/// What a redraw draws.
enum class TRedrawKind {
  Network,  ///< the network in the default colours, progressively (walking, input, alter-grid)
  Layers    ///< the drawing layers in list order (drawing mode)
};

/// How the connections of a pass are coloured.
struct TGridPen {
  bool Fixed = false;  ///< all connections in Color; otherwise the default colours
  TColor Color = 0;    ///< the fixed colour
};

/// Outcome of a click of the line marker.
struct TLineMarkResult {
  bool Anchored = false;      ///< the click only set the anchor (nothing marked)
  bool ReachedTarget = true;  ///< the walk reached the clicked node (false: beep)
  std::vector<int> Marked;    ///< numbers of the nodes whose mark was set, in walk order
  bool operator==(const TLineMarkResult&) const = default;
};

/// The map view. Refers to the model and the options (not owned) and draws on an attached
/// canvas (not owned). Owns its layers.
///
/// Coordinates: model x, y in m with y up; screen x, y in pixels on a canvas of W x H with y
/// down. At scale 1 : S there are k = 3762 / S pixels per model unit:
///   screen x = Round((x - X0) k) + cx,  screen y = cy - Round((y - Y0) k)   (halves to even)
///   model x = (sx - cx) / k + X0,       model y = Y0 - (sy - cy) / k.
/// A node is inside the canvas when 0 < sx < W and 0 < sy < H (the border counts as outside).
///
/// The current node is the model's CurrentNode (1-based; 0 for none); the view changes it in Fit,
/// ZoomToRectangle and PickCurrent.
///
/// Drawing: StartRedraw begins a drawing, DrawStep performs one pass or one layer and returns
/// true while more steps follow, so that a window can draw in slices between its events;
/// StopDrawing interrupts it. Every node's ViewState and ScreenX/ScreenY are kept up to date
/// for the other drawing parts.
class TNetwerk {
public:
  static constexpr int FrameMargin = 3;  ///< pixels kept free around the model and the current node
  static constexpr double MaxNeighbourPixels =
      1.0e6;                                         ///< largest screen distance to the current node's first neighbour
  static constexpr double MaxScaleNumber = 1.001e9;  ///< largest scale number S
  static constexpr double MinSafeScaleNumber = 0.999;  ///< below this S a zoom is refused when the transform overflows

  /// A map of the model with the options' colours, at 1 : 10000, with no canvas and no layers.
  TNetwerk(TModel& model, const TGlobalOptions& options);
  ~TNetwerk();
  TNetwerk(const TNetwerk&) = delete;
  TNetwerk& operator=(const TNetwerk&) = delete;

  /// The model shown.
  TModel& Model() const { return model_; }
  /// The program options (colours).
  const TGlobalOptions& Options() const { return options_; }

  // --- canvas ----------------------------------------------------------------------------------
  /// Draws from now on on canvas (not owned; null: drawing calls do nothing).
  void AttachCanvas(TCanvas* canvas) { canvas_ = canvas; }
  /// The attached canvas, or null.
  TCanvas* Canvas() const { return canvas_; }
  /// Canvas width W, pixels.
  int Width() const { return width_; }
  /// Canvas height H, pixels.
  int Height() const { return height_; }
  /// Sets W and H and puts the screen centre at (W div 2, H div 2); nothing else moves.
  void SetCanvasSize(int width, int height);
  /// A resize of the window: the screen centre goes to the middle; when the canvas did not grow
  /// the current node is kept inside, then the picture is framed. A maximised window instead
  /// fits the view when neither the corner (largest x, smallest y) nor the corner (smallest x,
  /// largest y) of the model's extent is inside, and otherwise keeps the view.
  void Resize(int width, int height, bool maximised = false);

  // --- geometry --------------------------------------------------------------------------------
  /// The scale number S of the map scale 1 : S.
  double Scale() const { return frame_.Scale; }
  /// Pixels per model unit k = 3762 / S.
  double PixelsPerUnit() const { return k_; }
  /// Sets S (> 0) and k.
  void SetScale(double scaleNumber);
  /// Scale, screen centre and world centre.
  const TViewFrame& Frame() const { return frame_; }
  /// Puts the map at that frame (scale, screen and world centre).
  void SetFrame(const TViewFrame& frame);
  /// Shows the model point (x, y) at the screen centre.
  void SetWorldCenter(double x, double y);

  /// Screen x of model x; 0 when the result does not fit an int.
  int ScreenX(double x) const;
  /// Screen y of model y; 0 when the result does not fit an int.
  int ScreenY(double y) const;
  /// Screen position of the model point; false (point untouched) when it does not fit an int.
  bool ToScreen(double x, double y, TPixelPoint& point) const;
  /// Model x of screen x, m.
  double ModelX(double sx) const { return (sx - frame_.CX) / k_ + frame_.X0; }
  /// Model y of screen y, m.
  double ModelY(double sy) const { return frame_.Y0 - (sy - frame_.CY) / k_; }
  /// Screen distance of a model length, pixels (length k).
  double ScreenLength(double length) const { return length * k_; }
  /// True when 0 < x < W and 0 < y < H.
  bool IsInside(int sx, int sy) const { return sx > 0 && sx < width_ && sy > 0 && sy < height_; }

  // --- mode and colours --------------------------------------------------------------------------
  /// The working mode: decides the marker colour, the generator colours and picking.
  Tmode Mode() const { return mode_; }
  /// Sets the working mode.
  void SetMode(Tmode mode) { mode_ = mode; }
  /// The map background: MapBackgroundColor of the options.
  TColor BackgroundColor() const;
  /// White or black, whichever stands out on the background.
  TColor ContrastColor() const;
  /// Colour of the current-node marker in the present mode.
  TColor MarkerColor() const;
  /// Colour of marked connections: MarkingGridColor, darkened or lightened where it would not
  /// stand out from the background.
  TColor MarkingColor() const;
  /// Colour of the blinking marks: GenerateGridColor after a redraw of the network, the colour
  /// of "Marked node points" after that layer was drawn.
  TColor MarksColor() const { return marksColor_; }
  /// Colour of a connection a - b in the default colours: GenerateGridColor while a generator
  /// runs, MarkingGridColor between two marked nodes, else the contrast colour.
  TColor ConnectionColor(const Tnode& a, const Tnode& b) const;

  // --- layers ----------------------------------------------------------------------------------
  /// The layers in drawing order (first drawn first). The list owns them.
  const std::vector<std::unique_ptr<TTekening>>& Layers() const { return layers_; }
  /// Appends a layer (drawn last); returns it.
  TTekening& AddLayer(std::unique_ptr<TTekening> layer);
  /// Inserts a layer at the front of the list (drawn first, under everything else); returns it.
  TTekening& InsertLayerFront(std::unique_ptr<TTekening> layer);
  /// Moves a layer of the list to its end (drawn last); ignored when not in the list.
  void MoveLayerToEnd(const TTekening* layer);
  /// The first layer with that name, or null.
  TTekening* FindLayer(const std::string& name) const;
  /// Index of the layer in the list, or -1.
  int LayerIndex(const TTekening* layer) const;
  /// Adds the layer of that name in the colour (MakeNamedLayer) or, when it exists, gives it the
  /// colour, its own colour and moves it to the end of the list (drawn last). Returns it.
  TTekening& ShowNamedLayer(const std::string& name, TColor color);
  /// Removes and releases the layer (ignored when not in the list).
  void RemoveLayer(const TTekening* layer);
  /// Removes and releases every layer.
  void ClearLayers();
  /// Replaces the layer list by order (layers of the list, each at most once, in the new drawing
  /// order); layers not named are released.
  void ReorderLayers(const std::vector<const TTekening*>& order);
  /// Clears the own-colour flag of "Model grid" and "Model boundary" (the marks changed).
  void ClearOwnColors();

  // --- drawing -----------------------------------------------------------------------------------
  /// Begins a redraw: clears the canvas with the background colour and sets up the steps of the
  /// kind. An unfinished drawing is dropped.
  void StartRedraw(TRedrawKind kind);
  /// Performs the next step of the drawing (one pass of the network or one layer step); false
  /// when the drawing has ended (or none runs).
  bool DrawStep();
  /// StartRedraw and every step until the end.
  void Redraw(TRedrawKind kind);
  /// Interrupts the drawing: the steps end, layers looping over all nodes stop early.
  void StopDrawing();
  /// True while a drawing has steps left.
  bool Drawing() const { return stage_ != Stage::Idle; }
  /// True when the last drawing was interrupted (until the next StartRedraw).
  bool Interrupted() const { return interrupted_; }

  /// Every node's ViewState to 0, then the current node examined.
  void ResetViewStates();
  /// Examines a node in state 0: its screen position is computed and it goes to state 3 when
  /// strictly inside the canvas, else to 2 (an untransformable node gets position 30000, 30000).
  /// A node in any other state is left alone.
  void Examine(Tnode& node);
  /// One pass of the progressive drawing with the pen; returns true while passes remain.
  /// Every node in state 3 goes to 4; each node in state 4 (in number order) draws its
  /// connections to the neighbours not yet drawn, examining them, and goes to 5. A pass that drew
  /// no node but the current one then draws, for every node in state 2, its connections to the
  /// neighbours in state 2 not drawn before (a connection across the canvas), and puts the
  /// boundary nodes in state 0 that lie inside in state 3.
  bool Pass(const TGridPen& pen);
  /// Computes the view states of the whole visible network without drawing.
  void Place();

  // --- drawing primitives on the attached canvas ----------------------------------------------
  /// Pen colour of the following primitives.
  void SetPenColor(TColor color);
  /// Exclusive-or drawing on or off: a connection, node or marker drawn twice in this mode is
  /// erased again.
  void SetXorMode(bool on);
  /// A line (the canvas leaves out the end pixel).
  void Line(int x1, int y1, int x2, int y2);
  /// A line with its end pixel (x2, y2) also set.
  void Segment(int x1, int y1, int x2, int y2);
  /// One pixel in the pen colour.
  void PixelAt(int x, int y);
  /// An ellipse in the box.
  void EllipseBox(int left, int top, int right, int bottom);
  /// The connection a - b from the cached screen positions, as a segment in the colour.
  void DrawConnection(const Tnode& a, const Tnode& b, TColor color);
  /// The pixel of a node in the colour at its cached screen position.
  void DrawNodePoint(const Tnode& node, TColor color);

  // --- layers drawn by name --------------------------------------------------------------------
  /// A pixel at every drawn node (state 5); only marked ones with markedOnly.
  void DrawNodePoints(TColor color, bool markedOnly);
  /// The connections between two marked nodes that are examined or drawn.
  void DrawConnectedMarked(TColor color);
  /// The outer boundary: with ownColor in color from the lowest-numbered boundary node through
  /// every node's first neighbour back to it, a connection drawn when its far end is drawn or
  /// the one before it was; without, in MarkingGridColor from the boundary node reached from
  /// node 1 through first neighbours, a connection drawn when either end is drawn.
  void DrawBoundary(bool ownColor, TColor color);
  /// Dots the areas of the water-balance nodes in view (walking mode, while balance results
  /// exist): pixels at odd x and odd y with x + y divisible by 4, in the contrast colour.
  void DrawBalanceAreas();

  // --- overlays (drawn by the window on top of the picture) -------------------------------------
  /// The current-node marker (a 13-pixel diamond) in the marker colour; nothing without a current
  /// node or when it lies outside the canvas.
  void DrawNodeMarker(TCanvas& canvas) const;
  /// The pixel of every drawn marked node, in the marks colour when lit, else in black.
  void DrawMarks(TCanvas& canvas, bool lit) const;
  /// The rubber-band rectangle with corners a and b, in exclusive-or mode (drawing it twice
  /// erases it).
  static void DrawRubberBand(TCanvas& canvas, TPixelPoint a, TPixelPoint b);

  // --- zoom, pan, fit --------------------------------------------------------------------------
  /// One zoom step in, keeping the current node in its place, then framing. False (nothing
  /// changed) when the zoom is refused. A successful zoom forgets the previous view.
  bool ZoomIn();
  /// One zoom step out, as ZoomIn.
  bool ZoomOut();
  /// Fits the model (or, without nodes, the visible layers with an extent) into the canvas. With
  /// a network the node nearest to the model's centre becomes current.
  void Fit();
  /// Zooms to the screen rectangle with corners a and b. Returns false (nothing changed) for an
  /// empty rectangle. The view before is kept for PreviousView.
  bool ZoomToRectangle(TPixelPoint a, TPixelPoint b);
  /// True while a view is kept for PreviousView.
  bool PreviousViewAvailable() const { return hasPrevious_; }
  /// Returns to the view before the last zoom to a rectangle; false when none is kept.
  bool PreviousView();
  /// Moves the world centre by a drag of (dx, dy) pixels and keeps the current node inside.
  void Pan(int dx, int dy);
  /// Puts the map frame around the model's extent (margins of 3 pixels; a model narrower than
  /// the canvas is centred).
  void FrameModel();
  /// Moves the world centre so that the current node lies at least 3 pixels inside every edge.
  void KeepCurrentInside();
  /// Makes node number current (1 .. NodeCount; others ignored, false). When the node is not
  /// drawn the map is moved to show it (kept inside, then framed) and true is returned: redraw.
  bool MakeCurrent(int number);
  /// Scale at which a generator first showed its fixed nodes (0: none); a zoom to a rectangle
  /// in a generation mode zooms out while S is below a fiftieth of it.
  double GeneratorScale = 0.0;

  // --- picking ---------------------------------------------------------------------------------
  /// Number of the drawn node (state 5; every node while a generator runs) nearest to the screen
  /// point, by squared pixel distance, the lowest number on ties; 0 when there is none.
  int Pick(int sx, int sy) const;

  // --- marks -----------------------------------------------------------------------------------
  /// Marks (state true) or unmarks the node and draws its connections to its marked neighbours
  /// in MarkingGridColor (marking) or the contrast colour (unmarking). False, nothing drawn,
  /// when the node already has that state.
  bool SetNodeMark(Tnode& node, bool state);
  /// Switches the line marker on: the anchor is forgotten.
  void StartLineMarker() { lineAnchor_ = 0; }
  /// Number of the line marker's anchor, 0 for none.
  int LineMarkerAnchor() const { return lineAnchor_; }
  /// A click of the line marker on node target: the first click sets the anchor; later clicks
  /// mark the nodes along the line from the anchor to the target, the target last, which becomes
  /// the anchor. The walk ends when it comes back to a node it passed (or after as many steps as
  /// there are nodes) and then reports that the target was not reached.
  TLineMarkResult LineMarkTo(int target);

  // --- settings of the map ---------------------------------------------------------------------
  bool Snap = false;              ///< snap a node dragged in alter-grid mode
  double SnapX = 0.01;            ///< x rounding-off of the snap, m
  double SnapY = 0.01;            ///< y rounding-off of the snap, m
  int ImageBlend = 50;            ///< 0 .. 100: how far background pictures fade to the background colour
  bool FullColor = false;         ///< new contour and flowline layers are drawn in full colour
  TColor DrawingColor = 0;        ///< colour of new layers (the colour grid's current colour)
  bool ShowBalanceAreas = false;  ///< dot the water-balance areas after a network redraw in walking mode

  /// Called after the layers of a drawing-mode redraw that was not interrupted (the pending
  /// profile or section line).
  std::function<void()> AfterLayers;
  /// Called at the end of every redraw to draw the edit state (selected connection).
  std::function<void()> DrawEditState;
  /// The node-value layer of the current quantity (null: none), drawn over the network at the
  /// end of a network redraw that was not interrupted, in walking and input mode. It is not one
  /// of the drawing layers.
  std::unique_ptr<TTekening> ValueLayer;
  /// The drawing shown behind the network while a generator runs, outside the layer list (null:
  /// none). Drawn first at every redraw, right after the canvas is cleared; Fit without nodes
  /// takes its extent into account.
  std::unique_ptr<TTekening> Background;

private:
  enum class Stage { Idle, Network, Layers, LayerSteps, Finish };

  void FinishDrawing();
  bool ZoomStep(bool zoomIn);
  bool ZoomAllowed() const;
  bool ExtentTransformable() const;
  bool StartNextLayer();
  void DrawNetworkConnection(Tnode& from, Tnode& to, const TGridPen& pen);
  int CurrentNumber() const;
  Tnode* CurrentNode() const;

  TModel& model_;
  const TGlobalOptions& options_;
  TCanvas* canvas_ = nullptr;  ///< not owned
  int width_ = 0;
  int height_ = 0;
  TViewFrame frame_;
  double k_ = PixelsPerUnitAtOne / DefaultScaleNumber;
  TViewFrame previous_;
  bool hasPrevious_ = false;
  Tmode mode_ = moWalk;
  TColor marksColor_ = 0;
  TColor penColor_ = 0;
  int lineAnchor_ = 0;

  std::vector<std::unique_ptr<TTekening>> layers_;

  Stage stage_ = Stage::Idle;
  TRedrawKind redrawKind_ = TRedrawKind::Network;
  std::size_t layerIndex_ = 0;
  TTekening* activeLayer_ = nullptr;  ///< the layer drawn in steps; refers into layers_
  bool interrupted_ = false;
  std::set<std::pair<int, int>> crossings_;  ///< connections between two outside nodes drawn in this drawing
};

}  // namespace aquarond
