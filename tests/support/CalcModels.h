#pragma once
/// Networks, a direct solver and recorders for the tests of the calculation.

#include <string>
#include <vector>

#include "calc/TCalcProgress.h"
#include "calc/TLogSink.h"
#include "NetworkBuilders.h"

namespace aquarond {
class TModel;
class TEquations;
}  // namespace aquarond

namespace aquarond::test {

/// Builds a ring network for wells in a model with `aquifers` aquifers: node 1 at (0, 0) and
/// rings k = 1 .. radii.size() of `sectors` nodes (3 .. 20, so the centre keeps within the
/// neighbour limit) at radius radii[k - 1] (m) and angles 2 pi s / sectors. Ring 1 is joined to
/// the centre; ring k to ring k + 1 by radial edges and by the diagonals from sector s on ring k
/// to sector s + 1 on ring k + 1; the outer ring is the boundary. Every sector is the same, so a
/// problem symmetric about the centre gives equal heads on a ring. (The triangulated rectangle
/// is BuildRectangle of NetworkBuilders.h.)
void BuildRingNetwork(TModel& model, const std::vector<double>& radii, int sectors, int aquifers);
/// Number of the node on ring k (0 = centre) in sector s (0-based) of BuildRingNetwork.
inline int RingNode(int sectors, int ring, int sector) { return ring == 0 ? 1 : 2 + (ring - 1) * sectors + sector; }

/// Radii r1 q^(k-1), k = 1 .. count (m).
std::vector<double> GeometricRadii(double first, double ratio, int count);

/// Sets T and C of aquifer n at every node (m2/d, d).
void SetAquifer(TModel& model, int aquifer, double transmissivity, double resistance);

/// The heads of the linear steady problem of the assembled equations (no head-dependent top
/// systems; precipitation included), solved directly with a sparse LU factorisation: element (aquifer - 1) * N + node - 1.
std::vector<double> DirectSteadyHeads(const TModel& model, const TEquations& equations);

/// A log sink that keeps the lines.
class TLogLines : public TLogSink {
public:
  void WriteLine(const std::string& line) override { Lines.push_back(line); }
  std::vector<std::string> Lines;
};

/// A progress receiver that keeps every event.
class TProgressRecord : public TCalcProgress {
public:
  void IterationDone(const TIterationProgress& progress) override { Iterations.push_back(progress); }
  void ShowTimeStep(const std::string& timeText) override { TimeTexts.push_back(timeText); }
  void HideTimeStep() override { ++Hidden; }
  std::vector<TIterationProgress> Iterations;
  std::vector<std::string> TimeTexts;
  int Hidden = 0;
};

}  // namespace aquarond::test
