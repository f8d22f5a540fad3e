/*
 * Tests the CSV parameter table: the quoting and splitting helpers, the open dialog request,
 * export through CsvText and import through ImportCSV into a TModel. Each model is a 2 by 2
 * rectangle with a chosen number of aquifers and label sets, and test files go into the fixture's
 * temporary directory. The round-trip tests write a table, import it into a fresh model and
 * compare the text written back. The damage tests check each refusal's message and that the
 * model's table is left as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "TestSupport.h"
#include "files/CsvFile.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "support/Errors.h"

namespace aquarond {
namespace {

namespace fs = std::filesystem;

/// The rectangle (0, 0) (100, 0) (0, 50) (100, 50) with layerCount aquifers and labelSets sets.
void BuildModel(TModel& model, int layerCount, int labelSets) {
  // A 2 by 2 grid gives four nodes, one at each corner of the 100 by 50 rectangle.
  test::BuildRectangle(model, 2, 2, 100.0, 50.0, layerCount);
  for (int k = 1; k <= labelSets; ++k) model.AddLabelSet();
}

class CsvFileTest : public ::testing::Test {
protected:
  // Reusing a name overwrites the earlier file, which the damaged-table loop relies on.
  fs::path Write(const std::string& name, const std::string& bytes) const {
    const fs::path file = dir / name;
    test::WriteBytes(file, bytes);
    return file;
  }
  test::TTempDir dir;
};

TEST(CsvFieldTest, OnlyFieldsWithTheSeparatorOrAQuoteAreQuoted) {
  const struct {
    const char* Text;
    char Separator;
    const char* Field;
  } cases[] = {
      {"north", ',', "north"},
      {"", ',', ""},
      {"North, upper", ',', "\"North, upper\""},
      {"North, upper", ';', "North, upper"},
      {"a;b", ';', "\"a;b\""},
      {"say \"hi\"", ';', "\"say \"\"hi\"\"\""},
      {"\"", ',', "\"\"\"\""},
  };
  // Each text is quoted and then split again behind a leading "1" field, so quoting must
  // round-trip. For example, "North, upper" is quoted under ',' but left bare under ';', and a
  // quote inside is doubled.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::string field = CsvField(c.Text, c.Separator);
    EXPECT_EQ(field, c.Field);
    std::vector<std::string> fields;
    // The prefix puts the quoted field after a separator instead of at the start of the line.
    EXPECT_TRUE(SplitCsvLine("1" + std::string(1, c.Separator) + field, c.Separator, fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"1", c.Text}));
  }
}

TEST(CsvFieldTest, LinesSplitAtSeparatorsOutsideQuotes) {
  const struct {
    const char* Line;
    bool Complete;
    std::vector<std::string> Fields;
  } cases[] = {
      {"", true, {""}},
      {"a,b,", true, {"a", "b", ""}},
      {",,", true, {"", "", ""}},
      {"\"a,b\",c", true, {"a,b", "c"}},
      {"\"a\"\"b\"", true, {"a\"b"}},
      {"\"a\"x,y", true, {"ax", "y"}},  // text after the closing quote belongs to the field
      {"x\"y,z", true, {"x\"y", "z"}},  // a quote inside an unquoted field is text
      {"a,\"open", false, {"a", "open"}},
  };
  // An empty line still gives one empty field, and a trailing separator adds an empty last field.
  // An unclosed quote returns false but still yields the fields read so far, here "open".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    std::vector<std::string> fields;
    EXPECT_EQ(SplitCsvLine(c.Line, ',', fields), c.Complete);
    EXPECT_EQ(fields, c.Fields);
  }
}

TEST(CsvFieldTest, OpenDialogOfTheImport) {
  const TFileDialogRequest request = CsvOpenRequest("/data");
  EXPECT_EQ(request.Title, "Open a CSV file");
  EXPECT_EQ(request.Filter, "csv-files (*.csv)|*.csv|All files (*.*)|*.*");
  EXPECT_EQ(request.DefaultExt, ".csv");
  EXPECT_EQ(request.InitialDir, "/data");
}

TEST_F(CsvFileTest, TableIsReadAndWrittenBackByteForByte) {
  TModel model;
  BuildModel(model, 2, 2);
  const fs::path fixture = test::FixturePath("parameterfiles/twoaquifers.csv");
  // The fixture must be written back byte for byte. The model values checked afterwards confirm
  // that the columns landed in the right aquifer and label set.
  ImportCSV(model, fixture);
  EXPECT_EQ(CsvText(model, ','), test::ReadBytes(fixture));
  EXPECT_EQ(model.Node(3)->Layers[1].C, 1e-4);
  EXPECT_EQ(model.Node(3)->Layers[2].Q, -250.5);
  EXPECT_EQ(model.LabelText(*model.Node(3), 1), "");
  EXPECT_EQ(model.LabelText(*model.Node(3), 2), "sand");
}

TEST_F(CsvFileTest, LabelsHoldingTheSeparatorOrQuotesShiftNoColumn) {
  TModel source;
  BuildModel(source, 1, 2);
  for (Tnode* node : source.Nodes) {
    // The record is stored as H, T, C, D but written in header order C, T, H, D. Node 1 with H = 6
    // therefore appears as "2,100,6,0" in its row.
    node->Layers[1] = TLayerRecord{5.0 + node->Number, 100.0, 2.0, 0.0};
    source.SetLabelByName(*node, 2, "zone " + std::to_string(node->Number));
  }
  // These labels hold a comma, quotes and a semicolon. Each must be quoted only under the
  // separator it contains, or under any separator when it holds a quote.
  source.SetLabelByName(*source.Node(1), 1, "North, upper");
  source.SetLabelByName(*source.Node(2), 1, "say \"hi\"");
  source.SetLabelByName(*source.Node(3), 1, "a;b");

  for (char separator : {',', ';'}) {
    SCOPED_TRACE(std::string("separator ") + separator);
    const std::string text = CsvText(source, separator);
    const fs::path file = Write("quoted.csv", text);
    TModel target;
    BuildModel(target, 1, 2);
    // Resetting the coordinates to -1 lets the checks below prove that X and Y are taken from the
    // file.
    for (Tnode* node : target.Nodes) node->X = node->Y = -1.0;
    ImportCSV(target, file);
    // Exporting the imported model must reproduce the source text, so no label shifted a column.
    EXPECT_EQ(CsvText(target, separator), text);
    for (Tnode* node : target.Nodes) {
      const Tnode& original = *source.Node(node->Number);
      EXPECT_EQ(node->X, original.X);
      EXPECT_EQ(node->Y, original.Y);
      EXPECT_EQ(node->Layers[1], original.Layers[1]);
      for (int k = 1; k <= 2; ++k) EXPECT_EQ(target.LabelText(*node, k), source.LabelText(original, k));
    }
  }
  // Under ',' only node 1's label needs quotes, and "zone 1" stays bare.
  EXPECT_NE(CsvText(source, ',').find("1,0.000,0.000,0,2,100,6,0,\"North, upper\",zone 1\r\n"), std::string::npos);
  // Under ';' node 2's label is quoted with its inner quotes doubled.
  EXPECT_NE(CsvText(source, ';').find("2;100.000;0.000;0;2;100;7;0;\"say \"\"hi\"\"\";zone 2\r\n"), std::string::npos);
}

TEST_F(CsvFileTest, TablesOfOtherAquiferAndLabelCountsFitTheModel) {
  // Two aquifers and two label sets into one aquifer and one set: aquifer 2 and lb2 skipped.
  TModel oneAquifer;
  BuildModel(oneAquifer, 1, 1);
  ImportCSV(oneAquifer, test::FixturePath("parameterfiles/twoaquifers.csv"));
  EXPECT_EQ(oneAquifer.Node(2)->Layers[1], (TLayerRecord{10.1, 250.0, 100.0, 1500.0}));
  // Set 1's name list comes from the labels read, and the file's second set is dropped.
  EXPECT_EQ(oneAquifer.LabelSet(1).Names, (std::vector<std::string>{"north", "south"}));
  // The model's label set count does not grow to match the file.
  EXPECT_EQ(oneAquifer.LabelSetCount(), 1);

  // One aquifer, upper-case names, ";" into two aquifers and two sets: aquifer 2 and set 2 keep
  // their values; set 1 loses its old names.
  TModel twoAquifers;
  BuildModel(twoAquifers, 2, 2);
  for (Tnode* node : twoAquifers.Nodes) {
    node->Layers[2].T = 777.0;
    twoAquifers.SetLabelByName(*node, 1, "old");
    twoAquifers.SetLabelByName(*node, 2, "kept");
  }
  // The header mixes case ("X", "LB1") and uses ';'. Node 2 has an empty label, and node 3 has a
  // quoted label holding the separator.
  ImportCSV(twoAquifers, Write("one.csv",
                               "Node;X;Y;H0;C1;T1;H1;D1;LB1\r\n1;0;0;1;2;3;4;5;a\r\n2;1;0;1;2;3;4;5;\r\n"
                               "3;0;1;1;2;3;4;5;\"b;c\"\r\n4;1;1;1;2;3;4;5;a\r\n"));
  // C1 = 2, T1 = 3, H1 = 4, D1 = 5 land in the record as {4, 3, 2, 5}, following the H, T, C, D
  // order.
  EXPECT_EQ(twoAquifers.Node(3)->Layers[1], (TLayerRecord{4.0, 3.0, 2.0, 5.0}));
  EXPECT_EQ(twoAquifers.Node(3)->Layers[2].T, 777.0);
  EXPECT_EQ(twoAquifers.Node(4)->X, 1.0);
  // "old" is gone from set 1. "b;c" stays a single name despite holding the separator, and node
  // 2's empty label adds no name.
  EXPECT_EQ(twoAquifers.LabelSet(1).Names, (std::vector<std::string>{"a", "b;c"}));
  EXPECT_EQ(twoAquifers.LabelText(*twoAquifers.Node(2), 1), "");
  EXPECT_EQ(twoAquifers.LabelText(*twoAquifers.Node(2), 2), "kept");
}

TEST_F(CsvFileTest, DamagedTablesAreRefusedWithFileAndLineAndChangeNothing) {
  TModel model;
  BuildModel(model, 1, 1);
  ImportCSV(model, test::FixturePath("parameterfiles/twoaquifers.csv"));
  // This text is compared after every refused file, so a refusal must leave no row of the table
  // applied.
  const std::string before = CsvText(model, ',');
  const std::string header = "Node,x,y,h0,c1,t1,h1,d1,lb1\r\n";
  const std::string row1 = "1,0,0,1,2,3,4,5,a\r\n";
  const struct {
    const char* Name;
    std::string Bytes;
    std::string Message;
    int Line;
  } cases[] = {
      {"empty", "", "End of file not expected", 1},
      {"no Node", "Number,x,y\r\n", "Header line does not start with \"Node\" and a separator", 1},
      {"only Node", "Node\r\n", "Header line does not start with \"Node\" and a separator", 1},
      {"other node", header + row1 + "3,0,0,1,2,3,4,5,a\r\n", "Node number 3 where node 2 was expected", 3},
      {"short row", header + "1,0,0\r\n", "Row has 3 fields, the header 9", 2},
      {"blank row", header + row1 + "\r\n", "Row has 1 field, the header 9", 3},
      {"label missing", header + "1,0,0,1,2,3,4,5\r\n", "Row has 8 fields, the header 9", 2},
      {"letter", header + "1,0,zero,1,2,3,4,5,a\r\n", "Invalid numeric input", 2},
      {"decimal comma", header + "1,0,0,1,2,3,4,5,a\r\n2,0,0,1,2,3;5,4,5,a\r\n", "Invalid numeric input", 3},
      {"open quote", header + "1,0,0,1,2,3,4,5,\"a\r\n", "Closing quote missing", 2},
      {"too few rows", header + row1 + "2,0,0,1,2,3,4,5,a\r\n3,0,0,1,2,3,4,5,a\r\n", "End of file not expected", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = Write("damaged.csv", c.Bytes);
    try {
      ImportCSV(model, file);
      // Without a throw, the failure is recorded and the loop goes on to the next case.
      ADD_FAILURE() << "read without complaint";
    } catch (const TFileError& error) {
      EXPECT_EQ(std::string(error.what()),
                c.Message + " in file " + file.string() + ", line " + std::to_string(c.Line));
    }
    EXPECT_EQ(CsvText(model, ','), before);
  }
}

}  // namespace
}  // namespace aquarond
