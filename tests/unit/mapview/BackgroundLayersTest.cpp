// Background layers of the map: DXF drawings, pictures placed by world files and blended
// towards the background, and the dotted map grid.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "TestSupport.h"
#include "files/WorldFile.h"
#include "mapview/TDXFTekening.h"
#include "mapview/TImageTekening.h"
#include "mapview/TKMGridTekening.h"
#include "support/Errors.h"

namespace aquarond {
namespace {

using test::TMapFixture;
using test::TTempDir;
using test::WriteBytes;

// --- DXF layer ---------------------------------------------------------------------------------

TEST(DxfLayer, ExtentsCoverEveryPointOfItsRecords) {
  TDXFTekening layer("circle.dxf", 0);
  EXPECT_EQ(layer.Extent(), std::nullopt);
  layer.Stream = {{TDxfType::Ellipse, 95, 5, 105, 15}};  // a circle of radius 5 at (100, 10)
  EXPECT_EQ(layer.Extent(), (TModelRect{95, 5, 105, 15}));
  layer.Stream.push_back({TDxfType::Point, 90, 20, 0, 0});  // a point's unused reals do not count
  layer.Stream.push_back({TDxfType::Line, 100, -3, 101, 4});
  EXPECT_EQ(layer.Extent(), (TModelRect{90, -3, 105, 20}));
}

TEST(DxfLayer, PrimitivesOnTheScreenAndThoseTooFarLeftOut) {
  TMapFixture map;
  map.ShowAt(2.0, 0.0, 0.0);  // model (x, y) at pixel (50 + 2x, 50 - 2y)
  TDXFTekening layer("plan.dxf", MakeColor(255, 255, 0));
  layer.Stream = {{TDxfType::Line, 0, 0, 10, 5},
                  {TDxfType::Point, -5, 5, 0, 0},
                  {TDxfType::Ellipse, -10, -10, 0, 0},
                  {TDxfType::Line, 0, 0, 20000, 0},   // its end at pixel 40050: not drawn
                  {TDxfType::Line, 0, 0, 15000, 0}};  // pixel 30050: drawn, the canvas clips it
  layer.Draw(map.view);
  EXPECT_EQ(map.canvas.Take(), (std::vector<std::string>{"line 50,50 70,40 #FFFF00", "pixel 70,40 #FFFF00",
                                                         "pixel 40,40 #FFFF00", "ellipse 30,50 50,70 #FFFF00",
                                                         "line 50,50 30050,50 #FFFF00", "pixel 30050,50 #FFFF00"}));
}

// --- world files and pictures ------------------------------------------------------------------

TEST(WorldFile, NamesPlacementsAndRefusals) {
  EXPECT_EQ(WorldFileOf("/p/map.JPG")->filename(), "map.JGW");
  EXPECT_EQ(WorldFileOf("/p/map.jpeg")->filename(), "map.JGW");
  EXPECT_EQ(WorldFileOf("/p/map.tiff")->filename(), "map.TFW");
  EXPECT_EQ(WorldFileOf("/p/map.Bmp")->filename(), "map.BPW");
  EXPECT_EQ(WorldFileOf("/p/map.gif")->filename(), "map.GFW");
  EXPECT_EQ(WorldFileOf("/p/map.png")->filename(), "map.PGW");
  EXPECT_EQ(WorldFileOf("/p/map.pcx"), std::nullopt);

  TTempDir dir;
  WriteBytes(dir / "a.jgw", "2\r\n0\r\n0\r\n-2\r\n1000\r\n5000\r\n");  // found in another case
  EXPECT_EQ(*WorldFileOf(dir / "a.jpg"), dir / "a.jgw");
  EXPECT_EQ(ReadWorldFile(dir / "a.jgw"), (TWorldPlacement{2, 0, 0, -2, 1000, 5000}));
  WriteBytes(dir / "short.jgw", "2\r\n0\r\n0\r\n");
  EXPECT_EQ(ReadWorldFile(dir / "short.jgw"), TWorldPlacement{});
  WriteBytes(dir / "zero.jgw", "0\r\n0\r\n0\r\n-2\r\n1000\r\n5000\r\n");
  EXPECT_THROW(ReadWorldFile(dir / "zero.jgw"), TFileError);
  WriteBytes(dir / "comma.jgw", "2\r\n0\r\n0\r\n-2,5\r\n1000\r\n5000\r\n");
  try {
    ReadWorldFile(dir / "comma.jgw");
    ADD_FAILURE() << "no error";
  } catch (const TFileError& error) {
    EXPECT_EQ(error.Line(), 4);
  }
}

/// Hands over a prepared picture, or refuses with a reason; counts its calls.
class TFakeDecoder : public TPictureDecoder {
public:
  TRgbPicture Picture;
  std::string Failure;
  int Calls = 0;
  void Decode(const std::filesystem::path&, TRgbPicture& picture, std::string& note) override {
    ++Calls;
    if (!Failure.empty()) throw TAquarondError(Failure);
    picture = Picture;
    note = "decoded";
  }
};

/// A picture of width x height pixels whose red is the column, green the row and blue 200.
TRgbPicture Gradient(int width, int height) {
  TRgbPicture picture{width, height, {}};
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) picture.Rgb.insert(picture.Rgb.end(), {std::uint8_t(c), std::uint8_t(r), 200});
  return picture;
}

struct TPictureCase : ::testing::Test {
  TTempDir dir;
  TFakeDecoder decoder;
  std::filesystem::path Picture(const std::string& name, const std::string& world) {
    if (!world.empty()) WriteBytes(dir / (std::filesystem::path(name).stem().string() + ".JGW"), world);
    return dir / name;
  }
};

TEST_F(TPictureCase, AWorldFilePlacesThePictureAndItsAbsenceRefusesIt) {
  decoder.Picture = Gradient(3, 2);
  TImageTekening placed("map.jpg", Picture("map.jpg", "2\n0\n0\n-2\n1000\n5000\n"));
  ASSERT_TRUE(placed.Load(decoder));
  EXPECT_EQ(placed.Note(), "decoded");
  // Two model units per pixel, the upper-left pixel's centre at (1000, 5000), towards larger x
  // and smaller y.
  EXPECT_EQ(placed.Extent(), (TModelRect{999, 4997, 1005, 5001}));

  TImageTekening lost("lost.jpg", Picture("lost.jpg", ""));
  EXPECT_FALSE(lost.Load(decoder));
  EXPECT_EQ(lost.Reason(), "no world file");
  EXPECT_EQ(lost.Extent(), std::nullopt);

  TImageTekening other("map.pcx", dir / "map.pcx");
  EXPECT_FALSE(other.Load(decoder));
  EXPECT_EQ(decoder.Calls, 1);  // refused pictures are never decoded
}

TEST_F(TPictureCase, RefusalsOfTheDecoderAndOfTheSize) {
  struct TCase {
    const char* name;
    TRgbPicture picture;
    std::string failure;
    std::string reason;
  };
  const std::vector<TCase> cases = {
      {"damaged file", {}, "Premature end of JPEG file", "Premature end of JPEG file"},
      {"too wide", {MaxPictureSide + 1, 1, {}}, "", "too many pixels"},
      {"too many in all", {10000, 10000, {}}, "", "too many pixels"},
      {"pixels missing", {2, 2, {1, 2, 3}}, "", "damaged picture"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    decoder.Picture = c.picture;
    decoder.Failure = c.failure;
    TImageTekening layer("p.jpg", Picture("p.jpg", "1\n0\n0\n-1\n0\n0\n"));
    EXPECT_FALSE(layer.Load(decoder));
    EXPECT_EQ(layer.Reason(), c.reason);
  }
}

TEST_F(TPictureCase, BlendTowardsTheBackground) {
  decoder.Picture = Gradient(2, 1);
  decoder.Picture.Rgb = {255, 0, 1, 10, 20, 30};
  TImageTekening layer("b.jpg", Picture("b.jpg", "1\n0\n0\n-1\n0\n0\n"));
  ASSERT_TRUE(layer.Load(decoder));
  struct TCase {
    int blend;
    TColor background;
    std::vector<std::uint32_t> expected;
  };
  const std::vector<TCase> cases = {
      {0, MakeColor(0, 0, 0), {0xFFFF0001, 0xFF0A141E}},
      {100, MakeColor(7, 8, 9), {0xFF070809, 0xFF070809}},
      // 127.5 -> 128, 0.5 -> 0, 5 -> 5 (halves to even)
      {50, MakeColor(0, 0, 0), {0xFF800000, 0xFF050A0F}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.blend);
    layer.Prepare(c.blend, c.background);
    const TCanvasPicture prepared = layer.Prepared();
    EXPECT_EQ(std::vector<std::uint32_t>(prepared.Pixels, prepared.Pixels + 2), c.expected);
  }
}

TEST_F(TPictureCase, TheVisiblePartIsDrawnAndThePreparationKept) {
  decoder.Picture = Gradient(40, 30);
  // One model unit per pixel, the picture covering x 0 .. 40 and y -30 .. 0.
  TImageTekening layer("v.jpg", Picture("v.jpg", "1\n0\n0\n-1\n0.5\n-0.5\n"));
  ASSERT_TRUE(layer.Load(decoder));
  int preparations = 0;
  layer.OnPreparing = [&preparations] { ++preparations; };
  TMapFixture map;
  map.ShowAt(4.0, 0.0, 0.0);  // model (x, y) at pixel (50 + 4x, 50 - 4y): columns 0 .. 12 show
  layer.Draw(map.view);
  layer.Draw(map.view);
  EXPECT_EQ(map.canvas.Take(), (std::vector<std::string>{"picture 40x30 0,0 13,13 to 50,50 102,102",
                                                         "picture 40x30 0,0 13,13 to 50,50 102,102"}));
  EXPECT_EQ(preparations, 1);
  map.view.ImageBlend = 20;
  layer.Draw(map.view);
  EXPECT_EQ(preparations, 2);

  map.ShowAt(4.0, 1000.0, 0.0);  // far to the right of the picture
  map.canvas.Take();
  layer.Draw(map.view);
  EXPECT_TRUE(map.canvas.Lines.empty());
}

TEST_F(TPictureCase, APositiveYSizeTurnsTheRowsOver) {
  decoder.Picture = Gradient(1, 3);
  TImageTekening layer("up.jpg", Picture("up.jpg", "1\n0\n0\n1\n0\n0\n"));
  ASSERT_TRUE(layer.Load(decoder));
  EXPECT_EQ(layer.Extent(), (TModelRect{-0.5, -0.5, 0.5, 2.5}));
  layer.Prepare(0, 0);
  // The last row of the file lies highest: it is drawn at the top.
  EXPECT_EQ(layer.Prepared().Pixels[0], 0xFF0002C8u);
}

TEST_F(TPictureCase, APictureNotLoadedLeavesTheOtherLayersDrawing) {
  TMapFixture map;
  map.ShowAt(1.0, 0.0, 0.0);
  map.view.InsertLayerFront(std::make_unique<TImageTekening>("lost.png", dir / "lost.png"));
  auto& dxf = static_cast<TDXFTekening&>(map.view.AddLayer(std::make_unique<TDXFTekening>("d.dxf", 0)));
  dxf.Stream = {{TDxfType::Point, 0, 0, 0, 0}};
  static_cast<TImageTekening&>(*map.view.Layers().front()).Load(decoder);
  map.view.Redraw(TRedrawKind::Layers);
  EXPECT_EQ(map.Recorded("picture").size(), 0u);
  EXPECT_EQ(map.Recorded("pixel 50,50").size(), 1u);
}

// --- map grid ----------------------------------------------------------------------------------

TEST(MapGrid, ProposedSpacing) {
  const std::vector<std::pair<double, double>> cases = {{10000, 500}, {50000, 1000},  {100000, 5000},
                                                        {1000, 50},   {1.0e6, 50000}, {1.0e8, 5.0e6}};
  for (const auto& [scale, spacing] : cases) {
    SCOPED_TRACE(scale);
    EXPECT_DOUBLE_EQ(ProposedGridSpacing(scale), spacing);
  }
}

/// Columns of the dotted vertical lines and rows of the horizontal ones, from the pixels drawn;
/// checks that every dot lies on every third pixel.
std::pair<std::set<int>, std::set<int>> GridLines(const std::vector<std::string>& pixels, int size) {
  std::map<int, int> columns, rows;
  for (const std::string& line : pixels) {
    int x = 0, y = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), "pixel %d,%d", &x, &y), 2) << line;
    ++columns[x];
    ++rows[y];
  }
  std::set<int> vertical, horizontal;
  const int dots = (size + 2) / 3;
  for (const auto& [x, count] : columns)
    if (count >= dots) vertical.insert(x);
  for (const auto& [y, count] : rows)
    if (count >= dots) horizontal.insert(y);
  for (const std::string& line : pixels) {
    int x = 0, y = 0;
    std::sscanf(line.c_str(), "pixel %d,%d", &x, &y);
    EXPECT_TRUE((vertical.count(x) && y % 3 == 0) || (horizontal.count(y) && x % 3 == 0)) << line;
  }
  return {vertical, horizontal};
}

