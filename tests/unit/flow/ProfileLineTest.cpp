// The profile line: its default and end points, the order of its records, and what a sampling
// finds along it.

#include <gtest/gtest.h>

#include <random>

#include "NetworkBuilders.h"
#include "flow/Tsectie.h"
#include "model/TModel.h"

namespace aquarond::test {
namespace {

std::vector<double> Distances(const Tsectie& line) {
  std::vector<double> s;
  for (const TSectRec& record : line.Records().Records()) s.push_back(record.S);
  return s;
}

TEST(ProfileLineTest, DefaultLineAndEndPointsFollowTheClickRules) {
  TModel model;
  BuildRectangle(model, 5, 3, 10.0, 10.0);  // extent 0 .. 40 by 0 .. 20
  Tsectie line;
  line.SetDefault(model);
  EXPECT_EQ(line.AX, 0.0);
  EXPECT_EQ(line.AY, 10.0);
  EXPECT_EQ(line.BX, 40.0);
  EXPECT_EQ(line.BY, 10.0);
  EXPECT_DOUBLE_EQ(line.Length(), 40.0);

  struct TCase {
    const char* name;
    bool first;
    double x, y;
    bool moves;
  };
  const TCase cases[] = {
      {"A moves", true, 5.0, 5.0, true},
      {"B moves", false, 35.0, 15.0, true},
      {"within 0.01 of A in x and y", false, 0.005, 10.009, false},
      {"within 0.01 of B", true, 39.995, 9.995, false},
      {"near in x only", false, 0.005, 12.0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tsectie moved;
    moved.SetDefault(model);
    EXPECT_EQ(moved.SetEndPoint(c.first, c.x, c.y, model), c.moves);
    const double x = c.first ? moved.AX : moved.BX;
    const double y = c.first ? moved.AY : moved.BY;
    EXPECT_EQ(x == c.x && y == c.y, c.moves);
  }

  TModel empty;
  EXPECT_FALSE(line.SetEndPoint(true, 3.0, 3.0, empty));
}

TEST(ProfileLineTest, DistanceAndOffsetAreSignedAlongAndAcross) {
  Tsectie line;
  line.AX = 1.0, line.AY = 1.0, line.BX = 4.0, line.BY = 5.0;  // length 5, direction (0.6, 0.8)
  EXPECT_DOUBLE_EQ(line.DistanceAlong(4.0, 5.0), 5.0);
  EXPECT_NEAR(line.Offset(4.0, 5.0), 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(line.Offset(1.0 - 0.8, 1.0 + 0.6), 1.0);  // left of A -> B
  EXPECT_DOUBLE_EQ(line.Offset(1.0 + 0.8, 1.0 - 0.6), -1.0);
  EXPECT_DOUBLE_EQ(line.DistanceAlong(1.0 - 0.6, 1.0 - 0.8), -1.0);
}

TEST(ProfileLineTest, RecordsKeepTheirInsertionRuleForEqualDistances) {
  TSectList list;
  const double order[][2] = {{2.0, 1}, {1.0, 2}, {2.0, 3}, {1.0, 4}, {1.5, 5}};
  for (const auto& item : order) list.Add({item[0], {item[1]}, {}});
  std::vector<double> tags;
  for (const TSectRec& record : list.Records()) tags.push_back(record.Head(0));
  // An equal distance goes after its equals, except an equal of the first, which goes in front.
  EXPECT_EQ(tags, (std::vector<double>{4, 2, 5, 1, 3}));
}

TEST(ProfileLineTest, LinearFieldsAreSampledExactly) {
  // Heads and layer thicknesses linear in x and y on an irregular network of two aquifers:
  // every interpolation the sampling does (sub-areas at the ends, along connections) is exact.
  TModel model;
  BuildRectangle(model, 8, 6, 10.0, 10.0, 2);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> shake(-3.0, 3.0);
  for (Tnode* node : model.Nodes)
    if (!node->IsBoundary()) node->X += shake(random), node->Y += shake(random);
  const auto head = [](int k, double x, double y) { return 0.5 + 0.01 * k * x - 0.02 * y + 0.003 * (k + 1) * x; };
  const auto thickness = [](int i, double x, double y) { return 1.0 + i + 0.01 * x + 0.02 * i * y; };
  for (Tnode* node : model.Nodes) {
    for (int k = 0; k <= 2; ++k) node->Layers[static_cast<std::size_t>(k)].H = head(k, node->X, node->Y);
    node->AllocThickness(2);
    for (int i = 0; i <= 4; ++i) node->Thickness[i] = thickness(i, node->X, node->Y);
  }

  struct TLine {
    const char* name;
    double ax, ay, bx, by;
    bool startsInside;
  };
  const TLine lines[] = {
      {"diagonal inside", 3.3, 4.1, 61.7, 47.9, true},
      {"backwards, steep", 55.0, 2.0, 12.0, 45.5, true},
      {"from outside to inside", -20.0, 25.0, 33.3, 31.1, false},
  };
  for (const TLine& l : lines) {
    SCOPED_TRACE(l.name);
    Tsectie line;
    line.AX = l.ax, line.AY = l.ay, line.BX = l.bx, line.BY = l.by;
    for (TSectKind kind : {TSectKind::Heads, TSectKind::Levels}) {
      line.Sample(model, kind);
      ASSERT_GT(line.Records().Count(), 5);
      EXPECT_EQ(line.Records().Get(1).S == 0.0, l.startsInside);
      EXPECT_DOUBLE_EQ(line.Records().Records().back().S, line.Length());
      double previous = -1.0;
      for (const TSectRec& record : line.Records().Records()) {
        EXPECT_GE(record.S, previous);
        previous = record.S;
        const double x = l.ax + record.S * line.Cos();
        const double y = l.ay + record.S * line.Sin();
        if (kind == TSectKind::Heads) {
          ASSERT_EQ(record.Heads.size(), 3u);
          EXPECT_TRUE(record.Levels.empty());
          for (int k = 0; k <= 2; ++k) EXPECT_NEAR(record.Head(k), head(k, x, y), 1e-12);
        } else {
          ASSERT_EQ(record.Levels.size(), 5u);
          double level = thickness(0, x, y);
          EXPECT_NEAR(record.Level(1), level, 1e-12);
          for (int i = 1; i <= 4; ++i) {
            level -= thickness(i, x, y);
            EXPECT_NEAR(record.Level(i + 1), level, 1e-12);
          }
        }
      }
    }
  }
}

TEST(ProfileLineTest, RecordsAtEndsCrossingsAndNodesOnTheLine) {
  // A 3 x 3 network of unit cells, each split by its diagonal from lower left to upper right.
  TModel model;
  BuildRectangle(model, 3, 3);
  for (Tnode* node : model.Nodes) node->Layers[1].H = 100.0 + node->Number;

  struct TCase {
    const char* name;
    double ax, ay, bx, by;
    std::vector<double> distances;
  };
  const TCase cases[] = {
      // Through nodes 4, 5 and 6 from outside to outside: the nodes themselves, and none of the
      // connections that touch the line at those nodes counts as a crossing.
      {"through nodes, ends outside", -0.5, 1.0, 2.5, 1.0, {0.5, 1.5, 2.5}},
      // Across cells: both ends, the diagonals at x = 0.5 and 1.5, the vertical at x = 1; the
      // verticals at x = 0 and x = 2 lie beyond the ends.
      {"across cells", 0.25, 0.5, 1.75, 0.5, {0.0, 0.25, 0.75, 1.25, 1.5}},
      {"both ends outside, crossing nothing", -1.0, -1.0, -1.0, 5.0, {}},
      {"zero length", 1.0, 1.0, 1.0, 1.0, {}},
      {"zero length outside", -3.0, 0.5, -3.0, 0.5, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tsectie line;
    line.AX = c.ax, line.AY = c.ay, line.BX = c.bx, line.BY = c.by;
    line.Sample(model, TSectKind::Heads);
    const std::vector<double> s = Distances(line);
    ASSERT_EQ(s.size(), c.distances.size());
    for (std::size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(s[i], c.distances[i], 1e-12) << "record " << i + 1;
  }

  // The node on the line gives its own head, not a mixture of its connections.
  Tsectie line;
  line.AX = -0.5, line.AY = 1.0, line.BX = 2.5, line.BY = 1.0;
  line.Sample(model, TSectKind::Heads);
  ASSERT_EQ(line.Records().Count(), 3);
  EXPECT_EQ(line.Records().Get(1).Head(1), 104.0);
  EXPECT_EQ(line.Records().Get(2).Head(1), 105.0);
  EXPECT_EQ(line.Records().Get(3).Head(1), 106.0);

  // A model without x extent has a zero-length default line: no records, no failure.
  TModel column;
  BuildRectangle(column, 1, 1);
  line.SetDefault(column);
  line.Sample(column, TSectKind::Heads);
  EXPECT_TRUE(line.Records().Empty());
}

}  // namespace
}  // namespace aquarond::test
