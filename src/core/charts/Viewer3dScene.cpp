/*
 * Turns a model into a 3D scene: node heads, aquifer levels and extra parameter values become
 * double-sided triangle meshes over the model's triangles, wells and flow paths become pipes,
 * lines and marks, and a box outlines the data range. Build sets the scales H (horizontal) and V
 * (vertical) and the centre height Zc, and ModelToScene and SceneToModel apply them, so every
 * scene position depends on the last build. The camera sits at Camera and always looks at the
 * scene origin. Orbit, Distance, Perspective and Wheel move it, and the light optionally follows.
 * ViewMatrix, ProjectionMatrix and PickOnPlane share the same camera frame and field of view.
 */
#include "charts/Viewer3dScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "flow/TStroomBaan.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/Triangles.h"

namespace aquarond {

namespace {

// Multiplying by Degree turns degrees into radians; dividing turns radians back into degrees.
constexpr double Degree = std::numbers::pi / 180.0;

TVec3 Minus(const TVec3& a, const TVec3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
TVec3 Cross(const TVec3& a, const TVec3& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double Dot(const TVec3& a, const TVec3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
double Length(const TVec3& a) { return std::sqrt(Dot(a, a)); }
TVec3 Scaled(const TVec3& a, double f) { return {a.X * f, a.Y * f, a.Z * f}; }
// A zero vector stays zero instead of dividing by zero, so callers test Length(...) == 0 to detect
// a degenerate direction.
TVec3 Normalised(const TVec3& a) {
  const double length = Length(a);
  return length > 0.0 ? Scaled(a, 1.0 / length) : TVec3{};
}

// snprintf cuts the text to 63 characters, so the format must stay short.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// Gathers the node-number triples of every triangle and requires exactly ElementCount of them; a
// negative count counts as 0. With ElementCount 10, an eleventh triangle sets beyond and is not
// stored, and nine triangles fall short; both cases throw TViewerError.
std::vector<std::array<int, 3>> ViewerTriangles(const TModel& model) {
  const auto limit = static_cast<std::size_t>(std::max(0, model.ElementCount));
  std::vector<std::array<int, 3>> triangles;
  triangles.reserve(limit);
  bool beyond = false;
  ForEachTriangle(model.Nodes, [&](const Tnode& a, const Tnode& b, const Tnode& c) {
    // Storing stops at the limit, so a mesh that disagrees with the count cannot grow the list
    // past its reserved size.
    if (triangles.size() == limit) {
      beyond = true;
      return;
    }
    triangles.push_back({a.Number, b.Number, c.Number});
  });
  if (beyond || triangles.size() != limit) throw TViewerError();
  return triangles;
}

// The normal is (b − a) × (c − a), so the corner order decides which side the normal faces; a
// degenerate triangle gets a zero normal. Each call appends three flat-shaded vertices in float.
void TSceneMesh::AddTriangle(const TVec3& a, const TVec3& b, const TVec3& c, TColor color) {
  const TVec3 normal = Normalised(Cross(Minus(b, a), Minus(c, a)));
  for (const TVec3* corner : {&a, &b, &c}) {
    Vertices.push_back({{static_cast<float>(corner->X), static_cast<float>(corner->Y), static_cast<float>(corner->Z)},
                        {static_cast<float>(normal.X), static_cast<float>(normal.Y), static_cast<float>(normal.Z)},
                        color});
  }
}

// Each segment of the polyline becomes a tube of sides quads around its axis; zero-length segments
// are skipped. The ring angle is k / sides, so sides must be at least 1.
void AppendPipe(TSceneMesh& mesh, const TScenePipe& pipe, int sides) {
  for (std::size_t i = 1; i < pipe.Points.size(); ++i) {
    const TVec3& a = pipe.Points[i - 1];
    const TVec3& b = pipe.Points[i];
    const TVec3 axis = Normalised(Minus(b, a));
    if (Length(axis) == 0.0) continue;
    // Two directions across the axis.
    const TVec3 helper = std::abs(axis.Y) < 0.9 ? TVec3{0.0, 1.0, 0.0} : TVec3{1.0, 0.0, 0.0};
    const TVec3 u = Normalised(Cross(axis, helper));
    const TVec3 w = Cross(axis, u);
    // Point k of the ring around centre; k = sides gives angle 2π again, which closes the ring.
    // With 8 sides, each step is 45°.
    auto around = [&](const TVec3& centre, int k) {
      const double angle = 2.0 * std::numbers::pi * k / sides;
      const double c = std::cos(angle) * pipe.Radius, s = std::sin(angle) * pipe.Radius;
      return TVec3{centre.X + u.X * c + w.X * s, centre.Y + u.Y * c + w.Y * s, centre.Z + u.Z * c + w.Z * s};
    };
    for (int k = 0; k < sides; ++k) {
      const TVec3 a0 = around(a, k), a1 = around(a, k + 1), b0 = around(b, k), b1 = around(b, k + 1);
      // Each quad is added in both windings, so it has faces whose normals point outward and
      // inward.
      mesh.AddTriangle(a0, a1, b1, pipe.Color);
      mesh.AddTriangle(a0, b1, b0, pipe.Color);
      mesh.AddTriangle(a0, b1, a1, pipe.Color);
      mesh.AddTriangle(a0, b0, b1, pipe.Color);
    }
  }
}

// Rings run from the top pole (theta 0, y = 1) down to the bottom pole, with 2 × bands steps
// around. At the poles, one triangle of each cell would be degenerate and is skipped: bands 4
// gives 4 × 8 × 2 − 16 = 48 triangles.
TSceneMesh UnitSphere(int bands) {
  TSceneMesh mesh;
  const int around = 2 * bands;
  auto point = [&](int i, int j) {
    const double theta = std::numbers::pi * i / bands;
    const double phi = 2.0 * std::numbers::pi * j / around;
    return TVec3{std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi)};
  };
  for (int i = 0; i < bands; ++i) {
    for (int j = 0; j < around; ++j) {
      const TVec3 p00 = point(i, j), p01 = point(i, j + 1), p10 = point(i + 1, j), p11 = point(i + 1, j + 1);
      if (i > 0) mesh.AddTriangle(p00, p10, p01, 0);
      if (i + 1 < bands) mesh.AddTriangle(p01, p10, p11, 0);
    }
  }
  return mesh;
}

// --- scale -----------------------------------------------------------------------------------------

TVec3 TViewer3D::ModelToScene(double x, double y, double z) const {
  // Model x goes to scene X, model z to scene Y (up), and model y to −Z. For example, with H =
  // 0.004, a node 100 m east of CenterX lands at X = 0.4.
  return {(x - centerX_) * H, (z - Zc) * V, (centerY_ - y) * H};
}

// This is the inverse of ModelToScene, so it holds only for the H, V and Zc of the same build.
TVec3 TViewer3D::SceneToModel(const TVec3& p) const { return {p.X / H + centerX_, centerY_ - p.Z / H, p.Y / V + Zc}; }

// At or above 9.5 the value is shown without decimals (12.34 → "12", 9.6 → "10"); below that it
// gets one decimal (3.21 → "3.2").
void TViewer3D::UpdateExaggerationText() {
  const double shown = E * S;
  exaggerationText_ = "Vert. exaggeration: " + Format(shown >= 9.5 ? "%.0f" : "%.1f", shown);
}

std::string TViewer3D::ViewPointText(const std::string& unit) const {
  const TVec3 p = SceneToModel(Camera);
  char text[160];
  std::snprintf(text, sizeof text, "View point x,y,z: %.0f,%.0f,%.0f %s", p.X, p.Y, p.Z, unit.c_str());
  return text;
}

// --- build -------------------------------------------------------------------------------------------

void TViewer3D::Build(const TModel& model, const std::vector<std::array<int, 3>>& triangles,
                      const Map3dOptionsValue& settings) {
  // Gathers the rows of node values and the range of every value entered, then sets the scale if
  // needed and rebuilds all meshes, flow paths and wells.
  centerX_ = model.CenterX;
  centerY_ = model.CenterY;
  const ModelOptions3DMap& items = settings.Items;
  const int nodeCount = model.NodeCount();
  const int layers = model.LayerCount();
  // These sentinels make the first entered value both the minimum and the maximum.
  double minimum = 1e38, maximum = -1e38;
  auto enter = [&](double value) {
    minimum = std::min(minimum, value);
    maximum = std::max(maximum, value);
  };

  Data.Rows.clear();
  // All layers + 1 head rows enter the range even when hidden, so toggling visibility does not
  // rescale the scene. A node without layer m counts as head 0.
  for (int m = 0; m <= layers; ++m) {
    const bool visible =
        static_cast<std::size_t>(m) < items.Heads.size() && items.Heads[static_cast<std::size_t>(m)].Visible;
    TDataRow row;
    if (visible) row.Values.reserve(static_cast<std::size_t>(nodeCount));
    // Rows follow the order of model.Nodes, but the mesh step reads them by node number − 1, so
    // the nodes are expected in number order 1 .. N.
    for (const Tnode* node : model.Nodes) {
      const double head =
          static_cast<std::size_t>(m) < node->Layers.size() ? node->Layers[static_cast<std::size_t>(m)].H : 0.0;
      enter(head);
      if (visible) row.Values.push_back(head);
    }
    if (visible) {
      row.Color = items.Heads[static_cast<std::size_t>(m)].Color;
      row.Kind = RowKind::Head;
      Data.Rows.push_back(std::move(row));
    }
  }

  const bool anyLevel =
      std::any_of(items.Aquifers.begin(), items.Aquifers.end(), [](const visibleItem& i) { return i.Visible; });
  if (anyLevel && model.HasThickness()) {
    // Level 0 is thickness value 0, and each further level subtracts the next thickness;
    // thicknesses 10, 4, 2 give 10, 6, 4. Hidden levels are still computed, because the next level
    // depends on them, but they neither enter the range nor get values.
    const std::size_t levels = std::min(items.Aquifers.size(), static_cast<std::size_t>(2 * layers + 1));
    std::vector<TDataRow> rows(levels);
    for (const Tnode* node : model.Nodes) {
      double level = 0.0;
      for (std::size_t k = 0; k < levels; ++k) {
        level = k == 0 ? node->Thickness.ValueOr0(0) : level - node->Thickness.ValueOr0(static_cast<int>(k));
        if (!items.Aquifers[k].Visible) continue;
        rows[k].Values.push_back(level);
        enter(level);
      }
    }
    for (std::size_t k = 0; k < levels; ++k) {
      if (!items.Aquifers[k].Visible) continue;
      rows[k].Color = items.Aquifers[k].Color;
      rows[k].Kind = RowKind::AquiferLevel;
      Data.Rows.push_back(std::move(rows[k]));
    }
  }

  // Row r shows parameter r + 1 of the Xtra kind; only visible rows enter the range.
  for (std::size_t r = 0; r < items.Extra.size(); ++r) {
    if (!items.Extra[r].Visible) continue;
    TDataRow row;
    row.Values.reserve(static_cast<std::size_t>(nodeCount));
    for (const Tnode* node : model.Nodes) {
      const double value = model.GetValue(*node, static_cast<int>(r) + 1, ParamKind::Xtra);
      row.Values.push_back(value);
      enter(value);
    }
    row.Color = items.Extra[r].Color;
    row.Kind = RowKind::Extra;
    Data.Rows.push_back(std::move(row));
  }

  // Well tops and bottoms enter the range so their pipes fit inside the box.
  if (model.HasThickness()) {
    for (const TWellItem& well : items.Wells) {
      const Tnode* node = model.Node(well.Node);
      if (!well.Visible || node == nullptr || well.Aquifer < 1 || well.Aquifer > layers) continue;
      enter(node->AquiferTop(well.Aquifer));
      enter(node->AquiferBottom(well.Aquifer));
    }
  }

  // Without a row the scale of the previous build stays; a first build takes it from the range,
  // which the heads always fill.
  if (!Data.Rows.empty() || !HasScale) {
    // When no value was entered the range collapses to 0 .. 0, and the flat range below uses 1.
    if (maximum < minimum) minimum = maximum = 0.0;
    // The larger horizontal extent maps to GroupSize and the value range maps to GroupSize, with E
    // = V / H. For width 5000 and range 50: V / H = 100, so S runs from 0.01 to 1 and the shown
    // exaggeration E × S runs from 1 to 100. When E < 1, S runs from 0.1 to 1 / E.
    H = GroupSize / std::max(model.Width(), model.Height());
    V = GroupSize / (maximum > minimum ? maximum - minimum : 1.0);
    E = V / H;
    Zc = (maximum + minimum) / 2.0;
    if (E > 1.0) {
      SMin = 1.0 / E;
      SMax = 1.0;
    } else {
      SMin = 0.1;
      SMax = 1.0 / E;
    }
    HasScale = true;
    UpdateExaggerationText();
    // These are the half extents of the box in scene units; its height reaches from Zc to the
    // maximum.
    BoxHalf = {model.Width() / 2.0 * H, (maximum - Zc) * V, model.Height() / 2.0 * H};
    const TColor boxColor = items.Geometry.empty() ? 0 : items.Geometry.front().Color;
    const TVec3& b = BoxHalf;
    // The box is a four-corner outline at y = −b.Y and at y = b.Y, plus four vertical edges
    // joining their corners.
    Scene.Box.clear();
    for (double y : {-b.Y, b.Y})
      Scene.Box.push_back({{{-b.X, y, -b.Z}, {b.X, y, -b.Z}, {b.X, y, b.Z}, {-b.X, y, b.Z}}, boxColor, 1.0, true});
    for (double x : {-b.X, b.X})
      for (double z : {-b.Z, b.Z}) Scene.Box.push_back({{{x, -b.Y, z}, {x, b.Y, z}}, boxColor, 1.0, false});
  }

  Scene.Heads.Vertices.clear();
  Scene.Aquifers.Vertices.clear();
  Scene.Extra.Vertices.clear();
  Scene.Wells.clear();
  // Corners are indexed by node number − 1 and are refilled for each row.
  std::vector<TVec3> corners(static_cast<std::size_t>(nodeCount));
  for (const TDataRow& row : Data.Rows) {
    TSceneMesh& mesh =
        row.Kind >= 5 && row.Kind <= 7 ? Scene.Aquifers : (row.Kind == RowKind::Extra ? Scene.Extra : Scene.Heads);
    const TColor color = row.Color & 0xFFFFFFu;
    for (const Tnode* node : model.Nodes) {
      const auto i = static_cast<std::size_t>(node->Number - 1);
      corners[i] = ModelToScene(node->X, node->Y, row.Values[i]);
    }
    // Each triangle adds six vertices, one copy per winding.
    mesh.Vertices.reserve(mesh.Vertices.size() + triangles.size() * 6);
    for (const auto& t : triangles) {
      const TVec3& a = corners[static_cast<std::size_t>(t[0] - 1)];
      const TVec3& b = corners[static_cast<std::size_t>(t[1] - 1)];
      const TVec3& c = corners[static_cast<std::size_t>(t[2] - 1)];
      mesh.AddTriangle(a, b, c, color);
      // With both windings the surface has an upward- and a downward-facing normal, so it is lit
      // from above and below.
      mesh.AddTriangle(a, c, b, color);
    }
  }

  // This runs after the scale is set because ModelToScene uses the new H, V and Zc.
  BuildFlowlines(settings);

  WellRadius = settings.WellRadius;
  if (model.HasThickness()) {
    for (const TWellItem& well : items.Wells) {
      const Tnode* node = model.Node(well.Node);
      if (!well.Visible || node == nullptr || well.Aquifer < 1 || well.Aquifer > layers) continue;
      // Each well is a pipe from its aquifer top to its bottom at the node; its radius scales with
      // H like horizontal distances.
      Scene.Wells.push_back({{ModelToScene(node->X, node->Y, node->AquiferTop(well.Aquifer)),
                              ModelToScene(node->X, node->Y, node->AquiferBottom(well.Aquifer))},
                             settings.WellRadius * H,
                             well.Color});
    }
  }
}

// Items and FlowPaths are paired by index, up to the shorter list. Each path gives at most
// MaxFlowLines lines and MaxFlowMarks marks, and the pipe, mark and line radii scale with H.
void TViewer3D::BuildFlowlines(const Map3dOptionsValue& settings) {
  FlowlineMode = settings.FlowlineMode;
  Scene.FlowLines.clear();
  Scene.FlowPipes.clear();
  Scene.Marks.clear();
  const auto& items = settings.Items.Flowlines;
  const std::size_t count = std::min(items.size(), settings.FlowPaths.size());
  for (std::size_t i = 0; i < count; ++i) {
    const FlowlineItem& item = items[i];
    const TStroomBaan* path = settings.FlowPaths[i].Path;
    if (!item.Visible || path == nullptr) continue;
    const int lines = std::min(path->LineCount(), MaxFlowLines);
    for (int l = 1; l <= lines; ++l) {
      std::vector<TVec3> points;
      points.reserve(path->Line(l).Points().size());
      for (const TStroomPunt& p : path->Line(l).Points()) points.push_back(ModelToScene(p.X, p.Y, p.Z));
      if (settings.FlowlineMode == TFlowlineMode::Pipes)
        Scene.FlowPipes.push_back({std::move(points), item.PipeRadius * H, item.Color});
      else
        Scene.FlowLines.push_back({std::move(points), item.Color, item.LineWidth, false});
    }
    const int marks = std::min(path->MarkCount(), MaxFlowMarks);
    for (int j = 1; j <= marks; ++j)
      Scene.Marks.push_back(
          {ModelToScene(path->MarkX(j), path->MarkY(j), path->MarkZ(j)), item.MarkerRadius * H, item.Color});
  }
}

// --- camera ------------------------------------------------------------------------------------------

double TViewer3D::CameraDistance() const { return Length(Camera); }

void TViewer3D::FollowLight() {
  // The light is placed 20 times as far out along the camera direction.
  if (LightFollows) Light = Scaled(Camera, 20.0);
}

// Integer division gives 1° per 2 pixels, truncated toward zero: dx = 5 turns 2°, dx = −3 turns
// −1°.
void TViewer3D::Orbit(int dx, int dy) {
  const double turn = (dx / 2) * Degree;
  const double pitch = (dy / 2) * Degree;
  const double distance = CameraDistance();
  if (distance <= 0.0) return;
  // Spherical angles about the vertical axis; the elevation stops short of the poles, where the
  // turn would lose its meaning.
  double azimuth = std::atan2(Camera.X, Camera.Z);
  double elevation = std::asin(std::clamp(Camera.Y / distance, -1.0, 1.0));
  azimuth += turn;
  elevation = std::clamp(elevation + pitch, -89.0 * Degree, 89.0 * Degree);
  Camera = {distance * std::cos(elevation) * std::sin(azimuth), distance * std::sin(elevation),
            distance * std::cos(elevation) * std::cos(azimuth)};
  FollowLight();
}

void TViewer3D::Exaggerate(int dy) {
  // Each pixel of dy changes S by 0.02 (dy = 10 adds 0.2), held within the range Build set.
  S = std::clamp(S + dy / 50.0, SMin, SMax);
  UpdateExaggerationText();
}

// Scales the camera distance by 1 − 0.01 × dy, no less than MinDistanceFactor and
// MinCameraDistance; dy = 20 moves it to 0.8 of the distance. Q keeps the ratio of distance to
// focal length for Perspective.
void TViewer3D::Distance(int dy) {
  const double distance = CameraDistance();
  if (distance <= 0.0) return;
  const double factor = std::max(1.0 - 0.01 * dy, MinDistanceFactor);
  const double wanted = std::max(distance * factor, MinCameraDistance);
  Camera = Scaled(Camera, wanted / distance);
  Q = wanted / FocalLength;
  FollowLight();
}

// Changes the focal length while keeping Q, so the camera moves to focal × Q. The focal length is
// held in 20 .. 20000 and the distance in 1 .. 200; the lower bounds come last, so they win when
// the limits conflict. For example, Q = 1, focal 100 and dy = −50 give focal 150 at distance 150.
// Q = 0 returns early because 200 / Q would divide by zero.
void TViewer3D::Perspective(int dy) {
  if (Q == 0.0) return;
  double focal = FocalLength * (1.0 - 0.01 * dy);
  focal = std::min(focal, 20000.0);
  focal = std::min(focal, 200.0 / Q);
  focal = std::max(focal, 20.0);
  focal = std::max(focal, 1.0 / Q);
  FocalLength = focal;
  const double distance = CameraDistance();
  if (distance > 0.0) Camera = Scaled(Camera, focal * Q / distance);
  FollowLight();
}

void TViewer3D::Wheel(int delta) {
  const double distance = CameraDistance();
  if (distance <= 0.0) return;
  // Each 120 of delta (one wheel notch) multiplies the distance by 1.1. Q is left unchanged here,
  // unlike in Distance.
  const double wanted = std::max(distance * std::pow(1.1, delta / 120.0), MinCameraDistance);
  Camera = Scaled(Camera, wanted / distance);
  FollowLight();
}

void TViewer3D::Shift(const TVec3& from, const TVec3& to) {
  const TVec3 move = Minus(to, from);
  GroupShift.X += move.X;
  // The Y part is divided by S, so with S = 0.5 a move of 1 shifts the group by 2.
  GroupShift.Y += move.Y / S;
  GroupShift.Z += move.Z;
}

// Builds the same camera frame as ViewMatrix and scales the pixel so that the shorter side spans
// the field of view, then meets the ray from the camera with the plane through the origin normal
// to Camera. At the centre pixel nx = ny = 0 and t equals the distance, which gives the origin. An
// empty viewport or a ray along the plane gives no point.
std::optional<TVec3> TViewer3D::PickOnPlane(double px, double py, int width, int height) const {
  if (width <= 0 || height <= 0) return std::nullopt;
  // The ray through the pixel, from the camera's frame: forward to the origin, right, up.
  const TVec3 forward = Normalised(Scaled(Camera, -1.0));
  TVec3 right = Normalised(Cross(forward, {0.0, 1.0, 0.0}));
  // Looking straight up or down makes the cross product zero, so x serves as the right direction.
  if (Length(right) == 0.0) right = {1.0, 0.0, 0.0};
  const TVec3 up = Cross(right, forward);
  const double half = std::tan(FieldOfView(FocalLength) * Degree / 2.0);
  const double shorter = std::min(width, height);
  const double nx = (2.0 * px - width) / shorter * half;
  const double ny = (height - 2.0 * py) / shorter * half;
  const TVec3 direction{forward.X + right.X * nx + up.X * ny, forward.Y + right.Y * nx + up.Y * ny,
                        forward.Z + right.Z * nx + up.Z * ny};
  // The plane through the group's position (the origin) with normal Camera.
  const double along = Dot(direction, Camera);
  if (std::abs(along) < 1e-12) return std::nullopt;
  const double t = -Dot(Camera, Camera) / along;
  return TVec3{Camera.X + direction.X * t, Camera.Y + direction.Y * t, Camera.Z + direction.Z * t};
}

void TViewer3D::ResetCamera() {
  GroupShift = {};
  Camera = {-15.0, 25.0, 50.0};
  FocalLength = 100.0;
  FollowLight();
  // Q is derived after the camera and focal length are set, so Distance and Perspective start from
  // the ratio 50 / 100 → Q ≈ 0.58.
  Q = CameraDistance() / FocalLength;
  S = 0.5;
  UpdateExaggerationText();
}

// --- settings ------------------------------------------------------------------------------------

void TViewer3D::TakeCommon(const Map3dOptionsValue& settings) {
  Background = settings.Background;
  LightFollows = settings.LightFollowsViewPoint;
  WellRadius = settings.WellRadius;
  FlowlineMode = settings.FlowlineMode;
  Show.Cube = !settings.Items.Geometry.empty() && settings.Items.Geometry.front().Visible;
  // A group's Show flag changes only when its ChangedGroups bit is set; it is then set to whether
  // the group has items.
  const std::uint8_t changed = settings.ChangedGroups;
  const ModelOptions3DMap& items = settings.Items;
  if (changed & ChangedGroup::Aquifers) Show.Aquifers = !items.Aquifers.empty();
  if (changed & ChangedGroup::Wells) Show.Wells = !items.Wells.empty();
  if (changed & ChangedGroup::Flowlines) Show.Flowlines = !items.Flowlines.empty();
  if (changed & ChangedGroup::Heads) Show.Heads = !items.Heads.empty();
  if (changed & ChangedGroup::Extra) Show.Extra = !items.Extra.empty();
}

void TViewer3D::ApplyOpening(const TModel& model, const std::vector<std::array<int, 3>>& triangles,
                             const Map3dOptionsValue& settings) {
  Show.AquifersEnabled = !settings.Items.Aquifers.empty();
  Show.ExtraEnabled = !settings.Items.Extra.empty();
  // At opening, the camera and light come straight from settings in scene units, unlike Apply.
  Camera = settings.ViewPoint;
  Light = settings.LightPosition;
  GroupShift = {};
  Show.Axes = settings.ShowAxes;
  TakeCommon(settings);
  Build(model, triangles, settings);
}

void TViewer3D::Apply(const TModel& model, const std::vector<std::array<int, 3>>& triangles,
                      const Map3dOptionsValue& settings, const TViewPositions& positions) {
  // The stored model positions are converted with the scale of the previous build, because Build
  // runs only afterwards.
  Camera = ModelToScene(positions.ViewPoint);
  Light = ModelToScene(positions.Light);
  GroupShift = Scaled(ModelToScene(positions.Centre), -1.0);
  TakeCommon(settings);
  Build(model, triangles, settings);
}

TViewPositions TViewer3D::Positions() const {
  // This inverts Apply's conversions, including the negated group shift.
  return {SceneToModel(Camera), SceneToModel(Light), SceneToModel(Scaled(GroupShift, -1.0))};
}

void TViewer3D::Store(Map3dOptionsValue& settings) const {
  settings.Background = Background;
  settings.LightFollowsViewPoint = LightFollows;
  settings.ViewPoint = Camera;
  settings.LightPosition = Light;
  if (!settings.Items.Geometry.empty()) settings.Items.Geometry.front().Visible = Show.Cube;
  settings.ShowAxes = Show.Axes;
  settings.FlowlineMode = FlowlineMode;
  settings.WellRadius = WellRadius;
  // The ChangedGroups bits are rebuilt from the groups now shown.
  std::uint8_t changed = 0;
  if (Show.Aquifers) changed |= ChangedGroup::Aquifers;
  if (Show.Wells) changed |= ChangedGroup::Wells;
  if (Show.Flowlines) changed |= ChangedGroup::Flowlines;
  if (Show.Heads) changed |= ChangedGroup::Heads;
  if (Show.Extra) changed |= ChangedGroup::Extra;
  settings.ChangedGroups = changed;
}

// --- matrices ------------------------------------------------------------------------------------

double FieldOfView(double focalLength) { return 2.0 * std::atan(18.0 / std::max(focalLength, 1e-6)) / Degree; }

// Builds a look-at matrix toward the origin with world y up, laid out column by column with the
// translation in the last column. It uses the same frame and fallback as PickOnPlane.
std::array<double, 16> ViewMatrix(const TVec3& camera) {
  const TVec3 forward = Normalised(Scaled(camera, -1.0));
  TVec3 right = Normalised(Cross(forward, {0.0, 1.0, 0.0}));
  if (Length(right) == 0.0) right = {1.0, 0.0, 0.0};
  const TVec3 up = Cross(right, forward);
  return {right.X,
          up.X,
          -forward.X,
          0.0,
          right.Y,
          up.Y,
          -forward.Y,
          0.0,
          right.Z,
          up.Z,
          -forward.Z,
          0.0,
          -Dot(right, camera),
          -Dot(up, camera),
          Dot(forward, camera),
          1.0};
}

// The near plane sits at 0.1 and the far plane 1000 beyond the camera distance. The shorter side
// spans the field of view, matching PickOnPlane: at 800 × 600, fy = 1 / half and fx = 0.75 / half.
// Width and height count as at least 1.
std::array<double, 16> ProjectionMatrix(double focalLength, double distance, int width, int height) {
  const double nearPlane = 0.1;
  const double farPlane = distance + 1000.0;
  // FieldOfView is 2·atan(18 / focal) in degrees: focal 100 gives about 20.4°.
  const double half = std::tan(FieldOfView(focalLength) * Degree / 2.0);
  const double shorter = std::max(1, std::min(width, height));
  const double fx = shorter / (half * std::max(1, width));
  const double fy = shorter / (half * std::max(1, height));
  return {fx,
          0.0,
          0.0,
          0.0,
          0.0,
          fy,
          0.0,
          0.0,
          0.0,
          0.0,
          -(farPlane + nearPlane) / (farPlane - nearPlane),
          -1.0,
          0.0,
          0.0,
          -2.0 * farPlane * nearPlane / (farPlane - nearPlane),
          0.0};
}

}  // namespace aquarond
