/*
 * Turns a stored anisotropy factor into a ratio and builds the symmetric transmissivity tensor
 * from it. Because the tensor is built through AnisotropyRatio, it gets the same guards against
 * zero and tiny factors.
 */
#include "calc/Anisotropy.h"

#include <cmath>
#include <numbers>

namespace aquarond {

double AnisotropyRatio(double factorPercent) {
  const double percent = factorPercent == 0.0 ? 1.0 : std::fabs(factorPercent);
  const double ratio = percent / 100.0;
  return ratio < 0.001 ? 1.0 : ratio;
}

TTransmissivityTensor AnisotropicTransmissivity(double kD, double directionDegrees, double factorPercent) {
  const double theta = directionDegrees * std::numbers::pi / 180.0;  // rad
  const double r = AnisotropyRatio(factorPercent);                   // -
  const double t = std::fabs(kD);                                    // m2/d
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  // At 0 degrees c = 1 and s = 0, giving Kxx = r t, Kyy = t and Kxy = 0.
  return {t * (r * c * c + s * s), t * (r * s * s + c * c), t * (1.0 - r) * c * s};
}

}  // namespace aquarond
