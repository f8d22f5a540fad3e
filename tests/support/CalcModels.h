#pragma once
/// Networks, a direct solver and recorders for the tests of the calculation.

#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "calc/TCalcProgress.h"
#include "calc/TLogSink.h"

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

/// Creates every kind of top system for the model's nodes: precipitation, `drains` drain systems,
/// two river systems, evaporation and wadi recharge (all values 0).
void CreateEveryTopSystem(TModel& model, int drains);

/// Sets drain system `system` of node number node: level (m) and resistance (d).
void SetDrain(TModel& model, int node, int system, double level, double resistance);
/// Sets river system `system` of node number node: level (m), drainage and infiltration
/// resistance (d).
void SetRiver(TModel& model, int node, int system, double level, double drainage, double infiltration);
/// Sets the evaporation of node number node: EL1 and EH1 (m), EM1 (m/d).
void SetEvaporation(TModel& model, int node, double low, double high, double rate);
/// Sets the wadi recharge of node number node: WL1 and WH1 (m), WC1 (d).
void SetWadi(TModel& model, int node, double low, double high, double resistance);

/// Two aquifers on a 12 x 10 rectangle (spacing 20 m by 25 m) with storativity, leakage, every
/// top system (each switching somewhere in the network; river 2 acts on aquifer 2), wells of
/// 800 m3/d (node (7, 5), aquifer 2) and 60 m3/d (node (3, 2), aquifer 1) and aquifer 2 fixed
/// at 0.5 m on the left edge. Aquifers 1 and 2 start at head1 and head2 (m); with anisotropy
/// aquifer 1 has factor 40 in direction 30 degrees.
void TwoAquiferTopSystemModel(TModel& model, double head1, double head2, bool anisotropy);

/// The heads of the linear steady problem of the assembled equations (no head-dependent top
/// systems; precipitation included), solved directly with a sparse LU factorisation: element (aquifer - 1) * N + node
/// - 1.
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
