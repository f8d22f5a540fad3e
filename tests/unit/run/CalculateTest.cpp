// The run controller: steady runs, the log file, failures, the phreatic bookkeeping and the
// thread body with its pause and end.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <sstream>
#include <thread>

#include "BatchFixture.h"
#include "files/ModelFile.h"
#include "model/TParamLaag.h"
#include "support/NumberText.h"
#include "support/TextFile.h"

using namespace aquarond;
using namespace aquarond::test;

namespace {

// Batch prefix that loads small.fem and its storativities.
const std::string Model = "LOAD FEM=small.fem Storativity=sto\n";

/// Lines of the header of a heads file of one aquifer.
constexpr int HeadsHeaderLines = 7;

/// Every field of a heads file after its header is a finite number, and there is one.
bool AllFinite(const std::filesystem::path& file) {
  // Skips the header, then parses every field separated by blanks; one field that does not parse
  // is enough to fail.
  TTextReader reader(file);
  for (int line = 0; line < HeadsHeaderLines; ++line) reader.SkipLine();
  int count = 0;
  while (!reader.AtEnd()) {
    std::istringstream fields(reader.ReadLine());
    for (std::string field; fields >> field; ++count) {
      double value = 0.0;
      if (!ParseDouble(field, value)) return false;  // "nan" and "inf" are no numbers
    }
  }
  // A file with no fields at all fails too.
  return count > 0;
}

}  // namespace

TEST_F(BatchFixture, ASteadyRunSolvesFromTheHeadsAndShowsItsRunningTime) {
  ReadModelFile(model, registry, dir / "small.fem");
  options.CalcOptions.Steady = true;
  options.CalcOptions.Phreatic = 1;
  options.CalcOptions.UndoEnabled = true;
  // Prepare turns Phreatic off for the steady run and saves an undo snapshot, because undo is
  // enabled.
  Calc().Prepare();
  EXPECT_EQ(options.CalcOptions.Phreatic, 0);  // off for a steady run ...
  EXPECT_TRUE(model.UndoValid());
  // Prepare gives node 6 one connection number per neighbour; the "+ 0u" makes both sides
  // unsigned.
  EXPECT_EQ(model.Node(6)->ConnectionNumbers.size(), model.Node(6)->Neighbours.Count() + 0u);
  EXPECT_EQ(calc->Run(), TRunOutcome::Completed);
  EXPECT_TRUE(calc->RunCompleted());
  // The well draws node 6's head below its start.
  EXPECT_LT(model.Node(6)->Layers[1].H, 9.9);
  EXPECT_TRUE(registry.ModelFile().Modified);
  // The host gets one event, the running time, and no error.
  EXPECT_EQ(host.Events, (std::vector<std::string>{"time: Running time : 0.00 seconds"}));
  // The log holds the solve's account, the same the status line shows.
  ASSERT_EQ(host.Lines.size(), 1u);
  EXPECT_EQ(host.Lines[0], calc->SteadySummary()->Text);
  EXPECT_EQ(host.Lines[0].rfind("Steady state reached: ", 0), 0u) << host.Lines[0];
  EXPECT_FALSE(calc->SteadySummary()->Warning);
  calc->Finish();
  EXPECT_EQ(options.CalcOptions.Phreatic, 1);  // ... and back afterwards
}

TEST_F(BatchFixture, AnAssemblyErrorEndsTheRunWithItsMessage) {
  for (bool steady : {true, false}) {
    SCOPED_TRACE(steady);
    model.Clear();
    host = TRecordingHost{};
    calc.reset();
    ReadModelFile(model, registry, dir / "small.fem");
    model.Node(2)->X = model.Node(1)->X;  // a triangle of zero area
    options.CalcOptions.Steady = steady;
    // The batch text only matters in the transient case; the steady case ignores it.
    options.CalcOptions.BatchText = "LOAD Storativity=small.sto\nTIME DAYS=1\nRUN\nTIME DAYS=2";
    Calc().Prepare();
    EXPECT_EQ(calc->Run(), TRunOutcome::Failed);
    EXPECT_FALSE(calc->RunCompleted());
    if (steady) {
      ASSERT_EQ(host.Events.size(), 1u);
      EXPECT_EQ(host.Events[0].rfind("error: ", 0), 0u);
    } else {
      // In the transient case the failure message ends the batch log without a tab indent, right
      // after the size line of the first period.
      EXPECT_EQ(host.Lines.back().find('\t'), std::string::npos) << host.Lines.back();  // logged unchanged
      EXPECT_EQ(host.Lines[host.Lines.size() - 2], "\t12 nodes   12 elements");
    }
  }
}

