// The reading of batch texts, TIME, RUN and the stress periods, and the small commands.

#include <gtest/gtest.h>

#include <cmath>

#include "BatchFixture.h"

using namespace aquarond;
using namespace aquarond::test;

namespace {
// Batch prefix that loads small.fem, then the storativities; the bare word "sto" is read as
// small.sto, as the expected log shows.
const std::string Model = "LOAD FEM=small.fem Storativity=sto\n";
}  // namespace

TEST_F(BatchFixture, LogsAWholeRunAndCalculatesARunAtTheEndOfTheText) {
  // DAYS=10 with STEPS=2 gives two equal steps of 5 days, logged at 5.0 and 10.0 days; RUN is the
  // last word of the text, with no newline after it.
  const std::vector<std::string> log = RunBatch(Model + "TIME DAYS=10 STEPS=2\nRUN");
  // The first two lines name the folders the batch reads from and writes to; each command is
  // logged unindented and its items and results are indented by a tab.
  const std::vector<std::string> expected{
      "\tReading from " + D(),
      "\tWriting to " + D(),
      "LOAD",
      "\tFem=" + D() + "small.fem",
      "\t" + D() + "small.sto is loaded into STORATIVITY",
      "TIME",
      "\tDAYS=10",
      "\tSTEPS=2",
      "RUN",
      "\tCalculating stress period 1",
      "\t12 nodes   12 elements",
      "\tCurrentTime       Iterations     MaxHeadChange (m)",
      "\t5.0 days                  26             1.912e-05",
      "\t10.0 days                 20             2.256e-06",
      "\tRunning time : 0.00 seconds",
      "",
      "\tTotal running time : 0.00 seconds",
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(outcome, TRunOutcome::Completed);
  EXPECT_TRUE(calc->RunCompleted());
  // 2 steps of 5 days bring the engine to day 10.
  EXPECT_DOUBLE_EQ(calc->Engine().CurrentTime, 10.0);
  EXPECT_EQ(calc->Interpreter().State().Days, 0.0);  // DAYS and STEPS start again after a period
  EXPECT_EQ(calc->Interpreter().State().Steps, 1);
  EXPECT_LT(model.Node(6)->Layers[1].H, 10.0);  // the well drew the head down
  // The run changed the heads, so the model file is marked modified.
  EXPECT_TRUE(registry.ModelFile().Modified);
  EXPECT_EQ(calc->ChangeMask() & ChangeBit::Model, 0u);  // refreshed at once when it was read
  EXPECT_NE(calc->ChangeMask() & ChangeBit::Storativity, 0u);
}

// The first period resets DAYS to 0, so the second RUN finds no stress period and the host is
// asked; each case answers differently.
TEST_F(BatchFixture, ASecondRunWithoutDaysAsksToSkipOrStop) {
  struct Case {
    TStopChoice answer;
    std::string logged;
    TRunOutcome outcome;
  };
  for (const Case& c : {Case{TStopChoice::SkipStressPeriod, "\tCalculation stopped", TRunOutcome::Completed},
                        Case{TStopChoice::StopProcess, "\tProcces stopped", TRunOutcome::Stopped}}) {
    SCOPED_TRACE(c.logged);
    // Fresh host, empty model and no controller; RunBatch then makes a new controller, so each
    // case runs as a first batch.
    host = TRecordingHost{};
    host.StopAnswer = c.answer;
    model.Clear();
    calc.reset();
    // The trailing TIME line shows whether reading goes on after the answer.
    const std::vector<std::string> log = RunBatch(Model + "TIME DAYS=1\nRUN\nRUN\nTIME DAYS=1");
    // Slice keeps the log from the first period's running-time line onward.
    std::vector<std::string> expected{"\tRunning time : 0.00 seconds", "RUN", "\tNo stress period specified", c.logged};
    // After a stop no further command is read.
    if (c.answer != TStopChoice::StopProcess) expected.insert(expected.end(), {"TIME", "\tDAYS=1"});
    expected.insert(expected.end(), {"", "\tTotal running time : 0.00 seconds"});
    EXPECT_EQ(Slice(log, "\tRunning time : 0.00 seconds"), expected);
    // The host is asked to stop exactly once, for the empty second RUN.
    EXPECT_EQ(host.Events, (std::vector<std::string>{"stop 1: No stress period specified"}));
    // Whatever the answer, only the first RUN counts as a stress period.
    EXPECT_EQ(calc->Interpreter().StressPeriodCount(), 1);
    EXPECT_EQ(outcome, c.outcome);
  }
}

TEST_F(BatchFixture, ARunWithoutStorativitiesCalculatesNothing) {
  host.StopAnswer = TStopChoice::SkipStressPeriod;
  // No Storativity item, so RUN has no storage parameters; the skip answer ends the period before
  // any step.
  const std::vector<std::string> log = RunBatch("LOAD FEM=small.fem\nTIME DAYS=1\nRUN");
  EXPECT_EQ(Slice(log, "RUN"), (std::vector<std::string>{"RUN", "\tStorage parameters missing", "\tCalculation stopped",
                                                         "", "\tTotal running time : 0.00 seconds"}));
  // No period is counted and the engine's time stays at its start.
  EXPECT_EQ(calc->Interpreter().StressPeriodCount(), 0);
  EXPECT_EQ(calc->Engine().CurrentTime, 0.0);
}

TEST_F(BatchFixture, TimeItemsKeepTheirRangesAndDropTheRestOfALineOnAFailure) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> logTail;
    double days;
    int steps;
    double factor;
    double time;
  };
  // Case 1: STEPS=0.5 leaves 4. Cases 2 and 3: an illegal value or unknown word drops the later
  // items. Case 4: lower case works and 2 years give 730.48 days. Case 5: 720 minutes give 0.5
  // days, while STEPS=10000.6, FACTOR=2.5 and DAYS=-1 are logged but leave their values. Cases 6
  // and 7: the SET items set the engine time itself, and the last one wins (1440 minutes is 1
  // day). Case 8: continuation lines carry items, and text that is no item ends the line, so
  // DAYS=4 is not read.
  const std::vector<Case> cases{
      {{"TIME DAYS=10 STEPS=4", "TIME DAYS=10 STEPS=0.5"}, {"TIME", "\tDAYS=10", "\tSTEPS=0.5"}, 10, 4, 1, 0},
      {{"TIME DAYS=abc STEPS=3"}, {"TIME", "\tIllegal value"}, 0, 1, 1, 0},
      {{"TIME WEEKS=2 DAYS=3"}, {"TIME", "\tUnknown Time command"}, 0, 1, 1, 0},
      {{"time years=2 steps=10000.4 factor=2"}, {"\tYEARS=2", "\tSTEPS=10000.4", "\tFACTOR=2"}, 730.48, 10000, 2, 0},
      {{"TIME MINUTES=720 STEPS=10000.6 FACTOR=2.5 DAYS=-1"}, {"\tFACTOR=2.5", "\tDAYS=-1"}, 0.5, 1, 1, 0},
      {{"TIME SETDAYS=-5"}, {"\tSETDAYS=-5"}, 0, 1, 1, -5},
      {{"TIME SETYEARS=1", "TIME SETMINUTES=1440"}, {"\tSETMINUTES=1440"}, 0, 1, 1, 1},
      {{"TIME", "DAYS = 3   STEPS=2.5", "FACTOR=1.5 a remark DAYS=4"},
       {"\tFACTOR=1.5", "\ta remark DAYS=4"},
       3,
       2,
       1.5,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    host = TRecordingHost{};
    calc.reset();
    // Lines feeds the lines to the interpreter and returns the whole log so far.
    const std::vector<std::string>& log = Lines(c.lines);
    ASSERT_GE(log.size(), c.logTail.size());
    // Only the tail is compared, since earlier lines come from the controller's start.
    EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(c.logTail.size()), log.end()),
              c.logTail);
    const TBatchState& state = calc->Interpreter().State();
    EXPECT_DOUBLE_EQ(state.Days, c.days);
    EXPECT_EQ(state.Steps, c.steps);
    EXPECT_DOUBLE_EQ(state.Factor, c.factor);
    EXPECT_DOUBLE_EQ(calc->Engine().CurrentTime, c.time);
  }
}

