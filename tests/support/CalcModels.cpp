/*
 * Builds small networks and a reference solver for the calculation tests. BuildRingNetwork creates
 * every node first and then joins pairs in both directions. Finish then orders neighbours, counts
 * triangles and computes extent and centre, so it has to run after the last connection. The
 * top-system helpers write per-node parameters through TopSystem.SetTop, and
 * TwoAquiferTopSystemModel combines them on a rectangle. DirectSteadyHeads puts the coefficients
 * from a TEquations into an Eigen sparse matrix and solves it with LU, which gives heads the
 * iterative solver's results can be compared against.
 */
#include "CalcModels.h"

#include <Eigen/Sparse>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "calc/TEquations.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/Triangles.h"
#include "support/Limits.h"

namespace aquarond::test {
namespace {

void Connect(TModel& model, int a, int b) {
  // AddConnection records one direction only, so each pair is added both ways.
  model.AddConnection(*model.Node(a), *model.Node(b));
  model.AddConnection(*model.Node(b), *model.Node(a));
}

void Finish(TModel& model) {
  // A non-empty result from OrderAllNeighbours means some nodes could not be ordered. The network
  // is rejected before the triangle count and the extent are derived from it.
  if (!model.OrderAllNeighbours().empty()) throw std::logic_error("test network could not be ordered");
  model.ElementCount = CountTriangles(model.Nodes);
  model.ComputeExtent();
  model.ComputeCenter();
}

}  // namespace

void BuildRingNetwork(TModel& model, const std::vector<double>& radii, int sectors, int aquifers) {
  // The centre is joined to every node of ring 1, so the number of sectors is bounded by
  // MaxNeighbours.
  if (sectors < 3 || sectors > MaxNeighbours) throw std::invalid_argument("ring network: 3 .. 20 sectors");
  model.Clear();
  model.CreateAquifers(aquifers);
  model.CreateNode(1);
  const int rings = static_cast<int>(radii.size());
  for (int k = 1; k <= rings; ++k)
    for (int s = 0; s < sectors; ++s) {
      // For example, with 6 sectors, ring 2 sector 0 is node 2 + 1*6 + 0 = 8.
      Tnode& node = model.CreateNode(RingNode(sectors, k, s));
      const double angle = 2.0 * std::numbers::pi * s / sectors;
      node.X = radii[static_cast<std::size_t>(k - 1)] * std::cos(angle);
      node.Y = radii[static_cast<std::size_t>(k - 1)] * std::sin(angle);
      // Only the outer ring is boundary.
      node.SetBoundary(k == rings);
    }
  for (int k = 1; k <= rings; ++k)
    for (int s = 0; s < sectors; ++s) {
      const int next = (s + 1) % sectors;
      Connect(model, RingNode(sectors, k, s), RingNode(sectors, k, next));
      // For k = 1 the inner node is the centre (RingNode gives 1), so this joins ring 1 to the
      // centre.
      Connect(model, RingNode(sectors, k - 1, s), RingNode(sectors, k, s));
      // The diagonal is skipped for k = 1. From the centre it would repeat the radial edge of the
      // next sector.
      if (k > 1) Connect(model, RingNode(sectors, k - 1, s), RingNode(sectors, k, next));
    }
  Finish(model);
}

std::vector<double> GeometricRadii(double first, double ratio, int count) {
  std::vector<double> radii;
  double r = first;
  // For example, first 10, ratio 2 and count 4 give 10, 20, 40, 80.
  for (int k = 0; k < count; ++k, r *= ratio) radii.push_back(r);
  return radii;
}

void SetAquifer(TModel& model, int aquifer, double transmissivity, double resistance) {
  for (Tnode* node : model.Nodes) {
    // The aquifer number indexes Layers directly, so aquifer 1 is Layers[1] and Layers[0] is the
    // top level.
    node->Layers[static_cast<std::size_t>(aquifer)].T = transmissivity;
    node->Layers[static_cast<std::size_t>(aquifer)].C = resistance;
  }
}

void CreateEveryTopSystem(TModel& model, int drains) {
  TTopSystem& top = model.TopSystem;
  const int count = model.NodeCount();
  top.CreatePrecipitation(count);
  for (int d = 0; d < drains; ++d) top.AddDrainSystem(count);
  top.AddRiverSystem(count);
  top.AddRiverSystem(count);
  top.CreateEvaporation(count);
  top.CreateWadiRecharge(count);
}

void SetDrain(TModel& model, int node, int system, double level, double resistance) {
  model.TopSystem.SetTop(node, system, level, ParamKind::DrainLevel);
  model.TopSystem.SetTop(node, system, resistance, ParamKind::DrainResistance);
}

void SetRiver(TModel& model, int node, int system, double level, double drainage, double infiltration) {
  model.TopSystem.SetTop(node, system, level, ParamKind::RiverLevel);
  model.TopSystem.SetTop(node, system, drainage, ParamKind::RiverResistance);
  model.TopSystem.SetTop(node, system, infiltration, ParamKind::RiverInfiltration);
}

void SetEvaporation(TModel& model, int node, double low, double high, double rate) {
  model.TopSystem.SetTop(node, 1, low, ParamKind::EvaporationL);
  model.TopSystem.SetTop(node, 1, high, ParamKind::EvaporationH);
  model.TopSystem.SetTop(node, 1, rate, ParamKind::EvaporationM);
}

void SetWadi(TModel& model, int node, double low, double high, double resistance) {
  model.TopSystem.SetTop(node, 1, low, ParamKind::WadiL);
  model.TopSystem.SetTop(node, 1, high, ParamKind::WadiH);
  model.TopSystem.SetTop(node, 1, resistance, ParamKind::WadiC);
}

void TwoAquiferTopSystemModel(TModel& model, double head1, double head2, bool anisotropy) {
  BuildRectangle(model, 12, 10, 20.0, 25.0, 2);
  if (anisotropy) model.CreateAnisotropy();
  model.CreateStorativity();
  CreateEveryTopSystem(model, 1);
  model.ModelOption = true;  // river 2 on aquifer 2
  for (Tnode* node : model.Nodes) {
    const int j = node->Number;
    const double x = node->X;
    // The top-level head rises with x. At x = 100 m it is 1.2 m.
    node->Layers[0].H = 1.0 + 0.002 * x;
    // The second field cycles with j % 4 through 40, 50, 60 and 70.
    node->Layers[1] = {head1, 40.0 + (j % 4) * 10.0, 300.0, 0.0};
    node->Layers[2] = {head2, 600.0, 150.0, 0.0};
    if (anisotropy) {
      node->SetValue(ParamKind::AnisoDirection, 1, 30.0);
      node->SetValue(ParamKind::AnisoFactor, 1, 40.0);
    }
    node->SetValue(ParamKind::Storativity, 1, 0.05);
    node->SetValue(ParamKind::Storativity, 2, 0.001);
    model.TopSystem.SetTop(j, 0, 0.0005, ParamKind::Precipitation);
    SetDrain(model, j, 1, 0.8 + 0.004 * x, 30.0);
    // Rivers at every fifth and seventh node and wadis at every eleventh node, so these systems
    // are present at some nodes only.
    if (j % 5 == 0) SetRiver(model, j, 1, 1.2, 5.0, 15.0);
    if (j % 7 == 0) SetRiver(model, j, 2, 0.9, 0.0, 40.0);  // infiltration only
    SetEvaporation(model, j, 0.6, 1.4, 0.0015);
    if (j % 11 == 0) SetWadi(model, j, 0.9, 1.5, 20.0);
    // The nodes on the left edge (x = 0) get aquifer 2 fixed at 0.5 m.
    if (x == 0.0) {
      node->Layers[2].H = 0.5;
      node->SetFixed(2, true);
    }
  }
  model.Node(RectangleNode(12, 7, 5))->Layers[2].Q = 800.0;
  model.Node(RectangleNode(12, 3, 2))->Layers[1].Q = 60.0;
}

std::vector<double> DirectSteadyHeads(const TModel& model, const TEquations& equations) {
  const int n = equations.NodeCount();
  const int layers = equations.LayerCount();
  const int size = n * layers;
  std::vector<Eigen::Triplet<double>> entries;
  Eigen::VectorXd rhs = Eigen::VectorXd::Zero(size);
  // The unknown of aquifer a at node j sits at the equations' own diagonal index, so the solution
  // vector has the same layout.
  const auto row = [&](int aquifer, int node) { return static_cast<int>(equations.DiagIndex(aquifer, node)); };
  for (int j = 1; j <= n; ++j) {
    const Tnode& node = *model.Node(j);
    const double area = equations.Area[static_cast<std::size_t>(j - 1)];
    for (int a = 1; a <= layers; ++a) {
      const int i = row(a, j);
      const TLayerRecord& layer = node.Layers[static_cast<std::size_t>(a)];
      if (node.IsFixed(a)) {
        // A fixed head becomes an identity row whose right-hand side is the given head.
        entries.emplace_back(i, i, 1.0);
        rhs[i] = layer.H;
        continue;
      }
      // Diagonal, lateral couplings, leakage to the level above and the aquifer below.
      double diagonal = equations.DiagCoef(a, j);
      // The connections of node j run from RowStart[j - 1] up to RowStart[j]. Neighbour is
      // 0-based, hence the + 1 to get a node number.
      for (int s = equations.RowStart[static_cast<std::size_t>(j - 1)];
           s < equations.RowStart[static_cast<std::size_t>(j)]; ++s)
        entries.emplace_back(i, row(a, equations.Neighbour[static_cast<std::size_t>(s)] + 1),
                             equations.ConnCoef(a, equations.Connection[static_cast<std::size_t>(s)]));
      // Leakage conductance is area / |C|, and a resistance of 0 gives no leakage. For example,
      // 500 m² with C = 250 d gives 2 m²/d.
      const double above = layer.C != 0.0 ? area / std::fabs(layer.C) : 0.0;
      diagonal += above;
      // For aquifer 1 the level above is the known top head, so its term goes to the right-hand
      // side. Deeper aquifers couple to the unknown of aquifer a - 1.
      if (a == 1)
        rhs[i] += above * node.Layers[0].H;
      else
        entries.emplace_back(i, row(a - 1, j), -above);
      if (a < layers) {
        // The resistance between aquifer a and a + 1 is stored with aquifer a + 1.
        const double c = node.Layers[static_cast<std::size_t>(a + 1)].C;
        const double below = c != 0.0 ? area / std::fabs(c) : 0.0;
        diagonal += below;
        entries.emplace_back(i, row(a + 1, j), -below);
      }
      entries.emplace_back(i, i, diagonal);
      // A positive Q is taken out, and only aquifer 1 receives precipitation times area.
      rhs[i] -= layer.Q;
      if (a == 1) rhs[i] += model.TopSystem.GetTop(j, 0, ParamKind::Precipitation) * area;
    }
  }
  Eigen::SparseMatrix<double> matrix(size, size);
  matrix.setFromTriplets(entries.begin(), entries.end());
  Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
  lu.compute(matrix);
  // If the LU factorisation fails, a runtime_error is thrown instead of returning heads.
  if (lu.info() != Eigen::Success) throw std::runtime_error("direct solve: factorisation failed");
  const Eigen::VectorXd x = lu.solve(rhs);
  return {x.data(), x.data() + size};
}

}  // namespace aquarond::test