TEST_F(BatchFixture, HeadsThatBecomeInfiniteAreNeitherKeptNorWritten) {
  ReadModelFile(model, registry, dir / "small.fem");
  // Almost no conductance at all and an enormous well: the first head update overflows.
  for (int number = 1; number <= model.NodeCount(); ++number)
    model.Node(number)->Layers[1] = {10.0, 1e-300, 1e300, 0.0};
  // Close to the largest negative double, so the first update overflows.
  model.Node(6)->Layers[1].Q = -1.7e308;
  options.CalcOptions.Steady = true;
  Calc().Prepare();
  EXPECT_EQ(calc->Run(), TRunOutcome::Failed);
  ASSERT_EQ(host.Lines.size(), 2u);
  EXPECT_EQ(host.Lines[0], "\tProcess stopped due to unstable calculation");
  EXPECT_EQ(host.Lines[1].rfind("Calculation failed: a head became infinite; the heads were not changed; ", 0), 0u)
      << host.Lines[1];
  // The failed solve leaves the head at its start value.
  EXPECT_EQ(model.Node(6)->Layers[1].H, 10.0);

  host = TRecordingHost{};
  calc.reset();
  const std::vector<std::string> log =
      RunBatch("LOAD Storativity=small.sto\nEVAL S1=0\nOPEN-H WELL=w.hds\nTIME DAYS=2 STEPS=2\nRUN\nTIME DAYS=1\n");
  EXPECT_NE(std::find(log.begin(), log.end(), "\tProcess stopped due to unstable calculation"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "\tDAYS=1"), log.end());  // the batch goes on
  EXPECT_EQ(outcome, TRunOutcome::Completed);
  // After the unstable period the heads are still finite.
  EXPECT_TRUE(std::isfinite(model.Node(6)->Layers[1].H));
  EXPECT_TRUE(AllFinite(dir / "w.hds"));
  TTextReader heads(dir / "w.hds");
  // Skips the header and the one record of the period's start.
  for (int line = 0; line <= HeadsHeaderLines; ++line) heads.SkipLine();
  EXPECT_TRUE(heads.SeekEnd());  // only the start of the period: no step was written
}

TEST_F(BatchFixture, AStressPeriodAfterADivergedOneStartsFromTheHeadsBeforeIt) {
  // An enormous well on a node without one makes the first period diverge; without it the
  // second period is the same as a first period from the model's heads.
  const std::vector<std::string> log = RunBatch(Model +
                                                "EVAL Q1=1e20 LABEL=OBS-7\nTIME DAYS=1\nRUN\n"
                                                "EVAL Q1=0 LABEL=OBS-7\nTIME DAYS=1\nRUN\n"
                                                "SAVE H1=after.txt");
  // Only the first period diverges.
  EXPECT_EQ(std::count(log.begin(), log.end(), "\tProcess stopped due to unstable calculation"), 1);
  const auto kept = std::find(log.begin(), log.end(), "\tThe heads of the start of the time step are kept");
  ASSERT_NE(kept, log.end());
  // The message that the heads were kept follows the instability line at once.
  EXPECT_EQ(*(kept - 1), "\tProcess stopped due to unstable calculation");

  model.Clear();
  host = TRecordingHost{};
  calc.reset();
  RunBatch(Model + "TIME DAYS=1\nRUN\nSAVE H1=reference.txt");
  // The heads saved after the recovered period match those of a single clean period byte for byte,
  // so the second period started from the heads before the divergence.
  EXPECT_EQ(ReadBytes(dir / "after.txt"), ReadBytes(dir / "reference.txt"));
}

TEST_F(BatchFixture, APhreaticThicknessOfZeroGivesFiniteHeads) {
  WriteBytes(dir / "hp.txt",
             "Aqua-Rond parameter file  ID=4532112345\r\n0\r\n0\r\n5\r\n5\r\n0\r\n0\r\n5\r\n5\r\n0\r\n5\r\n5\r\n5\r\n");
  const std::vector<std::string> log = RunBatch(Model +
                                                "LOAD Thickness=thi\n"
                                                "EVAL C1=0\n"
                                                "LOAD HP=hp.txt\n"
                                                "OPEN-H WELL=w.hds LEFT=l.hds\n"
                                                "TIME DAYS=10 STEPS=5\nRUN");
  // The zero thickness causes no unstable calculation.
  EXPECT_EQ(std::find(log.begin(), log.end(), "\tProcess stopped due to unstable calculation"), log.end());
  // The loaded thickness data make the phreatic calculation active.
  EXPECT_TRUE(calc->Engine().Phreatic().Enabled());
  for (int number = 1; number <= model.NodeCount(); ++number) {
    SCOPED_TRACE(number);
    EXPECT_TRUE(std::isfinite(model.Node(number)->Layers[1].H));
    EXPECT_TRUE(std::isfinite(model.Node(number)->Layers[1].T));
  }
  EXPECT_TRUE(AllFinite(dir / "w.hds"));
  EXPECT_TRUE(AllFinite(dir / "l.hds"));
  // After the run the thickness file is marked modified.
  EXPECT_TRUE(registry.ThicknessFile().Modified);
}

