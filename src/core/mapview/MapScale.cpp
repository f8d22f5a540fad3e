#include "mapview/MapScale.h"

#include <array>
#include <cmath>

#include "support/Rounding.h"

namespace aquarond {

namespace {

/// The steps of one decade, as ScaleStep gives them; 100 is the 10 of the next decade.
constexpr std::array<int, 7> DecadeSteps{10, 15, 20, 25, 40, 50, 75};

/// The decade exponent e of a scale number: S / 10^e lies in [1, 10) (to the 1.001 of the step
/// rule). Taken with floor, so that scale numbers below 1 get their own decade.
int Decade(double scaleNumber) { return static_cast<int>(std::floor(std::log10(1.001 * scaleNumber))); }

/// step * 10^(e - 1), computed so that whole numbers come out exact.
double SequenceValue(int step, int exponent) {
  const int power = exponent - 1;
  return power >= 0 ? step * std::pow(10.0, power) : step / std::pow(10.0, -power);
}

/// The sequence value of S's own step and decade.
double SnapToSequence(double scaleNumber) { return SequenceValue(ScaleStep(scaleNumber), Decade(scaleNumber)); }

}  // namespace

int ScaleStep(double scaleNumber) {
  const double decade = std::pow(10.0, Decade(scaleNumber));
  return static_cast<int>(RoundHalfEven(scaleNumber / decade * 10.0));
}

bool OnScaleSequence(double scaleNumber) {
  if (!(scaleNumber > 0.0) || !std::isfinite(scaleNumber)) return false;
  const int step = ScaleStep(scaleNumber);
  bool known = step == 100;
  for (int candidate : DecadeSteps) known = known || candidate == step;
  if (!known) return false;
  return std::abs(SnapToSequence(scaleNumber) - scaleNumber) <= 1e-9 * scaleNumber;
}

double SequenceBelow(double scaleNumber) {
  const int exponent = Decade(scaleNumber);
  // Walk down from the decade above; the first value clearly below S is the answer.
  for (int e = exponent + 1; e >= exponent - 1; --e) {
    for (auto step = DecadeSteps.rbegin(); step != DecadeSteps.rend(); ++step) {
      const double value = SequenceValue(*step, e);
      if (value < scaleNumber * (1.0 - 1e-9)) return value;
    }
  }
  return SequenceValue(75, exponent - 2);
}

double ZoomInScale(double scaleNumber) {
  if (!OnScaleSequence(scaleNumber)) return SequenceBelow(scaleNumber);
  double factor = 0.75;  // steps 10, 20, 100
  switch (ScaleStep(scaleNumber)) {
    case 15:
    case 75: factor = 2.0 / 3.0; break;
    case 25:
    case 50: factor = 0.8; break;
    case 40: factor = 0.625; break;
    default: break;
  }
  return SnapToSequence(scaleNumber * factor);
}

double ZoomOutScale(double scaleNumber) {
  if (!OnScaleSequence(scaleNumber)) return ZoomOutScale(SequenceBelow(scaleNumber));
  double factor = 1.5;  // steps 10, 50, 100
  switch (ScaleStep(scaleNumber)) {
    case 15:
    case 75: factor = 4.0 / 3.0; break;
    case 20:
    case 40: factor = 1.25; break;
    case 25: factor = 1.6; break;
    default: break;
  }
  return SnapToSequence(scaleNumber * factor);
}

double FitScale(double extent) {
  if (!(extent > 0.0) || !std::isfinite(extent)) return DefaultScaleNumber;
  return std::pow(10.0, RoundHalfEven(std::log10(extent)));
}

}  // namespace aquarond
