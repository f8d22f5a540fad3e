// Transient runs compared with closed-form solutions and with the steady solution they must end
// at. Tolerances are stated at each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "CalcModels.h"
#include "ExactSolutions.h"
#include "calc/TCalcEngine.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {
namespace {

/// Calls a function after every written step.
class TStepProbe : public TStepObserver {
public:
  explicit TStepProbe(std::function<void(const TStepReport&)> probe) : probe_(std::move(probe)) {}
  void WriteStep(const TStepReport& report) override { probe_(report); }

private:
  std::function<void(const TStepReport&)> probe_;
};

/// Two aquifers on a 12 x 10 grid with leakage, wells, a fixed boundary and every top system
/// (all switching somewhere in the network), from heads that are far from the steady state.
void BusyModel(TModel& model) { TwoAquiferTopSystemModel(model, 3.0, -2.0, false); }

}  // namespace

TEST(TransientVerification, TheisWellInAConfinedAquifer) {
  // s(r, t) = Q / (4 pi T) E1(r^2 S / (4 T t)) on a radial network whose fixed outer ring
  // (47 km) lies far beyond the reach of the drawdown in 10 days (1.5 sqrt(T t / S) = 3.4 km).
  // Two errors add up:
  //  - in space the ring-to-ring error of the radial network, RadialRelativeError as in the
  //    steady Thiem case (1.1 % here), taken with 10 % margin;
  //  - in time the fully implicit steps lag: the step's head is about the exact one half a step
  //    earlier, an error of ds/dt dt / 2 = Q / (4 pi T) exp(-u) dt / (2 t), taken with 50 %
  //    margin for the history of earlier steps.
  // Compared from step 20 on (dt / t below 0.11 with the growth factor 1.1) up to r = 1 km.
  constexpr double q = 1000.0, t = 500.0, s = 1e-3, ratio = 1.2;
  constexpr int sectors = 20, rings = 60;
  const std::vector<double> radii = GeometricRadii(1.0, ratio, rings);
  TModel model;
  BuildRingNetwork(model, radii, sectors, 1);
  SetAquifer(model, 1, t, 0.0);
  model.CreateStorativity();
  for (Tnode* node : model.Nodes) node->SetValue(ParamKind::Storativity, 1, s);
  for (int sector = 0; sector < sectors; ++sector) model.Node(RingNode(sectors, rings, sector))->SetFixed(1, true);
  model.Node(1)->Layers[1].Q = q;

  const double dphi = 2.0 * std::numbers::pi / sectors;
  const double spatial = 1.1 * (dphi * dphi + std::log(ratio) * std::log(ratio)) / 12.0;
  const double unit = q / (4.0 * std::numbers::pi * t);
  int compared = 0;
  TStepProbe probe([&](const TStepReport& report) {
    if (report.Step < 20) return;
    for (int ring = 1; radii[static_cast<std::size_t>(ring - 1)] < 1000.0; ring += 3) {
      SCOPED_TRACE(testing::Message() << "step " << report.Step << " ring " << ring);
      const double r = radii[static_cast<std::size_t>(ring - 1)];
      const double u = r * r * s / (4.0 * t * report.Time);
      const double exact = TheisDrawdown(q, t, s, r, report.Time);
      const double lag = 1.5 * unit * std::exp(-u) * report.Length / (2.0 * report.Time);
      EXPECT_NEAR(-model.Node(RingNode(sectors, ring, 5))->Layers[1].H, exact, spatial * exact + lag);
      ++compared;
    }
  });
  TCalcEngine engine(model);
  engine.Settings.ERROR = 1e-7;
  engine.SetObserver(&probe);
  const TStressPeriodResult result = engine.RunStressPeriod({10.0, 60, 1.1, 1.0});
  EXPECT_EQ(result.StepsRun, 60);
  EXPECT_FALSE(result.Unstable);
  EXPECT_GT(compared, 300);
  EXPECT_NEAR(engine.CurrentTime, 10.0, 1e-12);
}

TEST(TransientVerification, LongRunEndsAtTheSteadySolution) {
  // Leakage, wells, every top system, two aquifers: after 3000 days (slowest time constant about
  // S L^2 / T = 0.05 * 220^2 / 40 = 60 days) the transient heads are the steady ones. The
  // top-system levels must enter only through the source sum: multiplying H0 by the top-system
  // conductances would shift these heads by up to a metre. Both runs stop at ERROR 1e-9 and
  // converge with a factor below 0.999 per sweep, so they agree within 2000 ERROR plus what is
  // left of the transient, exp(-3000 / 60) of the 5 m start difference, nothing.
  for (double theta : {1.0, 0.6}) {
    SCOPED_TRACE(testing::Message() << "OMEGA " << theta);
    TModel steadyModel;
    BusyModel(steadyModel);
    TCalcEngine steady(steadyModel);
    steady.Settings.ERROR = 1e-9;
    EXPECT_EQ(steady.RunSteady().Status, TSolveStatus::Converged);

    TModel transientModel;
    BusyModel(transientModel);
    TCalcEngine transient(transientModel);
    transient.Settings.ERROR = 1e-9;
    const TStressPeriodResult result = transient.RunStressPeriod({3000.0, 50, 1.2, theta});
    EXPECT_EQ(result.StepsRun, 50);
    EXPECT_TRUE(result.Last.EndedNormally());

    double largest = 0.0;
    for (int a = 1; a <= 2; ++a)
      for (const Tnode* node : transientModel.Nodes) {
        const double difference = node->Layers[static_cast<std::size_t>(a)].H -
                                  steadyModel.Node(node->Number)->Layers[static_cast<std::size_t>(a)].H;
        largest = std::max(largest, std::fabs(difference));
      }
    EXPECT_LT(largest, 2e-6);
  }
}

