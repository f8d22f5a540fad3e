#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CalcModels.h"
#include "ResultFileText.h"
#include "TestSupport.h"
#include "calc/TCalcEngine.h"
#include "calc/results/ResultNumberText.h"
#include "calc/results/TResultFiles.h"
#include "calc/results/TResultStepWriter.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {
namespace {

/// A strip of 6 x 3 nodes 10 m apart filling from a fixed head of 10 m at x = 0 (labelled
/// "WEST"); the nodes at x = 10 m are labelled "NEAR", those at x = 50 m "EAST". kD 100 m2/d,
/// storativity 0.01.
void FillingStrip(TModel& model) {
  BuildRectangle(model, 6, 3, 10.0, 10.0, 1);
  SetAquifer(model, 1, 100.0, 0.0);
  model.CreateStorativity();
  model.AddLabelSet();
  for (Tnode* node : model.Nodes) {
    node->SetValue(ParamKind::Storativity, 1, 0.01);
    if (node->X == 0.0) {
      node->Layers[1].H = 10.0;
      node->SetFixed(1, true);
      model.SetLabelByName(*node, 1, "WEST");
    }
    if (node->X == 10.0) model.SetLabelByName(*node, 1, "NEAR");
    if (node->X == 50.0) model.SetLabelByName(*node, 1, "EAST");
  }
}

/// Counts the events passed on.
class TCountingObserver : public TStepObserver {
public:
  void PeriodStarted(double /*time*/) override { ++Started; }
  void WriteStep(const TStepReport& /*report*/) override { ++Written; }
  void StepFinished(const TStepReport& /*report*/) override { ++Finished; }
  int Started = 0;
  int Written = 0;
  int Finished = 0;
};

/// The record lines of a heads file (the lines after the seven header lines of a small group).
std::vector<std::string> RecordLines(const std::string& bytes) {
  const std::vector<std::string> lines = LinesOf(bytes);
  return lines.size() > 7 ? std::vector<std::string>(lines.begin() + 7, lines.end()) : std::vector<std::string>{};
}

struct TRun {
  TModel model;
  TTempDir dir;
  TLogLines log;
  TCountingObserver next;
  TCalcEngine engine{model};
  TResultFiles files{model, &log};
  TResultStepWriter writer{files, engine, &next};
  TRun() {
    FillingStrip(model);
    engine.SetObserver(&writer);
  }
  std::string File(const std::string& name) const { return (dir / name).generic_string(); }
};

TEST(ResultStepWriter, WritesTheStartOfAPeriodAndEveryStep) {
  TRun run;
  run.files.Open(TResultKind::Heads, "EAST", run.File("east.hds"));
  run.engine.RunStressPeriod({10.0, 4, 1.0, 1.0});
  run.files.CloseAll();

  const std::vector<std::string> records = RecordLines(ReadBytes(run.dir / "east.hds"));
  ASSERT_EQ(records.size(), 5u);
  const char* times[] = {"0.0000E+00", "2.5000E+00", "5.0000E+00", "7.5000E+00", "1.0000E+01"};
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(times[i]);
    EXPECT_EQ(records[i].substr(0, 10), times[i]);
    EXPECT_EQ(records[i].size(), 10u + 3 * 10u);
  }
  EXPECT_EQ(records[0], "0.0000E+00         0         0         0");
  // The last record holds the heads the run left on the nodes.
  std::string last = "1.0000E+01";
  for (int j = 0; j < 3; ++j) last += ResultValueField(run.model.Node(RectangleNode(6, 5, j))->Layers[1].H, 10);
  EXPECT_EQ(records.back(), last);
  EXPECT_GT(run.model.Node(RectangleNode(6, 5, 0))->Layers[1].H, 0.0);

  EXPECT_EQ(run.next.Started, 1);
  EXPECT_EQ(run.next.Written, 4);
  EXPECT_EQ(run.next.Finished, 4);
}

TEST(ResultStepWriter, ASlotOpenedBetweenPeriodsStartsAtTheNextPeriodWithTheRunsWidth) {
  TRun run;
  run.files.Open(TResultKind::Heads, "WEST", run.File("west.hds"));
  run.engine.RunStressPeriod({10.0, 2, 1.0, 1.0});
  run.files.Open(TResultKind::Heads, "EAST", run.File("east.hds"));
  run.engine.Settings.ERROR = 1e-6;  // a tighter criterion later does not widen the columns
  run.engine.RunStressPeriod({5.0, 1, 1.0, 1.0});
  run.files.CloseAll();

  const std::vector<std::string> west = RecordLines(ReadBytes(run.dir / "west.hds"));
  const std::vector<std::string> east = RecordLines(ReadBytes(run.dir / "east.hds"));
  ASSERT_EQ(west.size(), 4u);
  ASSERT_EQ(east.size(), 2u);
  EXPECT_EQ(west[0], "0.0000E+00        10        10        10");
  EXPECT_EQ(east[0].substr(0, 10), "1.0000E+01");
  EXPECT_EQ(east[1].substr(0, 10), "1.5000E+01");
  EXPECT_EQ(east[1].size(), 40u);

  // The next run sets its own width.
  run.files.StartRun();
  run.files.Open(TResultKind::Heads, "EAST", run.File("next.hds"));
  run.engine.RunStressPeriod({5.0, 1, 1.0, 1.0});
  run.files.CloseAll();
  const std::vector<std::string> next = RecordLines(ReadBytes(run.dir / "next.hds"));
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[0].substr(0, 12), "1.500000E+01");
  EXPECT_EQ(next[0].size(), 48u);
}

TEST(ResultStepWriter, ASkippedPeriodWritesOnlyItsStart) {
  TRun run;
  run.files.Open(TResultKind::Heads, "EAST", run.File("east.hds"));
  run.engine.RunControl().RequestSkipStressPeriod();
  run.engine.RunStressPeriod({10.0, 4, 1.0, 1.0});
  run.files.CloseAll();
  EXPECT_EQ(RecordLines(ReadBytes(run.dir / "east.hds")).size(), 1u);
}

TEST(ResultStepWriter, FluxRecordsHoldTheStepsStorage) {
  TRun run;
  run.files.Open(TResultKind::Fluxes, "NEAR", run.File("near.flx"));
  run.engine.Settings.ERROR = 1e-6;  // columns of 12 characters
  run.engine.RunStressPeriod({10.0, 4, 1.0, 1.0});
  run.files.CloseAll();

  const std::vector<std::map<std::string, double>> records = ReadFluxRecords(ReadBytes(run.dir / "near.flx"), 12);
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].at("   Storage"), 0.0);  // no step before the start of the period
  EXPECT_GT(records[1].at("   Storage"), 1.0);
  for (std::size_t i = 1; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    // The free column only stores what flows in from the west: the water taken in over a step
    // is the storage of the step, computed with the heads at its start from the solver. The
    // head criterion of 1e-6 m leaves residuals of about 1e-4 m3/d at conductances of 100 m2/d.
    const double inflow = records[i].at("  Later-In") - records[i].at(" Later-Out");
    EXPECT_NEAR(records[i].at("   Storage"), inflow, 1e-3);
    EXPECT_NEAR(records[i].at("     Error"), 0.0, 1e-3);
  }
}

}  // namespace
}  // namespace aquarond::test
