/*
 * Works out the ticks and tick texts of chart axes. Decade gives the signed power of ten at or
 * above a number, and RoundAt rounds at a chosen power of ten. LinearAxis and LogAxis use both to
 * fix a rounding exponent, snap the range and step through the ticks, rounding each new tick again
 * so that repeated addition does not drift. TickText and LogTickText turn the tick values into
 * labels, and both switch to a short scientific form outside 1e-4 up to 1e6.
 */
#include "charts/CurveScales.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "support/NumberText.h"
#include "support/Rounding.h"

namespace aquarond {

namespace {

/// A little above ln 10, so that exact powers of ten fall below the next integer.
constexpr double Ln10Divisor = 2.302585093;
/// Added or taken away before rounding up or down: just short of a half.
constexpr double NearlyHalf = 0.499999;
/// Keeps comparisons with a range's ends clear of zero.
constexpr double Tiny = 1e-30;
/// No axis gets more ticks than this, whatever its numbers.
constexpr std::size_t MaxTicks = 10000;

// Multiplies or divides by ten |p| times instead of calling pow: p = 0 gives 1, p = 3 gives 1000
// and p = -2 gives 0.01.
double PowerOfTen(int p) {
  double value = 1.0;
  for (int i = 0; i < p; ++i) value *= 10.0;
  for (int i = 0; i > p; --i) value /= 10.0;
  return value;
}

}  // namespace

TDecade Decade(double x) {
  // Zero, infinities and NaN all give the empty decade: Value 0, Exponent 0.
  if (x == 0.0 || !std::isfinite(x)) return {};
  const double magnitude = std::abs(x);
  // Worked: 5 gives ln 5 / 2.3026 ≈ 0.70, so d = 0 and p = 1, value 10. 0.05 gives ≈ -1.30, so d =
  // -1 and p = -1, value 0.1. For 100 the quotient falls just short of 2, so d = 1 and p = 2,
  // value 100.
  const int d = static_cast<int>(std::trunc(std::log(magnitude) / Ln10Divisor));
  const int p = magnitude >= 1.0 ? d + 1 : d;
  return {std::copysign(PowerOfTen(p), x), p};
}

double RoundAt(double x, int k, TRounding rounding) {
  double scaled = x;
  for (int i = 0; i < k; ++i) scaled /= 10.0;
  for (int i = 0; i > k; --i) scaled *= 10.0;
  if (rounding == TRounding::Up) scaled += NearlyHalf;
  if (rounding == TRounding::Down) scaled -= NearlyHalf;
  scaled = RoundHalfEven(scaled);
  for (int i = 0; i < k; ++i) scaled *= 10.0;
  for (int i = 0; i > k; --i) scaled /= 10.0;
  return scaled;
}

TAxisTicks LinearAxis(double min, double max, int lengthPixels, int textHeight, bool automatic, double interval) {
  TAxisTicks axis;
  axis.Min = min;
  axis.Max = max;
  const int length = std::max(lengthPixels, 1);
  // The step is two label heights plus 4 pixels, turned into data units and replaced by its
  // decade. Worked: 400 pixels over 0..100 with textHeight 12 gives 4 pixels per unit and 2·16/4 =
  // 8, so the step is 10 with p = 1.
  const auto automaticInterval = [&](double from, double to) {
    const double pixelsPerUnit = length / (to - from);
    const TDecade decade = Decade(2.0 * (textHeight + 4) / pixelsPerUnit);
    if (decade.Exponent < -5) return TDecade{MinimumAxisSpan, -5};
    return decade;
  };
  int p = 0;
  if (automatic) {
    const TDecade decade = automaticInterval(min, max);
    interval = decade.Value;
    p = decade.Exponent;
    axis.Min = RoundAt(min, p, TRounding::Down);
    axis.Max = RoundAt(max, p, TRounding::Up);
  } else {
    if (interval == 0.0) interval = automaticInterval(min, max).Value;
    // p sits one below the interval's decade, so the hand-set interval keeps one significant
    // digit. Worked: an interval of 3 has decade 10 with exponent 1, so p = 0 and 3 stays 3.
    p = Decade(interval).Exponent - 1;
    interval = RoundAt(interval, p, TRounding::Plain);
  }
  axis.Interval = interval;
  axis.Exponent = p;
  // The first tick is Min rounded up at p. Adding Tiny to Max lets a tick that lands on Max still
  // count after rounding.
  for (double tick = RoundAt(axis.Min, p, TRounding::Up); tick <= axis.Max + Tiny;) {
    axis.Ticks.push_back(tick);
    const double next = RoundAt(tick + interval, p, TRounding::Plain);
    // The loop stops when rounding at p leaves the next tick no greater than the last, or when
    // MaxTicks is reached.
    if (!(next > tick) || axis.Ticks.size() >= MaxTicks) break;  // no step left at this exponent
    tick = next;
  }
  return axis;
}

TAxisTicks LogAxis(double min, double max, int lengthPixels, int textSize) {
  TAxisTicks axis;
  axis.Min = min;
  axis.Max = max;
  axis.Logarithmic = true;
  const double decades = std::log10(max / min);
  // Worked: 1..1000 spans 3 decades, and with textSize 12 the test needs 3·20·16 = 960, so the
  // fine ticks are used only when the axis is longer than 960 pixels.
  axis.Fine = decades * 20.0 * (textSize + 4) < lengthPixels;
  if (axis.Fine) {
    const int p0 = Decade(min + Tiny).Exponent;
    const int p1 = Decade(max - min + Tiny).Exponent;
    // k is one below the smaller of the exponents of min and of the span, so the first steps are
    // finer than both.
    int k = std::min(p0, p1) - 1;
    axis.Exponent = k;
    double tick = RoundAt(min - Tiny, k, TRounding::Up);
    double step = PowerOfTen(k);
    double threshold = Decade(tick).Value + Tiny;
    while (tick <= max && axis.Ticks.size() < MaxTicks) {
      axis.Ticks.push_back(tick);
      const double next = RoundAt(tick + step, k, TRounding::Plain);
      if (!(next > tick)) break;
      tick = next;
      // Once the range spans decades, the step grows tenfold whenever a tick reaches the next
      // power of ten. Worked, 1..1000: k = 0 gives ticks 1..9, then 10 meets the threshold, so the
      // ticks run 10, 20, … 100 and the next threshold is Decade(20) = 100.
      if (p0 < p1 && tick >= threshold) {
        ++k;
        step = PowerOfTen(k);
        threshold = Decade(2.0 * tick).Value;
      }
    }
  } else {
    for (double tick = Decade(min - Tiny).Value; tick <= max && axis.Ticks.size() < MaxTicks;) {
      axis.Ticks.push_back(tick);
      // The decade of twice a power of ten is the next power of ten up, so the coarse ticks go 10,
      // 100, 1000 and so on.
      const double next = Decade(2.0 * tick).Value;
      if (!(next > tick)) break;
      tick = next;
    }
  }
  return axis;
}

namespace {

bool ScientificTick(double value) {
  const double magnitude = std::abs(value);
  return magnitude >= 1e6 || magnitude < 1e-4;
}

/// "2.5E6", "1E-5": six significant digits at most, no trailing zeros, no "+".
std::string ShortScientific(double value) {
  char text[32];
  // "%.5E" gives six significant digits. The trailing zeros and a bare point are trimmed, and atoi
  // re-reads the exponent so that "+" and leading zeros disappear: 2.5e6 becomes "2.50000E+06" and
  // then "2.5E6".
  std::snprintf(text, sizeof text, "%.5E", value);
  const std::string all(text);
  const std::size_t e = all.find('E');
  std::string mantissa = all.substr(0, e);
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  return mantissa + "E" + std::to_string(std::atoi(all.c_str() + e + 1));
}

}  // namespace

std::string TickText(double value, int exponent) {
  if (value == 0.0) return "0";
  if (ScientificTick(value)) return ShortScientific(value);
  // A negative exponent sets the decimals shown: exponent -2 gives two decimals, and any exponent
  // of 0 or above gives none.
  return FormatFixed(value, std::max(0, -exponent));
}

std::string LogTickText(double value) {
  if (value == 0.0) return "0";
  if (ScientificTick(value)) return ShortScientific(value);
  return FormatGeneral(value, 6);
}

}  // namespace aquarond
