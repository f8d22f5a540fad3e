// The grid generator's network file: round trips at step 0 and complete, the content field,
// and the refusal of damaged files and of files of the other generator.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "files/NetworkFile.h"
#include "model/TModel.h"
#include "network/TGrid.h"
#include "support/Errors.h"

namespace aquarond::test {
namespace {

/// Line n (1-based) of a file's text, without its line end.
std::string LineOf(const std::string& text, int n) {
  // Each pass moves start just past the next CRLF, so after n - 1 passes it sits on the first
  // character of line n. The length runs to the following CRLF, or to the end of the text when
  // find gives npos.
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(start, text.find("\r\n", start) - start);
}

// Saves the example input before any step, checks exact lines of the file, then reopens it in a
// fresh model and saves again to prove that the round trip changes no byte.
TEST(GridDataFile, StepZeroRoundTrip) {
  TTempDir dir;
  TModel model;
  TGrid grid(model);
  grid.ExampleInput();
  grid.TextLines[1] = "Polder";
  grid.SaveDataFile(dir / "example.fen");
  const std::string text = ReadBytes(dir / "example.fen");
  EXPECT_EQ(LineOf(text, 1), "Aqua-Rond  Finite  Element  Network");
  EXPECT_EQ(LineOf(text, 2), "Polder");
  EXPECT_EQ(LineOf(text, 16), "3 2 3 6 8");
  EXPECT_EQ(LineOf(text, 17), "      0.000    2000.000");
  EXPECT_EQ(LineOf(text, 25), "0 600.000 4 8 4 1 5 ");
  // After the six segment rows comes this fixed line; the good file in the damaged-file test
  // carries the same line before its regions.
  EXPECT_EQ(LineOf(text, 31), "0 320.000 0 ");
  // The first region row: spacing 1200, 4 segments, then segments 5 2 6 4.
  EXPECT_EQ(LineOf(text, 32), "0 1200.000 4 5 2 6 4 ");
  EXPECT_FALSE(grid.Modified);

  TModel other;
  TGrid opened(other);
  // An empty answer means a plain open with no notice to show.
  EXPECT_EQ(opened.OpenDataFile(dir / "example.fen"), "");
  EXPECT_EQ(opened.TextLines, grid.TextLines);
  // The opened cells hold the file's three-decimal text rather than the text first typed.
  EXPECT_EQ(opened.FixedNodeRows[1], (TCellRow{"10000.000", "2000.000"}));
  EXPECT_EQ(opened.SegmentRows, grid.SegmentRows);
  EXPECT_EQ(opened.RegionRows, grid.RegionRows);
  // Opening also places the eight fixed nodes in the model.
  EXPECT_EQ(other.NodeCount(), 8);
  opened.SaveDataFile(dir / "again.fen");
  EXPECT_EQ(ReadBytes(dir / "again.fen"), text);
}

// After renumbering, the fixed nodes must still be written in table order, and a network reader
// must find each one by its label.
TEST(GridDataFile, CompleteNetworkKeepsTheFixedNodesInInputOrder) {
  TTempDir dir;
  TModel model;
  TGrid grid(model);
  grid.ExampleInput();
  grid.SaveDataFile(dir / "input.fen");
  // Six steps take the generator from step 0 to Complete.
  for (int i = 0; i < 6; ++i) grid.NextStep();
  ASSERT_EQ(grid.Step(), GenerationStep::Complete);
  // A filled numbering table shows that renumbering has run, so the model's node order can differ
  // from the input rows.
  ASSERT_NE(grid.Numbering().OldOfNew, std::vector<int>());
  grid.SaveDataFile(dir / "complete.fen");
  const std::string input = ReadBytes(dir / "input.fen");
  const std::string complete = ReadBytes(dir / "complete.fen");
  // Only the content field changes, from 2 at step 0 to 3 when complete.
  EXPECT_EQ(LineOf(complete, 16), "3 3 3 6 8");
  // The fixed node lines are byte for byte those of the input file; the streamed line number names
  // any line that differs.
  for (int line = 17; line <= 24; ++line) EXPECT_EQ(LineOf(complete, line), LineOf(input, line)) << line;

  // Read as a network: every fixed node carries its input number at its own position.
  TModel network;
  ReadNetworkFile(network, dir / "complete.fen", 1);
  EXPECT_EQ(network.NodeCount(), model.NodeCount());
  EXPECT_EQ(network.ElementCount, model.ElementCount);
  int tagged = 0;
  for (const Tnode* node : network.Nodes) {
    const std::string label = network.LabelText(*node, 1);
    if (label.empty()) continue;
    ++tagged;
    // The number after the prefix is 1-based, so "fixed node 3" gives row index 2.
    const std::size_t row = std::stoul(label.substr(std::string("fixed node ").size())) - 1;
    EXPECT_EQ(node->X, std::stod(grid.FixedNodeRows[row][0])) << label;
    EXPECT_EQ(node->Y, std::stod(grid.FixedNodeRows[row][1])) << label;
  }
  // Every one of the eight fixed nodes must be found once by its label.
  EXPECT_EQ(tagged, 8);
}

// Segment 1 runs 1 2 3 4 and does not return to 1, so the outline stays open and the second step
// blocks.
TEST(GridDataFile, AnOpenBoundaryWritesNoNetwork) {
  TTempDir dir;
  TModel model;
  TGrid grid(model);
  grid.FixedNodeRows = {{"0", "0"}, {"100", "0"}, {"100", "100"}, {"0", "100"}};
  grid.SegmentRows = {{"30", "4", "1", "2", "3", "4"}};
  grid.RegionRows = {{"30", "1", "1"}};
  grid.NextStep();
  grid.NextStep();
  ASSERT_EQ(grid.Step(), GenerationStep::Blocked);
  grid.SaveDataFile(dir / "open.fen");
  const std::string text = ReadBytes(dir / "open.fen");
  // A blocked network still saves its input, with content 2 as at step 0.
  EXPECT_EQ(LineOf(text, 16), "3 2 1 1 4");
  TModel network;
  try {
    ReadNetworkFile(network, dir / "open.fen", 1);
    FAIL() << "read";
  } catch (const TFileError& error) {
    // A file without a finished network is refused when read as a network.
    EXPECT_EQ(error.Reason(), "Incomplete FEN-file");
  }
}

TEST(GridDataFile, DamagedFilesAreRefusedAndChangeNothing) {
  std::string lines;
  for (int i = 0; i < 14; ++i) lines += " \r\n";
  const std::string head = "Aqua-Rond  Finite  Element  Network\r\n" + lines;
  const std::string fixed = "0 0\r\n100 0\r\n100 100\r\n0 100\r\n";
  // One closed segment 1 2 3 4 1 at spacing 30, the fixed separator line, then one region using
  // segment 1.
  const std::string good =
      head + "3 2 1 1 4\r\n" + fixed + "0 30.000 5 1 2 3 4 1 \r\n0 320.000 0 \r\n0 30.000 1 1 \r\n";
  struct TCase {
    const char* Name;
    std::string Text;
    std::string Message;  // start of the message
  };
  // Each case damages one field or cuts the file short; the expected text is only the start of the
  // message.
  const std::vector<TCase> cases{
      {"1 1 on line 16", head + "1 1 0 0 0\r\n", "Incompatible Data File \n"},
      {"kind 5", head + "5 2 0 0 0\r\n", "Incompatible Data File \n"},
      {"content 4", head + "3 4 0 0 0\r\n", "Incompatible Data File \n"},
      {"2501 fixed nodes", head + "3 2 0 0 2501\r\n", "Too many nodes"},
      {"negative fixed nodes", head + "3 2 0 0 -1\r\n", "Incompatible Data File \n"},
      {"501 segments", head + "3 2 0 501 4\r\n" + fixed, "Incompatible Data File \nNumber of segments 501"},
      {"301 regions", head + "3 2 301 1 4\r\n" + fixed, "Incompatible Data File \nNumber of regions 301"},
      {"a segment of one node", head + "3 2 1 1 4\r\n" + fixed + "0 30 1 1 \r\n",
       "Incompatible Data File \nSegment 1 has 1 nodes (2..200)"},
      {"a node beyond the fixed nodes", head + "3 2 1 1 4\r\n" + fixed + "0 30 2 1 5 \r\n",
       "Incompatible Data File \nNode 5 of segment 1 out of 1..4"},
      {"a region of no segments", head + "3 2 1 1 4\r\n" + fixed + "0 30 2 1 2 \r\n0 320 0 \r\n0 30 0 \r\n",
       "Incompatible Data File \nRegion 1 has 0 segments (1..100)"},
      {"a region's segment beyond the segments",
       head + "3 2 1 1 4\r\n" + fixed + "0 30 2 1 2 \r\n0 320 0 \r\n0 30 1 2 \r\n",
       "Incompatible Data File \nSegment 2 of region 1 out of 1..1"},
      {"the end inside the regions", head + "3 2 2 1 4\r\n" + fixed + "0 30 2 1 2 \r\n0 320 0 \r\n0 30 1 1 \r\n",
       "Incompatible Data File \nEnd of file not expected"},
      {"the end inside the fixed nodes", head + "3 2 0 0 5\r\n" + fixed,
       "Incompatible Data File \nEnd of file not expected"},
      {"a word for a number", head + "3 2 1 1 4\r\n0 0\r\n100 x\r\n", "Incompatible Data File \nInvalid numeric input"},
      {"a short header", "Aqua-Rond  Finite  Element  Network\r\n \r\n",
       "Incompatible Data File \nEnd of file not expected"},
  };
  TTempDir dir;
  WriteBytes(dir / "good.fen", good);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    TGrid grid(model);
    // Each case starts from the good file with one step done, so there is state a failed open
    // could lose.
    ASSERT_EQ(grid.OpenDataFile(dir / "good.fen"), "");
    grid.NextStep();
    const std::vector<TCellRow> segments = grid.SegmentRows;
    WriteBytes(dir / "damaged.fen", c.Text);
    try {
      grid.OpenDataFile(dir / "damaged.fen");
      ADD_FAILURE() << "opened";
    } catch (const TFileError& error) {
      // Only the first Message.size() characters are compared, so details after the expected start
      // may vary.
      EXPECT_EQ(std::string(error.what()).substr(0, c.Message.size()), c.Message) << error.what();
    }
    // A refused file leaves the step, the tables, the model's four nodes and the file name just as
    // the good file left them.
    EXPECT_EQ(grid.Step(), GenerationStep::NodesOnSegments);
    EXPECT_EQ(grid.SegmentRows, segments);
    EXPECT_EQ(grid.FixedNodeRows.size(), 4u);
    EXPECT_EQ(model.NodeCount(), 4);
    EXPECT_EQ(grid.FileName, dir / "good.fen");
  }
}

// A kind 4 file has three numbers per fixed node; only x and y are taken, and the example's
// segments and regions are cleared.
TEST(GridDataFile, TheOtherGeneratorsFileGivesItsFixedNodesOnly) {
  std::string text = "Aqua-Rond  Finite  Element  Network\r\n";
  for (int i = 0; i < 14; ++i) text += " \r\n";
  text +=
      "4 2 0 1 3\r\n      0.000       0.000     100.000\r\n     50.000       0.000     100.000\r\n"
      "      0.000      50.000     100.000\r\n1 2 3 \r\n0 320 0\r\n";
  TTempDir dir;
  WriteBytes(dir / "mesh.fen", text);
  TModel model;
  TGrid grid(model);
  grid.ExampleInput();
  // The notice comes back as the answer rather than as an exception.
  EXPECT_EQ(grid.OpenDataFile(dir / "mesh.fen"), "This is a RadIvuz file !\nOnly fixed nodes are loaded");
  EXPECT_EQ(grid.FixedNodeRows, (std::vector<TCellRow>{{"0.000", "0.000"}, {"50.000", "0.000"}, {"0.000", "50.000"}}));
  EXPECT_TRUE(grid.SegmentRows.empty());
  EXPECT_TRUE(grid.RegionRows.empty());
  EXPECT_EQ(model.NodeCount(), 3);
}

}  // namespace
}  // namespace aquarond::test
