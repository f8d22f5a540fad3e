// Batch files and steady calculations run end to end by the batch program.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "TestSupport.h"

using namespace aquarond::test;
namespace fs = std::filesystem;

namespace {

/// A temporary folder holding the small model and every batch fixture, with its own settings.
class BatchFolder : public ::testing::Test {
protected:
  // Removed with the fixture; every run starts in this folder, so relative names in the batch
  // files resolve here.
  TTempDir dir;
  // Passed to RunBatchIn as XDG_CONFIG_HOME, so only settings written by a test (as in the log
  // file test) are read.
  fs::path settings;

  void SetUp() override {
    settings = dir / "settings";
    // Both fixture folders are flattened into dir; copy_file throws when the target exists, so a
    // file name present in both folders would stop SetUp.
    for (const fs::path folder : {FixturePath("batch"), FixturePath("batch/model")}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        // The filter skips subfolders of batch, such as model and expected; the golden files are
        // read from the fixture tree, not from the copy.
        if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename().string());
      }
    }
  }

  // prefix is placed before the program in the shell command, which lets a test wrap it in
  // timeout.
  TCliRun Run(const std::vector<std::string>& args, const std::string& prefix = {}) {
    return RunBatchIn(dir.Path(), settings, args, prefix);
  }
  // Replaces the run's folder by <DIR> and each running time by X.XX, so the log can be compared
  // with a golden file.
  std::string Log(const TCliRun& run) const { return NormalisedLog(run.Output, dir.Path()); }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(BatchFolder, RunsTheEdgeCasesOfTheLanguageAsTheGoldenLogSays) {
  // The skipped stress period fails the run, which still goes to its end.
  const TCliRun keepGoing = Run({"edgecases.feb", "--keep-going"});
  // Even with --keep-going a skipped stress period fails the run, unlike a missing file, which
  // exits with 0 when passed over.
  EXPECT_EQ(keepGoing.Status, 1) << keepGoing.Errors;
  EXPECT_TRUE(Contains(keepGoing.Errors, "1 stress period not calculated to the end (0 unstable, 1 skipped)"))
      << keepGoing.Errors;
  // The log is compared after normalising, while the heads file written by the run must match its
  // golden copy byte for byte.
  EXPECT_EQ(Log(keepGoing), ReadBytes(FixturePath("batch/expected/edgecases.log")));
  EXPECT_EQ(ReadBytes(dir / "well.hds"), ReadBytes(FixturePath("batch/expected/well.hds")));
  EXPECT_TRUE(Contains(keepGoing.Errors, "No stress period specified: skipping the current stress period"))
      << keepGoing.Errors;
  EXPECT_FALSE(fs::exists(dir / "edgecases.log"));  // the settings do not ask for a log file

  // Without --keep-going the stop dialog of the second RUN stops the batch process.
  const TCliRun stops = Run({"edgecases.feb"});
  EXPECT_EQ(stops.Status, 1);
  // Without --keep-going the stop is written to the log on standard output as well as to standard
  // error.
  EXPECT_TRUE(Contains(stops.Output, "\tNo stress period specified\n\tProcces stopped\n")) << stops.Output;
  EXPECT_TRUE(Contains(stops.Errors, "No stress period specified: stopping the batch-file process")) << stops.Errors;
}

TEST_F(BatchFolder, WritesTheLogFileWhenTheSettingsAskForIt) {
  fs::create_directories(settings / "Aqua-Rond");
  // Puts the ini file under the settings home, the only place this run reads settings from.
  WriteBytes(settings / "Aqua-Rond" / "Aquarond.ini", "[Calculation]\nCalcSaveLogFile=true\n");
  const TCliRun run = Run({"edgecases.feb", "--keep-going"});
  ASSERT_EQ(run.Status, 1) << run.Errors;  // a stress period was skipped
  std::string crlf;
  // The log file must equal standard output with each \n made \r\n, for example "RUN\n" becomes
  // "RUN\r\n"; both come from the same run, so no normalising is needed.
  for (char c : run.Output) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ReadBytes(dir / "edgecases.log"), crlf);
}

