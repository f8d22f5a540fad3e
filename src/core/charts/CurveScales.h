#pragma once
/// The scales of a graph's axes: decades, rounding at a power of ten, the ticks of a linear
/// axis and the fine or coarse ticks of a logarithmic one, and the texts of the ticks.

#include <string>
#include <vector>

namespace aquarond {

/// The decade of a number: the power of ten just above it, with its sign.
struct TDecade {
  double Value = 0.0;  ///< sign(x) 10^Exponent; 0 for x = 0
  int Exponent = 0;    ///< p
  bool operator==(const TDecade&) const = default;
};

/// Decade of x: 0 for x = 0; otherwise, with d = trunc(ln|x| / 2.302585093), p = d + 1 when
/// |x| >= 1, else p = d, and the value 10^p with the sign of x (0.01 and 0.05 give 0.1; 1, 5 and
/// 10 give 10; 11 and 100 give 100).
TDecade Decade(double x);

/// How RoundAt rounds.
enum class TRounding { Plain, Up, Down };

/// x rounded to a multiple of 10^k: divided by 10 k times (k > 0) or multiplied by 10 |k| times
/// (k < 0); 0.499999 added (Up) or subtracted (Down); rounded to the nearest integer, halves to
/// even; scaled back the same way.
double RoundAt(double x, int k, TRounding rounding);

/// Smallest span of an axis; an axis of less span is widened by it at its maximum.
constexpr double MinimumAxisSpan = 1.0001e-5;

/// The ticks of one axis, in the axis's own values, and the range the axis was given.
struct TAxisTicks {
  double Min = 0.0;           ///< the value at the start of the axis
  double Max = 0.0;           ///< the value at its end
  double Interval = 0.0;      ///< linear: the step between ticks; logarithmic: 0
  int Exponent = 0;           ///< linear: ticks are rounded at 10^Exponent; logarithmic fine: the first k
  bool Logarithmic = false;   ///< ticks of a logarithmic axis
  bool Fine = false;          ///< logarithmic: the fine progression (else one tick per decade)
  std::vector<double> Ticks;  ///< tick values from Min up, none above Max
};

/// A linear axis of lengthPixels from min to max (max > min). Automatic: the interval is
/// 2 (textHeight + 4) pixels taken as units and replaced by its decade (exponent p, at least
/// -5 with an interval of 1.0001e-5 there), min rounded down and max rounded up at p. Manual: the
/// range stays; an interval of 0 is computed as above; p is the exponent of the interval's
/// decade minus 1 and the interval is rounded at p. The ticks start at min rounded up at p and
/// go on by the interval, each rounded at p, while they do not exceed max.
TAxisTicks LinearAxis(double min, double max, int lengthPixels, int textHeight, bool automatic, double interval);

/// A logarithmic axis of lengthPixels from min to max (0 < min < max). textSize is the room one
/// label takes along the axis (pixels). The fine progression (steps of 10^k, k growing by one at
/// each decade when the range spans decades) serves when log10(max / min) 20 (textSize + 4) is
/// below the length; otherwise one tick per decade.
TAxisTicks LogAxis(double min, double max, int lengthPixels, int textSize);

/// The text of a tick value: fixed with the decimals that 10^exponent needs, or a short
/// scientific form ("1E-5", "2.5E6") for values of 1e6 and more or below 1e-4.
std::string TickText(double value, int exponent);

/// The text of a tick of a logarithmic axis: up to six significant digits, or the short
/// scientific form as TickText.
std::string LogTickText(double value);

}  // namespace aquarond
