// Headless flowline tracing: the polder example is solved, then traced, and the lines printed
// and written read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "TestSupport.h"
#include "flow/FlowlineFile.h"
#include "flow/TStroomBaan.h"

using namespace aquarond;
using namespace aquarond::test;
namespace fs = std::filesystem;

namespace {

/// The rows of the printed table, split at the tabs.
std::vector<std::vector<std::string>> Rows(const std::string& output) {
  // Only lines holding a tab count as table rows, so headings, progress text and blank lines are
  // dropped. Each row is split at every tab; a tab at the very end of a line adds no empty cell,
  // because getline stops at the end of the stream.
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find('\t') == std::string::npos) continue;
    std::vector<std::string> cells;
    std::istringstream cellStream(line);
    std::string cell;
    while (std::getline(cellStream, cell, '\t')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// Each test gets a fresh temporary folder with its own copy of the polder example. The settings
// path lies inside that folder and is handed to every run.
class TraceFolder : public ::testing::Test {
protected:
  TTempDir dir;
  fs::path settings;

  void SetUp() override {
    settings = dir / "settings";
    for (const auto& entry : fs::directory_iterator(fs::path(AQUAROND_EXAMPLES_DIR) / "polder"))
      fs::copy_file(entry.path(), dir / entry.path().filename().string());
    // Solves the example steadily and saves the result as polder.fem, which the first test traces
    // from. If this ASSERT fails inside SetUp, the test body is skipped.
    const TCliRun solve = Run({"--steady", "polder.fpr", "--save", "polder.fem"});
    ASSERT_EQ(solve.Status, 0) << solve.Errors;
  }
  // Runs the program headlessly with the temporary folder as the working folder.
  TCliRun Run(const std::vector<std::string>& args) { return RunBatchIn(dir.Path(), settings, args); }
};

}  // namespace

TEST_F(TraceFolder, TracesFromTheNodesGivenPrintsOneLineEachAndWritesTheFile) {
  // The model file alone has no layer thicknesses: lines in one aquifer of the given thickness.
  const TCliRun run = Run({"--trace", "polder.fem", "--aquifer", "1", "--nodes", "50,116,60", "--marks", "1",
                           "--max-years", "30", "--out", "polder.#01"});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  const auto rows = Rows(run.Output);
  // One header row plus one row per requested node: three nodes give four rows.
  ASSERT_EQ(rows.size(), 4u) << run.Output;
  EXPECT_EQ(rows[0], (std::vector<std::string>{"line", "node", "x", "y", "years", "stop"}));
  const char* nodes[] = {"50", "116", "60"};
  for (std::size_t k = 1; k < 4; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(rows[k].size(), 6u);
    // Lines are numbered from 1 in the order the nodes were given.
    EXPECT_EQ(rows[k][0], std::to_string(k));
    EXPECT_EQ(rows[k][1], nodes[k - 1]);
    EXPECT_GT(std::stod(rows[k][4]), 0.0);
    // The travel time must be positive and may exceed the 30-year limit by at most one year.
    EXPECT_LE(std::stod(rows[k][4]), 30.0 + 1.0);
    EXPECT_TRUE(rows[k][5] == "Outside model" || rows[k][5] == "Max travel time") << rows[k][5];
  }
  TStroomBaan path;
  // The file is two-dimensional because the model file alone carries no layer thicknesses.
  ASSERT_EQ(ReadFlowlineFile(dir / "polder.#01", path), TFlowlineKind::TwoD);
  ASSERT_EQ(path.LineCount(), 3);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const auto& row = rows[static_cast<std::size_t>(i)];
    // The printed end point of each line must agree with the last point stored in the file to
    // within 0.006.
    EXPECT_NEAR(path.X(i, path.PointCount(i)), std::stod(row[2]), 0.006);
    EXPECT_NEAR(path.Y(i, path.PointCount(i)), std::stod(row[3]), 0.006);
  }
  const std::string bytes = ReadBytes(dir / "polder.#01");
  // rfind with position 0 can only match at the start, so this checks that the file begins with
  // this CRLF header. The header holds node 50, aquifer 1, the 30-year limit, thickness 50.00 and
  // porosity 0.30.
  EXPECT_EQ(bytes.rfind("Aqua-Rond Flowline File\r\nNode No.: 50 Aquifer 1 Downstream 8 line(s) 30.000\r\n"
                        "Timestep 1 Thickness 50.00 Porosity 0.30\r\n\r\nma ",
                        0),
            0u);

  // Backward from the nodes of a label: the upstream line of each.
  const TCliRun labelled = Run({"--trace", "polder.fem", "--aquifer", "1", "--label", "well B", "--backward"});
  ASSERT_EQ(labelled.Status, 0) << labelled.Errors;
  // The label leaves one traced line: a header plus one row.
  EXPECT_EQ(Rows(labelled.Output).size(), 2u) << labelled.Output;
}

