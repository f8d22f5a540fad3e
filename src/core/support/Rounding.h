#pragma once
/// Rounding as the program does it everywhere: to the nearest integer, halves to even
/// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).

#include <cmath>

namespace aquarond {

/// Nearest integer of x as a double, halves to even. Independent of the floating-point rounding mode.
inline double RoundHalfEven(double x) {
  double floorValue = std::floor(x);
  double diff = x - floorValue;
  if (diff > 0.5) return floorValue + 1.0;
  if (diff < 0.5) return floorValue;
  return std::fmod(floorValue, 2.0) == 0.0 ? floorValue : floorValue + 1.0;
}

/// Nearest integer of x, halves to even; x must lie well inside the range of long long.
inline long long RoundToInt(double x) { return static_cast<long long>(RoundHalfEven(x)); }

}  // namespace aquarond
