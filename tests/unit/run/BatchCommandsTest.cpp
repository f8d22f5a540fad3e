// OPEN-H, OPEN, OPEN-Q, CLOSE, EVAL, DOS and PATH.

#include <gtest/gtest.h>

#include "BatchFixture.h"
#include "files/ModelFile.h"
#include "model/TParamLaag.h"
#include "support/Errors.h"
#include "support/TextFile.h"

using namespace aquarond;
using namespace aquarond::test;

namespace {
// Each batch log expected here ends with a blank line and then this total.
const std::string Total = "\tTotal running time : 0.00 seconds";
// The model load that the result-file tests start from.
const std::string Model = "LOAD FEM=small.fem Storativity=sto\n";
}  // namespace

TEST_F(BatchFixture, OpensResultFilesForLabelledGroupsAndClosesThem) {
  // OPEN-H takes label=file pairs. A bare value such as "hds" becomes an extension on the model's
  // name (small.hds). LOWER=2 is cut to the model's single aquifer. UPPER with a value that is not
  // a number is treated as a label.
  const std::vector<std::string> log = RunBatch(Model +
                                                "OPEN-H GROUP1=res WELL=hds obs=Obs.HDS LOWER=2 UPPER=res.txt\n"
                                                "OPEN-Q left=Left.flx UPPER=2\n"
                                                "CLOSE x=res x=small.hds x=Left.flx\n"
                                                "TIME DAYS=2 STEPS=2\nRUN");
  EXPECT_EQ(Slice(log, "OPEN-H", "TIME"), (std::vector<std::string>{
                                              "OPEN-H",
                                              "\tLabel GROUP1 not found !",
                                              "\t" + D() + "small.hds opened for 1 node",
                                              "\t" + D() + "Obs.HDS opened for 2 nodes",
                                              "\tlower = 1 !",
                                              "\tLabel UPPER not found !",
                                              "OPEN-Q",
                                              "\t" + D() + "Left.flx is a flux file for 3 nodes",
                                              "\tqupper = 1 !",
                                              "CLOSE",
                                              "\t" + D() + "small.res not found !",
                                              "\t" + D() + "small.hds is closed",
                                              "\t" + D() + "Left.flx is closed",
                                          }));
  // Obs.HDS is never closed by CLOSE, so it is closed after the run's running time.
  EXPECT_EQ(Slice(log, "\tRunning time : 0.00 seconds"),
            (std::vector<std::string>{"\tRunning time : 0.00 seconds", "\t" + D() + "Obs.HDS is closed", "", Total}));
  EXPECT_EQ(host.Events, (std::vector<std::string>{"beep", "beep", "beep", "beep"}));
  // The heads file that stayed open has its header, the start and both steps.
  TTextReader heads(dir / "Obs.HDS");
  EXPECT_EQ(heads.ReadLine(), "Aquarond  Transient Flow  -  File of Times & Heads");
  EXPECT_EQ(heads.ReadLine(), "1 2   1");
  // Skips the aquifer line and the four header blocks of a small group.
  for (int line = 0; line < 5; ++line) heads.SkipLine();
  // TIME DAYS=2 STEPS=2 gives records at 0, 1 and 2 days.
  EXPECT_EQ(heads.ReadLine().substr(0, 10), "0.0000E+00");
  EXPECT_EQ(heads.ReadLine().substr(0, 10), "1.0000E+00");
  EXPECT_EQ(heads.ReadLine().substr(0, 10), "2.0000E+00");
  EXPECT_TRUE(heads.SeekEnd());
}