TEST_F(TraceFolder, WithLayerThicknessesTheLinesGoThroughTheLayerStackAndPathContinuesThem) {
  // The project loads the thicknesses (TOP 0, MC1 5, MT1 30): every line ends with z and aquifer.
  const TCliRun run = Run({"--trace", "polder.fpr", "--aquifer", "1", "--nodes", "50,116", "--marks", "1",
                           "--max-years", "1", "--levels", "0.25", "--out", "paths.#01"});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  const auto rows = Rows(run.Output);
  // Two nodes give the header plus two rows.
  ASSERT_EQ(rows.size(), 3u) << run.Output;
  // With layer thicknesses loaded, the table gains z and aquifer columns.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"line", "node", "x", "y", "z", "aquifer", "years", "stop"}));
  for (std::size_t k = 1; k < 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(rows[k].size(), 8u);
    // The bounds come from TOP 0 minus the 5 of clay (-5), and minus the 30 of the aquifer (-35).
    EXPECT_LE(std::stod(rows[k][4]), -5.0);  // in the aquifer, below the clay
    EXPECT_GE(std::stod(rows[k][4]), -35.0);
    EXPECT_EQ(rows[k][5], "1");
    // Every line runs until the one-year limit, printed with four decimals.
    EXPECT_EQ(rows[k][6], "1.0000");
    EXPECT_EQ(rows[k][7], "Maximum travel time");
  }
  TStroomBaan traced;
  ASSERT_EQ(ReadFlowlineFile(dir / "paths.#01", traced), TFlowlineKind::ThreeD);

  // A batch file continues them by a year, into the same file.
  WriteBytes(dir / "paths.feb", "LOAD FPR=polder.fpr\nTIME DAYS=365.24\nPATH paths.#01=paths.#01\n");
  const TCliRun batch = Run({"paths.feb"});
  ASSERT_EQ(batch.Status, 0) << batch.Errors;
  // The expected log carries <DIR> for the temporary folder and X.XX for the running time.
  EXPECT_EQ(NormalisedLog(batch.Output, dir.Path()),
            "\tReading from <DIR>/\n\tWriting to <DIR>/\nLOAD\n\tFem=<DIR>/polder.fem\n\tlb2=<DIR>/polder.lb2\n"
            "\tTHI=<DIR>/polder.thi\n\tSTO=<DIR>/polder.sto\n\tPPN=<DIR>/polder.ppn\n\tDH1=<DIR>/polder.dh1\n"
            "\tDC1=<DIR>/polder.dc1\n\tRH1=<DIR>/polder.rh1\n\tRC1=<DIR>/polder.rc1\n\tRI1=<DIR>/polder.ri1\n"
            "TIME\n\tDAYS=365.24\n"
            "PATH\n\tLoading <DIR>/paths.#01 for use in Path.\n\tSaving path results in <DIR>/paths.#01\n"
            "\tCalculating flowlines.\n\t\tFlowlines Downstream time step (y) 1 levels 0.25 Porosity 0.30\n"
            "\n\tTotal running time : X.XX seconds\n");
  TStroomBaan continued;
  ASSERT_EQ(ReadFlowlineFile(dir / "paths.#01", continued), TFlowlineKind::ThreeD);
  ASSERT_EQ(continued.LineCount(), 2);
  // Every line must have gained points from the extra year.
  for (int i = 1; i <= 2; ++i) EXPECT_GT(continued.PointCount(i), traced.PointCount(i));
  EXPECT_EQ(continued.MarkCount(), 4);
  // The header's travel time now reads 2.000: one year traced plus one year continued.
  EXPECT_NE(ReadBytes(dir / "paths.#01").find("Downstream 8 line(s)  2.000\r\n"), std::string::npos);
}

TEST_F(TraceFolder, RefusesWhatCannotBeTraced) {
  struct TCase {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Status 2 goes with the option errors, up to the misplaced --backward. Status 1 goes with the
  // checks against the model (aquifer range, nodes 1 .. 231, label text) and with the unwritable
  // output path.
  const std::vector<TCase> cases{
      {{"--trace", "polder.fpr", "--nodes", "5"}, 2, "--trace needs --aquifer N"},
      {{"--trace", "polder.fpr", "--aquifer", "1"}, 2, "--trace needs either --nodes or --label"},
      {{"--trace", "polder.fpr", "--aquifer", "1", "--nodes", "5", "--thickness", "-50"},
       2,
       "--thickness must be above 0, not \"-50\""},
      {{"--trace", "polder.fpr", "--aquifer", "1", "--nodes", "5", "--porosity", "0"},
       2,
       "--porosity must be above 0, not \"0\""},
      {{"--steady", "polder.fpr", "--backward"}, 2, "--backward goes with --trace"},
      {{"--trace", "polder.fpr", "--aquifer", "2", "--nodes", "5"},
       1,
       "--aquifer takes a whole number 0 .. 1, not \"2\""},
      {{"--trace", "polder.fpr", "--aquifer", "1", "--nodes", "5,999"},
       1,
       "--nodes: \"999\" is no node of the model (1 .. 231)"},
      {{"--trace", "polder.fpr", "--aquifer", "1", "--label", "well Z"},
       1,
       "--label: no node has the text \"well Z\" in label set 1"},
      {{"--trace", "polder.fpr", "--aquifer", "1", "--nodes", "5", "--out", "nofolder/x.#01"}, 1, "File not found"},
  };
  for (const TCase& c : cases) {
    // The expected message names the failing case in the report.
    SCOPED_TRACE(c.message);
    const TCliRun run = Run(c.args);
    EXPECT_EQ(run.Status, c.status) << run.Errors;
    // The message only has to occur somewhere in the error output.
    EXPECT_NE(run.Errors.find(c.message), std::string::npos) << run.Errors;
  }
}
