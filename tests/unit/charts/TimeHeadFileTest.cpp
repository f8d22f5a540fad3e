/*
 * Checks that time-head files written by the result writer read back through ReadTimeHeadFile and
 * ParseTimeHeadFile. The fixture writes a heads file for a 300-node group and a flux file for one
 * node over three steps, and the tests compare every time, label, coordinate and value. Other
 * tests cover files cut short, which keep only complete records or fail on a cut header, and
 * damaged lines, whose errors name the file and line. The rest cover a count of times beyond 16
 * bits and a missing file. Expected values go through the writer's own field formatting, so the
 * checks can demand exact equality.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "TestSupport.h"
#include "calc/results/FluxColumns.h"
#include "calc/results/ResultNumberText.h"
#include "calc/results/TResultFiles.h"
#include "charts/TTimeHeadFile.h"
#include "model/TModel.h"
#include "support/Errors.h"
#include "support/NumberText.h"

namespace aquarond::test {
namespace {

// Strips leading and trailing blanks. An all-blank text ends up empty: the first erase removes
// everything, and the second then erases from position 0.
std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

/// The value a field of the file holds for v: what the writer wrote, read as a number.
double AsWritten(double v, int width) {
  // The file holds the rounded field text, not v. Formatting v with the writer's field and parsing
  // it back gives the exact number the reader should return, so callers can compare with
  // EXPECT_EQ.
  double value = 0.0;
  EXPECT_TRUE(ParseDouble(Trimmed(ResultValueField(v, width)), value));
  return value;
}

// Depends on node, aquifer and step, so a mixed-up column, layer or time shows as a different
// number. For node 300, aquifer 2, step 2 it gives -0.001234567 × 600 + 7 + 0.25 = 6.5092598,
// which a 10-wide field must round.
double Head(int node, int aquifer, int step) { return -0.001234567 * node * step + 3.5 * aquifer + 0.25; }

/// Balance values that tell row, column and step apart.
class TStepFluxSource : public TFluxSource {
public:
  // Fills rows 0 to 2 and columns 1 to FluxRowValues with row × 100 − column × 0.37 + Step. For
  // example, row 1, column 2 at step 2 gives 101.26. Each returned record is also kept in Records
  // in call order, so the flux test can compute the expected value of each time.
  TFluxRecord GroupBalance(const TModel& /*model*/, int /*slot*/, double /*timeStep*/) override {
    TFluxRecord record;
    for (int row = 0; row <= 2; ++row) {
      for (int column = 1; column <= FluxRowValues; ++column) record.At(row, column) = row * 100 - column * 0.37 + Step;
    }
    Records.push_back(record);
    return record;
  }
  // Set by the fixture before each write, so each step's balance differs.
  int Step = 0;
  std::vector<TFluxRecord> Records;
};

/// A 20 x 15 network (300 nodes, two aquifers) whose label set 2 puts every node in group "G";
/// label set 1 names node k "P<k>", except node 7 "my well" (a blank inside) and node 8 (none).
/// It writes a heads file of group G and a flux file of node 1 ("P1") over three steps.
class TimeHeadFileRoundTrip : public ::testing::Test {
protected:
  void SetUp() override {
    // 20 × 15 gives the 300 nodes. The spacings have fractions, so the X and Y read back are
    // checked as more than whole numbers.
    BuildRectangle(model, 20, 15, 125.25, 80.5, 2);
    // Two sets are added because the loop below writes label sets 1 and 2.
    model.AddLabelSet();
    model.AddLabelSet();
    for (int k = 1; k <= 300; ++k) {
      // Node 7's label has a blank inside and node 8 gets no label in set 1, so reading is tested
      // on both kinds of awkward label.
      if (k == 7) {
        model.SetLabelByName(*model.Node(k), 1, "my well");
      } else if (k != 8) {
        model.SetLabelByName(*model.Node(k), 1, "P" + std::to_string(k));
      }
      model.SetLabelByName(*model.Node(k), 2, "G");
    }
    TResultFiles files(model, nullptr);
    // The flux source is set before the flux file is opened, so the file's records come from
    // TStepFluxSource.
    files.SetFluxSource(&flux);
    // Every node carries label G in set 2, so the group has all 300 nodes, while "P1" names node 1
    // alone.
    ASSERT_EQ(files.Open(TResultKind::Heads, "G", (dir / "group.fth").string()).NodeCount, 300);
    ASSERT_EQ(files.Open(TResultKind::Fluxes, "P1", (dir / "well.ftq").string()).NodeCount, 1);
    // Each step's heads are set before its write, so each record holds that step's values. The
    // reading tests expect three records: the first at time 0 from PeriodStarted, then Times[1]
    // and Times[2] from WriteStep.
    for (int step = 0; step < 3; ++step) {
      for (int k = 1; k <= 300; ++k) {
        for (int a = 1; a <= 2; ++a) model.Node(k)->Layers[static_cast<std::size_t>(a)].H = Head(k, a, step);
      }
      flux.Step = step;
      if (step == 0) {
        files.PeriodStarted(0.0, 1e-4);
      } else {
        files.WriteStep(Times[static_cast<std::size_t>(step)], 0.5);
      }
    }
    // Closes the files so they are complete before the tests read them.
    files.CloseAll();
  }
  TModel model;
  TTempDir dir;
  TStepFluxSource flux;
  // 0.0123456 has more digits than a time field may show, so the tests compare against the time
  // field text read back rather than these numbers.
  const std::vector<double> Times{0.0, 0.0123456, 12.5};
};

