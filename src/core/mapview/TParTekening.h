#pragma once
/// The contour layer of the map and the contour drawer that makes such layers.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mapview/Contours.h"
#include "mapview/TCanvas.h"
#include "mapview/TTekening.h"

namespace aquarond {

class TModel;
class TNetwerk;
class Tnode;

/// Minimum and maximum of a quantity over the nodes the map has examined.
struct TContourRange {
  double Minimum = 0.0;
  double Maximum = 0.0;
  bool operator==(const TContourRange&) const = default;
};

/// The data range of (kind, index) over the nodes the map examined in its last drawing (state
/// 2 .. 5), starting from the current node's value; boundary nodes count only when drawn or when
/// they are the first or last neighbour of the current node. With drawnOnly only drawn nodes (and
/// the current node) count.
TContourRange ExaminedRange(const TModel& model, int kind, int index, bool drawnOnly = false);

/// A contour layer (kind 3): the contours of one node quantity in one layer, recomputed from the
/// node values at every redraw, for the triangles touching the drawn part of the network. It
/// draws in steps of a bounded number of triangles, so the map's drawing stays responsive and
/// StopDrawing interrupts it.
class TParTekening : public TTekening {
public:
  /// A layer of the quantity (kind, layerNumber) named name, in colour, template flag set.
  TParTekening(std::string name, TColor color, int kind, int layerNumber);

  double LegendMin = 0.0;     ///< legend range: after a full-colour drawing the lowest counted level - interval
  double LegendMax = 0.0;     ///< ... and the highest counted level + interval
  int LegendColorNumber = 0;  ///< after a full-colour drawing: (n + 16534) mod 256 of the lowest counted level n
  double Minimum = 0.0;       ///< shown in the dialog
  double Maximum = 0.0;       ///< shown in the dialog
  int LayerNumber = 0;        ///< aquifer (or system) index of the quantity
  int QuantityKind = 2;       ///< parameter kind of the quantity; 4 the labels
  double Interval = 0.0;      ///< spacing of the levels; 0: borders between different values
  long long StartLevel = 0;   ///< number of the largest multiple of the interval not above the lowest value
  double RangeMin = 0.0;      ///< the specified range, or the data range
  double RangeMax = 0.0;
  bool Template = true;        ///< not yet examined as the template of a later layer
  bool FullColor = false;      ///< fill the bands instead of drawing lines
  bool Automatic = true;       ///< levels over the whole data range
  bool NonMarkedOnly = false;  ///< skip triangles whose three corners are marked
  /// Triangles per drawing step.
  int TrianglesPerStep = 400;
  /// Called when a redraw is refused (an empty or undrawable range): the window beeps.
  std::function<void()> OnRefused;
  /// Called after a complete full-colour drawing with the legend range updated: the window
  /// shows the legend for this layer.
  std::function<void(const TParTekening&)> OnLegend;

  /// Sets the levels for the redraw and collects the triangles to draw; true when steps follow.
  bool Start(TNetwerk& view) override;
  /// Draws the next triangles; true while more remain.
  bool Continue(TNetwerk& view) override;
  /// An automatic full-colour layer over the whole area fills everything below it.
  bool CoversEarlierLayers() const override;
  /// The interval in the interval format.
  std::optional<std::string> IntervalText() const override;
  /// A few level lines, or bands in full colour.
  void DrawLegend(TCanvas& canvas) const override;

  /// How the triangles are drawn: borders for the labels and interval 0, bands in full colour,
  /// else lines.
  TContourMode Mode() const;
  /// Number of triangles drawn by the last redraw (for tests and benchmarks).
  std::size_t TrianglesDrawn() const { return drawn_; }

private:
  void DrawTriangle(TNetwerk& view, const std::array<const Tnode*, 3>& corners);
  void Finish(TNetwerk& view);

  std::vector<std::array<const Tnode*, 3>> triangles_;  ///< refers to nodes of the model
  std::vector<double> values_;                          ///< the quantity by node number - 1, read at Start
  std::vector<TPixelPoint> polygon_;                    ///< room for one piece on the screen
  int brush_ = -1;                                      ///< palette colour of the canvas's brush, -1 unknown
  std::size_t next_ = 0;
  std::size_t drawn_ = 0;
  TContourLevels levels_;
  TContourGeometry geometry_;
  bool counted_ = false;
  long long lowestCounted_ = 0;
  long long highestCounted_ = 0;
};

/// The contour drawer: makes contour layers for the current quantity and puts them in the map's
/// layer list by the template and replace rules.
class TETekenContouren {
public:
  /// Step 1 and 2 of a new layer: the quantity (kind, index) named name, in the map's drawing
  /// colour, full colour from the map's switch (never for the labels), its data range over the
  /// examined nodes as minimum, maximum and range.
  std::unique_ptr<TParTekening> NewLayer(const TNetwerk& view, int kind, int index, const std::string& name) const;
  /// The interval of a new layer with a data range: the first layer of the map still marked as a
  /// template loses that mark, and when it shows the same quantity its interval, automatic flag
  /// and dialog minimum and maximum are taken over (true); otherwise the interval is chosen
  /// automatically (false).
  bool ChooseInterval(TNetwerk& view, TParTekening& layer) const;
  /// Accepts the dialog's values: the start level from the lowest value. An automatic layer
  /// replaces a contour layer of the same quantity, interval and full-colour setting (for the
  /// labels whatever the interval); otherwise it is appended. Returns the layer in the list.
  TParTekening& AddLayer(TNetwerk& view, std::unique_ptr<TParTekening> layer) const;
};

}  // namespace aquarond