TEST(TransientVerification, PhreaticTopAquiferEndsAtTheDupuitParabola) {
  // A phreatic strip on a horizontal base (level 0) between fixed heads of 10 and 4 m, k = 10
  // m/d, specific yield 0.1, no top aquitard: kD follows the saturated thickness MT1 = h.
  // Starting at 10 m the heads fall, starting at 4 m they rise; TOP and MT1 follow the head at
  // every node, kD stays k MT1.
  //
  // The run must end at the steady solution of the same discrete equations with kD = k h, found
  // here by repeated steady solves with kD taken from the previous heads: both stop at ERROR
  // 1e-9, so they agree within 1000 ERROR (the kD of the last step lags one step behind, but the
  // heads of the last steps change by less than ERROR).
  //
  // That discrete solution is compared with Dupuit's h^2 = h1^2 - (h1^2 - h2^2) x / L. An edge
  // on the lower row of the strip carries the kD of one triangle, (T_i + 2 T_(i+1)) / 3, one on
  // the upper row (2 T_i + T_(i+1)) / 3, the middle row their mean: the column as a whole
  // conducts the mean, which makes the flux k (h_i^2 - h_(i+1)^2) / (2 dx) of Dupuit exact, and
  // only the small difference between the rows remains, of second order in the relative kD step
  // delta = (h_i - h_(i+1)) / (6 h) of a cell: the heads are within h delta^2, largest near the
  // 4 m end, 4 (1.05 / 24)^2 = 7.7e-3 m (measured 8e-4 m).
  constexpr double k = 10.0, h1 = 10.0, h2 = 4.0, length = 100.0, dx = 10.0;
  const auto build = [&](TModel& model, double start) {
    BuildRectangle(model, 11, 3, dx, 10.0, 1);
    model.CreateThickness();
    model.CreateStorativity();
    for (Tnode* node : model.Nodes) {
      const bool left = node->X == 0.0, right = node->X == length;
      const double head = left ? h1 : right ? h2 : start;
      node->Layers[1] = {head, k * head, 0.0, 0.0};
      node->SetFixed(1, left || right);
      node->SetValue(ParamKind::Top, 0, head);
      node->SetValue(ParamKind::AquiferThickness, 1, head);
      node->SetValue(ParamKind::Storativity, 1, 0.1);
    }
  };

  TModel reference;
  build(reference, 7.0);
  TCalcEngine steady(reference);
  steady.Settings.ERROR = 1e-11;
  double change = 1.0;
  for (int pass = 0; pass < 200 && change > 1e-10; ++pass) {
    steady.RunSteady();
    change = 0.0;
    for (Tnode* node : reference.Nodes) {
      change = std::max(change, std::fabs(node->Layers[1].T - k * node->Layers[1].H));
      node->Layers[1].T = k * node->Layers[1].H;
    }
  }
  ASSERT_LE(change, 1e-10);
  const double slope = (h1 * h1 - h2 * h2) / (2.0 * length * h2);  // largest |dh/dx|, at x = L
  const double delta = slope * dx / (6.0 * h2);
  for (const Tnode* node : reference.Nodes) {
    SCOPED_TRACE(node->Number);
    EXPECT_NEAR(node->Layers[1].H, std::sqrt(h1 * h1 - (h1 * h1 - h2 * h2) * node->X / length), h2 * delta * delta);
  }

  for (double start : {10.0, 4.0}) {
    SCOPED_TRACE(testing::Message() << "start " << start << " m");
    TModel model;
    build(model, start);
    TCalcEngine engine(model);
    engine.Settings.ERROR = 1e-9;
    TLogLines log;
    engine.SetLog(&log);
    engine.Phreatic().Request(model, 1.0, &log);
    ASSERT_TRUE(engine.Phreatic().Enabled());
    engine.RunStressPeriod({5000.0, 60, 1.15, 1.0});
    for (const Tnode* node : model.Nodes) {
      SCOPED_TRACE(node->Number);
      const double h = node->Layers[1].H;
      EXPECT_NEAR(h, reference.Node(node->Number)->Layers[1].H, 1e-6);
      EXPECT_NEAR(node->GetValue(ParamKind::AquiferThickness, 1), h, 1e-12);
      EXPECT_NEAR(node->GetValue(ParamKind::Top, 0), h, 1e-12);
      EXPECT_NEAR(node->Layers[1].T, k * h, 1e-6);
    }
    engine.Finish(true);
    EXPECT_FALSE(engine.Phreatic().Enabled());
  }
}

}  // namespace aquarond::test
