#pragma once
/// The time steps of a stress period and the texts that report them in the calculation log.

#include <string>
#include <vector>

namespace aquarond {

/// Days in a year, d.
inline constexpr double DaysPerYear = 365.24;

/// Lengths (days) of the steps of a stress period of `days` days in `steps` steps (at least 1)
/// growing by `factor`: the first step is dt0 f with dt0 = (f - 1) T / (f^(n+1) - f) when
/// f != 1, else T / n; the steps dt0 f, dt0 f^2, ..., dt0 f^n add up to T.
std::vector<double> StepLengths(double days, int steps, double factor);

/// The model time t (days) as the log and the progress show it: |t| > 999.94: t / 365.24 with 1
/// decimal and " years   "; |t| > 2/3: t with 1 decimal and " days   "; |t| <= 1/1440: t 86400
/// with 2 decimals and " seconds "; otherwise t 1440 with 1 decimal and " minutes ". Numbers are
/// written with a precision of 5 significant digits: more than 5 digits before the point gives
/// scientific notation "d.ddddE+xx" instead.
std::string TimeText(double days);

/// The header line of a stress period in the log (with its leading tab). headUnit is the length
/// unit ("m" or "ft"); the last three columns appear only when withBalance (M3ERROR > 0).
std::string PeriodHeaderLine(const std::string& headUnit, bool withBalance);

/// The log line of one time step (with its leading tab): the time text, then the iteration
/// count ending in column 28, the largest change (4 significant digits) ending in column 50 and,
/// when withBalance, the mean residual ending in column 67, the node of the largest change ending
/// in column 87 and its aquifer ending in column 108 (columns counted from 1 after the tab, each
/// field preceded by at least one blank).
std::string StepLine(const std::string& timeText, int iterations, double maxChange, double meanResidual, int maxNode,
                     int maxAquifer, bool withBalance);

}  // namespace aquarond
