#pragma once
/// The three-dimensional viewer without its drawing: the scene it shows (surfaces, box, wells,
/// flowlines) as plain data, the scale between model and scene, the camera with its mouse steps,
/// the status texts, and how the viewer takes and gives back its settings. The window draws the
/// scene with OpenGL; everything here runs and is tested without it.
///
/// Scene coordinates: x east, y up, z south; the model group (edge 22) holds the surfaces, the
/// box, the wells and the flowlines, scaled vertically by s and shifted by GroupShift.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "charts/ModelOptions3DMap.h"

namespace aquarond {

class TModel;

/// The three lines shown when the viewer cannot be opened for the model.
inline constexpr const char* ViewerErrorText =
    "Error in 3D viewer\nCheck for Grid Errors in Alter-grid mode\nUse Mark nodes (F9) and  Angle>180";

/// The viewer could not be opened (what(): ViewerErrorText).
class TViewerError : public std::runtime_error {
public:
  TViewerError() : std::runtime_error(ViewerErrorText) {}
};

/// The network's triangles as node-number triples, each once from its lowest-numbered corner, in
/// the network's order. Throws TViewerError when the network yields another number than
/// ElementCount (the list never grows beyond ElementCount entries).
std::vector<std::array<int, 3>> ViewerTriangles(const TModel& model);

/// Kind codes of the rows of scene data.
namespace RowKind {
inline constexpr int Head = 2;
inline constexpr int AquiferLevel = 6;
inline constexpr int Extra = 30;
}  // namespace RowKind

/// One value per node (index 0 = node 1) with the colour and kind of the surface it makes.
struct TDataRow {
  std::vector<double> Values;
  TColor Color = 0;
  int Kind = 0;
};

/// The rows of a build: visible head layers, visible aquifer levels, visible extra registers.
struct TModelData {
  std::vector<TDataRow> Rows;
};

/// A vertex as the window uploads it: position, normal and colour 0x00BBGGRR (opaque).
struct TSceneVertex {
  float Position[3];
  float Normal[3];
  std::uint32_t Color;
};

/// Triangles, three vertices each, with per-triangle normals.
struct TSceneMesh {
  std::vector<TSceneVertex> Vertices;
  int TriangleCount() const { return static_cast<int>(Vertices.size() / 3); }
  /// Appends triangle a, b, c (counter-clockwise seen from its front) in colour.
  void AddTriangle(const TVec3& a, const TVec3& b, const TVec3& c, TColor color);
};

/// A polyline of a width in points; Closed joins the last point to the first.
struct TScenePolyline {
  std::vector<TVec3> Points;
  TColor Color = 0;
  double Width = 1.0;
  bool Closed = false;
};

/// A pipe through its points, radius in scene units, in its colour.
struct TScenePipe {
  std::vector<TVec3> Points;
  double Radius = 0.0;
  TColor Color = 0;
};

/// A sphere at its centre, radius in scene units; the window gives it vertical scale 1/s so
/// that it stays round in the stretched model group.
struct TSceneSphere {
  TVec3 Centre;
  double Radius = 0.0;
  TColor Color = 0;
};

/// What a build puts into the model group.
struct TSceneDescription {
  TSceneMesh Heads;                 ///< head surfaces
  TSceneMesh Aquifers;              ///< aquifer level surfaces
  TSceneMesh Extra;                 ///< extra register surfaces
  std::vector<TScenePolyline> Box;  ///< two closed rectangles and four vertical edges
  std::vector<TScenePipe> Wells;
  std::vector<TScenePolyline> FlowLines;  ///< line mode
  std::vector<TScenePipe> FlowPipes;      ///< pipe mode
  std::vector<TSceneSphere> Marks;
};

/// Appends the sides of pipe as triangles (sides faces around every segment, both windings, so
/// that the pipe shows from inside and outside) in the pipe's colour.
void AppendPipe(TSceneMesh& mesh, const TScenePipe& pipe, int sides = 8);
/// A sphere of radius 1 around the origin in bands × 2·bands faces, colour 0.
TSceneMesh UnitSphere(int bands = 8);

/// The ticks of the window's show entries, and which entries are enabled.
struct TShowTicks {
  bool Cube = true;
  bool Axes = true;
  bool Aquifers = false;
  bool Wells = false;
  bool Heads = false;
  bool Flowlines = false;
  bool Extra = false;
  bool AquifersEnabled = false;  ///< also Wells and Flowlines
  bool ExtraEnabled = false;
};

/// The view point, light and centre point in model coordinates, as the options dialog shows them.
struct TViewPositions {
  TVec3 ViewPoint;
  TVec3 Light;
  TVec3 Centre;
};

/// Edge length of the model group in scene units.
inline constexpr double GroupSize = 22.0;
/// The smallest factor one distance drag step multiplies the camera distance by.
inline constexpr double MinDistanceFactor = 0.5;
/// The camera never comes closer to its target than this (scene units).
inline constexpr double MinCameraDistance = 0.1;

/// The viewer's state while its window is open: the scale, the camera and light, the model
/// group's vertical scale and shift, the show ticks, the status texts and the scene.
class TViewer3D {
public:
  /// Builds for model (whose triangles come from ViewerTriangles) with settings (Algorithm of the
  /// build: rows and range, scale, exaggeration limits and text, box, surfaces, flowlines, wells).
  void Build(const TModel& model, const std::vector<std::array<int, 3>>& triangles, const Map3dOptionsValue& settings);
  /// Rebuilds only the flowlines (after a change of the flowline mode).
  void BuildFlowlines(const Map3dOptionsValue& settings);

