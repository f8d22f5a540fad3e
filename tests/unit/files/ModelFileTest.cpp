/*
 * Tests the reading and writing of model files: fixtures are read into a TModel and the TBestanden
 * registry, written back as text, and compared byte for byte, value by value or by their exact
 * error. Lines and Joined split CR LF text into lines and back, so a test can replace or cut one
 * line of a good file. ReadBytesInto reads such text from memory under a chosen name, and that
 * name then appears in error messages. The fixture links the model to its registry, so reading,
 * writing and marking changes update the registry's model file entry, and BuildGrid makes a model
 * from scratch for the round trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "files/ModelFile.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "support/Errors.h"
#include "support/NumberFormat.h"
#include "support/TextFile.h"

namespace aquarond {
namespace {

namespace fs = std::filesystem;

// Passed to every writer call; it sets how many digits of the heads are written, and a smaller
// criterion writes more of them.
constexpr double HeadError = 0.0001;  // the default head criterion

std::string Fixture(const std::string& name) { return test::ReadBytes(test::FixturePath("modelfile/" + name)); }

std::vector<int> NeighbourNumbers(const Tnode& node) {
  std::vector<int> numbers;
  // The numbers are collected in the node's stored order, so comparisons check the order as well
  // as the set.
  for (const Tnode* neighbour : node.Neighbours) numbers.push_back(neighbour->Number);
  return numbers;
}

/// The file's lines (without CR LF) and back, so a test can damage one line.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only text ended by CR LF becomes a line, so a last line without CR LF is dropped; Joined ends
  // every line with CR LF, so Joined(Lines(b)) gives back b for any b that ends in CR LF.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}
std::string Joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

/// Reads bytes as a model file named name.
void ReadBytesInto(TModel& model, TBestanden& registry, const std::string& bytes, const std::string& name) {
  TTextReader reader = TTextReader::FromBytes(bytes, name);
  ReadModelFile(model, registry, reader);
}

class ModelFileTest : public ::testing::Test {
protected:
  // The link lets the model's marks reach the registry: in the saving test, MarkModified(1, 1)
  // sets the model file's Modified flag.
  ModelFileTest() { model.SetRegistryLink(&registry); }
  TBestanden registry;
  TModel model;
};

// --- files written by the program are reproduced byte for byte -------------------------------

TEST_F(ModelFileTest, ProgramFilesAreReproducedByteForByte) {
  // The two fixtures and the bundled example model.
  for (const char* name :
       {"modelfile/oneaquifer.fem", "modelfile/twoaquifers.fem", "../../examples/twoaquifers/twoaquifers.fem"}) {
    SCOPED_TRACE(name);
    const fs::path file = test::FixturePath(name);
    // Writing with the identity just read and the default head criterion must give the file's
    // exact bytes.
    ReadModelFile(model, registry, file);
    EXPECT_EQ(ModelFileText(model, registry.IdentityText(), HeadError), test::ReadBytes(file));
  }
}

TEST_F(ModelFileTest, OneAquiferValuesLabelsAndRegistration) {
  const fs::path file = test::FixturePath("modelfile/oneaquifer.fem");
  ReadModelFile(model, registry, file);

  EXPECT_EQ(model.Header[0], "Aqua-Rond  Finite  Element  Model    Square of five nodes");
  EXPECT_EQ(model.Header[2], "Aquarond tests");
  EXPECT_EQ(model.Header[14], " ");
  EXPECT_EQ(model.NodeCount(), 5);
  EXPECT_EQ(model.ElementCount, 4);
  EXPECT_EQ(model.LayerCount(), 1);
  EXPECT_EQ(model.XMin, 0.0);
  EXPECT_EQ(model.XMax, 100.0);
  EXPECT_EQ(model.CenterX, 50.0);
  EXPECT_EQ(model.CenterY, 50.0);
  // The identity text is kept as written, and its number is the text divided by 100000: 1660012345
  // becomes 16600.12345.
  EXPECT_EQ(registry.IdentityText(), "1660012345");
  EXPECT_DOUBLE_EQ(registry.ModelIdentity, 16600.12345);

  const Tnode& corner = *model.Node(1);
  EXPECT_TRUE(corner.IsBoundary());
  EXPECT_TRUE(corner.IsFixed(1));
  EXPECT_EQ(corner.Layers[0].H, 1.5);
  // Only H of Layers[0] is read here; Layers[n] is aquifer n's record, compared whole with its
  // fields H, T, C, Q.
  EXPECT_EQ(corner.Layers[1], (TLayerRecord{10.0, 500.0, 1000.0, 0.0}));
  // Neighbours come back in the file's order, here 2, 5, 4 for the corner.
  EXPECT_EQ(NeighbourNumbers(corner), (std::vector<int>{2, 5, 4}));
  EXPECT_FALSE(model.Node(2)->IsFixed(1));

  const Tnode& centre = *model.Node(5);
  EXPECT_FALSE(centre.IsBoundary());
  EXPECT_EQ(centre.Layers[0].H, -0.25);
  EXPECT_EQ(centre.Layers[1], (TLayerRecord{9.123457, 0.00123, 2500.5, 1200.0}));
  EXPECT_EQ(NeighbourNumbers(centre), (std::vector<int>{3, 4, 1, 2}));

  ASSERT_EQ(model.LabelSetCount(), 1);
  EXPECT_EQ(model.LabelSet(1).SetName, "places");
  EXPECT_EQ(model.LabelSet(1).Names, (std::vector<std::string>{"west", "well"}));
  EXPECT_EQ(model.LabelText(corner, 1), "west");
  EXPECT_EQ(model.LabelText(*model.Node(4), 1), "west");
  EXPECT_EQ(model.LabelText(centre, 1), "well");
  // -1 means the node has no label in that set.
  EXPECT_EQ(model.Node(2)->LabelIndex(1), -1);

  // Reading registers the model file under its path, unmodified, and registers no other file.
  EXPECT_TRUE(registry.IsModelInUse());
  EXPECT_EQ(registry.ModelFile().FileName, file.string());
  EXPECT_FALSE(registry.ModelFile().Modified);
  EXPECT_EQ(registry.InUseList().size(), 1u);
}

TEST_F(ModelFileTest, TwoAquifersFixedHeadsWellsAndNoLabelNames) {
  ReadModelFile(model, registry, test::FixturePath("modelfile/twoaquifers.fem"));

  EXPECT_EQ(model.LayerCount(), 2);
  EXPECT_EQ(model.Header[0], "Aqua-Rond  Finite  Element  Model    Two aquifers");
  EXPECT_EQ(registry.IdentityText(), "0");
  EXPECT_EQ(registry.ModelIdentity, 0.0);

  struct Row {
    int node;
    bool fixed1, fixed2;
  };
  // Fixed heads are kept per aquifer, so each node is checked in both.
  for (const Row& row : {Row{1, false, true}, Row{2, true, true}, Row{3, false, false}, Row{4, true, false}}) {
    SCOPED_TRACE("node " + std::to_string(row.node));
    EXPECT_EQ(model.Node(row.node)->IsFixed(1), row.fixed1);
    EXPECT_EQ(model.Node(row.node)->IsFixed(2), row.fixed2);
  }
  const Tnode& centre = *model.Node(5);
  EXPECT_EQ(centre.Layers[0].H, 1e-5);
  EXPECT_EQ(centre.Layers[1], (TLayerRecord{5.1, -12345680.0, 12345680.0, 0.0}));
  EXPECT_EQ(centre.Layers[2], (TLayerRecord{4.6, 1000.0, 0.0, 1200.0}));
  EXPECT_EQ(model.Node(3)->Layers[1].Q, -250.0);
  EXPECT_EQ(model.Node(3)->Layers[2].Q, 800.0);

  // No names: label set 1 exists, empty, and no node has a label.
  ASSERT_EQ(model.LabelSetCount(), 1);
  EXPECT_TRUE(model.LabelSet(1).Names.empty());
  for (const Tnode* node : model.Nodes) EXPECT_EQ(node->LabelIndex(1), -1);
}

TEST_F(ModelFileTest, OlderVariantsAreRead) {
  {
    SCOPED_TRACE("non-zero fixed flags, blank lines and Labelname= after the wells");
    ReadModelFile(model, registry, test::FixturePath("modelfile/oldlabelname.fem"));
    EXPECT_TRUE(model.Node(1)->IsFixed(1));   // 1
    EXPECT_FALSE(model.Node(2)->IsFixed(1));  // 0
    EXPECT_TRUE(model.Node(3)->IsFixed(1));   // -1
    EXPECT_TRUE(model.Node(4)->IsFixed(1));   // 7
    EXPECT_EQ(model.LabelSet(1).SetName, "edges");
    EXPECT_EQ(model.LabelSet(1).Names, (std::vector<std::string>{"west", "north-east"}));
    EXPECT_EQ(model.LabelText(*model.Node(3), 1), "north-east");
    EXPECT_EQ(registry.IdentityText(), "1023456789");
    // Written again in today's layout: flags " 2", the set's name on line 16, no blank lines.
    const std::vector<std::string> lines = Lines(ModelFileText(model, registry.IdentityText(), HeadError));
    EXPECT_EQ(lines[15], "5 4 1 0 Labelname=edges");
    EXPECT_EQ(lines[25], "1 100.000 100.000 0 2 9.5");
    EXPECT_EQ(lines.back(), "north-east");
    // 19 lines up to the identity, three for each of the 5 nodes, and the 2 label names make 36,
    // since there are no wells.
    EXPECT_EQ(lines.size(), 19u + 15u + 2u);
  }
  {
    SCOPED_TRACE("an older program: element table skipped, neighbours ordered, title dropped");
    ReadModelFile(model, registry, test::FixturePath("modelfile/oldprogram.fem"));
    // The old title is dropped, leaving the fixed opening and its trailing blanks.
    EXPECT_EQ(model.Header[0], "Aqua-Rond  Finite  Element  Model    ");
    EXPECT_EQ(model.LabelSet(1).Names, (std::vector<std::string>{"west"}));
    EXPECT_EQ(model.LabelText(*model.Node(4), 1), "west");
    EXPECT_EQ(model.Node(5)->Layers[1].Q, 1200.0);
    // Each node's neighbours in counterclockwise order after reading, with the centre node 5 last.
    const std::vector<std::vector<int>> counterClockwise = {{2, 5, 4}, {3, 5, 1}, {4, 5, 2}, {1, 5, 3}, {3, 4, 1, 2}};
    for (int i = 1; i <= 5; ++i) {
      SCOPED_TRACE("node " + std::to_string(i));
      EXPECT_EQ(NeighbourNumbers(*model.Node(i)), counterClockwise[static_cast<std::size_t>(i - 1)]);
    }
  }
}

// --- written and read again --------------------------------------------------------------------

/// A 4 x 3 triangulated grid with two aquifers and values of every magnitude the formats meet.
void BuildGrid(TModel& model) {
  // Nodes are numbered row by row: node i sits in column (i - 1) % 4 and row (i - 1) / 4, so node
  // 6 is in column 1, row 1.
  constexpr int columns = 4, rows = 3;
  model.CreateAquifers(2);
  for (int i = 1; i <= columns * rows; ++i) {
    Tnode& node = model.CreateNode(i);
    const int c = (i - 1) % columns, r = (i - 1) / columns;
    // Coordinates with more than three decimals test the rounding to three; Y = 0.0004 on the
    // first row is written as 0.000.
    node.X = 1234.56789 * c - 17.0;
    node.Y = 333.3333 * r + 0.0004;
    node.SetBoundary(c == 0 || r == 0 || c == columns - 1 || r == rows - 1);
    node.Layers[0].H = 0.1 * i - 0.55;
    // Values span many magnitudes; wells appear only where i is a multiple of 3 in aquifer 1 or of
    // 4 in aquifer 2, so most nodes have none.
    node.Layers[1] = {3.14159265 * i, 1234.5678 * i, 98765.4321 / i, i % 3 == 0 ? 1e-7 * i : 0.0};
    node.Layers[2] = {-2.718281828 * i, 0.00123 * i, 1.5e9 / i, i % 4 == 0 ? -876.54321 * i : 0.0};
    // The west column is fixed in aquifer 1 and the east column in aquifer 2.
    node.SetFixed(1, c == 0);
    node.SetFixed(2, c == columns - 1);
  }
  // The node at column c and row r is r * 4 + c + 1, so at(1, 2) is node 10.
  const auto at = [&](int c, int r) { return model.Node(r * columns + c + 1); };
  // Links are made in both directions, because the reader refuses a node whose neighbour does not
  // list it back.
  const auto connect = [&](Tnode* a, Tnode* b) {
    model.AddConnection(*a, *b);
    model.AddConnection(*b, *a);
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      if (c + 1 < columns) connect(at(c, r), at(c + 1, r));
      if (r + 1 < rows) connect(at(c, r), at(c, r + 1));
      // The diagonal splits each of the 3 by 2 cells into two triangles, hence ElementCount 2 * 3
      // * 2 = 12.
      if (c + 1 < columns && r + 1 < rows) connect(at(c, r), at(c + 1, r + 1));
    }
  // Orders each neighbour list, because the round trip compares neighbour order node by node.
  model.OrderAllNeighbours();
  model.ElementCount = 2 * (columns - 1) * (rows - 1);
  model.Header[0] = TModel::ModelHeaderLine("Grid");
  // Characters outside ASCII check that the header survives the file's encoding, since Header is
  // compared whole after reading.
  model.Header[5] = "Ünïcode becomes Windows-1252 ²";
  model.LabelSet(model.AddLabelSet()).SetName = "zones";
  model.SetLabelByName(*model.Node(1), 1, "corner");
  model.SetLabelByName(*model.Node(6), 1, "inner");
  model.SetLabelByName(*model.Node(12), 1, "corner");
}

TEST_F(ModelFileTest, WrittenAndReadAgainAgreesToThePrecisionOfTheFormats) {
  TModel original;
  BuildGrid(original);
  registry.SetIdentityText("1660054321");
  const test::TTempDir dir;
  const fs::path file = dir / "grid.fem";
  // Writing to a path registers that path as the model file, unmodified.
  WriteModelFile(original, registry, file, HeadError);
  EXPECT_EQ(registry.ModelFile().FileName, file.string());
  EXPECT_FALSE(registry.ModelFile().Modified);

  ReadModelFile(model, registry, file);
  EXPECT_EQ(model.Header, original.Header);
  EXPECT_EQ(model.ElementCount, original.ElementCount);
  EXPECT_EQ(registry.IdentityText(), "1660054321");
  EXPECT_EQ(model.LabelSet(1).SetName, "zones");
  EXPECT_EQ(model.LabelSet(1).Names, original.LabelSet(1).Names);
  ASSERT_EQ(model.NodeCount(), original.NodeCount());
  for (int i = 1; i <= model.NodeCount(); ++i) {
    SCOPED_TRACE("node " + std::to_string(i));
    const Tnode& read = *model.Node(i);
    const Tnode& made = *original.Node(i);
    EXPECT_NEAR(read.X, made.X, 0.0005);  // three decimals
    EXPECT_NEAR(read.Y, made.Y, 0.0005);
    EXPECT_EQ(read.IsBoundary(), made.IsBoundary());
    EXPECT_EQ(read.FixedHeads, made.FixedHeads);
    EXPECT_EQ(NeighbourNumbers(read), NeighbourNumbers(made));
    EXPECT_EQ(read.LabelIndex(1), made.LabelIndex(1));
    // Every value reads back as the number its text stands for: within the last written digit
    // of the original (about seven significant digits), and the compact format gives the same
    // text again.
    const auto expectWritten = [](double value, double exact) {
      // A relative tolerance of 5e-6 with a tiny absolute floor for zeros: for C = 98765.4321 at
      // node 1, the value read may differ by up to about 0.49.
      EXPECT_NEAR(value, exact, std::fabs(exact) * 5e-6 + 1e-12);
    };
    const auto expectCompact = [&](double value, double exact) {
      expectWritten(value, exact);
      EXPECT_EQ(FormatCompact(value), FormatCompact(exact));
    };
    expectCompact(read.Layers[0].H, made.Layers[0].H);
    // The aquifers' heads get only the numeric check, because their format depends on the head
    // criterion and trims, so their text need not match.
    for (std::size_t n = 1; n <= 2; ++n) {
      expectWritten(read.Layers[n].H, made.Layers[n].H);
      expectCompact(read.Layers[n].T, made.Layers[n].T);
      expectCompact(read.Layers[n].C, made.Layers[n].C);
      expectCompact(read.Layers[n].Q, made.Layers[n].Q);
    }
  }
  // A tighter head criterion writes more digits of the heads.
  EXPECT_EQ(Lines(ModelFileText(original, "0", 1e-9))[19], "1 -17.000 0.000 -0.45 2 3.14159265 0 -2.718281828");
  // The head format trims before it rounds, so a computed head may first be written with a
  // trailing zero (-19.027973 as "-19.0280") and then without it ("-19.028"). From the first
  // file read back on, the file the program wrote is reproduced byte for byte.
  const std::string again = ModelFileText(model, registry.IdentityText(), HeadError);
  ReadBytesInto(model, registry, again, "again.fem");
  EXPECT_EQ(ModelFileText(model, registry.IdentityText(), HeadError), again);
}

TEST_F(ModelFileTest, WriterRecomputesTheExtentAndListsWellsByAquifer) {
  ReadModelFile(model, registry, test::FixturePath("modelfile/twoaquifers.fem"));
  model.Node(3)->X = 150.0;
  model.Node(1)->Layers[2].Q = 5.0;
  model.XMax = model.XMin = 0.0;
  const std::vector<std::string> lines = Lines(ModelFileText(model, "0", HeadError));
  // The well count rises from 3 to 4 because node 1 now has a well in aquifer 2.
  EXPECT_EQ(lines[15], "5 4 2 4");
  EXPECT_EQ(lines[16], "150.000 0.000");
  // Wells are listed aquifer by aquifer and by node within each, with compact numbers such as
  // -250.
  EXPECT_EQ((std::vector<std::string>(lines.end() - 4, lines.end())),
            (std::vector<std::string>{"1 3 -250", "2 1 5", "2 3 800", "2 5 1200"}));
}

TEST_F(ModelFileTest, SavingGoesToTheRegisteredNameAndAFailedSaveKeepsTheOldFile) {
  ReadModelFile(model, registry, test::FixturePath("modelfile/oneaquifer.fem"));
  const std::string original = Fixture("oneaquifer.fem");

  // Untitled: there is no name to write to.
  registry.RegisterModel(UntitledName, true);
  model.MarkNetworkModified();
  EXPECT_THROW(WriteModelFile(model, registry, HeadError), TFileError);
  EXPECT_TRUE(registry.ModelFile().Modified);

  const test::TTempDir dir;
  const fs::path file = dir / "square.fem";
  // Existing contents that the save must replace.
  test::WriteBytes(file, "previous contents\r\n");
  registry.RegisterModel(file.string(), true);
  model.Node(2)->Layers[1].T = 750.0;
  // Marks the change, which makes the model file show as modified through the registry link.
  model.MarkModified(1, 1);
  EXPECT_TRUE(registry.ModelFile().Modified);
  WriteModelFile(model, registry, HeadError);
  EXPECT_FALSE(registry.ModelFile().Modified);
  // Node 2's T of 750 now stands in the file.
  EXPECT_NE(test::ReadBytes(file).find("1000 750 "), std::string::npos);

  // A folder stands where the file should go: the save fails, reports the name, and leaves
  // the folder, the registration and no temporary file behind.
  const fs::path blocked = dir / "blocked.fem";
  fs::create_directory(blocked);
  test::WriteBytes(blocked / "inside.txt", "kept");
  model.MarkNetworkModified();
  try {
    WriteModelFile(model, registry, blocked, HeadError);
    ADD_FAILURE() << "the save should fail";
  } catch (const TFileError& error) {
    EXPECT_EQ(error.FileName(), blocked.string());
  }
  EXPECT_TRUE(fs::is_directory(blocked));
  EXPECT_EQ(test::ReadBytes(blocked / "inside.txt"), "kept");
  EXPECT_EQ(registry.ModelFile().FileName, file.string());
  EXPECT_TRUE(registry.ModelFile().Modified);
  // Only square.fem and the blocked folder remain, so the failed save left no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

// --- damaged files -------------------------------------------------------------------------------

TEST_F(ModelFileTest, DamagedFilesAreRefusedWithTheirPlaceAndLeaveAnEmptyModel) {
  // Lines of oneaquifer.fem: 16 counts, 19 identity, node i at 17 + 3i (a), 18 + 3i (b),
  // 19 + 3i (c); the well at 35; the label names at 36 and 37.
  struct Row {
    int line;
    std::string text;  // the replacement of that line; "<end>" cuts the file before it
    std::string message;
  };
  const std::vector<Row> rows = {
      {16, "5 4 3 1 Labelname=places", "Model with 5 nodes and 3 layers is not supported by this version"},
      {16, "2501 4 1 1", "Model with 2501 nodes and 1 layers is not supported by this version"},
      {16, "5 4 0 1", "Number of aquifers 0 outside 1..2 in file damaged.fem, line 16"},
      {16, "-5 4 1 1", "Negative node count -5 in file damaged.fem, line 16"},
      {16, "5 -4 1 1", "Negative element count -4 in file damaged.fem, line 16"},
      {16, "5 4 1 -1", "Negative well count -1 in file damaged.fem, line 16"},
      {22, "4 1 2 9 4 1", "Neighbour 9 outside 1..5 in file damaged.fem, line 22"},
      {22, "4 1 2 0 4 1", "Neighbour 0 outside 1..5 in file damaged.fem, line 22"},
      {22, "4 1 2 1 4 1", "Node 1 lists itself as neighbour in file damaged.fem, line 22"},
      {22, "4 1 2 2 4 1", "Node 1 lists neighbour 2 twice in file damaged.fem, line 22"},
      {22, "0 1 1", "Invalid neighbour count 0 of node 1 in file damaged.fem, line 22"},
      {22, "22 1 2 5 4 1", "Node 1 has 21 neighbours (at most 20) in file damaged.fem, line 22"},
      {22, "4 1 2 3 4 1", "Node 1 lists neighbour 3, but node 3 does not list node 1 in file damaged.fem, line 22"},
      {35, "2 5 1200", "Well aquifer 2 outside 1..1 in file damaged.fem, line 35"},
      {35, "0 5 1200", "Well aquifer 0 outside 1..1 in file damaged.fem, line 35"},
      {35, "1 6 1200", "Well node 6 outside 1..5 in file damaged.fem, line 35"},
      {34, "5 5 3 4 1 2 3", "Label 3 of node 5 outside 0..2 in file damaged.fem, line 34"},
      {34, "5 5 3 4 1 2 -1", "Label -1 of node 5 outside 0..2 in file damaged.fem, line 34"},
      {37, "<end>", "Label 2 of node 5 outside 0..1 in file damaged.fem, line 34"},
      {23, "1 100.000 x 1.5 0 9.75", "Invalid numeric input in file damaged.fem, line 23"},
      {24, "1000 nan ", "Invalid numeric input in file damaged.fem, line 24"},
      {31, "<end>", "End of file not expected in file damaged.fem, line 30"},
      {10, "<end>", "End of file not expected in file damaged.fem, line 9"},
  };
  const std::vector<std::string> good = Lines(Fixture("oneaquifer.fem"));
  for (const Row& row : rows) {
    SCOPED_TRACE("line " + std::to_string(row.line) + ": " + row.text);
    std::vector<std::string> lines = good;
    if (row.text == "<end>")
      lines.resize(static_cast<std::size_t>(row.line - 1));
    else
      lines[static_cast<std::size_t>(row.line - 1)] = row.text;
    // A preset identity and registration: a refused file must unregister the model but leave the
    // identity as it was.
    registry.SetIdentityText("1234512345");
    registry.RegisterModel("previous.fem", true);
    try {
      ReadBytesInto(model, registry, Joined(lines), "damaged.fem");
      ADD_FAILURE() << "the file should be refused";
    } catch (const TFileError& error) {
      EXPECT_EQ(std::string(error.what()), row.message);
    }
    // Whatever the error, the model is left empty, with a blank first header line.
    EXPECT_EQ(model.NodeCount(), 0);
    EXPECT_EQ(model.LayerCount(), 0);
    EXPECT_EQ(model.LabelSetCount(), 0);
    EXPECT_EQ(model.Header[0], " ");
    EXPECT_FALSE(registry.IsModelInUse());
    EXPECT_EQ(registry.IdentityText(), "1234512345");
  }
}

TEST_F(ModelFileTest, MissingFileIsReportedAndClearsTheModel) {
  ReadModelFile(model, registry, test::FixturePath("modelfile/oneaquifer.fem"));
  const fs::path missing = test::FixturePath("modelfile/missing.fem");
  // A missing file reports its reason and its name separately, and clears the model read before.
  try {
    ReadModelFile(model, registry, missing);
    ADD_FAILURE() << "a missing file should be refused";
  } catch (const TFileError& error) {
    EXPECT_EQ(error.Reason(), "File not found");
    EXPECT_EQ(error.FileName(), missing.string());
  }
  EXPECT_EQ(model.NodeCount(), 0);
  EXPECT_FALSE(registry.IsModelInUse());
}

TEST_F(ModelFileTest, IdentityLineOfTheFile) {
  struct Row {
    std::string line19;
    std::string identityText;
  };
  const std::vector<Row> rows = {
      {"0", "0"},
      {"1023456789 1023456789", "1023456789"},
      {"99999", "0"},                         // 100000 and below: no identity
      {"123412345 123412345", " 123412345"},  // a day before 10000 gets a blank ("%5.4d")
      {"102345678912", "1023456789"},         // cut to ten characters
  };
  std::vector<std::string> lines = Lines(Fixture("oneaquifer.fem"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line19);
    lines[18] = row.line19;
    ReadBytesInto(model, registry, Joined(lines), "identity.fem");
    EXPECT_EQ(registry.IdentityText(), row.identityText);
    EXPECT_EQ(Lines(ModelFileText(model, registry.IdentityText(), HeadError))[18],
              row.identityText + " " + row.identityText);
  }
}

}  // namespace
}  // namespace aquarond
