/*
 * Runs the batch program as a separate process and checks its help, version, errors, network
 * summary and resaving. RunBatch builds one shell command from the executable and each argument,
 * with standard error sent into the same pipe, so every message lands in TRun::Output. It also
 * turns the ending into an exit code. The table test expects 0 for help and version, 2 for wrong
 * command lines and 1 for files that cannot be read. The other two tests compare output exactly
 * and check that resaving a resaved model gives the same bytes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

// Status stays -1 when popen fails or when the process did not exit normally, for example when a
// signal killed it.
struct TRun {
  int Status = -1;
  std::string Output;  ///< standard output and standard error together
};

/// Runs the batch program with the arguments (each quoted) and collects what it printed.
TRun RunBatch(const std::vector<std::string>& args) {
  std::string command = "'" + std::string(AQUAROND_BATCH_EXE) + "'";
  // Single quotes make the shell pass spaces, $ and ; in an argument through literally.
  for (const std::string& arg : args) command += " '" + arg + "'";
  // Error messages are merged into standard output here, so the table test searches Output for
  // them.
  command += " 2>&1";
  TRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.Output.append(buffer.data(), got);
  const int status = pclose(pipe);
  // WIFEXITED is false for a process ended by a signal, which is reported as -1 rather than a
  // borrowed exit code.
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::string Example = std::string(AQUAROND_EXAMPLES_DIR) + "/rectangle/rectangle.fen";

}  // namespace

TEST(BatchProgram, AnswersHelpVersionAndWrongCommandLines) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string expected;
  };
  // Expected texts are substrings, so a message may carry more text around them; the last case
  // needs both lines together, joined by a newline.
  const std::vector<Case> cases{
      {{"--help"}, 0, "Usage: aquarond-batch"},
      {{"--version"}, 0, "aquarond-batch 0."},
      {{}, 2, "nothing to do"},
      {{"--bogus"}, 2, "unknown option \"--bogus\""},
      {{"--summary"}, 2, "option --summary needs a value"},
      {{"--resave", Example}, 2, "option --resave needs a value"},
      {{"--summary", Example, "--aquifers", "3"}, 2, "--aquifers takes 1 or 2, not \"3\""},
      {{"--summary", "/nonexistent/model.fem"}, 1, "File not found"},
      {{"--summary", "notes.txt"}, 1, "Invalid model file : notes.txt\nStart with .FPR or .FEM file"},
  };
  for (const Case& c : cases) {
    // Labels any failure in this pass with the expected text, so the failing case can be told
    // apart from the others.
    SCOPED_TRACE(c.expected);
    const TRun run = RunBatch(c.args);
    EXPECT_EQ(run.Status, c.status) << run.Output;
    EXPECT_NE(run.Output.find(c.expected), std::string::npos) << run.Output;
  }
}

TEST(BatchProgram, SummarisesTheExampleNetwork) {
  const TRun run = RunBatch({"--summary", Example, "--aquifers", "2"});
  EXPECT_EQ(run.Status, 0);
  // Whole-output equality: an extra line, a changed count or another number of decimals fails the
  // test.
  EXPECT_EQ(run.Output, "File: " + Example +
                            "\nNodes: 231\nElements: 400\nAquifers: 2\n"
                            "Extent: x 0.000 .. 2000.000, y 0.000 .. 1000.000\nBoundary nodes: 60\n");
}

TEST(BatchProgram, ResavesANetworkAsAModelThatReadsBackTheSame) {
  aquarond::test::TTempDir dir;
  const std::string first = (dir / "first.fem").string();
  const std::string second = (dir / "second.fem").string();
  // The first resave turns the network into a model with 2 aquifers; the second resaves that model
  // without --aquifers, so equal bytes show that nothing changes on a second round.
  ASSERT_EQ(RunBatch({"--resave", Example, first, "--aquifers", "2"}).Status, 0);
  const TRun again = RunBatch({"--resave", first, second});
  ASSERT_EQ(again.Status, 0) << again.Output;
  EXPECT_EQ(aquarond::test::ReadBytes(first), aquarond::test::ReadBytes(second));
  const TRun summary = RunBatch({"--summary", second});
  // Confirms that the aquifer count chosen in the first resave survived into the second file.
  EXPECT_NE(summary.Output.find("Nodes: 231\nElements: 400\nAquifers: 2\n"), std::string::npos) << summary.Output;
}
