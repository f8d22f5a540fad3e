#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "CalcModels.h"
#include "calc/TCalcEngine.h"
#include "calc/TRunControl.h"
#include "calc/TSolver.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {
namespace {

/// A strip of 30 x 3 nodes, kD 100, fixed heads 10 and 0 at the ends, all other heads 5: it
/// takes a few dozen iterations.
void SlowStrip(TModel& model) {
  BuildRectangle(model, 30, 3, 10.0, 10.0, 1);
  SetAquifer(model, 1, 100.0, 0.0);
  for (Tnode* node : model.Nodes) node->Layers[1].H = 5.0;
  for (int r = 0; r < 3; ++r) {
    model.Node(RectangleNode(30, 0, r))->Layers[1].H = 10.0;
    model.Node(RectangleNode(30, 0, r))->SetFixed(1, true);
    model.Node(RectangleNode(30, 29, r))->Layers[1].H = 0.0;
    model.Node(RectangleNode(30, 29, r))->SetFixed(1, true);
  }
}

struct TSolverFixture {
  TModel model;
  TEquations equations;
  TProgressRecord progress;
  TRunControl control;
  std::unique_ptr<TSolver> solver;
  explicit TSolverFixture(void (*build)(TModel&)) {
    build(model);
    AssembleEquations(model, equations);
    solver = std::make_unique<TSolver>(model, equations);
    solver->SetProgress(&progress);
    solver->SetRunControl(&control);
  }
};

}  // namespace

TEST(Solver, EveryNodeFixedEndsAfterOneIteration) {
  TSolverFixture f([](TModel& m) {
    BuildRectangle(m, 3, 3, 1.0, 1.0, 2);
    for (Tnode* node : m.Nodes) node->FixedHeads = 0b11;
  });
  f.solver->Settings.ITMIN = 50;
  const TSolveResult result = f.solver->SolveSteady();
  EXPECT_EQ(result.Status, TSolveStatus::Stopped);
  EXPECT_EQ(result.Iterations, 1);
  EXPECT_EQ(result.MaxNode, 0);
}

TEST(Solver, NodeWithoutAnyTermKeepsItsHead) {
  // A node with no connection, no leakage and no top system has F = 0: its head stays, the
  // others are solved as usual.
  TSolverFixture f([](TModel& m) {
    SlowStrip(m);
    Tnode& lonely = m.AppendNode();
    lonely.X = 500.0;
    lonely.Layers[1].H = 7.0;
  });
  f.solver->Settings.ERROR = 1e-9;
  const TSolveResult result = f.solver->SolveSteady();
  EXPECT_EQ(result.Status, TSolveStatus::Converged);
  EXPECT_EQ(f.model.Node(f.model.NodeCount())->Layers[1].H, 7.0);
  EXPECT_NEAR(f.model.Node(RectangleNode(30, 15, 1))->Layers[1].H, 10.0 - 10.0 * 150.0 / 290.0, 1e-6);
}

TEST(Solver, RelaxSelectsAFixedOrTheAdaptiveFactor) {
  struct Row {
    double relax;
    bool transient;
    double omega1, omega2;  // factors of iterations 1 and 2
    bool adaptive;          // re-estimated at iteration 14
  };
  const Row rows[] = {
      {1.0, false, 1.0, 1.0, false},   // Gauss-Seidel
      {1.5, false, 1.5, 1.5, false},   // a fixed factor from the first iteration on
      {0.5, false, 0.5, 0.5, false},   // the lowest fixed factor
      {2.0, false, 1.0, 1.375, true},  // 2 and above: adaptive
      {0.4, false, 1.0, 1.375, true},  // below 0.5: adaptive
      {0.0, false, 1.0, 1.375, true},  // the default
      {0.0, true, 1.0, 1.3, true},     // a time step starts lower
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "RELAX " << row.relax << (row.transient ? " transient" : " steady"));
    TSolverFixture f(SlowStrip);
    f.solver->Settings.RELAX = row.relax;
    f.solver->Settings.ERROR = 1e-12;
    f.solver->Settings.ITMAX = 20;
    if (row.transient) {
      f.model.CreateStorativity();
      f.solver->SolveTimeStep(1.0, 1.0);
    } else {
      f.solver->SolveSteady();
    }
    const auto& it = f.progress.Iterations;
    ASSERT_EQ(it.size(), 20u);
    EXPECT_EQ(it[0].Omega, row.omega1);
    EXPECT_EQ(it[1].Omega, row.omega2);
    EXPECT_EQ(it[12].Omega, row.omega2);  // nothing changes before iteration 14
    EXPECT_EQ(it[12].OmegaChange, 0.0);
    if (row.adaptive) {
      EXPECT_NE(it[13].Omega, row.omega2);
      EXPECT_DOUBLE_EQ(it[13].OmegaChange, std::fabs(it[13].Omega - it[12].Omega));
    } else {
      EXPECT_EQ(it[13].Omega, row.omega2);
      EXPECT_EQ(it[19].OmegaChange, 0.0);
    }
  }
}