TEST_F(BatchFixture, RefusesThe129thResultFile) {
  std::string open = "OPEN-H";
  // 129 labelled items in one OPEN-H, one more than there are slots.
  for (int k = 1; k <= 129; ++k) open += " WELL=r" + std::to_string(k) + ".hds";
  const std::vector<std::string> log = RunBatch(Model + open + " UPPER=1\nOPEN LOWER=1");
  const std::vector<std::string> tail = Slice(log, "\t" + D() + "r128.hds opened for 1 node");
  // The tail holds the r128 line, the refusal, OPEN, one close line for each of the 128 files, the
  // blank line and the total. UPPER=1 logs nothing, because the refusal ends the OPEN-H command.
  ASSERT_EQ(tail.size(), 3u + 128u + 2u);
  EXPECT_EQ(std::vector<std::string>(tail.begin(), tail.begin() + 4),
            (std::vector<std::string>{"\t" + D() + "r128.hds opened for 1 node", "\tMaximum number of files is open!",
                                      "OPEN", "\t" + D() + "r1.hds is closed"}));
  EXPECT_EQ(calc->Results().OpenCount(), 0);  // all closed at the end of the run
  // Only the refusal beeps.
  EXPECT_EQ(host.Events, (std::vector<std::string>{"beep"}));
}

TEST_F(BatchFixture, AnAquiferRangeNeedsAnOpenFile) {
  // With no file open, an aquifer range has no slot to act on.
  const std::vector<std::string>& log = Lines({"OPEN-H UPPER=1"});
  EXPECT_EQ(log.back(), "\tNo file specified ! ");
}

TEST_F(BatchFixture, EvaluatesFormulasOnSelectedNodesAndLogsEachAssignment) {
  // Each assignment is logged together with the LABEL or NODES selector that follows it, and the
  // count of nodes changed comes after. The second EVAL shows an unknown name and two formulas
  // that cannot be evaluated. In the third, plain words are logged as they stand.
  const std::vector<std::string> log = RunBatch(
      "LOAD FEM=small.fem\n"
      "EVAL H1=\"H1 + 1\" LABEL=WELL  S1=0.002 NODES=all\n"
      "EVAL FOO=1 H1=\"H1 +\" LABEL=obs NODES=marked T1=(\n"
      "EVAL X=\"X + 1\" MK=1 a remark");
  EXPECT_EQ(Slice(log, "EVAL"), (std::vector<std::string>{
                                    "EVAL",
                                    "\tH1 = H1 + 1\tLABEL = WELL",
                                    "\tNew values assigned to 1 nodes",
                                    "\tS1 = 0.002\tNODES = all",
                                    "\tNew values assigned to 12 nodes",
                                    "EVAL",
                                    "\tFOO = 1\tError in formula ",
                                    "\tH1 = H1 +\tLABEL = obs\tNODES = marked\tCannot evaluate ",
                                    "\tT1 = (\tCannot evaluate ",
                                    "EVAL",
                                    "\tX = X + 1",
                                    "\tNew values assigned to 12 nodes",
                                    "\tMK = 1",
                                    "\tNew values assigned to 12 nodes",
                                    "\ta remark",
                                    "",
                                    Total,
                                }));
  // Node 6 carries the WELL label and went from 10 to 11. Node 5 was left alone.
  EXPECT_EQ(model.Node(6)->Layers[1].H, 11.0);
  EXPECT_EQ(model.Node(5)->Layers[1].H, 10.0);
  // Assigning S1 created storativity for the model, and assigning X and MK sets the extent and
  // mark flags.
  EXPECT_TRUE(model.HasStorativity());
  EXPECT_NE(calc->ChangeMask() & ChangeBit::Storativity, 0u);
  EXPECT_TRUE(calc->ExtentChanged());
  EXPECT_TRUE(calc->MarksChanged());
}

TEST_F(BatchFixture, StartsProgramsWithTheirArgumentsInTheRunsFolder) {
  std::filesystem::create_directories(dir / "Work");
  host.ProgramOutput = {"a line of the program"};
  // Quoted words stay one argument and a semicolon does not split one. The bare DOS runs nothing
  // and logs Error, and the line after it runs as a further program.
  const std::vector<std::string> log = RunBatch("DOS  prog \"two words\" a;b  \nLOAD DIR=work\nDOS\n\"other prog\" x");
  EXPECT_EQ(Slice(log, "DOS"), (std::vector<std::string>{
                                   "DOS",
                                   "\tExecuting : prog \"two words\" a;b",
                                   "a line of the program",
                                   "\tOK",
                                   "LOAD",
                                   "\tReading from " + D() + "Work/",
                                   "DOS",
                                   "\tExecuting : ",
                                   "\tError",
                                   "\tExecuting : \"other prog\" x",
                                   "a line of the program",
                                   "\tOK",
                                   "",
                                   Total,
                               }));
  ASSERT_EQ(host.Programs.size(), 2u);
  EXPECT_EQ(host.Programs[0].Arguments, (std::vector<std::string>{"prog", "two words", "a;b"}));
  EXPECT_EQ(host.Programs[0].Directory, dir.Path());
  EXPECT_EQ(host.Programs[1].Arguments, (std::vector<std::string>{"other prog", "x"}));
  EXPECT_EQ(host.Programs[1].Directory, dir / "Work");
}

