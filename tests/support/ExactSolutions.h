#pragma once
/// Closed-form solutions of groundwater flow and the special functions they need, for the
/// verification of the calculation.

#include <array>

namespace aquarond::test {

/// Modified Bessel function of the second kind of order 0, K0(x), x > 0. Evaluated as
/// K0(x) = integral over t from 0 to infinity of exp(-x cosh t) by the trapezoidal rule with
/// step 1/16. The integrand is analytic in the strip |Im t| < pi/2 and decays doubly
/// exponentially, so the rule's error is of order exp(-pi^2 * 16) plus the truncation where
/// x cosh t > 745 (the integrand underflows): relative error below 1e-14 for 1e-6 <= x <= 700.
double BesselK0(double x);

/// Exponential integral E1(x) = integral from x to infinity of exp(-u) / u du, x > 0 (the well
/// function W(u) of transient flow to a well). For x <= 1 the series -gamma - ln x - sum
/// (-x)^k / (k k!), summed until a term is below 1e-17 times the sum (alternating with
/// decreasing terms, so the error is below the first omitted term); for x > 1 the continued
/// fraction exp(-x) / (x + 1 / (1 + 1 / (x + 2 / (1 + 2 / (x + ...))))), evaluated by the
/// modified Lentz method until a factor differs from 1 by less than 1e-16. Relative error below
/// 1e-13.
double ExpIntegralE1(double x);

/// Drawdown (m) of the confined aquifer of transmissivity T (m2/d) and storativity S (-) at
/// distance r (m) from a well pumping Q (m3/d) for t (d): Q / (4 pi T) E1(r^2 S / (4 T t)).
double TheisDrawdown(double q, double t, double s, double r, double time);

/// Drawdown (m) of the steady confined aquifer at r (m) with the head fixed at radius R (m):
/// Q / (2 pi T) ln(R / r).
double ThiemDrawdown(double q, double t, double outerRadius, double r);

/// Drawdown (m) of a leaky aquifer of transmissivity T (m2/d) under a fixed top head through an
/// aquitard of resistance c (d), at r (m) from a well pumping Q (m3/d): Q / (2 pi T) K0(r /
/// lambda), lambda = sqrt(T c).
double LeakyWellDrawdown(double q, double t, double c, double r);

/// Steady heads of a strip 0 <= x <= L with two aquifers under a fixed top head H0: aquifer 1
/// (T1, aquitard c1 to H0), aquifer 2 (T2, aquitard c2 between the aquifers); the heads at x = 0
/// are fixed, the end x = L is closed. With s = h - H0 the system s'' = A s, A = [[1/(T1 c1) +
/// 1/(T1 c2), -1/(T1 c2)], [-1/(T2 c2), 1/(T2 c2)]] has the solution s(x) = sum over the two
/// eigenpairs (mu^2, v) of A of alpha v cosh(mu (L - x)) / cosh(mu L).
class TTwoAquiferStrip {
public:
  TTwoAquiferStrip(double t1, double c1, double t2, double c2, double length, double topHead, double head1At0,
                   double head2At0);
  /// Heads {h1, h2} (m) at x (m).
  std::array<double, 2> Heads(double x) const;
  /// The smaller leakage factor 1 / mu (m) of the two eigen solutions.
  double ShortestLeakageFactor() const;

private:
  double length_;
  double topHead_;
  std::array<double, 2> mu_{};                     ///< 1/m
  std::array<double, 2> alpha_{};                  ///< m
  std::array<std::array<double, 2>, 2> vector_{};  ///< vector_[k] is eigenvector k
};

}  // namespace aquarond::test
