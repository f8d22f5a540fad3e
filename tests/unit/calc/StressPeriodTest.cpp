#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CalcModels.h"
#include "calc/StressPeriodText.h"
#include "calc/TCalcEngine.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {
namespace {

/// A strip of 6 x 3 nodes filling from a fixed head of 10 m at x = 0; storativity 0.01.
void FillingStrip(TModel& model) {
  BuildRectangle(model, 6, 3, 10.0, 10.0, 1);
  SetAquifer(model, 1, 100.0, 0.0);
  model.CreateStorativity();
  for (Tnode* node : model.Nodes) {
    node->SetValue(ParamKind::Storativity, 1, 0.01);
    if (node->X == 0.0) {
      node->Layers[1].H = 10.0;
      node->SetFixed(1, true);
    }
  }
}

/// Records the observer's calls.
class TObserverRecord : public TStepObserver {
public:
  void PeriodStarted(double time) override { Started.push_back(time); }
  void WriteStep(const TStepReport& report) override { Written.push_back(report.Step); }
  void StepFinished(const TStepReport& report) override { Finished.push_back(report.Step); }
  std::vector<double> Started;
  std::vector<int> Written;
  std::vector<int> Finished;
};

/// Progress that raises a request at a chosen iteration of a chosen step.
class TRaiseAt : public TProgressRecord {
public:
  TRaiseAt(TRunControl& control, int step, int iteration, void (TRunControl::*request)())
      : control_(control), step_(step), iteration_(iteration), request_(request) {}
  void IterationDone(const TIterationProgress& progress) override {
    TProgressRecord::IterationDone(progress);
    SweepsPerStep.resize(TimeTexts.size());
    SweepsPerStep.back() = progress.Iteration;
    if (static_cast<int>(TimeTexts.size()) == step_ && progress.Iteration == iteration_) (control_.*request_)();
  }
  std::vector<int> SweepsPerStep;  ///< iterations of each step that ran

private:
  TRunControl& control_;
  int step_;
  int iteration_;
  void (TRunControl::*request_)();
};

struct TPeriodFixture {
  TModel model;
  TLogLines log;
  TObserverRecord observer;
  std::unique_ptr<TCalcEngine> engine;
  TPeriodFixture() {
    FillingStrip(model);
    engine = std::make_unique<TCalcEngine>(model);
    engine->SetLog(&log);
    engine->SetObserver(&observer);
  }
};

}  // namespace

TEST(StressPeriod, StepsAdvanceTheTimeAndReportEachStep) {
  for (double m3error : {0.0, 0.001}) {
    SCOPED_TRACE(testing::Message() << "M3ERROR " << m3error);
    TPeriodFixture f;
    TProgressRecord progress;
    f.engine->SetProgress(&progress);
    f.engine->Settings.M3ERROR = m3error;
    f.engine->RunStressPeriod({10.0, 4, 1.0, 1.0});
    f.engine->RunStressPeriod({7.0, 3, 2.0, 1.0});  // the time runs on: steps of 1, 2 and 4 days

    EXPECT_EQ(progress.TimeTexts, (std::vector<std::string>{"2.5 days   ", "5.0 days   ", "7.5 days   ", "10.0 days   ",
                                                            "11.0 days   ", "13.0 days   ", "17.0 days   "}));
    EXPECT_EQ(progress.Hidden, 2);
    EXPECT_DOUBLE_EQ(f.engine->CurrentTime, 17.0);
    EXPECT_EQ(f.observer.Started, (std::vector<double>{0.0, 10.0}));
    EXPECT_EQ(f.observer.Written, (std::vector<int>{1, 2, 3, 4, 1, 2, 3}));
    EXPECT_EQ(f.observer.Finished, f.observer.Written);

    ASSERT_EQ(f.log.Lines.size(), 9u);
    EXPECT_EQ(f.log.Lines[0], PeriodHeaderLine("m", m3error > 0.0));
    EXPECT_EQ(f.log.Lines[5], f.log.Lines[0]);
    const std::string& step = f.log.Lines[1];
    EXPECT_EQ(step.substr(0, 12), "\t2.5 days   ");
    // The step line ends with M in column 50, or with the aquifer of M in column 108.
    EXPECT_EQ(step.size() - 1, m3error > 0.0 ? 108u : 50u);
    if (m3error > 0.0) {
      EXPECT_EQ(step.back(), '1');
    }
  }
}