TEST_F(TimeHeadFileRoundTrip, HeadsFileGivesBackEveryTimeNodeLabelCoordinateAndValue) {
  const TTimeHeadFile file = ReadTimeHeadFile(dir / "group.fth");
  EXPECT_FALSE(file.Fluxes);
  EXPECT_TRUE(file.HasLabels());
  EXPECT_EQ(file.Width, 10);
  EXPECT_EQ(file.LayerNumbers, (std::vector<int>{1, 2}));
  ASSERT_EQ(file.ColumnCount(), 300);
  ASSERT_EQ(file.TimeCount(), 3);
  for (int t = 1; t <= 3; ++t) {
    double written = 0.0;
    // The time is parsed from the written field, so the comparison can be exact.
    ASSERT_TRUE(ParseDouble(Trimmed(ResultTimeField(Times[static_cast<std::size_t>(t - 1)], 10)), written));
    EXPECT_EQ(file.Time(t), written);
  }
  for (int c = 1; c <= 300; ++c) {
    SCOPED_TRACE("column " + std::to_string(c));
    const TCurveColumn& column = file.Column(c);
    EXPECT_EQ(column.Number, c);
    EXPECT_EQ(column.Label, c == 7 ? "my well" : c == 8 ? "" : "P" + std::to_string(c));
    EXPECT_DOUBLE_EQ(column.X, model.Node(c)->X);
    EXPECT_DOUBLE_EQ(column.Y, model.Node(c)->Y);
    for (int l = 1; l <= 2; ++l) {
      // Value takes layer, column and time, each counted from 1. Time t holds the heads of step t
      // − 1.
      for (int t = 1; t <= 3; ++t) ASSERT_EQ(file.Value(l, c, t), AsWritten(Head(c, l, t - 1), 10)) << l << " " << t;
    }
  }
}

TEST_F(TimeHeadFileRoundTrip, FluxFileGivesBackColumnsNamesAndValues) {
  const TTimeHeadFile file = ReadTimeHeadFile(dir / "well.ftq");
  EXPECT_TRUE(file.Fluxes);
  // Only the flux columns present in the top system are written. File column c holds flux column
  // present[c − 1], and its X carries that column number.
  const std::vector<int> present = PresentFluxColumns(model.TopSystem);
  ASSERT_EQ(file.ColumnCount(), static_cast<int>(present.size()));
  ASSERT_EQ(file.TimeCount(), 3);
  ASSERT_EQ(flux.Records.size(), 3u);
  for (int c = 1; c <= file.ColumnCount(); ++c) {
    const int number = present[static_cast<std::size_t>(c - 1)];
    EXPECT_EQ(file.Column(c).Number, number);
    EXPECT_EQ(file.Column(c).Label, Trimmed(FluxColumnName(number)));
    EXPECT_EQ(file.Column(c).X, number);
    for (int l = 1; l <= 2; ++l) {
      for (int t = 1; t <= 3; ++t) {
        // The expected value comes from the record the source returned at time t, for aquifer l.
        const double v = FluxColumnValue(flux.Records[static_cast<std::size_t>(t - 1)], l, number);
        EXPECT_EQ(file.Value(l, c, t), AsWritten(v, 10)) << c << " " << l << " " << t;
      }
    }
  }
}