TEST_F(BatchFixture, AProgramThatFailsOrCannotStartIsAnError) {
  // Each of these three host answers ends the DOS command with a logged Error.
  for (const TProgramResult& answer : {TProgramResult{true, false, 3, {}}, TProgramResult{false, false, -1, "no such"},
                                       TProgramResult{true, true, -1, "Stopped"}}) {
    // The host and the calculation are replaced for each case, so that no answer or state carries
    // over.
    host = TRecordingHost{};
    host.ProgramAnswer = answer;
    calc.reset();
    EXPECT_EQ(Lines({"DOS prog"}).back(), "\tError");
  }
}

TEST_F(BatchFixture, PathChecksItsPrerequisitesBeforeItTracesFlowlines) {
  struct Case {
    std::string text;
    TPathErrorChoice answer;
    std::vector<std::string> logTail;
    std::string dialog;
  };
  WriteBytes(dir / "start.fls", "flowlines\r\n");
  // The cases check, in order, a missing thickness, a missing time, a flowline file that does not
  // exist and an invalid one. The host's answer decides whether the process stops or only the
  // command is skipped, and the fourth case finds START.FLS as start.fls.
  const std::vector<Case> cases{
      {"PATH OUT=fls",
       TPathErrorChoice::StopProcess,
       {"\tThickness unit missing", "\tProcces stopped"},
       "Thickness unit missing"},
      {"LOAD Thickness=thi\nPATH out=start.fls\nLOAD H1=x.hds",
       TPathErrorChoice::SkipCommand,
       {"\tTime for path calculation unknown", "\tCalculation skipped", "LOAD", "\tFile not found [" + D() + "x.hds]"},
       "Time for path calculation unknown"},
      {"LOAD Thickness=thi\nTIME DAYS=365.24\nPATH OUT=in.fls",
       TPathErrorChoice::StopProcess,
       {"\tFlowline file not found", "\tProcces stopped"},
       "Flowline file not found"},
      {"LOAD Thickness=thi\nTIME DAYS=365.24\nPATH Result.Out=START.FLS more=items",
       TPathErrorChoice::SkipCommand,
       {"\tLoading " + D() + "start.fls for use in Path.", "\tSaving path results in " + D() + "Result.Out",
        "\tCalculating flowlines.", "\tError: Invalid flowline file.", "\tCalculation skipped"},
       "Error: Invalid flowline file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    model.Clear();
    host = TRecordingHost{};
    host.PathAnswer = c.answer;
    calc.reset();
    const std::vector<std::string> log = RunBatch("LOAD FEM=small.fem\n" + c.text);
    std::vector<std::string> expected = c.logTail;
    expected.insert(expected.end(), {"", Total});
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(expected.size()), log.end()), expected);
    // The first host event is the path dialog, which carries the message of the check that failed.
    EXPECT_EQ(host.Events.front(), "path: " + c.dialog);
    // The flowline layers are refreshed exactly once, even when the command stops or is skipped.
    EXPECT_EQ(std::count(host.Refreshes.begin(), host.Refreshes.end(), TViewRefresh::FlowlineLayers), 1);
  }
}