TEST(StressPeriod, RequestsEndStepsAndPeriods) {
  using Request = void (TRunControl::*)();
  struct Row {
    const char* name;
    Request request;
    TSolveStatus secondStep;
    std::vector<int> written;
    int steps;
    double time;
  };
  const Row rows[] = {
      // The step ends after the sweep in which it was raised; its values are written and the next
      // step starts normally.
      {"skip time step", &TRunControl::RequestSkipTimeStep, TSolveStatus::StepSkipped, {1, 2, 3, 4}, 4, 10.0},
      // The step ends, is not written, and the rest of the period does nothing.
      {"skip stress period", &TRunControl::RequestSkipStressPeriod, TSolveStatus::StepSkipped, {1}, 2, 5.0},
      {"stop process", &TRunControl::RequestStopProcess, TSolveStatus::StepSkipped, {1}, 2, 5.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TPeriodFixture f;
    TRaiseAt progress(f.engine->RunControl(), 2, 3, row.request);
    f.engine->SetProgress(&progress);
    const TStressPeriodResult result = f.engine->RunStressPeriod({10.0, 4, 1.0, 1.0});
    EXPECT_EQ(result.StepsRun, row.steps);
    EXPECT_EQ(f.observer.Written, row.written);
    EXPECT_DOUBLE_EQ(f.engine->CurrentTime, row.time);
    EXPECT_EQ(f.log.Lines.size(), 1u + row.steps);  // header and one line per step that ran
    // Step 2 took exactly the three sweeps up to the request.
    ASSERT_GE(progress.SweepsPerStep.size(), 2u);
    EXPECT_EQ(progress.SweepsPerStep[1], 3);
  }

  // A period that starts with the request raised logs no header and calculates nothing; the
  // result files still get their header at the current time.
  TPeriodFixture f;
  f.engine->RunControl().RequestSkipStressPeriod();
  const TStressPeriodResult result = f.engine->RunStressPeriod({10.0, 4, 1.0, 1.0});
  EXPECT_EQ(result.StepsRun, 0);
  EXPECT_TRUE(f.log.Lines.empty());
  EXPECT_EQ(f.engine->CurrentTime, 0.0);
  EXPECT_EQ(f.observer.Started, std::vector<double>{0.0});
  EXPECT_TRUE(f.observer.Written.empty());
}

TEST(StressPeriod, DivergenceAndNonFiniteHeadsAbandonThePeriod) {
  struct Row {
    const char* name;
    double discharge;
    TSolveStatus status;
  };
  const Row rows[] = {
      {"diverging", 1e20, TSolveStatus::Unstable},
      {"non-finite", std::numeric_limits<double>::infinity(), TSolveStatus::NonFinite},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TPeriodFixture f;
    f.model.Node(RectangleNode(6, 4, 1))->Layers[1].Q = row.discharge;
    std::vector<double> before;
    for (const Tnode* node : f.model.Nodes) before.push_back(node->Layers[1].H);
    const TStressPeriodResult result = f.engine->RunStressPeriod({10.0, 4, 1.0, 1.0});
    EXPECT_TRUE(result.Unstable);
    EXPECT_EQ(result.StepsRun, 1);
    EXPECT_EQ(result.Last.Status, row.status);
    EXPECT_TRUE(f.engine->RunControl().SkipStressPeriod);
    EXPECT_TRUE(f.observer.Written.empty());
    ASSERT_EQ(f.log.Lines.size(), 4u);
    EXPECT_EQ(f.log.Lines[1], "\tProcess stopped due to unstable calculation");
    EXPECT_EQ(f.log.Lines[2], "\tThe heads of the start of the time step are kept");
    EXPECT_EQ(f.log.Lines[3].substr(0, 12), "\t2.5 days   ");
    std::vector<double> after;
    for (const Tnode* node : f.model.Nodes) after.push_back(node->Layers[1].H);
    EXPECT_EQ(after, before);
  }
}

TEST(StressPeriod, TerminationEndsThePeriodAtOnce) {
  TPeriodFixture f;
  TRaiseAt progress(f.engine->RunControl(), 3, 1, &TRunControl::RequestTerminate);
  f.engine->SetProgress(&progress);
  const TStressPeriodResult result = f.engine->RunStressPeriod({10.0, 4, 1.0, 1.0});
  EXPECT_TRUE(result.Interrupted);
  EXPECT_EQ(result.StepsRun, 3);
  EXPECT_EQ(f.observer.Written, (std::vector<int>{1, 2}));
  EXPECT_EQ(progress.Hidden, 1);
}

}  // namespace aquarond::test