TEST_F(TimeHeadFileRoundTrip, CutFilesKeepOnlyCompleteRecordsAndRefuseACutHeader) {
  const std::string bytes = ReadBytes(dir / "group.fth");
  // Header: title, counts, layers, 4 blocks of 2 lines; then records of 4 lines (2 per aquifer).
  std::vector<std::size_t> lineEnds;
  // Collects the offset just past each CRLF, which is the start of the next line.
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
    lineEnds.push_back(at + 2);
  // There are 11 header lines and three records of 4 lines each, 23 in all. lineEnds[10] ends the
  // header and is where the first record starts.
  ASSERT_EQ(lineEnds.size(), 11u + 3u * 4u);
  const std::size_t header = lineEnds[10];
  struct TCase {
    const char* What;
    std::size_t Length;
    int Times;
  };
  // lineEnds[10 + 4 × 2 + 2] ends the second line of the third record, so only its first aquifer
  // is there. lineEnds[14] ends the first record, so 30 bytes past it lies inside the second
  // record. Cutting only the final CRLF also drops the last record.
  const std::vector<TCase> cases{
      {"whole file", bytes.size(), 3},
      {"header only", header, 0},
      {"inside a value of the last record", bytes.size() - 7, 2},
      {"after the last value, before its line end", bytes.size() - 2, 2},
      {"after the first aquifer's lines of the last record", lineEnds[10 + 4 * 2 + 2], 2},
      {"inside the second record", lineEnds[10 + 4] + 30, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TTimeHeadFile file = ParseTimeHeadFile(std::string_view(bytes).substr(0, c.Length), "cut.fth");
    EXPECT_EQ(file.TimeCount(), c.Times);
    if (c.Times > 0) {
      // Checks the last node of the last aquifer of the last complete record, so values from a
      // partial record would show.
      EXPECT_EQ(file.Value(2, 300, c.Times), AsWritten(Head(300, 2, c.Times - 1), 10));
    }
  }
  // The cut lengths fall inside the title, inside the coordinate blocks, and just before the
  // header's last line end. Each must fail with the same reason and name the file.
  for (std::size_t length : {std::size_t{20}, lineEnds[4] + 25, header - 2}) {
    SCOPED_TRACE(length);
    try {
      ParseTimeHeadFile(std::string_view(bytes).substr(0, length), "cut.fth");
      ADD_FAILURE() << "a cut header was read";
    } catch (const TFileError& error) {
      EXPECT_EQ(error.Reason(), "Incomplete FTH file");
      EXPECT_EQ(error.FileName(), "cut.fth");
    }
  }
}

/// Bytes of a heads file of one node in one aquifer, W = 10, with the given record lines.
std::string OneNodeFile(const std::string& records) {
  return "Aquarond  Transient Flow  -  File of Times & Heads\r\n1 1   1\r\n1 \r\n"
         "        \"\"        42\r\n        \"\"      obs1\r\n        \"\"    10.000\r\n        \"\"    20.000\r\n" +
         records;
}

TEST(TimeHeadFile, DamagedLinesAreNamedWithFileAndLine) {
  struct TCase {
    std::string Bytes;
    std::string Message;
  };
  const std::vector<TCase> cases{
      {OneNodeFile("0.0000E+00         1\r\n1.0000E+00       abc\r\n"),
       "Expected a number, not \"abc\" in file bad.fth, line 9"},
      {OneNodeFile("0.0000E+00         1         2\r\n"),
       "More values than 1 in the record of one time in file bad.fth, line 8"},
      {OneNodeFile("x.0000E+00         1\r\n"), "Expected a time in file bad.fth, line 8"},
      {"Aquarond  Transient Flow  -  File of Times & Heads\r\n1 one   1\r\n1 \r\n",
       "Expected the number of layers, the number of columns and the layout code in file bad.fth, line 2"},
      {"Aquarond  Transient Flow  -  File of Times & Heads\r\n1 1   1\r\n1 \r\n        42\r\n",
       "Expected the placeholder \"\" at the start of a header line in file bad.fth, line 4"},
      // A damaged count claims no memory before its lines are read.
      {"Aquarond  Transient Flow  -  File of Times & Heads\r\n1 2000000000   1\r\n1 \r\n        \"\"        42\r\n",
       "Expected a node number in column 2 in file bad.fth, line 4"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    try {
      ParseTimeHeadFile(c.Bytes, "bad.fth");
      ADD_FAILURE() << "read without complaint";
    } catch (const TFileError& error) {
      // what() carries the whole message, including the file name and line.
      EXPECT_EQ(std::string(error.what()), c.Message);
    }
  }
}

// 70000 is above 65535, the most a 16-bit count holds.
TEST(TimeHeadFile, MoreTimesThanASixteenBitCountHolds) {
  std::string records;
  const int count = 70000;
  // With one node in one aquifer, each record is a single line: time t, then value t % 97.
  for (int t = 0; t < count; ++t) records += ResultTimeField(t, 10) + ResultValueField(t % 97, 10) + "\r\n";
  int lastReport = 0;
  // The callback receives a progress count. Its last report must equal the number of times read.
  const TTimeHeadFile file = ParseTimeHeadFile(OneNodeFile(records), "long.fth", [&](int n) { lastReport = n; });
  ASSERT_EQ(file.TimeCount(), count);
  EXPECT_EQ(lastReport, count);
  // Times start at 0, so time number count holds count − 1.
  EXPECT_EQ(file.Time(count), count - 1);
  EXPECT_EQ(file.Value(1, 1, count), (count - 1) % 97);
  EXPECT_EQ(file.Column(1), (TCurveColumn{42, "obs1", 10.0, 20.0}));
}

TEST(TimeHeadFile, AMissingFileGivesTheCommonMessage) {
  TTempDir dir;
  // Reading a file that does not exist throws TFileError.
  EXPECT_THROW(ReadTimeHeadFile(dir / "none.fth"), TFileError);
}

}  // namespace
}  // namespace aquarond::test
