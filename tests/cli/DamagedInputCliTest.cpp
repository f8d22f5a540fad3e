// Damaged files that used to pass as sound, refused by the batch program with the file and the
// line where the damage is.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "TestSupport.h"

using namespace aquarond::test;
namespace fs = std::filesystem;

namespace {

// A substring test, used for both standard output and standard error.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

/// A temporary folder with the small batch model and the damaged files, and settings of its own.
class DamagedInput : public ::testing::Test {
protected:
  TTempDir dir;
  fs::path settings;

  void SetUp() override {
    settings = dir / "settings";
    // Every entry of both folders is copied flat into dir, the model first and then the damaged
    // files.
    for (const fs::path folder : {FixturePath("batch/model"), FixturePath("damaged")}) {
      for (const auto& entry : fs::directory_iterator(folder))
        fs::copy_file(entry.path(), dir / entry.path().filename().string());
    }
  }
  TCliRun Run(const std::vector<std::string>& args) { return RunBatchIn(dir.Path(), settings, args); }
  // Builds the place suffix of a refusal from the full path of the file in the run folder and its
  // line number.
  std::string At(const std::string& name, int line) const {
    return " in file " + (dir / name).string() + ", line " + std::to_string(line);
  }
};

}  // namespace

// A damaged network must be refused both by the summary and by the resave, with the file and line
// of the damage.
TEST_F(DamagedInput, NetworkFilesWhoseModelWouldBeUnreadableAreRefused) {
  struct Case {
    std::string file;
    std::string message;
  };
  const std::vector<Case> cases{
      {"negative-elements.fen", "Negative element count -8 in file negative-elements.fen, line 23"},
      {"one-sided-neighbour.fen",
       "Node 3 lists neighbour 6, but node 6 does not list node 3 in file one-sided-neighbour.fen, line 29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const TCliRun summary = Run({"--summary", c.file});
    EXPECT_EQ(summary.Status, 1) << summary.Output;
    EXPECT_TRUE(Contains(summary.Errors, c.message)) << summary.Errors;
    // The refusal comes before any summary line is printed.
    EXPECT_FALSE(Contains(summary.Output, "Elements:")) << summary.Output;

    const TCliRun resave = Run({"--resave", c.file, "out.fem"});
    EXPECT_EQ(resave.Status, 1) << resave.Output;
    // A refused resave leaves no output file behind.
    EXPECT_FALSE(fs::exists(dir / "out.fem"));
  }
}

TEST_F(DamagedInput, ParameterLabelAndTableFilesWithShiftedLinesStopTheBatchRun) {
  struct Case {
    std::string item;     ///< the LOAD item that reads the damaged file
    std::string message;  ///< the log line of the refusal, without the place
    std::string file;
    int line;
  };
  const std::vector<Case> cases{
      {"Storativity=duplicated-line.sto", "More data lines than the model has nodes (12)", "duplicated-line.sto", 14},
      {"PPN=surplus-line.ppn", "More data lines than the model has nodes (12)", "surplus-line.ppn", 14},
      {"lb2=damaged-header.lb2", "Unreadable header line, \"Header=1\" expected", "damaged-header.lb2", 2},
      {"H1=decimal-comma.csv", "Row has 9 fields, the header 8", "decimal-comma.csv", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Each line of load.feb holds items only, without a command word; the model is loaded first
    // because the refusals name its node count.
    WriteBytes(dir / "load.feb", "FEM=small.fem\r\n" + c.item + "\r\n");
    const TCliRun run = Run({"load.feb"});
    EXPECT_EQ(run.Status, 1) << run.Output;
    // The refusal, with its file and line, appears as a tab-led line of the log on standard
    // output.
    EXPECT_TRUE(Contains(run.Output, "\t" + c.message + At(c.file, c.line) + "\n")) << run.Output;
    // No part of the damaged file is reported as loaded.
    EXPECT_FALSE(Contains(run.Output, "is loaded into")) << run.Output;
  }
}

TEST_F(DamagedInput, ABatchFileWithCarriageReturnsOnlyRunsEveryLine) {
  // Lines end in a lone carriage return with no line feed; all three lines must still be read as
  // separate commands.
  WriteBytes(dir / "old.feb", "FEM=small.fem Storativity=small.sto\rTIME DAYS=1\rRUN\r");
  const TCliRun run = Run({"old.feb"});
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_TRUE(Contains(run.Output, "TIME\n\tDAYS=1\nRUN\n\tCalculating stress period 1\n")) << run.Output;
}
