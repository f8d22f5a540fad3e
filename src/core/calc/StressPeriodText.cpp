#include "calc/StressPeriodText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/NumberText.h"

namespace aquarond {
namespace {

/// Significant digits of the time text.
constexpr int TimePrecision = 5;

/// Digits before the point of a fixed-point text (a sign is not a digit).
int IntegerDigits(const std::string& text) {
  const std::size_t point = text.find('.');
  const std::size_t end = point == std::string::npos ? text.size() : point;
  return static_cast<int>(end) - (text[0] == '-' ? 1 : 0);
}

/// x with `decimals` decimals and at most TimePrecision significant digits (the digits beyond
/// them written as zeros); scientific "d.ddddE+xx" when more than TimePrecision digits stand
/// before the point.
std::string FixedWithPrecision(double x, int decimals) {
  const auto scientific = [x] {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*E", TimePrecision - 1, x);
    return std::string(buffer);
  };
  std::string text = FormatFixed(x, decimals);
  const int integerDigits = std::fabs(x) >= 0.5 ? IntegerDigits(text) : 0;
  if (integerDigits > TimePrecision) return scientific();
  if (integerDigits + decimals > TimePrecision) {
    const int kept = TimePrecision - integerDigits;
    text = FormatFixed(x, kept);
    if (IntegerDigits(text) > TimePrecision) return scientific();  // rounding added a digit
    if (kept == 0) text += '.';
    text.append(static_cast<std::size_t>(decimals - kept), '0');
  }
  return text;
}

/// Appends field so that it ends in column `end` (1-based, counted in characters), preceded by
/// at least one blank.
void PlaceField(std::string& line, std::size_t& length, const std::string& field, std::size_t end) {
  const std::size_t blanks = end > length + field.size() ? end - length - field.size() : 1;
  line.append(blanks, ' ');
  line += field;
  length += blanks + field.size();
}

}  // namespace

std::vector<double> StepLengths(double days, int steps, double factor) {
  const int n = std::max(1, steps);
  double dt = factor != 1.0 ? (factor - 1.0) * days / (std::pow(factor, n + 1) - factor) : days / n;
  std::vector<double> lengths;
  lengths.reserve(static_cast<std::size_t>(n));
  for (int step = 1; step <= n; ++step) {
    dt *= factor;
    lengths.push_back(dt);
  }
  return lengths;
}

std::string TimeText(double days) {
  const double magnitude = std::fabs(days);
  if (magnitude > 999.94) return FixedWithPrecision(days / DaysPerYear, 1) + " years   ";
  if (magnitude > 2.0 / 3.0) return FixedWithPrecision(days, 1) + " days   ";
  if (magnitude <= 1.0 / 1440.0) return FixedWithPrecision(days * 86400.0, 2) + " seconds ";
  return FixedWithPrecision(days * 1440.0, 1) + " minutes ";
}

std::string PeriodHeaderLine(const std::string& headUnit, bool withBalance) {
  std::string line = "\tCurrentTime       Iterations     MaxHeadChange (" + headUnit + ")";
  if (withBalance) line += "   M3Error (" + headUnit + "\xC2\xB3/d)   NodeMaxHeadChange   LayerMaxHeadChange";
  return line;
}

std::string StepLine(const std::string& timeText, int iterations, double maxChange, double meanResidual, int maxNode,
                     int maxAquifer, bool withBalance) {
  std::string line = "\t" + timeText;
  std::size_t length = timeText.size();  // the time text is plain ASCII
  PlaceField(line, length, std::to_string(iterations), 28);
  PlaceField(line, length, FormatGeneral(maxChange, 4), 50);
  if (withBalance) {
    PlaceField(line, length, FormatGeneral(meanResidual, 4), 67);
    PlaceField(line, length, std::to_string(maxNode), 87);
    PlaceField(line, length, std::to_string(maxAquifer), 108);
  }
  return line;
}

}  // namespace aquarond
