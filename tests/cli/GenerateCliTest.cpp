// The batch program's grid generation: the example input to a complete network file, a failing
// step, and the command lines it refuses.
#include <gtest/gtest.h>

#include "CliSupport.h"
#include "TestSupport.h"
#include "files/NetworkFile.h"
#include "model/TModel.h"
#include "network/NetworkCheck.h"

namespace aquarond::test {
namespace {

// The example input is read from the examples folder in place; the generated network is written to
// a temporary folder.
const std::string ExampleInput = std::string(AQUAROND_EXAMPLES_DIR) + "/irregulargrid/irregulargrid.fen";

TEST(GenerateCli, TheExampleInputBecomesACompleteNetworkFile) {
  TTempDir dir;
  // The settings home is a folder of the temporary directory, so no user settings are read.
  const TCliRun run = RunBatchIn(dir.Path(), dir / "home", {"--generate", ExampleInput, "--save", "out.fen"});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  // The exact output lists each generation step with its count and ends with the written file.
  EXPECT_EQ(run.Output,
            "Fixed nodes: 8 nodes\nNodes on segments: 51 nodes\nNodes in regions: 108 nodes\nElements: 178 elements\n"
            "Relax grid: 108 nodes\nRenumber nodes: 108 nodes\nThe network has now been generated\nWritten: out.fen\n");
  TModel model;
  ReadNetworkFile(model, dir / "out.fen", 1);
  EXPECT_EQ(model.NodeCount(), 108);
  EXPECT_EQ(model.Header[1], "Irregular grid example");
  // A generated network with no findings from CheckNetwork gives empty text.
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");
}

TEST(GenerateCli, AMeshGeneratorFileRunsTheMeshGenerator) {
  TTempDir dir;
  const std::string input = std::string(AQUAROND_EXAMPLES_DIR) + "/gradedmesh/gradedmesh.fen";
  // Same command as the test above, on the graded mesh example input.
  const TCliRun run = RunBatchIn(dir.Path(), dir / "home", {"--generate", input, "--save", "out.fen"});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(run.Output,
            "Fixed nodes: 8 nodes\nNodes on segments: 213 nodes\nNodes in regions: 1034 nodes\n"
            "Elements: 1997 elements\nRelax grid: 1034 nodes\nRenumber nodes: 1034 nodes\n"
            "The network has now been generated\nWritten: out.fen\n");
  // A clean generation prints nothing on standard error.
  EXPECT_EQ(run.Errors, "");
  TModel model;
  const TNetworkReadResult read = ReadNetworkFile(model, dir / "out.fen", 1);
  EXPECT_EQ(read.Info.GeneratorType, 4);
  EXPECT_EQ(read.Info.A, 4);
  EXPECT_EQ(model.Header[1], "Graded mesh example");
  EXPECT_EQ(FindingsText(CheckNetwork(model)), "");

  // A fixed node off every shape: named on the error stream, the run goes on.
  std::string text = ReadBytes(input);
  // Both edits find their place by text; if either text is missing, find returns npos and replace
  // or insert throws std::out_of_range.
  text.replace(text.find("4 2 4 0 8"), 9, "4 2 4 0 9");
  text.insert(text.find("1 2 6 5 "), "  -1000.000    5000.000     100.000\r\n");
  WriteBytes(dir / "unused.fen", text);
  // Run without --save, so only the messages are checked and no file is written.
  const TCliRun unused = RunBatchIn(dir.Path(), dir / "home", {"--generate", "unused.fen"});
  EXPECT_NE(unused.Errors.find("aquarond-batch: warning: Fixed nodes used by no triangle or quadrangle (left as free "
                               "nodes): 9\n"),
            std::string::npos)
      << unused.Errors;
  // The extra node lands among the segment nodes, raising their count from 213 to 214, and the run
  // continues to the later steps.
  EXPECT_NE(unused.Output.find("Nodes on segments: 214 nodes\nNodes in regions:"), std::string::npos) << unused.Output;
}

TEST(GenerateCli, AFailingStepEndsTheRun) {
  std::string text = "Aqua-Rond  Finite  Element  Network\r\n";
  // The title line is followed by 14 blank lines before the shape data.
  for (int i = 0; i < 14; ++i) text += " \r\n";
  // A square whose last side ends at a fifth node: the outline stays open.
  text +=
      "3 2 1 4 5\r\n0 0\r\n100 0\r\n100 100\r\n0 100\r\n0 50\r\n"
      "0 30 2 1 2 \r\n0 30 2 2 3 \r\n0 30 2 3 4 \r\n0 30 2 5 1 \r\n0 320 0 \r\n0 30 4 1 2 3 4 \r\n";
  TTempDir dir;
  WriteBytes(dir / "open.fen", text);
  const TCliRun run = RunBatchIn(dir.Path(), dir / "home", {"--generate", "open.fen", "--save", "out.fen"});
  EXPECT_EQ(run.Status, 1);
  // Output stops after the segment step, the step that fails; no step after it runs.
  EXPECT_EQ(run.Output, "Fixed nodes: 5 nodes\nNodes on segments: 15 nodes\n");
  // The error names the open outline and lists the segments of the model boundary.
  EXPECT_EQ(run.Errors,
            "aquarond-batch: Open outer boundary or overlapping segments !\nModel boundary segments : 4 1 2 3 \n");
  // A failed generation writes no network file.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.fen"));
}

TEST(GenerateCli, RefusesWhatItCannotDo) {
  struct TCase {
    std::vector<std::string> Args;
    int Status;
    std::string Error;
  };
  // Status 2 marks a wrong command line, found before any file is opened; only the last case
  // reaches a file and gives 1.
  const std::vector<TCase> cases{
      {{"--generate", "grid.txt"}, 2, "--generate takes a network file (.fen), not \"grid.txt\""},
      {{"--generate", "grid.fen", "--save", "grid.fem"}, 2, "--save after --generate writes a network file (.fen)"},
      {{"--generate", "grid.fen", "--steady", "m.fem"}, 2, "--generate goes with --save only"},
      {{"--generate"}, 2, "option --generate needs a value"},
      {{"--generate", "missing.fen"}, 1, "File not found"},
  };
  // One temporary folder serves every case, since none of them writes a file.
  TTempDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Error);
    const TCliRun run = RunBatchIn(dir.Path(), dir / "home", c.Args);
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_NE(run.Errors.find(c.Error), std::string::npos) << run.Errors;
  }
}

}  // namespace
}  // namespace aquarond::test
