/*
 * Computes reference values for verifying the groundwater calculation: K0 by a trapezoidal sum, E1
 * by a series or a continued fraction, and the Theis, Thiem and leaky-well drawdowns built on
 * them. TTwoAquiferStrip's constructor solves the 2 x 2 eigenproblem once and fits the
 * coefficients to the heads at x = 0, so Heads only sums two cosh terms per call.
 */
#include "ExactSolutions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace aquarond::test {

double BesselK0(double x) {
  if (!(x > 0.0)) throw std::domain_error("BesselK0 needs x > 0");
  constexpr double step = 1.0 / 16.0;
  // The trapezoidal rule weighs the endpoint t = 0 by one half, and there exp(-x cosh 0) =
  // exp(-x).
  double sum = 0.5 * std::exp(-x);
  for (int k = 1;; ++k) {
    const double argument = x * std::cosh(k * step);
    // exp of an argument above 745 underflows to zero in double, and cosh keeps growing with k, so
    // no later term can add anything and the loop always ends.
    if (argument > 745.0) break;
    sum += std::exp(-argument);
  }
  return step * sum;
}

double ExpIntegralE1(double x) {
  if (!(x > 0.0)) throw std::domain_error("ExpIntegralE1 needs x > 0");
  // The series is used up to x = 1; above it the continued fraction converges fast. For example, x
  // = 0.5 takes the series.
  if (x <= 1.0) {
    double sum = 0.0;
    double power = 1.0;  // (-x)^k / k!
    for (int k = 1; k < 200; ++k) {
      power *= -x / k;
      const double term = power / k;
      sum += term;
      if (std::fabs(term) < 1e-17 * std::fabs(sum)) break;
    }
    return -std::numbers::egamma - std::log(x) - sum;
  }
  // Continued fraction E1(x) = exp(-x) / (x + 1 - 1 / (x + 3 - 4 / (x + 5 - ...))), the even
  // contraction of the fraction above, by the modified Lentz method.
  constexpr double tiny = 1e-300;
  double b = x + 1.0;
  double c = 1.0 / tiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < 10000; ++i) {
    // The partial numerators are -1, -4, -9, and so on, and the denominators are x + 3, x + 5, and
    // so on, so a = -i^2 and b grows by 2.
    const double a = -static_cast<double>(i) * i;
    b += 2.0;
    d = 1.0 / (a * d + b);
    c = b + a / c;
    const double delta = c * d;
    h *= delta;
    if (std::fabs(delta - 1.0) < 1e-16) break;
  }
  return h * std::exp(-x);
}

double TheisDrawdown(double q, double t, double s, double r, double time) {
  return q / (4.0 * std::numbers::pi * t) * ExpIntegralE1(r * r * s / (4.0 * t * time));
}

double ThiemDrawdown(double q, double t, double outerRadius, double r) {
  return q / (2.0 * std::numbers::pi * t) * std::log(outerRadius / r);
}

double LeakyWellDrawdown(double q, double t, double c, double r) {
  return q / (2.0 * std::numbers::pi * t) * BesselK0(r / std::sqrt(t * c));
}

TTwoAquiferStrip::TTwoAquiferStrip(double t1, double c1, double t2, double c2, double length, double topHead,
                                   double head1At0, double head2At0)
    : length_(length), topHead_(topHead) {
  const double a11 = 1.0 / (t1 * c1) + 1.0 / (t1 * c2);
  const double a12 = -1.0 / (t1 * c2);
  const double a21 = -1.0 / (t2 * c2);
  const double a22 = 1.0 / (t2 * c2);
  const double trace = a11 + a22;
  const double determinant = a11 * a22 - a12 * a21;
  // The discriminant equals ((a11 - a22) / 2)^2 + a12 a21, and a12 a21 is positive for positive T
  // and c, so the root is real.
  const double root = std::sqrt(trace * trace / 4.0 - determinant);
  const std::array<double, 2> eigenvalue{trace / 2.0 + root, trace / 2.0 - root};
  for (std::size_t k = 0; k < 2; ++k) {
    mu_[k] = std::sqrt(eigenvalue[k]);
    // (A - lambda I) v = 0: v = (-a12, a11 - lambda), never zero since a12 != 0.
    vector_[k] = {-a12, a11 - eigenvalue[k]};
  }
  // s(0) = alpha_0 v_0 + alpha_1 v_1.
  const double s1 = head1At0 - topHead;
  const double s2 = head2At0 - topHead;
  // This is the Cramer's rule determinant for s(0) = alpha_0 v_0 + alpha_1 v_1. The shape is 1 at
  // x = 0, so Heads(0) reproduces the given heads.
  const double det = vector_[0][0] * vector_[1][1] - vector_[1][0] * vector_[0][1];
  alpha_[0] = (s1 * vector_[1][1] - s2 * vector_[1][0]) / det;
  alpha_[1] = (vector_[0][0] * s2 - vector_[0][1] * s1) / det;
}

std::array<double, 2> TTwoAquiferStrip::Heads(double x) const {
  std::array<double, 2> heads{topHead_, topHead_};
  for (std::size_t k = 0; k < 2; ++k) {
    // The shape is 1 at x = 0 and has zero slope at x = L, which gives the closed end.
    const double shape = std::cosh(mu_[k] * (length_ - x)) / std::cosh(mu_[k] * length_);
    heads[0] += alpha_[k] * vector_[k][0] * shape;
    heads[1] += alpha_[k] * vector_[k][1] * shape;
  }
  return heads;
}

// The larger mu gives the shorter leakage factor 1 / mu.
double TTwoAquiferStrip::ShortestLeakageFactor() const { return 1.0 / std::max(mu_[0], mu_[1]); }

}  // namespace aquarond::test
