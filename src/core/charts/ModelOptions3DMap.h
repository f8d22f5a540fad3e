#pragma once
/// What the three-dimensional viewer can show of a model, and the viewer's settings that last
/// between openings: named items with a visible flag and a colour in six lists (geometry, heads,
/// aquifer levels, wells, extra registers, flowlines), the camera and light, and the groups the
/// user changed.

#include <cstdint>
#include <string>
#include <vector>

#include "options/TColor.h"

namespace aquarond {

class TModel;
class TNetwerk;
class TStroomBaan;

/// A point or direction of the scene (or of the model, where a function says so).
struct TVec3 {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
  bool operator==(const TVec3&) const = default;
};

/// One selectable thing of the scene.
struct visibleItem {
  std::string Name;
  bool Visible = false;
  TColor Color = 0;
};

/// A well: a node with a non-zero discharge in an aquifer.
struct TWellItem : visibleItem {
  int Node = 0;
  int Aquifer = 0;
};

/// A 3-dimensional flow path shown as lines or pipes with spheres at its time marks.
struct FlowlineItem : visibleItem {
  double MarkerRadius = 0.0;  ///< sphere radius at the marks, length unit
  double LineWidth = 1.0;     ///< line width in points (line mode)
  double PipeRadius = 0.0;    ///< pipe radius, length unit (pipe mode)
};

/// A 3-dimensional flow path of a map layer: the layer's name, its path (not owned: it lives on
/// the map) and its drawing colour.
struct T3dFlowPath {
  std::string Name;
  const TStroomBaan* Path = nullptr;
  TColor Color = 0;
};

/// The flow paths of the map's layers that hold 3-dimensional lines, in layer order.
std::vector<T3dFlowPath> ThreeDFlowPaths(const TNetwerk& view);

/// The six item lists of a model.
struct ModelOptions3DMap {
  std::vector<visibleItem> Geometry;    ///< "bounding box"
  std::vector<visibleItem> Heads;       ///< "heads 0" .. "heads L"
  std::vector<visibleItem> Aquifers;    ///< "top level", "top aquifer n", "bottom aquifer n" (thickness data only)
  std::vector<TWellItem> Wells;         ///< per node and aquifer with a discharge (thickness data only)
  std::vector<visibleItem> Extra;       ///< "Extra register r"
  std::vector<FlowlineItem> Flowlines;  ///< one per 3-dimensional flow path (thickness data only)

  /// The lists for model as they are at creation; palette is the program palette.
  static ModelOptions3DMap Create(const TModel& model, const TPalette& palette, const std::vector<T3dFlowPath>& paths);
};

/// The groups of the scene whose visibility the user changed in the options dialog.
namespace ChangedGroup {
inline constexpr std::uint8_t Aquifers = 1u << 0;
inline constexpr std::uint8_t Wells = 1u << 1;
inline constexpr std::uint8_t Flowlines = 1u << 2;
inline constexpr std::uint8_t Heads = 1u << 3;
inline constexpr std::uint8_t Extra = 1u << 4;
}  // namespace ChangedGroup

/// How flowlines are drawn.
enum class TFlowlineMode {
  Lines,  ///< polylines of a width in points
  Pipes,  ///< pipes of a radius in length units
};

/// The viewer's settings. Camera and light positions are scene coordinates; the centre point is a
/// scene position (the negated shift of the model group).
struct Map3dOptionsValue {
  ModelOptions3DMap Items;
  std::vector<T3dFlowPath> FlowPaths;  ///< drawn by the flowline items, position by position
  TVec3 ViewPoint{-15.0, 25.0, 50.0};
  TVec3 LightPosition{-300.0, 500.0, 1000.0};
  TVec3 CenterPoint;
  bool LightFollowsViewPoint = true;
  bool ShowAxes = true;
  TColor Background = MakeColor(255, 255, 255);
  std::uint8_t ChangedGroups = 0;  ///< ChangedGroup bits
  TFlowlineMode FlowlineMode = TFlowlineMode::Lines;
  double WellRadius = 0.0;  ///< length unit

  /// The settings of a first opening for model.
  static Map3dOptionsValue Defaults(const TModel& model, const TPalette& palette, std::vector<T3dFlowPath> paths);
  /// Builds the item lists anew for model and carries the ticks and colours of the kept lists
  /// over: position by position for geometry, heads, aquifers and extra; by node and aquifer for
  /// wells; by position with their three lengths for flowlines.
  void Refresh(const TModel& model, const TPalette& palette, std::vector<T3dFlowPath> paths);
};

/// A new flowline item named name in color, visible, with the three lengths of the list's first
/// item, or for a first item a pipe radius of (width + height)/1000 (the network's extent), a
/// marker radius 1.5 times that and line width 1.
FlowlineItem NewFlowlineItem(const std::vector<FlowlineItem>& list, std::string name, TColor color, double width,
                             double height);

/// Reads flowline file fileName into a new map layer of color. A 3-dimensional file: the layer
/// goes onto view under the file's name without folder, its path to settings' flow paths and a
/// new visible item of color to its flowline items; the answer is empty. Otherwise nothing is
/// added and the answer is the message to show: the reader's for a file that cannot be read,
/// fileName followed by " is not a 3D flowline-file" for a 2-dimensional one.
std::string AddFlowlineFile(Map3dOptionsValue& settings, TNetwerk& view, const std::string& fileName, TColor color,
                            double width, double height);

}  // namespace aquarond
