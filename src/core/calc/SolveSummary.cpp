/*
 * Builds the status line of a steady solve in two parts. A shared numbers part lists the
 * iterations, the largest change, the worst node, the residual if M3ERROR is on, and the time. A
 * verdict is put before it, chosen first from the status and then from the ITMAX and divergence
 * checks.
 */
#include "calc/SolveSummary.h"

#include "support/NumberText.h"

namespace aquarond {

TSolveSummary SteadySolveSummary(const TSolveResult& result, const TSolverSettings& settings, double seconds,
                                 const std::string& unit) {
  std::string numbers = std::to_string(result.Iterations) + (result.Iterations == 1 ? " iteration" : " iterations") +
                        ", largest change " + FormatGeneral(result.MaxChange, 4) + " " + unit;
  // A MaxNode of 0 or below leaves out the node and the aquifer.
  if (result.MaxNode > 0)
    numbers += " (node " + std::to_string(result.MaxNode) + ", aquifer " + std::to_string(result.MaxAquifer) + ")";
  if (settings.M3ERROR > 0.0)
    numbers += ", mean residual " + FormatGeneral(result.MeanResidual, 4) + " " + unit + "\xC2\xB3/d";
  numbers += ", " + FormatFixed(seconds, 2) + " s";

  switch (result.Status) {
    case TSolveStatus::Converged: return {"Steady state reached: " + numbers, false};
    case TSolveStatus::Interrupted:
      return {"Calculation stopped: the heads are those of an interrupted solve; " + numbers, true};
    case TSolveStatus::NonFinite:
      return {"Calculation failed: a head became infinite; the heads were not changed; " + numbers, true};
    default: break;
  }
  // Any other status falls through to here. The ITMAX check comes before the divergence check, so
  // a run that reached ITMAX with a change of 1e13 reads as not converged.
  if (result.Iterations >= settings.ITMAX)
    return {"Not converged: ITMAX (" + std::to_string(settings.ITMAX) +
                ") reached before the change fell below ERROR (" + FormatGeneral(settings.ERROR, 4) + " " + unit +
                "); " + numbers,
            true};
  if (result.MaxChange >= 1e12) return {"Calculation diverged: " + numbers, true};
  return {"Steady state reached: " + numbers, false};  // no change left
}

}  // namespace aquarond
