#pragma once
/// Small networks and recorders for the tests of the calculation.

#include <string>
#include <vector>

#include "calc/TCalcProgress.h"
#include "calc/TLogSink.h"

namespace aquarond {
class TModel;
class TEquations;
}  // namespace aquarond

namespace aquarond::test {

/// Builds a rectangular network of nx by ny nodes (both >= 2) with spacings dx, dy (m) from
/// (0, 0) in a model with `aquifers` aquifers: node (column i, row r), both 0-based, has number
/// GridNode(nx, i, r); every cell is split by its diagonal from lower left to upper right; the
/// outer nodes are boundary nodes. Neighbours are ordered and ElementCount is set.
void BuildRectangle(TModel& model, int nx, int ny, double dx, double dy, int aquifers);
/// Number of the node in column i and row r (0-based) of BuildRectangle.
inline int GridNode(int nx, int i, int r) { return 1 + i + nx * r; }

/// Builds a radial network in a model with `aquifers` aquifers: node 1 at (0, 0) and rings
/// k = 1 .. radii.size() of `sectors` nodes at radius radii[k - 1] (m) and angles 2 pi s /
/// sectors. Ring 1 is joined to the centre; ring k to ring k + 1 by radial edges and by the
/// diagonals from sector s on ring k to sector s + 1 on ring k + 1; the outer ring is the
/// boundary. Every sector is the same, so a problem symmetric about the centre gives equal heads
/// on a ring.
void BuildRadial(TModel& model, const std::vector<double>& radii, int sectors, int aquifers);
/// Number of the node on ring k (0 = centre) in sector s (0-based) of BuildRadial.
inline int RadialNode(int sectors, int ring, int sector) { return ring == 0 ? 1 : 2 + (ring - 1) * sectors + sector; }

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