TEST_F(BatchFixture, RunItemsSetTheSolverAndKeepItminBelowItmax) {
  struct Case {
    std::string line;
    std::vector<std::string> logTail;
    TSolverSettings settings;
    double omega;
  };
  const TSolverSettings defaults;
  // The settings hold, in order, ITMIN, ITMAX, RELAX, ERROR and M3ERROR. ITMIN=50 then ITMAX=20
  // pulls ITMIN down to 20, and ITMAX=10 then ITMIN=30.4 raises ITMAX to 30: the later item wins.
  // Values out of range (ITMAX 30000, ITMIN 0, OMEGA 1.5, ERROR 0, M3ERROR -1) are logged and
  // ignored, while an unknown word or an illegal value drops the items after it.
  const std::vector<Case> cases{
      {"RUN ITMIN=50 ITMAX=20", {"\tITMIN=50", "\tITMAX=20"}, {20, 20, 0.0, 1e-4, 0.0}, 1},
      {"RUN ITMAX=10 ITMIN=30.4", {"\tITMIN=30.4"}, {30, 30, 0.0, 1e-4, 0.0}, 1},
      {"RUN ITMAX=30000 ITMIN=0 OMEGA=1.5 ERROR=0 M3ERROR=-1", {"\tM3ERROR=-1"}, defaults, 1},
      {"RUN OMEGA=0.5 RELAX=1.5 ERROR=0.001 M3ERROR=2", {"\tM3ERROR=2"}, {20, 5000, 1.5, 0.001, 2.0}, 0.5},
      {"RUN RELAX=2", {"\tRELAX=2"}, {20, 5000, 2.0, 1e-4, 0.0}, 1},
      {"RUN FOO=1 ITMAX=7", {"\tFOO=1", "\tUnknown Run command"}, defaults, 1},
      {"RUN ITMAX=x ITMIN=7", {"\tITMAX=x", "\tIllegal value"}, defaults, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    host = TRecordingHost{};
    calc.reset();
    // RUN ERROR also writes the stored head criterion, so each case starts it at 1e-4 again.
    options.CalcOptions.ERROR = 1e-4;
    const std::vector<std::string>& log = Lines({c.line});
    EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(c.logTail.size()), log.end()),
              c.logTail);
    EXPECT_EQ(calc->Engine().Settings, c.settings);
    EXPECT_EQ(calc->Interpreter().State().Omega, c.omega);
    // A RUN line that was read leaves a run pending.
    EXPECT_TRUE(calc->Interpreter().State().PendingRun);
  }
  EXPECT_EQ(options.CalcOptions.ERROR, 1e-4);
  // Clearing the pending run lets the next RUN line be read and applied as a new command.
  calc->Interpreter().MutableState().PendingRun = false;
  Lines({"RUN ERROR=0.01"});
  EXPECT_EQ(options.CalcOptions.ERROR, 0.01);  // the head criterion outlives the run
}

