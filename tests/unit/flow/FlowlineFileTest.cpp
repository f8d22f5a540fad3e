// Flowline files: the header to the character, the records, the writer that puts the file in
// place only when the run ends, and the reader with its refusals.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "flow/FlowlineFile.h"
#include "flow/TStroomBaan.h"
#include "support/Errors.h"

namespace aquarond::test {
namespace {

// Each case changes a few fields of one default header and checks the second and third header
// lines character by character; the first line is always the title.
TEST(FlowlineFileTest, HeaderLinesToTheCharacter) {
  struct TCase {
    const char* name;
    TFlowlineHeader header;
    const char* line2;
    const char* line3;
  };
  // Apart from CurrentNode 12, the default header prints aquifer 1, Downstream, 8 lines, a maximum
  // time of 0.000, time step -10, thickness 50.00 and porosity 0.30.
  TFlowlineHeader defaults;
  defaults.CurrentNode = 12;
  TFlowlineHeader upstream = defaults;
  // Backward prints Upstream instead of Downstream, and StopMarks appends a word to the third
  // line.
  upstream.Backward = true;
  upstream.LinesPerWell = 16;
  upstream.MaxTimeYears = 25.5;
  upstream.StopMarks = true;
  // Values the fixed formats would not show exactly: written in their shortest exact form.
  TFlowlineHeader fine = defaults;
  fine.Porosity = 0.004;
  fine.TimeStepYears = 0.5;
  fine.MaxTimeYears = 0.0625;
  fine.Thickness = 12.125;
  TFlowlineHeader threeD = defaults;
  // ThreeD puts Level(s), printed from Levels with two decimals, in place of Thickness. The header
  // prints aquifer 0 as 0, unlike AquiferRecord, which writes 0 as 1.
  threeD.ThreeD = true;
  threeD.Aquifer = 0;
  threeD.Levels = 3;
  threeD.TimeStepYears = 5;
  const TCase cases[] = {
      {"defaults", defaults, "Node No.: 12 Aquifer 1 Downstream 8 line(s) 0.000",
       "Timestep -10 Thickness 50.00 Porosity 0.30"},
      {"upstream", upstream, "Node No.: 12 Aquifer 1 Upstream 16 line(s) 25.500",
       "Timestep -10 Thickness 50.00 Porosity 0.30 StopMarks"},
      {"exact values", fine, "Node No.: 12 Aquifer 1 Downstream 8 line(s) 0.0625",
       "Timestep 0.5 Thickness 12.125 Porosity 0.004"},
      {"3-dimensional", threeD, "Node No.: 12 Aquifer 0 Downstream 8 line(s) 0.000",
       "Timestep 5 Level(s) 3.00 Porosity 0.30"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = FlowlineHeaderLines(c.header);
    EXPECT_EQ(lines[0], "Aqua-Rond Flowline File");
    EXPECT_EQ(lines[1], c.line2);
    EXPECT_EQ(lines[2], c.line3);
  }
}

// Record2D puts the two-letter tag before two fields of ten characters with two decimals, so
// -2.345 shows as -2.35 and 123456.789 fills its field as 123456.79. Record3D adds a third such
// field and a fourth with three decimals.
TEST(FlowlineFileTest, RecordsAndShortFileLines) {
  EXPECT_EQ(Record2D("ma", 10.0, -2.345), "ma     10.00     -2.35");
  EXPECT_EQ(Record2D("da", 123456.789, 0.0), "da 123456.79      0.00");
  EXPECT_EQ(MarkRecord2D(1.0, 2.0), "pm      1.00      2.00  12");
  EXPECT_EQ(Record3D("ma", 1.0, 2.0, -3.5, 0.25), "ma      1.00      2.00     -3.50     0.250");
  // A 3-dimensional mark writes its fourth value as a whole number in seven characters.
  EXPECT_EQ(MarkRecord3D(1.0, 2.0, 3.0, 10.0), "pm      1.00      2.00      3.00     10");
  EXPECT_EQ(AquiferRecord(2), "sp  2");
  EXPECT_EQ(AquiferRecord(0), "sp  1");
  EXPECT_EQ(NodeLineText(5, 8), "Node No.: 5   8 line(s)");
  EXPECT_EQ(ShortSummaryLine(1500.0, 8, 42, "well A"), "      1500       8      42  well A");
  // ShortResultLine writes the time with three decimals, then the node and the third value. With
  // both flags false both are negated; the first flag keeps both positive, and the second keeps
  // only the value positive.
  EXPECT_EQ(ShortResultLine(12.5, 7, 1.25, false, false), "     12.500     -7   -1.25");
  EXPECT_EQ(ShortResultLine(12.5, 7, 1.0, true, false), "     12.500      7    1.00");
  EXPECT_EQ(ShortResultLine(3.0, 9, 2.5, false, true), "      3.000     -9    2.50");
}

/// Writes a file the way the tracer does: the header, then lines with their leading line end.
std::string WriteSample(const std::filesystem::path& target, bool finish) {
  // The expected bytes show how the calls combine: LineEnd alone gives an empty line, Line ends
  // its own record, and Text leaves the node line open for the LineEnd after it.
  TFlowlineHeader header;
  header.CurrentNode = 3;
  TFlowlineFileWriter writer(target, header);
  writer.LineEnd();
  writer.Line(Record2D("ma", 0, 0));
  writer.Line(Record2D("da", 1, 0));
  writer.Line(MarkRecord2D(1.5, 0));
  writer.Line(Record2D("ma", 1.5, 0));
  writer.Line(Record2D("da", 2, 0));
  writer.LineEnd();
  writer.Text(NodeLineText(7, 1));
  writer.LineEnd();
  writer.Line(Record2D("ma", 5, 5));
  writer.Line(Record2D("da", 5, 6));
  // Without Finish the writer is dropped when this function returns, and that must leave the
  // target as it was.
  if (finish) writer.Finish();
  return std::string(writer.Target().string());
}

TEST(FlowlineFileTest, WriterPutsTheFileInPlaceOnlyAtTheEnd) {
  TTempDir dir;
  const auto target = dir / "run.#01";
  // A file already under the target name shows whether the writer replaces it before the run ends.
  WriteBytes(target, "old");
  WriteSample(target, false);
  EXPECT_EQ(ReadBytes(target), "old");  // an unfinished run leaves the old file
  // The working copy beside the target is gone after an unfinished run, just as after a finished
  // one.
  EXPECT_FALSE(std::filesystem::exists(dir / "run.#01.part"));

  WriteSample(target, true);
  EXPECT_EQ(ReadBytes(target),
            "Aqua-Rond Flowline File\r\n"
            "Node No.: 3 Aquifer 1 Downstream 8 line(s) 0.000\r\n"
            "Timestep -10 Thickness 50.00 Porosity 0.30\r\n"
            "\r\n"
            "ma      0.00      0.00\r\n"
            "da      1.00      0.00\r\n"
            "pm      1.50      0.00  12\r\n"
            "ma      1.50      0.00\r\n"
            "da      2.00      0.00\r\n"
            "\r\n"
            "Node No.: 7   1 line(s)\r\n"
            "ma      5.00      5.00\r\n"
            "da      5.00      6.00\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "run.#01.part"));

  try {
    // A folder that does not exist fails at construction, before any line is written, and the
    // message holds the path.
    TFlowlineFileWriter writer(dir / "missing" / "run.#01", TFlowlineHeader{});
    FAIL() << "a file in a missing folder was accepted";
  } catch (const TFileError& error) {
    EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos) << error.what();
  }
}

TEST(FlowlineFileTest, ReadsTwoDimensionalLinesMarksAndNodeLines) {
  TTempDir dir;
  const auto target = dir / "run.#01";
  WriteSample(target, true);
  TStroomBaan path;
  EXPECT_EQ(ReadFlowlineFile(target, path), TFlowlineKind::TwoD);
  EXPECT_FALSE(path.ThreeD);
  ASSERT_EQ(path.LineCount(), 2);
  // The "ma" after a mark repeats the mark's point and adds nothing.
  const std::vector<TStroomPunt> first{{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}};
  // Points from a 2-dimensional file carry 0 for z and for the fourth value. The mark at 1.5 is
  // kept apart and is not a point of the line.
  EXPECT_EQ(path.Line(1).Points(), first);
  const std::vector<TStroomPunt> second{{5, 5, 0, 0}, {5, 6, 0, 0}};
  EXPECT_EQ(path.Line(2).Points(), second);
  ASSERT_EQ(path.MarkCount(), 1);
  EXPECT_EQ(path.MarkX(1), 1.5);
  // 1-based reads give 0 outside their range.
  EXPECT_EQ(path.PointCount(3), 0);
  EXPECT_EQ(path.X(1, 4), 0.0);
  EXPECT_EQ(path.MarkY(2), 0.0);
}

TEST(FlowlineFileTest, ReadsThreeDimensionalLinesWithTheirAquifers) {
  struct TCase {
    const char* name;
    const char* line5;  // what stands after the empty line 4
  };
  // A node line in front of the first aquifer record changes nothing: both files give the same
  // single line.
  const TCase cases[] = {{"line of the current node", ""}, {"node line first", "Node No.: 9   2 line(s)\r\n"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    const auto file = dir / "deep.#02";
    WriteBytes(file, std::string("Aqua-Rond Flowline File\r\n"
                                 "Node No.: 9 Aquifer 1 Downstream 8 line(s) 0.000\r\n"
                                 "Timestep 5 Level(s) 0.50 Porosity 0.30\r\n"
                                 "\r\n") +
                         c.line5 +
                         "sp  1\r\n"
                         "ma      1.00      2.00    -3.00     0.000\r\n"
                         "da      2.00      2.00    -4.00     1.000\r\n"
                         "sp  2\r\n"
                         "da      3.00      2.00   -20.00     4.000\r\n"
                         "pm      3.50      2.00   -21.00      5\r\n"
                         "ma      3.50      2.00   -21.00     5.000\r\n"
                         "da      4.00      2.00   -22.00     6.000\r\n"
                         "pm      4.10      2.00   -22.50     6\r\n");
    TStroomBaan path;
    EXPECT_EQ(ReadFlowlineFile(file, path), TFlowlineKind::ThreeD);
    EXPECT_TRUE(path.ThreeD);
    ASSERT_EQ(path.LineCount(), 1);
    // The fourth value of each point is the aquifer from the latest sp record. The switch to sp 2
    // continues the same line rather than starting a new one.
    const std::vector<TStroomPunt> points{{1, 2, -3, 1}, {2, 2, -4, 1}, {3, 2, -20, 2}, {4, 2, -22, 2}};
    EXPECT_EQ(path.Line(1).Points(), points);
    // A mark at the very end of a line adds the mark and no further point.
    ASSERT_EQ(path.MarkCount(), 2);
    // The mark takes the line's aquifer as its fourth value, not the 6 written in its record.
    EXPECT_EQ(path.Marks()->Point(2), (TStroomPunt{4.1, 2, -22.5, 2}));
  }
}

TEST(FlowlineFileTest, RefusesDamagedFilesNamingThePlace) {
  const std::string header =
      "Aqua-Rond Flowline File\r\nNode No.: 1 Aquifer 1 Downstream 8 line(s) 0.000\r\n"
      "Timestep -10 Thickness 50.00 Porosity 0.30\r\n";
  struct TCase {
    const char* name;
    std::string text;
    std::string message;  // the complete message, with the file's name as <file>
  };
  const TCase cases[] = {
      {"not a flowline file", "Aqua-Rond Model\r\n", "Invalid Aquarond flowline file\n[<file>]"},
      {"line 3 is no time step", "Aqua-Rond Flowline File\r\nNode No.: 1\r\nLevels\r\n\r\n",
       "Invalid Aquarond flowline file\n[<file>]"},
      {"short file", header + "      1500       8       1  \r\n     12.500     -7   -1.25\r\n",
       "Unable to import a Aquarond short flowline file\n[<file>]"},
      {"number that does not read", header + "\r\nma      1.00     2.00\r\nda      1.0x     2.00\r\n",
       "Invalid numeric input in file <file>, line 6"},
      {"number missing", header + "\r\nma      1.00     2.00\r\nda      1.00\r\n",
       "Invalid numeric input in file <file>, line 6"},
      {"unknown record", header + "\r\nma      1.00     2.00\r\nxx      1.00     2.00\r\n",
       "Unknown flowline record in file <file>, line 6"},
      {"aquifer number beyond an int", header + "\r\nsp 1e43\r\n", "Invalid numeric input in file <file>, line 5"},
      {"aquifer number not whole", header + "\r\nsp 1.5\r\n", "Invalid numeric input in file <file>, line 5"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    const auto file = dir / "bad.#01";
    WriteBytes(file, c.text);
    TStroomBaan path;
    std::string expected = c.message;
    expected.replace(expected.find("<file>"), 6, file.string());
    try {
      ReadFlowlineFile(file, path);
      ADD_FAILURE() << "accepted";
    } catch (const TFileError& error) {
      // The whole message is compared, so both the first line and the bracketed path must match
      // exactly.
      EXPECT_EQ(std::string(error.what()), expected);
    }
  }
}

}  // namespace
}  // namespace aquarond::test