TEST(MapGrid, DrawnOnlyWhenTheLinesAreFivePixelsApart) {
  TMapFixture map;
  TKMGridTekening grid(MakeColor(0, 255, 0), 100.0, 0.0, 0.0);
  map.view.SetScale(100000);  // 3.76 pixels between the lines
  grid.Draw(map.view);
  EXPECT_TRUE(map.canvas.Take().empty());

  map.view.SetScale(50000);  // 7.52 pixels
  map.view.SetWorldCenter(0.0, 0.0);
  grid.Draw(map.view);
  const auto [vertical, horizontal] = GridLines(map.canvas.Take(), 100);
  // Lines j 100 m from the centre at pixel 50 +- Round(7.524 j).
  const std::set<int> lines{5, 12, 20, 27, 35, 42, 50, 58, 65, 73, 80, 88, 95};
  EXPECT_EQ(vertical, lines);
  EXPECT_EQ(horizontal, lines);
}

TEST(MapGrid, FarFromTheOriginTheLinesStayInPlace) {
  // X0 / d far beyond the range of a 32-bit integer, on either side of the origin.
  TMapFixture near, farLeft, farRight;
  TKMGridTekening grid(0, 1.0, 0.25, 0.0);
  near.view.SetScale(500);
  near.view.SetWorldCenter(0.0, 0.0);
  farLeft.view.SetScale(500);
  farLeft.view.SetWorldCenter(-3.0e12, 0.0);
  farRight.view.SetScale(500);
  farRight.view.SetWorldCenter(3.0e12, 0.0);
  grid.Draw(near.view);
  grid.Draw(farLeft.view);
  grid.Draw(farRight.view);
  const auto expected = GridLines(near.canvas.Take(), 100);
  EXPECT_EQ(expected.first.size(), 13u);
  EXPECT_EQ(GridLines(farLeft.canvas.Take(), 100), expected);
  EXPECT_EQ(GridLines(farRight.canvas.Take(), 100), expected);
}