TEST_F(BatchFixture, ReadsCommandWordsInAnyCaseWithTheirContinuationLines) {
  const std::vector<std::string> log = RunBatch(
      "load FEM=small.fem\n"
      "   Storativity = sto\n"
      "\n"
      "Help\n"
      "  a remark for the log\n"
      "DRAW\n"
      "DRAW off OFF\n"
      "veluwe\n"
      "VELUWE  off \n"
      "END\n"
      "TIME DAYS=1\n");
  // HELP lists the folders, files and the current time and solver values; its indented
  // continuation line is logged as a remark.
  const std::vector<std::string> expected{
      "LOAD",
      "\tFem=" + D() + "small.fem",
      "\t" + D() + "small.sto is loaded into STORATIVITY",
      "HELP",
      "DIR : LOAD = " + D(),
      "      SAVE = " + D(),
      "FILE: LOAD = small",
      "      SAVE = small",
      "DAYS    = 0",
      "STEPS   = 1",
      "FACTOR  = 1",
      "OMEGA   = 1",
      "RELAX   = 0",
      "ITMIN   = 20",
      "ITMAX   = 5000",
      "ERROR   =0.0001",
      "a remark for the log",
      "DRAW",
      "DRAW",
      "\tOFF",
      "VELUWE",
      "\toption is enabled",
      "VELUWE",
      "\toption is disabled",
      "END",
      "",
      "\tTotal running time : 0.00 seconds",
  };
  // The two folder lines at the start are skipped.
  EXPECT_EQ(std::vector<std::string>(log.begin() + 2, log.end()), expected);
  EXPECT_FALSE(model.ModelOption);
  // DRAW followed by DRAW OFF leaves drawing off.
  EXPECT_FALSE(calc->Interpreter().State().Draw);
  EXPECT_EQ(host.Events, (std::vector<std::string>{"beep"}));
  // END stops reading, so the TIME after it is never logged, but unlike EXIT it asks no program
  // close.
  EXPECT_FALSE(calc->ExitRequested());
}