TEST_F(BatchFixture, PathContinuesAFlowlineFileAndLogsItsSettingsBeforeAnyError) {
  // A line of the small model (TOP 10, MC1 2, MT1 20) that was traced until its maximum of 10
  // years; the record after it is damaged in the second file.
  const std::string header =
      "Aqua-Rond Flowline File\r\nNode No.: 6 Aquifer 1 Downstream 8 line(s) 10.000\r\n"
      "Timestep 1 Level(s) 0.50 Porosity 0.30\r\n\r\nsp  1\r\n"
      "ma    150.00     50.00     -2.00     0.000\r\n"
      "da    160.00     50.00     -2.00    10.000\r\n";
  WriteBytes(dir / "good.#01", header);
  // The bad file adds a malformed record as its eighth line.
  WriteBytes(dir / "bad.#01", header + "da 1 2\r\n");
  // The settings are read from the flowline file's header and logged before any record is read.
  const std::string settings = "\t\tFlowlines Downstream time step (y) 1 levels 0.50 Porosity 0.30";
  struct Case {
    std::string file;
    std::vector<std::string> logTail;
  };
  const std::vector<Case> cases{
      {"good.#01", {"\tCalculating flowlines.", settings, "", Total}},
      {"bad.#01",
       {"\tCalculating flowlines.", settings,
        "\tError: " + std::string(TFileError("Invalid numeric input", (dir / "bad.#01").string(), 8).what()),
        "\tCalculation skipped", "", Total}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    model.Clear();
    host = TRecordingHost{};
    host.PathAnswer = TPathErrorChoice::SkipCommand;
    calc.reset();
    const std::vector<std::string> log =
        RunBatch("LOAD FEM=small.fem Thickness=thi\nTIME DAYS=365.24\nPATH OUT.#02=" + c.file);
    ASSERT_GE(log.size(), c.logTail.size());
    EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(c.logTail.size()), log.end()),
              c.logTail);
  }
  // The good file went on by a year; the bad one left nothing.
  TTextReader result(dir / "OUT.#02");
  result.SkipLine();
  // The continued line now reaches 11.000 years, one year past its earlier maximum of 10.
  EXPECT_EQ(result.ReadLine(), "Node No.: 6 Aquifer 1 Downstream 8 line(s)  11.000");
  // No partly written output file is left behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "OUT.#02.part"));
}

TEST_F(BatchFixture, EveryResultFileOfARunHasTheColumnsOfTheFirstAlsoAfterClear) {
  // The first run fixes the column width at 10 for every later result file of the batch, CLEAR
  // included, so ERROR=1e-9 does not widen b.hds.
  RunBatch(Model + "OPEN-H WELL=a.hds\nTIME DAYS=1\nRUN\nCLEAR\n" + Model +
           "OPEN-H WELL=b.hds\nTIME DAYS=1\nRUN ERROR=1e-9");  // alone, ERROR=1e-9 gives 15 columns
  TTextReader first(dir / "a.hds");
  TTextReader second(dir / "b.hds");
  // A one-node group has seven header lines before its first record.
  for (int line = 0; line < 7; ++line) {
    first.SkipLine();
    second.SkipLine();
  }
  const std::string record = first.ReadLine();
  EXPECT_EQ(record.size(), 10u + 10u);  // the time and one head, 10 characters each
  EXPECT_EQ(second.ReadLine().size(), record.size());
}

TEST_F(BatchFixture, FillModesOfEvalStartAtNodeOne) {
  ReadModelFile(model, registry, dir / "small.fem");
  // With nodes 2, 6 and 10 marked, uptomarked assigns 3 nodes and intomarked 6, counted from node
  // 1.
  for (int number : {2, 6, 10}) model.Node(number)->SetMarked(true);  // the second column
  const std::vector<std::string> log = RunBatch("EVAL H1=5 NODES=uptomarked\nEVAL H1=7 NODES=intomarked");
  EXPECT_EQ(Slice(log, "EVAL"), (std::vector<std::string>{
                                    "EVAL", "\tH1 = 5\tNODES = uptomarked", "\tNew values assigned to 3 nodes", "EVAL",
                                    "\tH1 = 7\tNODES = intomarked", "\tNew values assigned to 6 nodes", "", Total}));
  EXPECT_EQ(model.CurrentNode, 0);  // the window's current node is left as it was
}
