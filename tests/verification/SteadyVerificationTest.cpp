// Steady solutions of the calculation compared with closed-form solutions of the same problems.
// Each tolerance is the sum of the discretisation error the network is known to make (stated
// at the test) and the error the iteration may leave: it stops when no head changes by more
// than ERROR in a sweep, and on these networks (convergence factor of the sweep below 0.999)
// the heads are then within 1000 ERROR of the solution of the discrete equations.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "CalcModels.h"
#include "ExactSolutions.h"
#include "calc/TCalcEngine.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {
namespace {

constexpr double Error = 1e-9;               // ERROR of these runs, m
constexpr double IterationTolerance = 1e-6;  // 1000 ERROR, m

/// A strip of nx columns and 3 rows, spacing dx (m), with the columns x = 0 and (when
/// fixRight) x = L fixed in every aquifer.
void BuildStrip(TModel& model, int nx, double dx, int aquifers, double headLeft, double headRight, bool fixRight) {
  BuildRectangle(model, nx, 3, dx, dx, aquifers);
  for (int r = 0; r < 3; ++r)
    for (int a = 1; a <= aquifers; ++a) {
      Tnode& left = *model.Node(RectangleNode(nx, 0, r));
      left.Layers[static_cast<std::size_t>(a)].H = headLeft;
      left.SetFixed(a, true);
      if (fixRight) {
        Tnode& right = *model.Node(RectangleNode(nx, nx - 1, r));
        right.Layers[static_cast<std::size_t>(a)].H = headRight;
        right.SetFixed(a, true);
      }
    }
}

TSolveResult SolveSteady(TModel& model) {
  TCalcEngine engine(model);
  engine.Settings.ERROR = Error;
  return engine.RunSteady();
}

/// Fixed head 0 on the outer ring of a radial network and a well of q at the centre.
void WellInRadialNetwork(TModel& model, const std::vector<double>& radii, int sectors, double q) {
  BuildRingNetwork(model, radii, sectors, 1);
  for (int s = 0; s < sectors; ++s) {
    Tnode& node = *model.Node(RingNode(sectors, static_cast<int>(radii.size()), s));
    node.Layers[1].H = 0.0;
    node.SetFixed(1, true);
  }
  model.Node(1)->Layers[1].Q = q;
}

/// Relative error of the drawdown of a well on the radial network, ring to ring, compared with
/// the circle: the cotangent couplings of the m-gon annulus with ring ratio q conduct
/// 2 pi T / ln q (1 + e) with |e| = (dphi^2 + ln^2 q) / 12 to leading order, dphi = 2 pi / m
/// (measured: e = -0.0090, -0.0110, -0.0175 for m = 20 and q = 1.1, 1.2, 1.4 against the
/// estimates 0.0090, 0.0110, 0.0177). A tenth is added for the higher-order terms.
double RadialRelativeError(int sectors, double ratio) {
  const double dphi = 2.0 * std::numbers::pi / sectors;
  const double lnq = std::log(ratio);
  return 1.1 * (dphi * dphi + lnq * lnq) / 12.0;
}

}  // namespace

TEST(SteadyVerification, FlowBetweenTwoFixedHeads) {
  // Linear elements represent the linear head exactly: only the iteration error remains.
  TModel model;
  BuildStrip(model, 21, 10.0, 1, 10.0, 5.0, true);
  SetAquifer(model, 1, 100.0, 0.0);
  EXPECT_EQ(SolveSteady(model).Status, TSolveStatus::Converged);
  for (const Tnode* node : model.Nodes) {
    SCOPED_TRACE(node->Number);
    EXPECT_NEAR(node->Layers[1].H, 10.0 - 5.0 * node->X / 200.0, IterationTolerance);
  }
}

