#pragma once
/// The one-line account of a steady solve that the main window's status line, the calculation
/// log and the batch runner give after a run, so that all three say the same thing.

#include <string>

#include "calc/TSolver.h"

namespace aquarond {

/// The account of one steady solve.
struct TSolveSummary {
  std::string Text;      ///< one line, without a line end
  bool Warning = false;  ///< the solve did not meet ERROR: ITMAX was reached or the user stopped it
};

/// The account of a steady solve that ended with result under settings after seconds of running
/// time; unit is the length unit ("m" or "ft"; the residual is in unit³/d). Four significant digits for the change and
/// the residual; the residual is left out when M3ERROR is off.
TSolveSummary SteadySolveSummary(const TSolveResult& result, const TSolverSettings& settings, double seconds,
                                 const std::string& unit);

}  // namespace aquarond