TEST_F(BatchFolder, AMissingFileStopsTheRunUnlessItMayGoOn) {
  const TCliRun stops = Run({"missingfile.feb"});
  EXPECT_EQ(stops.Status, 1);
  // generic_string gives forward slashes, the form the program prints in the message.
  const std::string missing = "File not found [" + (dir / "missing.hds").generic_string() + "]";
  // The message is followed directly by the blank line and total time, so nothing else of the
  // batch file ran.
  EXPECT_TRUE(Contains(stops.Output, "\t" + missing + "\n\n\tTotal running time")) << stops.Output;
  EXPECT_TRUE(Contains(stops.Errors, missing + ": the batch-file process stops")) << stops.Errors;
  EXPECT_FALSE(Contains(stops.Output, "Calculating stress period"));

  const TCliRun goesOn = Run({"missingfile.feb", "--keep-going"});
  EXPECT_EQ(goesOn.Status, 0) << goesOn.Errors;
  // The item after the missing file is still loaded when the run may go on.
  EXPECT_TRUE(Contains(
      goesOn.Output, "\t" + missing + "\n\t" + (dir / "small.sto").generic_string() + " is loaded into STORATIVITY\n"))
      << goesOn.Output;
  EXPECT_TRUE(Contains(goesOn.Output, "\tCalculating stress period 1\n"));
  // Exit status 0 even though a failure was passed over; stderr still counts it.
  EXPECT_TRUE(Contains(goesOn.Errors, "1 failure passed over")) << goesOn.Errors;
}

TEST_F(BatchFolder, RefusesThe129thResultFile) {
  const TCliRun run = Run({"manyfiles.feb"});
  EXPECT_EQ(run.Status, 0) << run.Errors;
  // The 128th file opens and the next is refused; the following CLOSE then reports r1 as closed.
  EXPECT_TRUE(Contains(Log(run),
                       "\t<DIR>/r128.hds opened for 1 node\n\tMaximum number of files is open!\nCLOSE\n"
                       "\t<DIR>/r1.hds is closed\n"))
      << run.Output;
  EXPECT_TRUE(fs::exists(dir / "r128.hds"));
  // The refused file is never created on disk.
  EXPECT_FALSE(fs::exists(dir / "r129.hds"));
}

TEST_F(BatchFolder, StartsProgramsDirectlyInTheRunsFolder) {
  fs::create_directories(dir / "Sub");
  // The DOS lines show that arguments reach the program as the batch file splits them, with quotes
  // grouping words and a;b and $HOME passed unchanged. The folder is created as Sub while the
  // batch file says sub.
  WriteBytes(dir / "dos.feb",
             "DOS printf \"[%s]\\n\" \"two words\" a;b $HOME\n"
             "LOAD DIR=sub\n"
             "DOS pwd\n"
             "DOS false\n"
             "DOS no-such-program-of-aquarond\n");
  const TCliRun run = Run({"dos.feb"});
  EXPECT_EQ(run.Status, 0) << run.Errors;
  // The log shows the existing "Sub" spelling for DIR=sub, and pwd prints it, so programs start in
  // the current reading folder. A nonzero exit status and a program that cannot start both log
  // "Error" without stopping the batch.
  EXPECT_EQ(Log(run),
            "\tReading from <DIR>/\n\tWriting to <DIR>/\n"
            "DOS\n\tExecuting : printf \"[%s]\\n\" \"two words\" a;b $HOME\n[two words]\n[a;b]\n[$HOME]\n\tOK\n"
            "LOAD\n\tReading from <DIR>/Sub/\n"
            "DOS\n\tExecuting : pwd\n<DIR>/Sub\n\tOK\n"
            "DOS\n\tExecuting : false\n\tError\n"
            "DOS\n\tExecuting : no-such-program-of-aquarond\n\tError\n"
            "\n\tTotal running time : X.XX seconds\n");
  // The details of each DOS failure go to standard error only.
  EXPECT_TRUE(Contains(run.Errors, "\"false\" ended with exit status 1")) << run.Errors;
  EXPECT_TRUE(Contains(run.Errors, "cannot start \"no-such-program-of-aquarond\"")) << run.Errors;
}

TEST_F(BatchFolder, AStopRequestEndsTheProgramThatRuns) {
  // sleep 600 would last ten minutes; timeout sends SIGINT after 2 seconds.
  WriteBytes(dir / "wait.feb", "DOS sleep 600\nLOAD FEM=small.fem\n");
  // Ctrl+C reaches the batch program alone (--foreground), never the program it started.
  const TCliRun run = Run({"wait.feb"}, "timeout --foreground --preserve-status -s INT 2");
  EXPECT_EQ(run.Status, 1) << run.Errors;
  // The log ends after the DOS Error, so the LOAD line after it never ran.
  EXPECT_EQ(Log(run),
            "\tReading from <DIR>/\n\tWriting to <DIR>/\nDOS\n\tExecuting : sleep 600\n\tError\n"
            "\n\tTotal running time : X.XX seconds\n");
  EXPECT_TRUE(Contains(run.Errors, "the calculation was stopped")) << run.Errors;
}