TEST(MapGrid, TheCommandKeepsOneLayerAndMovesItToTheEnd) {
  TMapFixture map;
  const TColor green = MakeColor(0, 255, 0), red = MakeColor(255, 0, 0);
  TKMGridTekening& first = ShowMapGrid(map.view, 100, 0, 0, green);
  map.view.ShowNamedLayer(LayerName::NodePoints, 0);
  EXPECT_EQ(&ShowMapGrid(map.view, 100, 0, 0, red), &first);  // same spacing and offsets
  ASSERT_EQ(map.view.Layers().size(), 2u);
  EXPECT_EQ(map.view.Layers().back().get(), &first);
  EXPECT_EQ(first.Color, red);
  EXPECT_EQ(&ShowMapGrid(map.view, 500, 10, 0, red), &first);  // same colour
  EXPECT_EQ(first.Spacing, 500);
  EXPECT_EQ(first.OffsetX, 10);
  TKMGridTekening& second = ShowMapGrid(map.view, 100, 0, 0, green);
  EXPECT_NE(&second, &first);
  EXPECT_EQ(map.view.Layers().size(), 3u);
  EXPECT_EQ(second.Name, "Map grid");
  EXPECT_EQ(second.Kind(), TTekeningKind::MapGrid);
}

}  // namespace
}  // namespace aquarond
