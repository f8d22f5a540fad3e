// Fixed nodes from an XY point file: the rectangle around the points of an empty table, the
// points appended to a table in use, and the refusal of files that give no rectangle.
#include <gtest/gtest.h>

#include "model/TModel.h"
#include "network/NetworkCheck.h"
#include "network/TGrid.h"
#include "support/Errors.h"

namespace aquarond::test {
namespace {

// With an empty table, the points' bounding box is widened by margin m on each side. For four
// points: x 100 − 1050 = −950, y 200 − 1050 = −850 and 500 + 1050 = 1550. For the close points: 0
// − 0.424 and 0.1 + 0.424 = 0.524.
TEST(GridXYPoints, AnEmptyTableGetsARectangleAroundThePoints) {
  struct TCase {
    const char* Name;
    std::string Text;
    TCellRow LowerLeft;
    TCellRow UpperRight;
    std::string Spacing;
    TCellRow FirstPoint;  // row 5, after the four corners
  };
  const std::vector<TCase> cases{
      // D = 400 + 300, n = 4: m = 3 N(700 / 2) = 1050.
      {"four points",
       "100 200\r\n500 200\n\n 300\t500 \r\n100 500\n",
       {"-950.000", "-850.000"},
       {"1550.000", "1550.000"},
       "1050",
       {"100.000", "200.000"}},
      // D = 0.2, n = 2: N(0.141) = 0, so m = 3 D / sqrt(2) unrounded.
      {"points closer than a metre",
       "0 0\n0.1 0.1\n",
       {"-0.424", "-0.424"},
       {"0.524", "0.524"},
       "0.4242640687",
       {"0.000", "0.000"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    TGrid grid(model);
    // Rows of empty cells count as an empty table.
    grid.FixedNodeRows = {{"", ""}, {"", ""}, {"", ""}};
    // The text mixes CRLF, bare LF, a blank line, a tab and padding spaces, and all are accepted.
    EXPECT_EQ(grid.AddFixedNodesFromXYText(c.Text, "points.xy"), "");
    EXPECT_EQ(grid.FixedNodeRows[0], c.LowerLeft);
    EXPECT_EQ(grid.FixedNodeRows[2], c.UpperRight);
    // The four corners form one closed segment, used by one region, both at spacing m.
    EXPECT_EQ(grid.SegmentRows, (std::vector<TCellRow>{{c.Spacing, "5", "1", "2", "3", "4", "1"}}));
    EXPECT_EQ(grid.RegionRows, (std::vector<TCellRow>{{c.Spacing, "1", "1"}}));
    EXPECT_TRUE(grid.FixedNodesInModel);
    EXPECT_EQ(grid.FixedNodeRows[4], c.FirstPoint);
  }
  // The rectangle with its points generates.
  TModel model;
  TGrid grid(model);
  // The rectangle, with an inner point at 300 300, must generate a valid network in six steps.
  grid.AddFixedNodesFromXYText("100 200\n500 200\n300 500\n100 500\n300 300\n", "points.xy");
  for (int i = 0; i < 6; ++i) grid.NextStep();
  ASSERT_EQ(grid.Step(), GenerationStep::Complete);
  grid.CreateAquifers(1);
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
}

// With rows in use, points go after the last row with cleared duplicate bits, the segments stay as
// they were, and the generator falls back to FixedNodes.
TEST(GridXYPoints, PointsAreAppendedToATableInUse) {
  TModel model;
  TGrid grid(model);
  grid.ExampleInput();
  const std::vector<TCellRow> segments = grid.SegmentRows;
  grid.NextStep();
  grid.NextStep();
  EXPECT_EQ(grid.AddFixedNodesFromXYText("5000 5000\n6000 6000\n", "points.xy"), "");
  EXPECT_EQ(grid.FixedNodeRows.size(), 10u);
  EXPECT_EQ(grid.FixedNodeRows[9], (TCellRow{"6000.000", "6000.000"}));
  EXPECT_EQ(grid.SegmentRows, segments);
  EXPECT_EQ(grid.DuplicateChecked, (std::vector<bool>{true, true, true, true, true, true, true, true, false, false}));
  EXPECT_EQ(grid.Step(), GenerationStep::FixedNodes);

  std::string many;
  // Appending stops at 2500 rows with a message, the same bound at which a file with 2501 fixed
  // nodes is refused.
  for (int i = 0; i < 2600; ++i) many += std::to_string(i) + " 1\n";
  EXPECT_EQ(grid.AddFixedNodesFromXYText(many, "many.xy"), "Maximum number of nodes is reached");
  EXPECT_EQ(grid.FixedNodeRows.size(), 2500u);
}

TEST(GridXYPoints, FilesWithoutARectangleAreRefused) {
  struct TCase {
    const char* Name;
    std::string Text;
    std::string Message;
  };
  // Fewer than two distinct points give no rectangle, and any line that is not exactly two numbers
  // is named by its line number, counting blank lines.
  const std::vector<TCase> cases{
      {"no points", "\r\n  \r\n", "No points\n[p.xy]"},
      {"one point", "5 5\n", "The points have no extent\n[p.xy]"},
      {"identical points", "5 5\n5 5\n5 5\n", "The points have no extent\n[p.xy]"},
      {"a word", "1 2\n3 y\n", "Two numbers (x and y) expected in file p.xy, line 2"},
      {"three numbers", "1 2\n3 4\n\n5 6 7\n", "Two numbers (x and y) expected in file p.xy, line 4"},
      {"one number", "1\n", "Two numbers (x and y) expected in file p.xy, line 1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    TGrid grid(model);
    try {
      grid.AddFixedNodesFromXYText(c.Text, "p.xy");
      ADD_FAILURE() << "read";
    } catch (const TFileError& error) {
      EXPECT_EQ(std::string(error.what()), c.Message);
    }
    // A refused file leaves the tables empty and puts no fixed nodes into the model.
    EXPECT_TRUE(grid.FixedNodeRows.empty());
    EXPECT_TRUE(grid.SegmentRows.empty());
    EXPECT_FALSE(grid.FixedNodesInModel);
  }
}

}  // namespace
}  // namespace aquarond::test