  /// Model to scene coordinates; the scene's y points up. Ignores the group's scale and shift.
  TVec3 ModelToScene(double x, double y, double z) const;
  TVec3 ModelToScene(const TVec3& p) const { return ModelToScene(p.X, p.Y, p.Z); }
  /// The inverse of ModelToScene.
  TVec3 SceneToModel(const TVec3& p) const;

  // --- mouse steps -------------------------------------------------------------------------
  /// Turns the camera about its target by dx/2 and pitches it by dy/2 degrees (halves truncated
  /// toward zero); dx, dy = previous − new pointer position.
  void Orbit(int dx, int dy);
  /// Vertical exaggeration: s + dy/50, limited to the build's range.
  void Exaggerate(int dy);
  /// Multiplies the camera distance by 1 − 0.01·dy, the factor at least MinDistanceFactor and
  /// the distance at least MinCameraDistance; remembers q = distance / focal length.
  void Distance(int dy);
  /// Changes the focal length keeping the picture's size (q); nothing while q is 0.
  void Perspective(int dy);
  /// Multiplies the camera distance by 1.1^(delta/120).
  void Wheel(int delta);
  /// Moves the members of the model group by the difference of two points picked on the plane
  /// through the group whose normal is the camera position (vertical part divided by s).
  void Shift(const TVec3& from, const TVec3& to);
  /// The point under pixel (px, py) of a view width × height on the plane of Shift, or none when
  /// the ray runs parallel to it.
  std::optional<TVec3> PickOnPlane(double px, double py, int width, int height) const;
  /// Camera to (−15, 25, 50), focal length 100, the group back at the origin, s 0.5.
  void ResetCamera();

  // --- texts ------------------------------------------------------------------------------
  /// "View point x,y,z: " with the camera position in model coordinates and unit.
  std::string ViewPointText(const std::string& unit) const;
  /// "Vert. exaggeration: " with E·s.
  std::string ExaggerationText() const { return exaggerationText_; }

  // --- settings ------------------------------------------------------------------------------
  /// Takes the kept settings on opening: positions as stored (scene), the group at the origin,
  /// the axes tick from the settings, the enabled states of the show entries, then the ticks of
  /// the changed groups; builds.
  void ApplyOpening(const TModel& model, const std::vector<std::array<int, 3>>& triangles,
                    const Map3dOptionsValue& settings);
  /// Takes the options dialog's settings with its positions in model coordinates, then builds.
  void Apply(const TModel& model, const std::vector<std::array<int, 3>>& triangles, const Map3dOptionsValue& settings,
             const TViewPositions& positions);
  /// The view point, light and centre point in model coordinates (for the options dialog).
  TViewPositions Positions() const;
  /// Writes the window's state into settings as on closing.
  void Store(Map3dOptionsValue& settings) const;

  // --- state ---------------------------------------------------------------------------------
  TSceneDescription Scene;
  TShowTicks Show;
  TVec3 Camera{-15.0, 25.0, 50.0};  ///< camera position; it looks at the origin
  double FocalLength = 50.0;
  double Q = 0.0;  ///< distance / focal length, taken by distance drags and Reset Camera (0 on opening)
  TVec3 Light{-300.0, 500.0, 1000.0};
  bool LightFollows = true;
  TColor Background = MakeColor(255, 255, 255);
  TVec3 GroupShift;                            ///< position of every member of the model group
  double S = 0.5;                              ///< vertical scale of the model group
  double H = 1.0, V = 1.0, E = 1.0, Zc = 0.0;  ///< scale of the last build with rows
  double SMin = 0.1, SMax = 1.0;               ///< limits of S
  TVec3 BoxHalf;                               ///< half-sizes of the bounding box
  bool HasScale = false;                       ///< a build has set the scale
  TModelData Data;
  TFlowlineMode FlowlineMode = TFlowlineMode::Lines;
  double WellRadius = 0.0;

  /// At most this many lines of a flow path are drawn, and this many of its marks.
  static constexpr int MaxFlowLines = 200;
  static constexpr int MaxFlowMarks = 2000;

private:
  void TakeCommon(const Map3dOptionsValue& settings);
  void FollowLight();
  void UpdateExaggerationText();
  double CameraDistance() const;
  std::string exaggerationText_ = "Vert exaggeration";
  double centerX_ = 0.0, centerY_ = 0.0;  ///< the model's centre at the last build
};

/// Field of view in degrees across the shorter side of the view for a focal length (a 36 mm
/// frame on its short side).
double FieldOfView(double focalLength);

/// Column-major 4 × 4 matrices of the camera (looking at the origin, y up) and of the
/// perspective of a view of aspect width / height.
std::array<double, 16> ViewMatrix(const TVec3& camera);
std::array<double, 16> ProjectionMatrix(double focalLength, double distance, int width, int height);

}  // namespace aquarond