TEST_F(BatchFolder, RunsASteadyCalculationOfAModelOrAProject) {
  // itmin in lower case is accepted, so keys do not depend on case. ITMAX=3 makes the calculation
  // stop at iteration 3 without converging, which is only a warning with exit status 0.
  const TCliRun model = Run({"--steady", "small.fem", "--set", "ITMAX=3", "--set", "itmin=2", "--save", "Out.fem"});
  EXPECT_EQ(model.Status, 0) << model.Errors;
  EXPECT_TRUE(Contains(model.Output, "Iteration    : 3\nImprovements : ")) << model.Output;
  EXPECT_TRUE(Contains(model.Errors, "aquarond-batch: warning: Not converged: ITMAX (3) reached"))
      << model.Errors << model.Output;
  EXPECT_TRUE(Contains(Log(model), "Running time : X.XX seconds\nWritten: Out.fem\n")) << model.Output;
  EXPECT_TRUE(fs::exists(dir / "Out.fem"));

  // The project names SMALL.fem while the fixture copied in is small.fem, and the run still
  // succeeds.
  WriteBytes(dir / "p.fpr", "Base-model=SMALL.fem\r\n");
  const TCliRun project = Run({"--steady", "p.fpr", "--set", "ERROR=1e-7"});
  EXPECT_EQ(project.Status, 0) << project.Errors;
  EXPECT_TRUE(Contains(project.Output, "Iteration    : ")) << project.Output;
  // With no ITMAX set, the run must not stop at the 3 iterations of the run above, and no
  // non-convergence warning appears.
  EXPECT_FALSE(Contains(project.Output, "Iteration    : 3\n"));
  EXPECT_FALSE(Contains(project.Errors, "warning")) << project.Errors;
}

TEST_F(BatchFolder, AnswersWrongCommandLines) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string expected;
  };
  // Status 2 marks a wrong command line found before any file is read; the two missing files give
  // 1.
  const std::vector<Case> cases{
      {{"edgecases.feb", "--set", "FOO=1"},
       2,
       "--set knows ITMIN, ITMAX, RELAX, ERROR, M3ERROR and PHREAT, not \"FOO\""},
      {{"--set", "ITMAX=0.5", "edgecases.feb"}, 2, "--set ITMAX=0.5 is out of range"},
      {{"edgecases.feb", "--set", "ERROR"}, 2, "--set takes KEY=VALUE, not \"ERROR\""},
      {{"edgecases.feb", "--set", "RELAX=fast"}, 2, "--set RELAX needs a number, not \"fast\""},
      {{"--steady", "notes.txt"}, 2, "--steady takes a project (.fpr) or model file (.fem), not \"notes.txt\""},
      {{"small.fem"}, 2, "the batch file must end in .feb, not \"small.fem\""},
      {{"edgecases.feb", "manyfiles.feb"}, 2, "one batch file at a time, not also \"manyfiles.feb\""},
      {{"edgecases.feb", "--steady", "small.fem"}, 2, "a batch file and --steady cannot be run together"},
      {{"--keep-going"}, 2, "--save, --set and --keep-going go with a batch file or --steady"},
      {{"--steady", "small.fem", "--save", "out.txt"}, 2, "--save writes a model file (.fem), not \"out.txt\""},
      {{"none.feb"}, 1, "File not found"},
      {{"--steady", "none.fem"}, 1, "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const TCliRun run = Run(c.args);
    EXPECT_EQ(run.Status, c.status) << run.Errors;
    // Only standard error is searched, so these messages must not appear only in the log.
    EXPECT_TRUE(Contains(run.Errors, c.expected)) << run.Errors;
  }
}

