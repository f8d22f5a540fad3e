#pragma once
/// The transmissivity tensor of an anisotropic aquifer at a node. One rule, shared by the
/// assembly of the equations, the flow vectors and the optimization.

namespace aquarond {

/// A symmetric transmissivity tensor, m2/d.
struct TTransmissivityTensor {
  double Kxx = 0.0;  ///< m2/d
  double Kyy = 0.0;  ///< m2/d
  double Kxy = 0.0;  ///< m2/d
  bool operator==(const TTransmissivityTensor&) const = default;
};

/// Ratio r (-) of the transmissivity across the principal direction to the transmissivity
/// along it, from the anisotropy factor AF in percent: r = |AF| / 100. A stored factor of 0
/// counts as 1 %, and a ratio below 0.001 counts as 1 (isotropic), so a factor is never so
/// small that the tensor becomes nearly singular.
double AnisotropyRatio(double factorPercent);

/// Tensor of transmissivity kD (m2/d, its absolute value is used) with its principal direction
/// at directionDegrees, measured clockwise from the positive y axis, and the anisotropy factor
/// factorPercent (see AnisotropyRatio). With theta the direction in radians and r the ratio:
///   Kxx = |kD| (r cos^2 theta + sin^2 theta), Kyy = |kD| (r sin^2 theta + cos^2 theta),
///   Kxy = |kD| (1 - r) cos theta sin theta,
/// so the full kD acts along (sin theta, cos theta) and r |kD| across it.
TTransmissivityTensor AnisotropicTransmissivity(double kD, double directionDegrees, double factorPercent);

}  // namespace aquarond