TEST_F(BatchFixture, TheLogFileHoldsEveryLineAsSoonAsItIsLogged) {
  options.CalcOptions.SaveLogFile = true;
  std::string duringProgram;
  // Runs while the DOS program runs, to read what the log file holds at that moment.
  host.DuringProgram = [&] { duringProgram = ReadBytes(dir / "run.log"); };
  RunBatch(Model + "DOS prog\nTIME DAYS=1\nRUN");
  std::string whole;
  // The file holds every logged line ending in CRLF.
  for (const std::string& line : host.Lines) whole += line + "\r\n";
  EXPECT_EQ(ReadBytes(dir / "run.log"), whole);
  // While the program ran, the file already held every line logged before its "\tOK".
  EXPECT_EQ(duringProgram, whole.substr(0, whole.find("\tOK")));

  // The next run clears the log and the file.
  options.CalcOptions.BatchText = "TIME DAYS=1";
  // Run again on the same controller, without a new Prepare.
  calc->Run();
  EXPECT_EQ(ReadBytes(dir / "run.log"), "\tReading from " + D() + "\r\n\tWriting to " + D() +
                                            "\r\nTIME\r\n\tDAYS=1\r\n\r\n\tTotal running time : 0.00 seconds\r\n");
}

TEST_F(BatchFixture, AStopChoiceRaisesItsRequestAndLogsIt) {
  struct Case {
    TStopChoice choice;
    std::string line;
    bool step, period, stop;
  };
  // Each choice sets its own request and every lesser one: stopping the process also skips the
  // period and the step.
  for (const Case& c : {Case{TStopChoice::SkipTimeStep, "\tCalculation skipped", true, false, false},
                        Case{TStopChoice::SkipStressPeriod, "\tCalculation stopped", true, true, false},
                        Case{TStopChoice::StopProcess, "\tProcces stopped", true, true, true}}) {
    SCOPED_TRACE(c.line);
    host = TRecordingHost{};
    calc.reset();
    // Calc() builds the controller that the reset removed.
    Calc().ApplyStopChoice(c.choice);
    EXPECT_EQ(host.Lines, std::vector<std::string>{c.line});
    EXPECT_EQ(calc->Control().SkipTimeStep.load(), c.step);
    EXPECT_EQ(calc->Control().SkipStressPeriod.load(), c.period);
    EXPECT_EQ(calc->Control().StopProcess.load(), c.stop);
  }
  calc->Control().ClearRequests();
  // After clearing, None logs nothing and raises no request.
  calc->ApplyStopChoice(TStopChoice::None);
  EXPECT_FALSE(calc->Control().SkipTimeStep);
}

namespace {

/// A host whose pause waits for the Run button, as the window's does.
class TWindowLikeHost : public TRecordingHost {
public:
  // The counters are atomic because the worker thread raises them while the test thread reads
  // them.
  std::atomic<int> Pauses{0};
  std::atomic<int> Ended{0};
  void Paused(TRunControl&) override { ++Pauses; }
  void RunEnded(bool) override { ++Ended; }
};

// Polls every 2 ms with no timeout, so a run that never pauses or ends hangs the test.
void WaitFor(const std::atomic<int>& counter, int value) {
  while (counter.load() < value) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace

TEST_F(BatchFixture, TheThreadBodyWaitsInAPauseAndForTheNextRun) {
  TWindowLikeHost windowHost;
  options.CalcOptions.Steady = false;
  // Loading the missing heads file makes the run pause after the heads output is opened.
  options.CalcOptions.BatchText = Model + "OPEN-H WELL=w.hds\nLOAD H1=missing.hds\nTIME DAYS=1\nRUN";
  TECalculate threaded(model, registry, options, windowHost);
  threaded.Prepare();
  std::thread worker([&] { threaded.Execute(); });

  WaitFor(windowHost.Pauses, 1);
  EXPECT_TRUE(threaded.Control().Pause);
  EXPECT_EQ(windowHost.Ended.load(), 0);
  threaded.RequestRun();  // "&Run" releases the pause
  WaitFor(windowHost.Ended, 1);
  EXPECT_TRUE(threaded.RunCompleted());
  // The released run goes on and calculates its one stress period.
  EXPECT_EQ(threaded.Interpreter().StressPeriodCount(), 1);

  options.CalcOptions.BatchText = "LOAD H1=missing.hds\nTIME DAYS=1\nRUN";
  threaded.RequestRun();  // the next run
  WaitFor(windowHost.Pauses, 2);
  // The second run pauses at the same missing file; a terminate during the pause ends Execute, so
  // the join returns.
  threaded.RequestTerminate();  // the window closes while the run pauses
  worker.join();
  // The ended second run added no stress period.
  EXPECT_EQ(threaded.Interpreter().StressPeriodCount(), 1);
  // Ending the run closed every heads output file.
  EXPECT_EQ(threaded.Results().OpenCount(), 0);
  threaded.Finish();
}