TEST(SteadyVerification, UniformRechargeBetweenFixedHeadsGivesTheParabola) {
  // h = h0 + P x (L - x) / (2 T). On this strip the equations are those of linear elements on a
  // line with the recharge lumped at the nodes, which are exact at the nodes for a constant
  // recharge: only the iteration error remains.
  constexpr double p = 0.01;  // m/d
  constexpr double t = 100.0;
  constexpr double length = 200.0;
  TModel model;
  BuildStrip(model, 21, 10.0, 1, 2.0, 2.0, true);
  SetAquifer(model, 1, t, 0.0);
  model.TopSystem.CreatePrecipitation(model.NodeCount());
  for (const Tnode* node : model.Nodes) model.TopSystem.SetTop(node->Number, 0, p, ParamKind::Precipitation);
  EXPECT_EQ(SolveSteady(model).Status, TSolveStatus::Converged);
  for (const Tnode* node : model.Nodes) {
    SCOPED_TRACE(node->Number);
    EXPECT_NEAR(node->Layers[1].H, 2.0 + p * node->X * (length - node->X) / (2.0 * t), IterationTolerance);
  }
}

TEST(SteadyVerification, LeakyStripUnderAFixedTopHead) {
  // h - H0 = (h(0) - H0) cosh((L - x) / lambda) / cosh(L / lambda), lambda = sqrt(T c), end x = L
  // closed. The lumped leakage makes the decay rate of the discrete solution 1 / lambda times
  // (1 - dx^2 / (24 lambda^2)); the head error x |d mu| exp(-x / lambda) (h(0) - H0) is largest at
  // x = lambda: (h(0) - H0) dx^2 / (24 e lambda^2), here 1.5e-4 m. Tolerance: that plus a fifth.
  constexpr double t = 100.0, c = 100.0, dx = 10.0, length = 1000.0, top = 1.0, start = 3.0;
  const double lambda = std::sqrt(t * c);
  TModel model;
  BuildStrip(model, 101, dx, 1, start, 0.0, false);
  SetAquifer(model, 1, t, c);
  for (Tnode* node : model.Nodes) node->Layers[0].H = top;
  EXPECT_EQ(SolveSteady(model).Status, TSolveStatus::Converged);
  const double tolerance =
      1.2 * (start - top) * dx * dx / (24.0 * std::numbers::e * lambda * lambda) + IterationTolerance;
  for (const Tnode* node : model.Nodes) {
    SCOPED_TRACE(node->Number);
    const double exact = top + (start - top) * std::cosh((length - node->X) / lambda) / std::cosh(length / lambda);
    EXPECT_NEAR(node->Layers[1].H, exact, tolerance);
  }
}

TEST(SteadyVerification, TwoAquifersOnALeakyStrip) {
  // Both aquifers fixed at x = 0, the end x = L closed, H0 fixed above aquitard 1. The solution
  // is the sum of two modes with decay rates mu_k (TTwoAquiferStrip); each mode on the discrete
  // strip decays at mu_k (1 - dx^2 mu_k^2 / 24), an error of at most |amplitude| dx^2 mu_k^2 /
  // (24 e) per mode as in the single aquifer. Tolerance: the sum over the modes plus a fifth.
  constexpr double t1 = 200.0, c1 = 400.0, t2 = 1000.0, c2 = 50.0, dx = 10.0, length = 1500.0, top = 0.0;
  constexpr double h1Left = 2.0, h2Left = -1.0;
  TModel model;
  BuildStrip(model, 151, dx, 2, 0.0, 0.0, false);
  SetAquifer(model, 1, t1, c1);
  SetAquifer(model, 2, t2, c2);
  for (int r = 0; r < 3; ++r) {
    model.Node(RectangleNode(151, 0, r))->Layers[1].H = h1Left;
    model.Node(RectangleNode(151, 0, r))->Layers[2].H = h2Left;
  }
  for (Tnode* node : model.Nodes) node->Layers[0].H = top;
  EXPECT_EQ(SolveSteady(model).Status, TSolveStatus::Converged);

  const TTwoAquiferStrip exact(t1, c1, t2, c2, length, top, h1Left, h2Left);
  const double lambda = exact.ShortestLeakageFactor();
  // Both mode amplitudes are bounded by the largest start drawdown times the condition of the
  // eigenvectors; bounding each by 3 m (the difference h1 - h2 at x = 0) keeps it simple.
  const double tolerance = 1.2 * 2.0 * 3.0 * dx * dx / (24.0 * std::numbers::e * lambda * lambda) + IterationTolerance;
  for (const Tnode* node : model.Nodes) {
    SCOPED_TRACE(node->Number);
    const auto heads = exact.Heads(node->X);
    EXPECT_NEAR(node->Layers[1].H, heads[0], tolerance);
    EXPECT_NEAR(node->Layers[2].H, heads[1], tolerance);
  }
}

