/*
 * Tests the 3D viewer of the network. Map3dOptionsValue::Defaults builds the item lists (heads,
 * aquifer levels, wells, flowlines, extra registers) from the model, palette and flow paths, and
 * Refresh carries user choices over to a changed model. ViewerTriangles supplies the triangles,
 * and TViewer3D::Build or ApplyOpening turns model and settings into scale factors, scene meshes,
 * pipes and marks. Camera tests drive Distance, Perspective, Orbit, Wheel, Shift and ResetCamera
 * and check the limits each keeps. ViewerAgt hands kept settings to each ShowViewer callback until
 * Forget, and the last tests cover adding flowline files and pipe and sphere geometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "TestSupport.h"
#include "charts/Viewer3dScene.h"
#include "charts/ViewerAgt.h"
#include "flow/FlowlineFile.h"
#include "flow/TStroomBaan.h"
#include "mapview/TNetwerk.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "options/TGlobalOptions.h"

namespace aquarond::test {
namespace {

const TPalette& Palette() { return TGlobalOptions::DefaultPalette; }

// Distance from the origin; for the camera, this is its distance to the target.
double Distance(const TVec3& p) { return std::sqrt(p.X * p.X + p.Y * p.Y + p.Z * p.Z); }

/// A 3 × 3 rectangle, 20 m wide and 10 m high, of two aquifers; heads 0 at the top head, aquifer
/// n at n plus a node's column; optionally thickness data (TOP 10, every thickness 2) and wells
/// at node 5 in aquifer 2 and node 1 in aquifer 1.
struct TViewerModel {
  TModel Model;
  // Node spacings of 10 by 5 over a 3 × 3 grid give a 20 m × 10 m network. Aquifer m's head is m +
  // X / 10 with X in {0, 10, 20}, so aquifer 1 spans 1 to 3 and aquifer 2 spans 2 to 4. With
  // thickness, a top of 10 and four thicknesses of 2 give levels 10, 8, 6, 4, 2, and the nonzero Q
  // values make nodes 5 and 1 wells.
  explicit TViewerModel(bool thickness, int extras = 0) {
    BuildRectangle(Model, 3, 3, 10.0, 5.0, 2);
    for (Tnode* node : Model.Nodes)
      for (int m = 0; m <= 2; ++m) node->Layers[static_cast<std::size_t>(m)].H = m == 0 ? 0.0 : m + node->X / 10.0;
    if (thickness) {
      Model.CreateThickness();
      for (Tnode* node : Model.Nodes) {
        node->Thickness[0] = 10.0;
        for (int i = 1; i <= 4; ++i) node->Thickness[i] = 2.0;
      }
      Model.Node(5)->Layers[2].Q = 100.0;
      Model.Node(1)->Layers[1].Q = -50.0;
    }
    if (extras > 0) Model.TopSystem.SetXtraCount(Model.NodeCount(), extras);
  }
  // For this network ViewerTriangles gives 8 triangles (checked in
  // WrongElementCountIsTheViewerError).
  std::vector<std::array<int, 3>> Triangles() const { return ViewerTriangles(Model); }
};

/// A flow path of lineCount two-point lines and markCount marks.
TStroomBaan FlowPath(int lineCount, int markCount) {
  // Every line runs from (0, 0, 1) to (10, 5, 0) and every mark sits at (5, 2, 0.5), so a test can
  // predict scene points through ModelToScene.
  TStroomBaan path;
  path.ThreeD = true;
  for (int i = 0; i < lineCount; ++i) {
    path.StartLine({0.0, 0.0, 1.0, 1});
    path.AddPoint({10.0, 5.0, 0.0, 1});
  }
  for (int j = 0; j < markCount; ++j) path.AddMark({5.0, 2.0, 0.5, 1});
  return path;
}

TEST(Viewer3dItems, ListsWithoutAndWithThickness) {
  const TStroomBaan a = FlowPath(1, 0), b = FlowPath(1, 0);
  const std::vector<T3dFlowPath> paths{{"a.flw", &a, 0x123456}, {"b.flw", &b, 0x654321}};
  {
    SCOPED_TRACE("without thickness");
    TViewerModel fixture(false, 2);
    // Without thickness data the flowlines are not listed even though two paths are given, and
    // there are no aquifer levels or wells. Only heads and the two hidden extra registers appear,
    // and ChangedGroups holds Heads alone.
    const Map3dOptionsValue settings = Map3dOptionsValue::Defaults(fixture.Model, Palette(), paths);
    const ModelOptions3DMap& lists = settings.Items;
    ASSERT_EQ(lists.Geometry.size(), 1u);
    EXPECT_EQ(lists.Geometry[0].Name, "bounding box");
    EXPECT_TRUE(lists.Geometry[0].Visible);
    EXPECT_EQ(lists.Geometry[0].Color, Palette()[14]);
    ASSERT_EQ(lists.Heads.size(), 3u);
    const std::vector<TColor> headColors{Palette()[7], Palette()[12], Palette()[4]};
    for (std::size_t m = 0; m < 3; ++m) {
      EXPECT_EQ(lists.Heads[m].Name, "heads " + std::to_string(m));
      EXPECT_TRUE(lists.Heads[m].Visible);
      EXPECT_EQ(lists.Heads[m].Color, headColors[m]);
    }
    EXPECT_TRUE(lists.Aquifers.empty());
    EXPECT_TRUE(lists.Wells.empty());
    EXPECT_TRUE(lists.Flowlines.empty());
    ASSERT_EQ(lists.Extra.size(), 2u);
    EXPECT_EQ(lists.Extra[1].Name, "Extra register 2");
    EXPECT_FALSE(lists.Extra[1].Visible);
    EXPECT_EQ(settings.ChangedGroups, ChangedGroup::Heads);
    EXPECT_DOUBLE_EQ(settings.WellRadius, 30.0 / 500.0);
    EXPECT_EQ(settings.FlowlineMode, TFlowlineMode::Lines);
  }
  {
    SCOPED_TRACE("with thickness");
    TViewerModel fixture(true);
    // With thickness data the five levels are listed hidden, the wells in node order, and the
    // flowlines with the colours given. ChangedGroups becomes Aquifers | Wells instead of Heads.
    const Map3dOptionsValue settings = Map3dOptionsValue::Defaults(fixture.Model, Palette(), paths);
    const ModelOptions3DMap& lists = settings.Items;
    const std::vector<std::string> names{"top level", "top aquifer 1", "bottom aquifer 1", "top aquifer 2",
                                         "bottom aquifer 2"};
    ASSERT_EQ(lists.Aquifers.size(), names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
      EXPECT_EQ(lists.Aquifers[k].Name, names[k]);
      EXPECT_FALSE(lists.Aquifers[k].Visible);
    }
    EXPECT_EQ(lists.Aquifers[0].Color, MakeColor(0, 128, 0));
    EXPECT_EQ(lists.Aquifers[3].Color, MakeColor(255, 255, 0));
    EXPECT_EQ(lists.Aquifers[4].Color, MakeColor(192, 192, 192));
    ASSERT_EQ(lists.Wells.size(), 2u);  // node order: node 1 before node 5
    EXPECT_EQ(lists.Wells[0].Name, "1");
    EXPECT_EQ(lists.Wells[0].Aquifer, 1);
    EXPECT_EQ(lists.Wells[1].Node, 5);
    EXPECT_EQ(lists.Wells[1].Aquifer, 2);
    EXPECT_EQ(lists.Wells[1].Color, MakeColor(0, 0, 255));
    ASSERT_EQ(lists.Flowlines.size(), 2u);
    EXPECT_EQ(lists.Flowlines[1].Name, "b.flw");
    EXPECT_EQ(lists.Flowlines[1].Color, 0x654321u);
    EXPECT_TRUE(lists.Flowlines[1].Visible);
    EXPECT_DOUBLE_EQ(lists.Flowlines[0].PipeRadius, 0.03);
    EXPECT_DOUBLE_EQ(lists.Flowlines[0].MarkerRadius, 0.045);
    EXPECT_DOUBLE_EQ(lists.Flowlines[1].PipeRadius, 0.03);
    EXPECT_DOUBLE_EQ(lists.Flowlines[1].LineWidth, 1.0);
    EXPECT_EQ(settings.ChangedGroups, ChangedGroup::Aquifers | ChangedGroup::Wells);
  }
}

TEST(Viewer3dItems, RefreshCarriesTicksAndColoursOverByPositionAndWellsByNodeAndAquifer) {
  TViewerModel fixture(true, 1);
  const TStroomBaan a = FlowPath(1, 0);
  // Refresh carries heads, flowlines and extras over by list position, but wells by node and
  // aquifer.
  Map3dOptionsValue settings = Map3dOptionsValue::Defaults(fixture.Model, Palette(), {{"a.flw", &a, 1}});
  settings.Items.Heads[2].Visible = false;
  settings.Items.Heads[2].Color = 0xABCDEF;
  settings.Items.Wells[1].Visible = true;  // node 5, aquifer 2
  settings.Items.Wells[1].Color = 0x111111;
  settings.Items.Flowlines[0].PipeRadius = 7.0;
  settings.Items.Extra[0].Visible = true;
  // A new well at node 2 comes before node 5's in the list.
  fixture.Model.Node(2)->Layers[1].Q = 10.0;
  settings.Refresh(fixture.Model, Palette(), {{"a.flw", &a, 1}});
  EXPECT_FALSE(settings.Items.Heads[2].Visible);
  EXPECT_EQ(settings.Items.Heads[2].Color, 0xABCDEFu);
  ASSERT_EQ(settings.Items.Wells.size(), 3u);
  EXPECT_EQ(settings.Items.Wells[1].Node, 2);
  EXPECT_FALSE(settings.Items.Wells[1].Visible);
  EXPECT_EQ(settings.Items.Wells[2].Node, 5);
  EXPECT_TRUE(settings.Items.Wells[2].Visible);
  EXPECT_EQ(settings.Items.Wells[2].Color, 0x111111u);
  EXPECT_DOUBLE_EQ(settings.Items.Flowlines[0].PipeRadius, 7.0);
  EXPECT_TRUE(settings.Items.Extra[0].Visible);
}

TEST(Viewer3dBuild, RangeScaleAndBox) {
  // Heads: H0 = 0; aquifer 1 from 1 to 3; aquifer 2 from 2 to 4. Levels: 10, 8, 6, 4, 2.
  struct TCase {
    const char* Name;
    std::vector<bool> Heads;
    std::vector<bool> Levels;
    double Minimum, Maximum;
  };
  // All heads stretch the range, even hidden ones, giving 0 to 4. A visible top level of 10 widens
  // it to 0 to 10; a hidden bottom level does not. In that second case V = 22 / 10 = 2.2, Zc = 5
  // and E = 2.2 / 1.1 = 2.
  const std::vector<TCase> cases{
      {"hidden heads still stretch the range", {true, false, false}, {}, 0.0, 4.0},
      {"a visible level widens it", {true, false, false}, {true, false, false, false, false}, 0.0, 10.0},
      {"hidden levels do not", {false, false, false}, {false, false, false, false, true}, 0.0, 4.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TViewerModel fixture(true);
    Map3dOptionsValue settings = Map3dOptionsValue::Defaults(fixture.Model, Palette(), {});
    for (std::size_t m = 0; m < c.Heads.size(); ++m) settings.Items.Heads[m].Visible = c.Heads[m];
    for (std::size_t k = 0; k < c.Levels.size(); ++k) settings.Items.Aquifers[k].Visible = c.Levels[k];
    TViewer3D viewer;
    viewer.Build(fixture.Model, fixture.Triangles(), settings);
    // The network width of 20 is scaled to 22, so H = 1.1. The box half-sizes follow: 11 across,
    // 11 in height, and 10 × 1.1 / 2 = 5.5 in depth.
    EXPECT_DOUBLE_EQ(viewer.H, 22.0 / 20.0);
    EXPECT_DOUBLE_EQ(viewer.V, 22.0 / (c.Maximum - c.Minimum));
    EXPECT_DOUBLE_EQ(viewer.Zc, (c.Maximum + c.Minimum) / 2.0);
    EXPECT_DOUBLE_EQ(viewer.E, viewer.V / viewer.H);
    EXPECT_DOUBLE_EQ(viewer.BoxHalf.X, 11.0);
    EXPECT_DOUBLE_EQ(viewer.BoxHalf.Y, 11.0);
    EXPECT_DOUBLE_EQ(viewer.BoxHalf.Z, 5.5);
    // The box is six polylines: the first closed with 4 points, the last an open 2-point line.
    ASSERT_EQ(viewer.Scene.Box.size(), 6u);
    EXPECT_TRUE(viewer.Scene.Box[0].Closed);
    EXPECT_EQ(viewer.Scene.Box[0].Points.size(), 4u);
    EXPECT_EQ(viewer.Scene.Box[5].Points.size(), 2u);
    EXPECT_EQ(viewer.Scene.Box[0].Color, Palette()[14]);
  }
}

TEST(Viewer3dBuild, RowsInTheirOrderAndKindsAndVisibleWellsWidenTheRange) {
  TViewerModel fixture(true, 1);
  // An extra value of -20 at node 3 pulls the range minimum down to -20.
  fixture.Model.SetValue(*fixture.Model.Node(3), 1, -20.0, ParamKind::Xtra);
  Map3dOptionsValue settings = Map3dOptionsValue::Defaults(fixture.Model, Palette(), {});
  settings.Items.Heads[0].Visible = false;
  settings.Items.Aquifers[2].Visible = true;
  settings.Items.Extra[0].Visible = true;
  settings.Items.Wells[0].Visible = true;  // node 1, aquifer 1: 8 .. 6
  TViewer3D viewer;
  viewer.Build(fixture.Model, fixture.Triangles(), settings);
  // Head 0 is hidden, so rows 0 and 1 are heads 1 and 2, row 2 is the bottom of aquifer 1 (level
  // 6), and row 3 is the extra register.
  ASSERT_EQ(viewer.Data.Rows.size(), 4u);
  EXPECT_EQ(viewer.Data.Rows[0].Kind, RowKind::Head);
  EXPECT_EQ(viewer.Data.Rows[2].Kind, RowKind::AquiferLevel);
  EXPECT_DOUBLE_EQ(viewer.Data.Rows[2].Values[0], 6.0);  // bottom of aquifer 1
  EXPECT_EQ(viewer.Data.Rows[3].Kind, RowKind::Extra);
  // The visible well of node 1 spans 8 to 6. Its top 8 sets the maximum above the heads' 4, so Zc
  // = (8 − 20) / 2 = −6.
  EXPECT_DOUBLE_EQ(viewer.Zc, (8.0 - 20.0) / 2.0);
  // Each row gives a pair of triangles (both windings) per ViewerTriangles triangle, so two head
  // rows give twice that number.
  const int triangles = 2 * fixture.Model.ElementCount;
  EXPECT_EQ(viewer.Scene.Heads.TriangleCount(), 2 * triangles);
  EXPECT_EQ(viewer.Scene.Aquifers.TriangleCount(), triangles);
  EXPECT_EQ(viewer.Scene.Extra.TriangleCount(), triangles);
  ASSERT_EQ(viewer.Scene.Wells.size(), 1u);
  const TScenePipe& well = viewer.Scene.Wells[0];
  // Heights map to scene Y as (z − Zc) × V, and the well radius is scaled by H.
  EXPECT_DOUBLE_EQ(well.Radius, settings.WellRadius * viewer.H);
  EXPECT_DOUBLE_EQ(well.Points[0].Y, (8.0 - viewer.Zc) * viewer.V);
  EXPECT_DOUBLE_EQ(well.Points[1].Y, (6.0 - viewer.Zc) * viewer.V);
}

TEST(Viewer3dBuild, EveryTriangleInBothWindingsWithOpposedNormalsAndTheRowColour) {
  TViewerModel fixture(false);
  Map3dOptionsValue settings = Map3dOptionsValue::Defaults(fixture.Model, Palette(), {});
  // Keeps only head 0, which is flat at 0, so the mesh holds one row.
  settings.Items.Heads = {settings.Items.Heads[0]};
  TViewer3D viewer;
  viewer.Build(fixture.Model, fixture.Triangles(), settings);
  const auto& v = viewer.Scene.Heads.Vertices;
  // Three vertices per triangle, and every triangle appears twice, once per winding.
  ASSERT_EQ(v.size(), static_cast<std::size_t>(2 * 3 * fixture.Model.ElementCount));
  // The flat top head: normals straight up and straight down, the two windings next to each other.
  EXPECT_FLOAT_EQ(std::abs(v[0].Normal[1]), 1.0f);
  EXPECT_FLOAT_EQ(v[0].Normal[1], -v[3].Normal[1]);
  EXPECT_EQ(v[0].Color, Palette()[7]);
  // Vertices 0 to 2 are a triangle and 3 to 5 its reverse, whose corners come in the order a, c,
  // b.
  EXPECT_FLOAT_EQ(v[1].Position[0], v[5].Position[0]);  // b of the first is c of the second
}

TEST(Viewer3dBuild, EqualValuesGiveV22AndNoRowKeepsTheScale) {
  TViewerModel fixture(false);
  for (Tnode* node : fixture.Model.Nodes)
    for (auto& layer : node->Layers) layer.H = 3.0;
  Map3dOptionsValue settings = Map3dOptionsValue::Defaults(fixture.Model, Palette(), {});
  TViewer3D viewer;
  // With all values equal to 3, the range is treated so that V comes out as 22, with Zc at 3.
  viewer.Build(fixture.Model, fixture.Triangles(), settings);
  EXPECT_DOUBLE_EQ(viewer.V, 22.0);
  EXPECT_DOUBLE_EQ(viewer.Zc, 3.0);
  // Without a row a later build keeps the scale; a first one takes it from the heads.
  for (Tnode* node : fixture.Model.Nodes) node->Layers[1].H = 13.0;
  for (auto& item : settings.Items.Heads) item.Visible = false;
  // No row is visible, so this build keeps V at 22 from the previous build.
  viewer.Build(fixture.Model, fixture.Triangles(), settings);
  EXPECT_DOUBLE_EQ(viewer.V, 22.0);
  EXPECT_EQ(viewer.Scene.Heads.TriangleCount(), 0);
  TViewer3D first;
  // A fresh viewer takes its range from all heads, 3 to 13 here, so V = 22 / 10 = 2.2.
  first.Build(fixture.Model, fixture.Triangles(), settings);
  EXPECT_DOUBLE_EQ(first.V, 2.2);
}

TEST(Viewer3dBuild, ExaggerationLimitsAndText) {
  struct TCase {
    double Width;  // of the network; the heads span 1 m, so E = width
    double Low, High;
  };
  for (const TCase& c : std::vector<TCase>{{4.0, 0.25, 1.0}, {0.5, 0.1, 2.0}}) {
    SCOPED_TRACE(c.Width);
    TModel model;
    // The heads span 1 m, so V = 22 and H = 22 / width, which makes E equal to the width.
    BuildRectangle(model, 2, 2, c.Width, c.Width / 2.0, 1);
    model.Node(2)->Layers[1].H = 1.0;
    Map3dOptionsValue settings = Map3dOptionsValue::Defaults(model, Palette(), {});
    TViewer3D viewer;
    viewer.Build(model, ViewerTriangles(model), settings);
    EXPECT_DOUBLE_EQ(viewer.E, c.Width);
    EXPECT_DOUBLE_EQ(viewer.S, 0.5);  // not clamped by a build
    // Exaggerate clamps S to limits that depend on E: 0.25 to 1.0 for E = 4, and 0.1 to 2.0 for E
    // = 0.5. A step of −25 from the top lowers S by 0.5.
    viewer.Exaggerate(-1000);
    EXPECT_DOUBLE_EQ(viewer.S, c.Low);
    viewer.Exaggerate(1000);
    EXPECT_DOUBLE_EQ(viewer.S, c.High);
    viewer.Exaggerate(-25);
    EXPECT_DOUBLE_EQ(viewer.S, c.High - 0.5);
  }
  struct TText {
    double Shown;
    const char* Text;
  };
  TModel model;
  BuildRectangle(model, 2, 2, 19.0, 1.0, 1);
  model.Node(2)->Layers[1].H = 1.0;
  TViewer3D viewer;
  viewer.Build(model, ViewerTriangles(model), Map3dOptionsValue::Defaults(model, Palette(), {}));
  ASSERT_DOUBLE_EQ(viewer.E, 19.0);
  for (const TText& t : std::vector<TText>{
           {9.49, "Vert. exaggeration: 9.5"}, {9.5, "Vert. exaggeration: 10"}, {1.0, "Vert. exaggeration: 1.0"}}) {
    SCOPED_TRACE(t.Text);
    // The shown exaggeration is S × E, so setting S = shown / 19 picks the number to be formatted.
    viewer.S = t.Shown / 19.0;
    viewer.Exaggerate(0);
    // The cases show values under 9.5 written with one decimal (9.49 gives 9.5) and 9.5 written as
    // the whole number 10.
    EXPECT_EQ(viewer.ExaggerationText(), t.Text);
  }
}

TEST(Viewer3dBuild, ModelToSceneAndBack) {
  TViewerModel fixture(false);
  TViewer3D viewer;
  viewer.Build(fixture.Model, fixture.Triangles(), Map3dOptionsValue::Defaults(fixture.Model, Palette(), {}));
  // The network centre (10, 5) at height Zc maps to the scene origin.
  const TVec3 centre = viewer.ModelToScene(10.0, 5.0, viewer.Zc);
  EXPECT_DOUBLE_EQ(centre.X, 0.0);
  EXPECT_DOUBLE_EQ(centre.Y, 0.0);
  EXPECT_DOUBLE_EQ(centre.Z, 0.0);
  // The corner (20, 10) maps to X = 10 × H = 11. One metre above Zc maps to Y = V, and the 5 m
  // north of the centre maps to Z = −5.5.
  const TVec3 corner = viewer.ModelToScene(20.0, 10.0, viewer.Zc + 1.0);
  EXPECT_DOUBLE_EQ(corner.X, 11.0);
  EXPECT_DOUBLE_EQ(corner.Y, viewer.V);
  EXPECT_DOUBLE_EQ(corner.Z, -5.5);  // north is away from the viewer
  // SceneToModel must undo ModelToScene to a relative 1e-9, including far outside the network.
  for (const TVec3& p : {TVec3{0.0, 0.0, 0.0}, TVec3{-7.5, 123.0, 4.25}, TVec3{1e5, -3e4, -17.0}}) {
    const TVec3 back = viewer.SceneToModel(viewer.ModelToScene(p));
    EXPECT_NEAR(back.X, p.X, 1e-9 * (1.0 + std::abs(p.X)));
    EXPECT_NEAR(back.Y, p.Y, 1e-9 * (1.0 + std::abs(p.Y)));
    EXPECT_NEAR(back.Z, p.Z, 1e-9 * (1.0 + std::abs(p.Z)));
  }
}

TEST(Viewer3dBuild, WrongElementCountIsTheViewerError) {
  for (int offset : {-1, 1, 1000}) {
    SCOPED_TRACE(offset);
    TViewerModel fixture(false);
    // Any mismatch between ElementCount and the network's triangles must raise TViewerError with
    // the fixed message.
    fixture.Model.ElementCount += offset;
    try {
      ViewerTriangles(fixture.Model);
      ADD_FAILURE() << "no error";
    } catch (const TViewerError& error) {
      EXPECT_STREQ(error.what(),
                   "Error in 3D viewer\nCheck for Grid Errors in Alter-grid mode\nUse Mark nodes (F9) and  Angle>180");
    }
  }
  TViewerModel fixture(false);
  EXPECT_EQ(ViewerTriangles(fixture.Model).size(), 8u);
}

TEST(Viewer3dBuild, FlowlinesAtMost200LinesAnd2000MarksInEitherMode) {
  TViewerModel fixture(true);
  // 250 lines and 2001 marks exceed the limits of 200 and 2000. The hidden second path must add
  // nothing.
  const TStroomBaan many = FlowPath(250, 2001);
  const TStroomBaan hidden = FlowPath(3, 3);
  Map3dOptionsValue settings =
      Map3dOptionsValue::Defaults(fixture.Model, Palette(), {{"many", &many, 0x0000FF}, {"hidden", &hidden, 0}});
  settings.Items.Flowlines[1].Visible = false;
  TViewer3D viewer;
  viewer.Build(fixture.Model, fixture.Triangles(), settings);
  // In Lines mode only FlowLines are filled and FlowPipes stay empty.
  ASSERT_EQ(viewer.Scene.FlowLines.size(), 200u);
  EXPECT_TRUE(viewer.Scene.FlowPipes.empty());
  EXPECT_EQ(viewer.Scene.Marks.size(), 2000u);
  EXPECT_EQ(viewer.Scene.FlowLines[0].Color, 0x0000FFu);
  // Flowline points go through ModelToScene, and mark radii are scaled by H.
  EXPECT_EQ(viewer.Scene.FlowLines[0].Points[1], viewer.ModelToScene(10.0, 5.0, 0.0));
  EXPECT_DOUBLE_EQ(viewer.Scene.Marks[0].Radius, settings.Items.Flowlines[0].MarkerRadius * viewer.H);
  settings.FlowlineMode = TFlowlineMode::Pipes;
  // BuildFlowlines rebuilds only the flowlines for the new mode; the 2000 marks are made again as
  // before.
  viewer.BuildFlowlines(settings);
  EXPECT_TRUE(viewer.Scene.FlowLines.empty());
  ASSERT_EQ(viewer.Scene.FlowPipes.size(), 200u);
  EXPECT_DOUBLE_EQ(viewer.Scene.FlowPipes[0].Radius, settings.Items.Flowlines[0].PipeRadius * viewer.H);
  EXPECT_EQ(viewer.Scene.Marks.size(), 2000u);
}

TEST(Viewer3dCamera, DistanceDragsKeepTheCameraInFront) {
  struct TCase {
    int Dy;
    int Moves;
    double Factor;  // of the distance after all moves
  };
  // The cases fit a distance factor of 1 − dy / 100, clamped below by MinDistanceFactor: 10 gives
  // 0.9, −100 gives 2.0, and 100 or 150 give the minimum factor.
  const std::vector<TCase> cases{
      {10, 1, 0.9},
      {-100, 1, 2.0},
      {100, 1, MinDistanceFactor},
      {150, 1, MinDistanceFactor},
      {1, 100, std::pow(0.99, 100)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Dy);
    TViewer3D viewer;
    const double before = Distance(viewer.Camera);
    for (int i = 0; i < c.Moves; ++i) viewer.Distance(c.Dy);
    EXPECT_NEAR(Distance(viewer.Camera), before * c.Factor, 1e-9);
    EXPECT_GT(viewer.Camera.Z, 0.0);  // still on the same side of its target
    // Q keeps the ratio of camera distance to focal length after every move.
    EXPECT_NEAR(viewer.Q, Distance(viewer.Camera) / viewer.FocalLength, 1e-12);
  }
  TViewer3D viewer;
  // Repeated shrinking stops at MinCameraDistance.
  for (int i = 0; i < 100; ++i) viewer.Distance(100);
  EXPECT_DOUBLE_EQ(Distance(viewer.Camera), MinCameraDistance);
}

TEST(Viewer3dCamera, PerspectiveLimitsInTheirOrder) {
  struct TCase {
    double Q, Focal;
    int Dy;
    double Expected;
  };
  // The focal length is scaled by 1 − dy / 100. The upper limits (20000, then 200 / q) apply
  // first, then the lower limits (20, then 1 / q). For example, 150 × 0.5 = 75 rises to 1 / 0.01 =
  // 100, and 50 falls to 200 / 20 = 10 and then rises to 20.
  const std::vector<TCase> cases{
      {1.0, 50.0, 10, 45.0},           // within every limit
      {0.001, 19000.0, -50, 20000.0},  // at most 20000
      {2.0, 90.0, -50, 100.0},         // at most 200/q
      {1.0, 30.0, 50, 20.0},           // at least 20
      {0.01, 150.0, 50, 100.0},        // at least 1/q
      {20.0, 50.0, 0, 20.0},           // 200/q = 10, then at least 20 wins
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    TViewer3D viewer;
    viewer.Q = c.Q;
    viewer.FocalLength = c.Focal;
    viewer.Perspective(c.Dy);
    EXPECT_NEAR(viewer.FocalLength, c.Expected, 1e-9);
    // The camera moves so that distance / focal length stays Q.
    EXPECT_NEAR(Distance(viewer.Camera), c.Expected * c.Q, 1e-9);
  }
  // After opening there is no ratio yet: the perspective waits for a distance drag.
  TViewerModel fixture(false);
  TViewer3D opened;
  opened.ApplyOpening(fixture.Model, fixture.Triangles(), Map3dOptionsValue::Defaults(fixture.Model, Palette(), {}));
  opened.Perspective(30);
  EXPECT_DOUBLE_EQ(opened.FocalLength, 50.0);
  EXPECT_EQ(opened.Camera, (TVec3{-15.0, 25.0, 50.0}));
  // Distance(0) moves nothing but sets the ratio, so the next Perspective acts: 50 × 0.7 = 35.
  opened.Distance(0);
  opened.Perspective(30);
  EXPECT_DOUBLE_EQ(opened.FocalLength, 35.0);
  EXPECT_NEAR(Distance(opened.Camera), 35.0 * Distance(TVec3{-15.0, 25.0, 50.0}) / 50.0, 1e-9);
}

TEST(Viewer3dCamera, OrbitWheelAndTheLightFollowing) {
  TViewer3D viewer;
  const TVec3 start = viewer.Camera;
  viewer.Orbit(1, -1);  // halves truncated to 0
  EXPECT_EQ(viewer.Camera, start);
  // Half of 361 truncates to 180 degrees, mirroring (−15, 25, 50) to (15, 25, −50). The light
  // follows the camera.
  viewer.Orbit(361, 0);  // a half turn about the vertical: 180 degrees
  EXPECT_NEAR(viewer.Camera.X, 15.0, 1e-9);
  EXPECT_NEAR(viewer.Camera.Y, 25.0, 1e-9);
  EXPECT_NEAR(viewer.Camera.Z, -50.0, 1e-9);
  EXPECT_NEAR(viewer.Light.X, 300.0, 1e-9);
  viewer.Orbit(0, 1000);  // pitch stops short of the pole
  EXPECT_GT(viewer.Camera.Y, 0.99 * Distance(viewer.Camera));
  EXPECT_LT(viewer.Camera.Y, Distance(viewer.Camera));
  const double before = Distance(viewer.Camera);
  // 240 is two steps of 120; the cases fit ×1.1 per step, giving 1.21.
  viewer.Wheel(240);
  EXPECT_NEAR(Distance(viewer.Camera), before * 1.21, 1e-9);
  // With LightFollows off, camera moves leave the light where it is.
  viewer.LightFollows = false;
  const TVec3 light = viewer.Light;
  viewer.Wheel(-120);
  EXPECT_EQ(viewer.Light, light);
}

TEST(Viewer3dCamera, ShiftOnThePlaneResetAndViewPointText) {
  TViewerModel fixture(false);
  TViewer3D viewer;
  viewer.Build(fixture.Model, fixture.Triangles(), Map3dOptionsValue::Defaults(fixture.Model, Palette(), {}));
  // Picks on the plane through the target that faces the camera. The middle pixel of a 640 × 400
  // view hits the target itself.
  const auto centre = viewer.PickOnPlane(320.0, 200.0, 640, 400);
  ASSERT_TRUE(centre.has_value());
  EXPECT_NEAR(Distance(*centre), 0.0, 1e-9);  // the middle of the view looks at the target
  const auto right = viewer.PickOnPlane(420.0, 200.0, 640, 400);
  ASSERT_TRUE(right.has_value());
  // A point on that plane is orthogonal to the camera vector, whose target is the origin.
  EXPECT_NEAR(right->X * viewer.Camera.X + right->Y * viewer.Camera.Y + right->Z * viewer.Camera.Z, 0.0, 1e-9);
  viewer.S = 0.5;
  // With S = 0.5, the shift's Y is divided by S, so 2 becomes 4 while X and Z stay.
  viewer.Shift({0.0, 0.0, 0.0}, {1.0, 2.0, 3.0});
  EXPECT_EQ(viewer.GroupShift, (TVec3{1.0, 4.0, 3.0}));
  viewer.Distance(50);
  // Resetting clears the group shift, restores the camera and a focal length of 100, and
  // recomputes Q, but leaves S.
  viewer.ResetCamera();
  EXPECT_EQ(viewer.GroupShift, TVec3{});
  EXPECT_EQ(viewer.Camera, (TVec3{-15.0, 25.0, 50.0}));
  EXPECT_DOUBLE_EQ(viewer.FocalLength, 100.0);
  EXPECT_DOUBLE_EQ(viewer.Q, Distance(viewer.Camera) / 100.0);
  EXPECT_DOUBLE_EQ(viewer.S, 0.5);
  // (-15, 25, 50) in the model: x = -15/1.1 + 10, y = 5 - 50/1.1, z = 25/V + Zc.
  char expected[128];
  // The camera's scene position is mapped back to the model through H = 1.1, the centre (10, 5), V
  // and Zc, then rounded to whole metres.
  std::snprintf(expected, sizeof expected, "View point x,y,z: %.0f,%.0f,%.0f m", -15.0 / 1.1 + 10.0, 5.0 - 50.0 / 1.1,
                25.0 / viewer.V + viewer.Zc);
  EXPECT_EQ(viewer.ViewPointText("m"), expected);
}

TEST(Viewer3dAgent, ReopeningKeepsCameraColoursAndTicksLoadingResetsThem) {
  TViewerModel fixture(true);
  ViewerAgt agent;
  TViewer3D first;
  // ShowViewer hands the kept settings and the triangles to the callback. On the first opening,
  // Show follows the changed groups of the defaults.
  agent.ShowViewer(fixture.Model, Palette(), {}, [&](Map3dOptionsValue& settings, const auto& triangles) {
    first.ApplyOpening(fixture.Model, triangles, settings);
    EXPECT_TRUE(first.Show.Aquifers);  // the changed groups of the defaults
    EXPECT_FALSE(first.Show.Wells && settings.Items.Wells.empty());
    EXPECT_FALSE(first.Show.Heads);
    first.Orbit(40, 0);
    first.Show.Heads = true;
    first.Show.Aquifers = false;
    first.Show.Cube = false;
    settings.Items.Heads[1].Color = 0x00FF00;
    // Store writes camera, light, the Show flags and the item edits back into the settings the
    // agent keeps.
    first.Store(settings);
  });
  TViewer3D second;
  agent.ShowViewer(fixture.Model, Palette(), {}, [&](Map3dOptionsValue& settings, const auto& triangles) {
    second.ApplyOpening(fixture.Model, triangles, settings);
    EXPECT_EQ(second.Camera, first.Camera);
    EXPECT_EQ(second.Light, first.Light);
    EXPECT_TRUE(second.Show.Heads);
    EXPECT_FALSE(second.Show.Aquifers);
    EXPECT_FALSE(second.Show.Cube);
    EXPECT_EQ(settings.Items.Heads[1].Color, 0x00FF00u);
  });
  // Forget drops the kept settings, so the next opening starts again from the defaults.
  agent.Forget();
  agent.ShowViewer(fixture.Model, Palette(), {}, [&](Map3dOptionsValue& settings, const auto& triangles) {
    TViewer3D third;
    third.ApplyOpening(fixture.Model, triangles, settings);
    EXPECT_EQ(third.Camera, (TVec3{-15.0, 25.0, 50.0}));
    EXPECT_TRUE(third.Show.Cube);
    EXPECT_FALSE(third.Show.Heads);
    EXPECT_EQ(settings.Items.Heads[1].Color, Palette()[12]);
  });
}

TEST(Viewer3dAgent, AFailedOpeningLeavesTheKeptSettings) {
  TViewerModel fixture(false);
  ViewerAgt agent;
  agent.ShowViewer(fixture.Model, Palette(), {}, [](Map3dOptionsValue& settings, const auto&) {
    settings.ViewPoint = {1.0, 2.0, 3.0};
  });
  // Three elements do not match the network, so building the triangles throws before the callback
  // runs.
  fixture.Model.ElementCount = 3;
  bool ran = false;
  EXPECT_THROW(agent.ShowViewer(fixture.Model, Palette(), {}, [&](Map3dOptionsValue&, const auto&) { ran = true; }),
               TViewerError);
  EXPECT_FALSE(ran);
  // The failed opening must leave the settings kept from the first opening.
  ASSERT_TRUE(agent.Settings().has_value());
  EXPECT_EQ(agent.Settings()->ViewPoint, (TVec3{1.0, 2.0, 3.0}));
}

TEST(Viewer3dAgent, OptionsPositionsGoThroughTheModelCoordinates) {
  TViewerModel fixture(false);
  Map3dOptionsValue settings = Map3dOptionsValue::Defaults(fixture.Model, Palette(), {});
  TViewer3D viewer;
  viewer.ApplyOpening(fixture.Model, fixture.Triangles(), settings);
  viewer.GroupShift = {1.0, 2.0, 3.0};
  // Positions are expressed in model coordinates, so Apply can restore camera, light and group
  // shift on another viewer.
  const TViewPositions positions = viewer.Positions();
  TViewer3D other;
  other.ApplyOpening(fixture.Model, fixture.Triangles(), settings);
  other.Apply(fixture.Model, fixture.Triangles(), settings, positions);
  EXPECT_NEAR(other.Camera.X, viewer.Camera.X, 1e-9);
  EXPECT_NEAR(other.Camera.Y, viewer.Camera.Y, 1e-9);
  EXPECT_NEAR(other.Light.Z, viewer.Light.Z, 1e-9);
  EXPECT_NEAR(other.GroupShift.Y, 2.0, 1e-9);
  EXPECT_NEAR(other.GroupShift.Z, 3.0, 1e-9);
}

TEST(Viewer3dItems, AddedFlowlineFilesBecomeItemsAndLayersOnlyWhenThreeDimensional) {
  TTempDir dir;
  {
    TFlowlineHeader header;
    header.ThreeD = true;
    TFlowlineFileWriter file(dir / "deep.#01", header);
    file.LineEnd();
    file.Line(AquiferRecord(1));
    file.Line(Record3D("ma", 0.0, 0.0, 1.0, 0.0));
    file.Line(Record3D("da", 10.0, 5.0, 0.0, 1.0));
    file.Line(MarkRecord3D(5.0, 2.0, 0.5, 1.0));
    file.Finish();
  }
  {
    TFlowlineFileWriter file(dir / "flat.#01", TFlowlineHeader{});
    file.LineEnd();
    file.Line(Record2D("ma", 0.0, 0.0));
    file.Line(Record2D("da", 10.0, 5.0));
    file.Finish();
  }
  TViewerModel fixture(true);
  TGlobalOptions options;
  TNetwerk view{fixture.Model, options};
  Map3dOptionsValue settings = Map3dOptionsValue::Defaults(fixture.Model, Palette(), {});
  const std::string flat = (dir / "flat.#01").string();
  // A 2D file is refused with a message naming it, and a missing file gives some message. Neither
  // adds a map layer or an item.
  EXPECT_EQ(AddFlowlineFile(settings, view, flat, 0x00FF00, 20.0, 10.0), flat + " is not a 3D flowline-file");
  EXPECT_NE(AddFlowlineFile(settings, view, (dir / "missing.#01").string(), 0x00FF00, 20.0, 10.0), "");
  EXPECT_TRUE(view.Layers().empty());
  EXPECT_TRUE(settings.Items.Flowlines.empty());

  // A 3D file adds a map layer named after the file, a visible item in the given colour, and a
  // flow path with one line and one mark.
  EXPECT_EQ(AddFlowlineFile(settings, view, (dir / "deep.#01").string(), 0x00FF00, 20.0, 10.0), "");
  ASSERT_EQ(view.Layers().size(), 1u);
  EXPECT_EQ(view.Layers()[0]->Name, "deep.#01");
  ASSERT_EQ(settings.Items.Flowlines.size(), 1u);
  EXPECT_EQ(settings.Items.Flowlines[0].Color, 0x00FF00u);
  EXPECT_TRUE(settings.Items.Flowlines[0].Visible);
  EXPECT_DOUBLE_EQ(settings.Items.Flowlines[0].PipeRadius, 0.03);
  ASSERT_EQ(settings.FlowPaths.size(), 1u);
  EXPECT_EQ(settings.FlowPaths[0].Path->LineCount(), 1);
  EXPECT_EQ(settings.FlowPaths[0].Path->MarkCount(), 1);
  // The map's 3-dimensional layers are what a later opening lists.
  EXPECT_EQ(ThreeDFlowPaths(view).size(), 1u);
}

TEST(Viewer3dGeometry, PipesAndSpheresFaceOutward) {
  TSceneMesh pipe;
  // A segment runs from (0,0,0) to (0,2,0), then a repeated point, then one to (1,2,0); the pipe
  // has radius 0.5 and 8 sides.
  AppendPipe(pipe, {{{0.0, 0.0, 0.0}, {0.0, 2.0, 0.0}, {0.0, 2.0, 0.0}, {1.0, 2.0, 0.0}}, 0.5, 0x0000FF}, 8);
  // Two segments (the repeated point adds none), eight sides, four triangles per side.
  ASSERT_EQ(pipe.TriangleCount(), 2 * 8 * 4);
  // Looks at the first vertex of every fourth triangle of the first, vertical segment; each lies
  // 0.5 from the axis.
  for (int t = 0; t < 8 * 4; t += 4) {
    const TSceneVertex& outer = pipe.Vertices[static_cast<std::size_t>(3 * t)];
    // Outward: the normal points away from the axis (x = z = 0) of the vertical segment.
    EXPECT_GT(outer.Normal[0] * outer.Position[0] + outer.Normal[2] * outer.Position[2], 0.0f);
    EXPECT_NEAR(std::hypot(outer.Position[0], outer.Position[2]), 0.5, 1e-6);
  }
  const TSceneMesh sphere = UnitSphere(8);
  // UnitSphere(8) gives 2 × 16 × 7 triangles. Every vertex must lie at radius 1 with its normal
  // pointing outward.
  EXPECT_EQ(sphere.TriangleCount(), 2 * 16 * 7);
  for (const TSceneVertex& v : sphere.Vertices) {
    EXPECT_NEAR(
        std::sqrt(v.Position[0] * v.Position[0] + v.Position[1] * v.Position[1] + v.Position[2] * v.Position[2]), 1.0,
        1e-6);
    EXPECT_GT(v.Normal[0] * v.Position[0] + v.Normal[1] * v.Position[1] + v.Normal[2] * v.Position[2], 0.0f);
  }
}

}  // namespace
}  // namespace aquarond::test
