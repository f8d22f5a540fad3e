/*
 * Tests reading, writing and checking network files. A scrambled fixture is read into a TModel,
 * and each node's neighbour list must come out counter-clockwise, with the triangles, boundary
 * flags, label set 1 and extent that follow from it. The read result's generator info and a point
 * list go to NetworkFileText and WriteNetworkFile, and the written file is read back and compared
 * node by node. Damaged texts are fed through TTextReader::FromBytes and must throw TFileError
 * naming the place, while leaving the model with no nodes, layers or label sets. CheckNetworkFile
 * is asked for its answer on several files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "files/NetworkFile.h"
#include "model/NeighbourOrder.h"
#include "model/Triangles.h"
#include "support/Errors.h"

using namespace aquarond;

namespace {

// Lists the neighbour numbers in list order through the 1-based Neighbours index, so whole lists
// can be compared at once.
std::vector<int> NeighbourNumbers(const Tnode& node) {
  std::vector<int> numbers;
  for (int j = 1; j <= node.Neighbours.Count(); ++j) numbers.push_back(node.NeighbourNumber(j));
  return numbers;
}

/// Every neighbour list turns counter-clockwise, at most once round the node.
void ExpectCounterClockwise(const TModel& model) {
  for (int i = 1; i <= model.NodeCount(); ++i) {
    const Tnode& node = *model.Node(i);
    SCOPED_TRACE("node " + std::to_string(i));
    double turned = 0.0;
    // Only consecutive pairs are checked, not the pair from the last neighbour back to the first,
    // so a boundary node's open fan passes as well as an interior ring.
    for (int j = 1; j < node.Neighbours.Count(); ++j) {
      const Tnode& a = *node.Neighbours.Get(j);
      const Tnode& b = *node.Neighbours.Get(j + 1);
      // Direction is called with the y offset first; the difference is wrapped into [0, 2π), e.g.
      // directions 350° then 10° give -340°, which becomes 20°.
      double step = Direction(b.Y - node.Y, b.X - node.X) - Direction(a.Y - node.Y, a.X - node.X);
      if (step < 0) step += 2 * std::numbers::pi;
      EXPECT_LT(step, std::numbers::pi) << "turn from " << a.Number << " to " << b.Number;
      turned += step;
    }
    // Each step is below π and the sum below 2π, so the list turns one way and never goes fully
    // round.
    EXPECT_LT(turned, 2 * std::numbers::pi);
  }
}

// Built once and shared by several tests, which also reread its raw bytes.
const std::string ScrambledPath = test::FixturePath("network/scrambled.fen").string();

}  // namespace

TEST(NetworkFile, ScrambledListsAreReadCounterClockwiseWithTheirTriangles) {
  TModel model;
  // With 2 as the last argument the model reports two layers, and node 1 gets three Layers
  // entries.
  const TNetworkReadResult result = ReadNetworkFile(model, ScrambledPath, 2);
  EXPECT_TRUE(result.UnorderedNodes.empty());
  ASSERT_EQ(model.NodeCount(), 9);
  EXPECT_EQ(model.LayerCount(), 2);
  EXPECT_EQ(model.ElementCount, 8);
  EXPECT_EQ(model.Node(1)->Layers.size(), 3u);
  EXPECT_EQ(model.Header[0], "Aqua-Rond  Finite  Element  Model    ");
  EXPECT_EQ(result.Info.GeneratorType, 4);
  EXPECT_EQ(result.Info.GeneratorLines.size(), 6u);
  ExpectCounterClockwise(model);

  // Node 5 is interior with six neighbours, while node 4 lies on the boundary and its list runs
  // along the interior.
  EXPECT_EQ(NeighbourNumbers(*model.Node(5)), (std::vector<int>{6, 9, 8, 4, 1, 2}));
  EXPECT_EQ(NeighbourNumbers(*model.Node(4)), (std::vector<int>{1, 5, 8, 7}));  // along the interior
  // Node 3 has only two neighbours and so belongs to a single triangle.
  EXPECT_EQ(NeighbourNumbers(*model.Node(3)), (std::vector<int>{6, 2}));
  EXPECT_EQ(NeighbourNumbers(*model.Node(2)), (std::vector<int>{3, 6, 5, 1}));
  EXPECT_FALSE(model.Node(5)->IsBoundary());
  EXPECT_TRUE(model.Node(4)->IsBoundary());

  const std::vector<TTriangle> triangles = NetworkTriangles(model.Nodes);
  EXPECT_EQ(triangles.size(), 8u);
  // Both triangle counts agree with the ElementCount of 8 read from the file.
  EXPECT_EQ(CountTriangles(model.Nodes), 8);
  // Interior node 5 closes its ring: (5, 2, 6) comes from the pair last-first.
  EXPECT_EQ(NodeTriangles(*model.Node(5)).size(), 6u);
  EXPECT_EQ(NodeTriangles(*model.Node(3)).size(), 1u);

  // Input points carry "fixed node <p>" in label set 1.
  ASSERT_EQ(model.LabelSetCount(), 1);
  EXPECT_EQ(model.LabelText(*model.Node(9), 1), "fixed node 4");
  EXPECT_EQ(model.LabelText(*model.Node(1), 1), "fixed node 1");
  EXPECT_EQ(model.LabelText(*model.Node(5), 1), "");
  EXPECT_DOUBLE_EQ(model.XMax, 20.0);
  EXPECT_DOUBLE_EQ(model.CenterY, 10.0);
}

TEST(NetworkFile, ADamagedFirstLineStillGivesCounterClockwiseLists) {
  std::string text = test::ReadBytes(ScrambledPath);
  // Corrupts the first "Network" by one letter; the read must still succeed and give the same
  // header line and ordering as the intact file.
  text.replace(text.find("Network"), 7, "Netwnrk");
  TModel model;
  TTextReader reader = TTextReader::FromBytes(text, "damaged.fen");
  ReadNetworkFile(model, reader, 1);
  EXPECT_EQ(model.Header[0], "Aqua-Rond  Finite  Element  Model    ");
  ExpectCounterClockwise(model);
  EXPECT_EQ(NeighbourNumbers(*model.Node(1)), (std::vector<int>{2, 5, 4}));
}

TEST(NetworkFile, WrittenBackGivesTheSameNetwork) {
  TModel model;
  const TNetworkReadResult result = ReadNetworkFile(model, ScrambledPath, 1);
  // One entry per node; the nonzero entries 1 to 4 mark nodes 1, 3, 7 and 9, and node 9's written
  // line below ends with its 4.
  const std::vector<int> points{1, 0, 2, 0, 0, 0, 3, 0, 4};
  const std::string text = NetworkFileText(model, result.Info, points);

  test::TTempDir dir;
  // The file on disk must hold exactly the bytes NetworkFileText returned.
  WriteNetworkFile(dir / "again.fen", model, result.Info, points);
  EXPECT_EQ(test::ReadBytes(dir / "again.fen"), text);

  TModel again;
  ReadNetworkFile(again, dir / "again.fen", 1);
  ASSERT_EQ(again.NodeCount(), model.NodeCount());
  for (int i = 1; i <= model.NodeCount(); ++i) {
    SCOPED_TRACE("node " + std::to_string(i));
    EXPECT_EQ(NeighbourNumbers(*again.Node(i)), NeighbourNumbers(*model.Node(i)));
    EXPECT_EQ(again.Node(i)->IsBoundary(), model.Node(i)->IsBoundary());
    EXPECT_EQ(again.LabelText(*again.Node(i), 1), model.LabelText(*model.Node(i), 1));
  }
  // The generator section and the node lines keep the layout of the original byte for byte.
  const std::string original = test::ReadBytes(ScrambledPath);
  // Everything before the first node line must match the fixture exactly.
  EXPECT_EQ(text.substr(0, original.find("   1 ")), original.substr(0, original.find("   1 ")));
  // A node line holds its number, X and Y with three decimals, then a neighbour count that is
  // negative on the boundary nodes here (-3 for node 9, -2 for node 3) and the neighbours.
  EXPECT_NE(text.find("   5         10.000         10.000      6    6    9    8    4    1    2\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("   9         20.000         20.000     -3    8    5    6   nr    4\r\n"), std::string::npos)
      << text;
}

TEST(NetworkFile, DamagedFilesAreRefusedWithThePlaceAndLeaveAnEmptyModel) {
  const std::string original = test::ReadBytes(ScrambledPath);
  // Replaces the first occurrence only; the EXPECT_NE makes a fixture that no longer holds the
  // text show up as a failure.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = original;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  struct Case {
    std::string name;
    std::string text;
    std::string message;
  };
  // Each case damages one spot; every message except the node-limit one ends with the file name
  // and the line where reading stopped.
  const std::vector<Case> cases{
      {"generator input only", replaced("4 3 1 0 4", "4 2 1 0 4"), "Incomplete FEN-file in file bad.fen, line 17"},
      {"too many nodes", replaced("9 8\r\n", "2501 8\r\n"), "Model with 2501 nodes is not supported by this version"},
      {"negative count", replaced("9 8\r\n", "-1 8\r\n"), "Negative node count -1 in file bad.fen, line 23"},
      {"node number", replaced("   3         20.000", "  12         20.000"),
       "Node number 12 outside 1..9 in file bad.fen, line 29"},
      {"neighbour number", replaced("-2    2    6", "-2    2   10"),
       "Neighbour 10 outside 1..9 in file bad.fen, line 29"},
      {"neighbour zero", replaced("-2    2    6", "-2    0    6"), "Neighbour 0 outside 1..9 in file bad.fen, line 29"},
      {"itself", replaced("-2    2    6", "-2    2    3"), "Node 3 lists itself as neighbour in file bad.fen, line 29"},
      {"twice", replaced("-2    2    6", "-2    2    2"), "Node 3 lists neighbour 2 twice in file bad.fen, line 29"},
      {"21 neighbours", replaced("-2    2    6", "-21    2    6"),
       "Node 3 has 21 neighbours (at most 20) in file bad.fen, line 29"},
      {"letter", replaced("   4          0.000", "   4          x.000"),
       "Invalid numeric input in file bad.fen, line 30"},
      {"cut short", original.substr(0, original.find("   8         10.000")),
       "End of file not expected in file bad.fen, line 33"},
      {"short header", "Aqua-Rond  Finite  Element  Network\r\n \r\n",
       "End of file not expected in file bad.fen, line 2"},
  };
  // Each case gets a fresh model and reader, so one refused read cannot affect the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TModel model;
    TTextReader reader = TTextReader::FromBytes(c.text, "bad.fen");
    try {
      ReadNetworkFile(model, reader, 1);
      // Reached only when the read returns without throwing.
      ADD_FAILURE() << "accepted";
    } catch (const TFileError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    // A refused read leaves nothing partial behind: no nodes, no layers and no label set.
    EXPECT_EQ(model.NodeCount(), 0);
    EXPECT_EQ(model.LayerCount(), 0);
    EXPECT_EQ(model.LabelSetCount(), 0);
  }
}

TEST(NetworkFile, EmptyGeneratorSectionSkipsOneLineAndUnlabelledNetworksHaveNoLabelSet) {
  TModel model;
  // The header line and 14 blank lines come before the generator line "4 3 0 0 0"; "3 1" precedes
  // three node lines, each with two neighbours and count -2, which form one triangle and carry no
  // label text, so no label set is made.
  const std::string text = std::string(NetworkHeaderStart) + "\r\n" +
                           [] {
                             std::string lines;
                             for (int i = 0; i < 14; ++i) lines += " \r\n";
                             return lines;
                           }() +
                           "4 3 0 0 0\r\n0 320 0\r\n3 1\r\n 1 0\r\n 1 0\r\n        11111      11111\r\n"
                           "   1 0 0 -2 2 3\r\n   2 1 0 -2 1 3\r\n   3 0 1 -2 1 2\r\n";
  TTextReader reader = TTextReader::FromBytes(text, "tri.fen");
  ReadNetworkFile(model, reader, 1);
  EXPECT_EQ(model.NodeCount(), 3);
  EXPECT_EQ(model.LabelSetCount(), 0);
  EXPECT_EQ(CountTriangles(model.Nodes), 1);
}

TEST(NetworkFile, CheckNetworkFileAnswersTheGeneratorMode) {
  test::TTempDir dir;
  test::WriteBytes(dir / "model.fem", "Aqua-Rond  Finite  Element  Model    \r\n");
  std::string gridText = std::string(NetworkHeaderStart) + "\r\n";
  for (int i = 0; i < 14; ++i) gridText += " \r\n";
  test::WriteBytes(dir / "grid.fen", gridText + "3 2 0 0 0\r\n");
  struct Case {
    std::string file;
    int requested;
    std::optional<int> answer;
  };
  // grid.fen turns a request of 3 into 4 but keeps 5, and the scrambled fixture turns 3 into 5; a
  // model file or a missing file gives no value.
  const std::vector<Case> cases{
      {"grid.fen", 3, 4}, {"grid.fen", 5, 5}, {"model.fem", 3, std::nullopt}, {"missing.fen", 3, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + std::to_string(c.requested));
    EXPECT_EQ(CheckNetworkFile(dir / c.file, c.requested), c.answer);
  }
  EXPECT_EQ(CheckNetworkFile(ScrambledPath, 3), 5);
}
