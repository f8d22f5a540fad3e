#pragma once
/// The drawing layers of the map: a named, coloured item of the map's ordered layer list that
/// draws itself on the map's canvas.

#include <memory>
#include <optional>
#include <string>

#include "options/TColor.h"

namespace aquarond {

class TCanvas;
class TNetwerk;

/// Kind code of a layer. Picture and DXF layers have no code of their own elsewhere; they get
/// the two codes after the last one.
enum class TTekeningKind : int {
  Grid = 1,        ///< the connections of the network ("Model grid")
  Points = 2,      ///< the base kind: node points, marked node points, connected marked nodes
  Contours = 3,    ///< contour lines of a quantity
  Circles = 4,     ///< circles proportional to a quantity
  Boundary = 5,    ///< the outer boundary ("Model boundary")
  FlowPath = 6,    ///< a flow path of flowlines
  MapGrid = 8,     ///< a map grid with its spacing and origin
  Vectors = 9,     ///< flow vectors of one aquifer
  Image = 10,      ///< a background picture
  Dxf = 11,        ///< the primitives of a DXF drawing
  NodeValues = 12  ///< the current quantity's value at every drawn node, coloured on a ramp
};

/// Names of the layers the map draws by name.
namespace LayerName {
inline constexpr const char* ModelGrid = "Model grid";
inline constexpr const char* NodePoints = "Node points";
inline constexpr const char* MarkedNodePoints = "Marked node points";
inline constexpr const char* ConnectedMarkedNodes = "Connected marked nodes";
inline constexpr const char* ModelBoundary = "Model boundary";
inline constexpr const char* MapGrid = "Map grid";
}  // namespace LayerName

/// A rectangle in model coordinates, m.
struct TModelRect {
  double XMin = 0.0;  ///< m
  double YMin = 0.0;  ///< m
  double XMax = 0.0;  ///< m
  double YMax = 0.0;  ///< m
  bool operator==(const TModelRect&) const = default;
};

/// Size of the legend picture of a layer, pixels (square).
inline constexpr int LegendSize = 11;

/// One drawing layer. The map's layer list owns its layers. The base kind draws by its name:
/// "Node points" (a pixel at every drawn node), "Marked node points" (a pixel at every drawn
/// marked node) and "Connected marked nodes" (the connections between two marked nodes that are
/// examined or drawn); a base layer of any other name draws nothing.
///
/// A new kind of layer derives from this class and overrides Draw (or Start and Continue for a
/// layer drawn in steps), Extent when Fit should take it into account, and DrawLegend.
class TTekening {
public:
  /// A visible layer with that name, colour (0x00BBGGRR) and kind.
  TTekening(std::string name, TColor color, TTekeningKind kind = TTekeningKind::Points);
  virtual ~TTekening();
  TTekening(const TTekening&) = delete;
  TTekening& operator=(const TTekening&) = delete;

  /// The kind code.
  TTekeningKind Kind() const { return kind_; }

  std::string Name;     ///< shown in the layer list and the legend
  TColor Color;         ///< the layer's colour
  bool Visible = true;  ///< drawn with the other layers
  /// "Model grid" and "Model boundary": drawn in the layer's own colour rather than in the map's
  /// default colours.
  bool OwnColor = false;
  /// Set by a layer that cannot be drawn (a flow path whose tracing failed); the map removes it
  /// after drawing its layers.
  bool Invalid = false;

  /// Begins drawing the layer on the map's canvas. Returns true when the layer needs further
  /// steps (Continue); the default draws everything (Draw) and returns false.
  virtual bool Start(TNetwerk& view);
  /// Draws the next step; true while more steps follow. The default has none.
  virtual bool Continue(TNetwerk& view);
  /// Draws the whole layer on the map's canvas. The base kind draws by its name (above).
  virtual void Draw(TNetwerk& view);
  /// Extent in model coordinates for Fit (background pictures and drawings); none by default.
  virtual std::optional<TModelRect> Extent() const { return std::nullopt; }
  /// True for a layer whose fill covers the layers drawn before it (an automatic full-colour
  /// contour layer); the map then starts drawing at that layer, drawing only map grids before it.
  virtual bool CoversEarlierLayers() const { return false; }
  /// The interval shown for a contour layer in the map options; none for other layers.
  virtual std::optional<std::string> IntervalText() const { return std::nullopt; }
  /// Draws the legend picture on a canvas of LegendSize x LegendSize pixels.
  virtual void DrawLegend(TCanvas& canvas) const;

private:
  TTekeningKind kind_;
};

/// The "Model grid" layer: the connections of the network, drawn progressively from the current
/// node. With OwnColor in the layer's colour, otherwise in the map's default colours.
class TNetwerkTekening : public TTekening {
public:
  /// A "Model grid" layer in that colour, with its own colour.
  explicit TNetwerkTekening(TColor color);
  /// Resets the view states and examines the current node; the passes follow.
  bool Start(TNetwerk& view) override;
  /// One pass of the progressive drawing; true while passes remain.
  bool Continue(TNetwerk& view) override;
  /// Two triangles.
  void DrawLegend(TCanvas& canvas) const override;
};

/// The "Model boundary" layer: the connections along the outer boundary.
class TRandTekening : public TTekening {
public:
  /// A "Model boundary" layer in that colour, with its own colour.
  explicit TRandTekening(TColor color);
  /// The boundary (TNetwerk::DrawBoundary).
  void Draw(TNetwerk& view) override;
  /// A square outline.
  void DrawLegend(TCanvas& canvas) const override;
};

/// The layer of a name the map draws by name, of its class: "Model grid" a TNetwerkTekening,
/// "Model boundary" a TRandTekening, any other name the base kind.
std::unique_ptr<TTekening> MakeNamedLayer(const std::string& name, TColor color);

}  // namespace aquarond