TEST(Solver, RelaxationChangeRestartsWithEverySolve) {
  TSolverFixture f(SlowStrip);
  f.solver->Settings.ERROR = 1e-12;
  f.solver->Settings.ITMAX = 30;
  f.solver->SolveSteady();
  ASSERT_GT(f.progress.Iterations.back().OmegaChange, 0.0);
  for (Tnode* node : f.model.Nodes)
    if (!node->IsFixed(1)) node->Layers[1].H = 5.0;
  f.progress.Iterations.clear();
  f.solver->SolveSteady();
  EXPECT_EQ(f.progress.Iterations.front().OmegaChange, 0.0);
  EXPECT_EQ(f.progress.Iterations.front().Omega, 1.0);
}

TEST(Solver, StoppingRules) {
  struct Row {
    const char* name;
    TSolverSettings settings;
    TSolveStatus status;
    int iterations;  // -1: not fixed in advance
  };
  const Row rows[] = {
      // A loose criterion is met at once, but no convergence is accepted before ITMIN.
      {"ITMIN", {40, 5000, 1.0, 1.0, 0.0}, TSolveStatus::Converged, 40},
      // An unreachable criterion ends at ITMAX with the heads it has.
      {"ITMAX", {20, 7, 0.0, 1e-30, 0.0}, TSolveStatus::Stopped, 7},
      // The balance criterion keeps iterating until the mean residual is below it.
      {"M3ERROR", {1, 5000, 0.0, 1.0, 1e-6}, TSolveStatus::Converged, -1},
      // The default settings converge.
      {"defaults", {}, TSolveStatus::Converged, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TSolverFixture f(SlowStrip);
    f.solver->Settings = row.settings;
    const TSolveResult result = f.solver->SolveSteady();
    EXPECT_EQ(result.Status, row.status);
    if (row.iterations > 0) {
      EXPECT_EQ(result.Iterations, row.iterations);
    }
    EXPECT_EQ(result.Iterations, static_cast<int>(f.progress.Iterations.size()));
    if (row.settings.M3ERROR > 0.0) {
      EXPECT_LT(result.MeanResidual, row.settings.M3ERROR);
      EXPECT_GT(result.Iterations, 1);
    }
    if (result.Status == TSolveStatus::Converged) {
      EXPECT_LE(result.MaxChange, row.settings.ERROR);
      EXPECT_GE(result.Iterations, row.settings.ITMIN);
    }
  }
}

TEST(Solver, ProgressNamesTheLargestChange) {
  TSolverFixture f(SlowStrip);
  f.solver->Settings.ITMAX = 1;
  f.solver->Settings.RELAX = 1.0;
  const TSolveResult result = f.solver->SolveSteady();
  // In the first Gauss-Seidel sweep from 5 m the node next to the 10 m end moves most:
  // its equation averages its neighbours 10, 5, 5, 5 (two of them in the same column).
  ASSERT_EQ(f.progress.Iterations.size(), 1u);
  const TIterationProgress& p = f.progress.Iterations[0];
  EXPECT_EQ(p.Iteration, 1);
  EXPECT_EQ(p.MaxAquifer, 1);
  EXPECT_EQ(f.model.Node(p.MaxNode)->X, 10.0);
  EXPECT_EQ(p.MaxChange, result.MaxChange);
  EXPECT_GT(p.MeanResidual, 0.0);
}

TEST(Solver, NonFiniteHeadsEndTheSolveAndAreNotReturned) {
  TModel model;
  SlowStrip(model);
  model.Node(RectangleNode(30, 10, 1))->Layers[1].Q = std::numeric_limits<double>::infinity();
  TCalcEngine engine(model);
  TLogLines log;
  engine.SetLog(&log);
  const TSolveResult result = engine.RunSteady();
  EXPECT_EQ(result.Status, TSolveStatus::NonFinite);
  for (const Tnode* node : model.Nodes) ASSERT_TRUE(std::isfinite(node->Layers[1].H)) << node->Number;
  EXPECT_EQ(model.Node(RectangleNode(30, 10, 1))->Layers[1].H, 5.0);
  EXPECT_EQ(log.Lines, std::vector<std::string>{"\tProcess stopped due to unstable calculation"});
}

TEST(Solver, TerminationSkipsTheRestOfTheSweep) {
  TSolverFixture f(SlowStrip);
  f.control.RequestTerminate();
  const TSolveResult result = f.solver->SolveSteady();
  EXPECT_EQ(result.Status, TSolveStatus::Interrupted);
  EXPECT_EQ(result.Iterations, 1);
  EXPECT_EQ(f.model.Node(RectangleNode(30, 1, 0))->Layers[1].H, 5.0);
}

TEST(Solver, PauseWaitsUntilReleased) {
  TSolverFixture f(SlowStrip);
  std::atomic<int> iterations{0};
  struct TCounter : TCalcProgress {
    std::atomic<int>* count;
    void IterationDone(const TIterationProgress&) override { ++*count; }
    void ShowTimeStep(const std::string&) override {}
    void HideTimeStep() override {}
  } counter;
  counter.count = &iterations;
  f.solver->SetProgress(&counter);
  f.control.Pause = true;
  TSolveResult result;
  std::thread worker([&] { result = f.solver->SolveSteady(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(iterations.load(), 0);  // held at the first node while paused
  f.control.Pause = false;
  worker.join();
  EXPECT_EQ(result.Status, TSolveStatus::Converged);
}

TEST(Solver, NodeEquationTerms) {
  // Node 1 of a right triangle (0,0), (2,0), (0,2) in two aquifers: A = 2/3 m2; aquitard 1 of
  // 10 d under H0 = 5 m, aquitard 2 of -20 d (acting as 20 d); a well of 0.3 m3/d; precipitation
  // 0.01 m/d; a drain at 0 m with 4 d, below the head so it drains.
  TModel model;
  model.CreateAquifers(2);
  const double xy[3][2] = {{0, 0}, {2, 0}, {0, 2}};
  for (auto& p : xy) {
    Tnode& node = model.AppendNode();
    node.X = p[0];
    node.Y = p[1];
    node.SetBoundary(true);
    node.Layers[0].H = 5.0;
    node.Layers[1] = {1.0, 3.0, 10.0, 0.3};
    node.Layers[2] = {0.5, 6.0, -20.0, 0.0};
  }
  for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 1}}) {
    model.AddConnection(*model.Node(a), *model.Node(b));
    model.AddConnection(*model.Node(b), *model.Node(a));
  }
  model.OrderAllNeighbours();
  model.Node(2)->Layers[1].H = 2.0;
  model.Node(3)->Layers[1].H = 3.0;
  model.TopSystem.CreatePrecipitation(3);
  model.TopSystem.AddDrainSystem(3);
  model.TopSystem.SetTop(1, 0, 0.01, ParamKind::Precipitation);
  model.TopSystem.SetTop(1, 1, 0.0, ParamKind::DrainLevel);
  model.TopSystem.SetTop(1, 1, 4.0, ParamKind::DrainResistance);
  model.CreateStorativity();
  model.Node(1)->SetValue(ParamKind::Storativity, 1, 0.1);
  TEquations eq;
  AssembleEquations(model, eq);
  TSolver solver(model, eq);

  const double area = 2.0 / 3.0;
  const double a = area / 10.0, b = area / 20.0, p = 0.01 * area;
  const auto lateral = [&](double h2, double h3) { return -1.5 * h2 - 1.5 * h3; };  // ConnCoef -kD / 2 each
  EXPECT_DOUBLE_EQ(eq.DiagCoef(1, 1), 3.0);

  // Steady: F h = E with the drain conductance A / 4 drawing to 0 m.
  solver.LoadState();
  solver.UseSteadyEquations();
  TNodeEquation e = solver.NodeEquation(1, 1);
  EXPECT_DOUBLE_EQ(e.F, 3.0 + a + b + area / 4.0);
  EXPECT_DOUBLE_EQ(e.E, a * 5.0 + b * 0.5 - 0.3 + 0.0 + p - lateral(2.0, 3.0));

  // Transient, theta 0.5, from start heads (1, 2, 3 | 0.5) to current heads (1.4, 2.2, 3.1 | 0.9).
  solver.LoadState();
  solver.CopyStartHeads();
  model.Node(1)->Layers[1].H = 1.4;
  model.Node(2)->Layers[1].H = 2.2;
  model.Node(3)->Layers[1].H = 3.1;
  model.Node(1)->Layers[2].H = 0.9;
  solver.LoadState();
  const double dt = 2.0, theta = 0.5, s = 0.1 * area / dt;
  solver.UseTransientEquations(dt, theta);
  e = solver.NodeEquation(1, 1);
  const double ct = area / 4.0;  // the drain at the weighted head 1.2 m
  const double aTotal = a + ct;
  const double startFlux = 3.0 * 1.0 + lateral(2.0, 3.0);
  const double e0 = a * 5.0 + b * (0.5 * 0.9 + 0.5 * 0.5) - 0.3 + ct * 0.0 + p;  // H0 times a only
  EXPECT_DOUBLE_EQ(e.F, (3.0 + aTotal + b) * theta + s);
  EXPECT_DOUBLE_EQ(e.E,
                   1.0 * (s - (1 - theta) * (aTotal + b)) + e0 - (1 - theta) * startFlux - theta * lateral(2.2, 3.1));

  // Fully implicit above 0.99999: the level below is the current head.
  solver.UseTransientEquations(dt, 0.999995);
  e = solver.NodeEquation(1, 1);
  const double e0Implicit = a * 5.0 + b * 0.9 - 0.3 + p;
  EXPECT_DOUBLE_EQ(e.E, 1.0 * s + e0Implicit - lateral(2.2, 3.1));
  EXPECT_DOUBLE_EQ(e.F, (3.0 + aTotal + b) * 0.999995 + s);
}

}  // namespace aquarond::test