TEST_F(BatchFolder, DocumentsEveryOption) {
  const TCliRun run = Run({"--help"});
  EXPECT_EQ(run.Status, 0);
  // Each text must appear in the help output, including the key names of --set and the exit status
  // section.
  for (const char* option :
       {"RUN.feb", "--steady MODEL", "--save FILE.fem", "--set KEY=VALUE", "ITMIN, ITMAX", "M3ERROR", "PHREAT",
        "--keep-going", "--summary", "--aquifers", "--resave", "--version", "Exit status"}) {
    SCOPED_TRACE(option);
    EXPECT_TRUE(Contains(run.Output, option));
  }
}

TEST(PumpingTestExample, RunsToTheEndAndWritesItsResultFiles) {
  TTempDir dir;
  const fs::path example = fs::path(AQUAROND_EXAMPLES_DIR) / "pumpingtest";
  // Only the three files the batch run needs are copied; the result files checked below must come
  // from the run itself.
  for (const char* name : {"pumpingtest.feb", "pumpingtest.fem", "pumpingtest.sto"}) {
    fs::copy_file(example / name, dir / name);
  }
  const TCliRun run = RunBatchIn(dir.Path(), dir / "settings", {"pumpingtest.feb"});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  // An empty standard error means the run gave no warnings either.
  EXPECT_EQ(run.Errors, "");
  const std::string log = NormalisedLog(run.Output, dir.Path());
  for (const char* line :
       {"\t<DIR>/observation.hds opened for 4 nodes\n", "\t<DIR>/well.flx is a flux file for 1 node\n",
        "\tCalculating stress period 2\n", "\t2 aquifers   265 nodes   516 elements\n",
        "\tQ2 = 0\tLABEL = WELL\n\tNew values assigned to 1 nodes\n", "\t4.0 days   "}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Contains(log, line));
  }
  const std::string heads = ReadBytes(dir / "observation.hds");
  // The first line ends at the first CRLF.
  EXPECT_EQ(heads.substr(0, heads.find("\r\n")), "Aquarond  Transient Flow  -  File of Times & Heads");
  // The header, the start and 2 x 30 steps.
  EXPECT_EQ(std::count(heads.begin(), heads.end(), '\n'), 7 + 1 + 60);
  for (const char* name : {"well.hds", "well.flx", "after-pumping.fem", "after-recovery.h1", "after-recovery.h2"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::is_regular_file(dir / name));
  }
}

TEST(PolderExample, ABatchRunLoadsTheProjectsLabelSetsForItsResultFiles) {
  TTempDir dir;
  for (const auto& entry : fs::directory_iterator(fs::path(AQUAROND_EXAMPLES_DIR) / "polder")) {
    fs::copy_file(entry.path(), dir / entry.path().filename().string());
  }
  // The batch file loads the whole project, then opens a heads file for the nodes labelled DIKE
  // and runs 10 days in 2 steps.
  WriteBytes(dir / "dikes.feb", "LOAD FPR=polder.fpr\r\nOPEN-H DIKE=dike.hds\r\nTIME DAYS=10 STEPS=2\r\nRUN\r\n");
  const TCliRun run = RunBatchIn(dir.Path(), dir / "settings", {"dikes.feb"});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  const std::string log = NormalisedLog(run.Output, dir.Path());
  // The project's files are listed as loaded, including its lb2 label file, which the DIKE label
  // is found through.
  EXPECT_TRUE(Contains(log, "\tFem=<DIR>/polder.fem\n\tlb2=<DIR>/polder.lb2\n\tTHI=<DIR>/polder.thi\n")) << log;
  EXPECT_FALSE(Contains(log, "not supported in batch mode")) << log;
  EXPECT_TRUE(Contains(log, "OPEN-H\n\t<DIR>/dike.hds opened for 20 nodes\n")) << log;
  // The dikes hold the aquifer's head at 0 m: the start and both steps read 0 in all 20 columns.
  std::istringstream heads(ReadBytes(dir / "dike.hds"));
  std::string line;
  // The 7 header lines of the heads file are skipped before the records.
  for (int skip = 0; skip < 7; ++skip) std::getline(heads, line);
  int records = 0;
  for (; std::getline(heads, line); ++records) {
    std::istringstream values(line);
    double time = 0.0;
    // Each record starts with its time, which is read and not checked.
    values >> time;
    int columns = 0;
    // The loop ends at the first value that does not parse as a number, so columns counts every
    // number after the time.
    for (double head = 0.0; values >> head; ++columns) EXPECT_EQ(head, 0.0) << line;
    EXPECT_EQ(columns, 20) << line;
  }
  // One record for the start and one for each of the 2 steps.
  EXPECT_EQ(records, 3);
}