TEST_F(BatchFixture, ListsTheBalanceCriterionOnlyWhenItIsSet) {
  Lines({"RUN M3ERROR=0.5 ERROR=1e-5"});
  // Clears the run left pending by the RUN line, so "?" is read as a command.
  calc->Interpreter().MutableState().PendingRun = false;
  const std::vector<std::string>& log = Lines({"?"});
  // The head criterion is listed as the second-to-last line, in short form, with M3ERROR after it
  // because it is nonzero.
  EXPECT_EQ(log[log.size() - 2], "ERROR   =1e-05");
  EXPECT_EQ(log.back(), "M3ERROR =0.5");
}

TEST_F(BatchFixture, ExitEndsTheRunAndAsksToCloseTheProgram) {
  const std::vector<std::string> log = RunBatch("EXIT\nLOAD FEM=small.fem");
  EXPECT_EQ(log, (std::vector<std::string>{"\tReading from " + D(), "\tWriting to " + D(), "EXIT", "",
                                           "\tTotal running time : 0.00 seconds"}));
  EXPECT_TRUE(calc->ExitRequested());
  // The LOAD after EXIT is never read, so the model stays empty.
  EXPECT_EQ(model.NodeCount(), 0);
}

TEST_F(BatchFixture, AnEmptyBatchTextHasNoCommands) {
  const std::vector<std::string> log = RunBatch(" \n\t\n");
  EXPECT_EQ(log.back(), "No commands");
  // Only the two folder lines and "No commands".
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(BatchFixture, DrawRefreshesTheViewsAfterEveryStep) {
  RunBatch(Model + "DRAW\nTIME DAYS=3 STEPS=3\nRUN\nDRAW OFF\nTIME DAYS=3 STEPS=2\nRUN");
  // Drawing is on for the three steps of the first period only; the two steps after DRAW OFF
  // refresh nothing.
  EXPECT_EQ(std::count(host.Refreshes.begin(), host.Refreshes.end(), TViewRefresh::StepViews), 3);
  EXPECT_EQ(host.TimeTexts,
            (std::vector<std::string>{"1.0 days   ", "2.0 days   ", "3.0 days   ", "4.5 days   ", "6.0 days   "}));
}

TEST_F(BatchFixture, TheStepsOfAPeriodGrowByTheFactor) {
  const std::vector<std::string> log =
      RunBatch(Model + "TIME DAYS=7 STEPS=3 FACTOR=2\nRUN OMEGA=0.5\nTIME DAYS=1 YEARS=3\nRUN");
  // With FACTOR=2 the three steps are in the ratio 1:2:4, so the first is 7/7 = 1 day and the
  // period ends at 1, 3 and 7 days. In the second TIME line the later YEARS=3 replaces DAYS=1 in
  // one step, shown in years.
  EXPECT_EQ(host.TimeTexts, (std::vector<std::string>{"1.0 days   ", "3.0 days   ", "7.0 days   ", "3.0 years   "}));
  EXPECT_EQ(calc->Interpreter().StressPeriodCount(), 2);
  EXPECT_NE(std::find(log.begin(), log.end(), "\tCalculating stress period 2"), log.end());
}