TEST(SteadyVerification, ThiemWellInAConfinedAquifer) {
  // s(r) = Q / (2 pi T) ln(R / r) with the head fixed on the ring R. The discrete drawdown on the
  // rings is logarithmic with the slope off by RadialRelativeError; the centre node (the well)
  // stands for a well of an effective radius and is not compared.
  constexpr double q = 1000.0, t = 500.0, ratio = 1.2;
  constexpr int sectors = 20;
  const std::vector<double> radii = GeometricRadii(1.0, ratio, 38);
  TModel model;
  WellInRadialNetwork(model, radii, sectors, q);
  SetAquifer(model, 1, t, 0.0);
  EXPECT_EQ(SolveSteady(model).Status, TSolveStatus::Converged);
  const double relative = RadialRelativeError(sectors, ratio);
  for (int ring = 1; ring <= static_cast<int>(radii.size()); ++ring)
    for (int s : {0, 7}) {
      SCOPED_TRACE(testing::Message() << "ring " << ring << " sector " << s);
      const double exact = ThiemDrawdown(q, t, radii.back(), radii[static_cast<std::size_t>(ring - 1)]);
      EXPECT_NEAR(-model.Node(RingNode(sectors, ring, s))->Layers[1].H, exact, relative * exact + IterationTolerance);
    }
}

TEST(SteadyVerification, WellInALeakyAquifer) {
  // s(r) = Q / (2 pi T) K0(r / lambda), lambda = sqrt(T c), with the head fixed at H0 on the ring
  // R = 10 lambda (where the exact drawdown is 5.7e-6 m; added to the tolerance). Near the well
  // the drawdown is logarithmic and the radial error RadialRelativeError applies; further out the
  // lumped leakage adds a relative error of about (dr / lambda)^2 / 12 with the local ring
  // spacing dr = r (q - 1) (as on the leaky strip). Measured: 1.0 % at r = 0.001 lambda, 0.47 %
  // at 0.7 lambda, 0.04 % at 2.1 lambda (the two errors have opposite signs). Compared up to r =
  // 3 lambda with a margin of 30 %.
  constexpr double q = 1000.0, t = 500.0, c = 2000.0, ratio = 1.2;
  constexpr int sectors = 20;
  const double lambda = std::sqrt(t * c);
  const std::vector<double> radii = GeometricRadii(1.0, ratio, 51);
  TModel model;
  WellInRadialNetwork(model, radii, sectors, q);
  SetAquifer(model, 1, t, c);
  EXPECT_EQ(SolveSteady(model).Status, TSolveStatus::Converged);
  const double outer = LeakyWellDrawdown(q, t, c, radii.back());
  for (int ring = 1; radii[static_cast<std::size_t>(ring - 1)] <= 3.0 * lambda; ++ring) {
    SCOPED_TRACE(testing::Message() << "ring " << ring);
    const double r = radii[static_cast<std::size_t>(ring - 1)];
    const double exact = LeakyWellDrawdown(q, t, c, r);
    const double dr = r * (ratio - 1.0);
    const double relative = 1.3 * (RadialRelativeError(sectors, ratio) + dr * dr / (12.0 * lambda * lambda));
    EXPECT_NEAR(-model.Node(RingNode(sectors, ring, 3))->Layers[1].H, exact,
                relative * exact + outer + IterationTolerance);
  }
}

}  // namespace aquarond::test
