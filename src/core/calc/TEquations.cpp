/*
 * Builds the finite-element coefficients of the network in two passes. NumberConnections turns the
 * nodes' neighbour lists into compressed rows (RowStart, Neighbour, Connection) and gives each
 * undirected edge one number, shared by both ends. AssembleEquations then visits each triangle,
 * looks up its three edge numbers in those rows with FindSlot, and adds the linear-element terms
 * of every aquifer to Diag and Conn. It also adds a third of the triangle's area to each corner's
 * NodeArea.
 */
#include "calc/TEquations.h"

#include <array>
#include <cmath>
#include <string>

#include "calc/Anisotropy.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/Tnode.h"
#include "model/Triangles.h"
#include "support/Index.h"

namespace aquarond {
namespace {

[[noreturn]] void ThrowNearNode(int node) { throw TAssemblyError("Griderror near node " + std::to_string(node) + " "); }

/// Neighbour slot (index into Neighbour / Connection) of node index b in the row of node
/// index a, or -1.
int FindSlot(const TEquations& equations, int a, int b) {
  // Scans row a's slots in order and returns the first slot whose neighbour is b; callers treat -1
  // as a grid error.
  const auto rowA = static_cast<std::size_t>(a);
  for (int slot = equations.RowStart[rowA]; slot < equations.RowStart[rowA + 1]; ++slot)
    if (equations.Neighbour[static_cast<std::size_t>(slot)] == b) return slot;
  return -1;
}

/// Numbers the connections in node order and builds the neighbour rows of the equations.
void NumberConnections(TModel& model, TEquations& equations, int& connectionCount) {
  const int nodeCount = model.NodeCount();
  // RowStart is a running sum of the degrees: degrees 2, 3, 2 give 0, 2, 5, 7, so node 2 owns
  // slots 2 to 4.
  equations.RowStart.assign(static_cast<std::size_t>(nodeCount) + 1, 0);
  for (int j = 1; j <= nodeCount; ++j)
    equations.RowStart[static_cast<std::size_t>(j)] = equations.RowStart[ZeroBased(j)] + model.Node(j)->Degree();
  const auto slots = static_cast<std::size_t>(equations.RowStart.back());
  // -1 never equals a 0-based node index, so an unfilled slot is never found by FindSlot.
  equations.Neighbour.assign(slots, -1);
  equations.Connection.assign(slots, -1);
  for (int j = 1; j <= nodeCount; ++j) {
    const Tnode& node = *model.Node(j);
    const int first = equations.RowStart[ZeroBased(j)];
    // Neighbour k of node j goes to slot first + k - 1, stored 0-based.
    for (int k = 1; k <= node.Degree(); ++k) equations.Neighbour[ZeroBased(first + k)] = node.NeighbourNumber(k) - 1;
  }

  // A connection gets its number from the lower-numbered end, the higher end copies it.
  const int limit = 3 * nodeCount;  // the coefficient rows have room for 3 N connections
  int next = 0;
  for (int j = 1; j <= nodeCount; ++j) {
    Tnode& node = *model.Node(j);
    // ConnectionNumbers is resized only when its size disagrees with the degree.
    if (static_cast<int>(node.ConnectionNumbers.size()) != node.Degree()) node.AllocConnectionNumbers();
    const int first = equations.RowStart[ZeroBased(j)];
    for (int k = 1; k <= node.Degree(); ++k) {
      const int m = node.NeighbourNumber(k);
      int number = -1;
      // Nodes are visited in ascending order, so the lower end has numbered an edge before the
      // higher end looks it up. For example, node 1 with neighbours 2 and 3 numbers them 0 and 1;
      // node 2 then finds its slot in node 1's row and copies 0.
      if (m > j) {
        number = next++;
        if (number >= limit) throw TAssemblyError("node connections out of range [" + std::to_string(number) + "]");
      } else {
        // A neighbour number below 1, equal to j, or one whose own list lacks j makes back
        // negative and fails with the node-level message.
        const int back = m >= 1 && m != j ? FindSlot(equations, m - 1, j - 1) : -1;
        if (back < 0) ThrowNearNode(j);
        number = equations.Connection[static_cast<std::size_t>(back)];
      }
      equations.Connection[ZeroBased(first + k)] = number;
      node.SetConnectionNumber(k, number);
    }
  }
  // The count equals the numbers handed out by lower ends, and it sizes Conn below.
  connectionCount = next;
}

}  // namespace

void AssembleEquations(TModel& model, TEquations& equations) {
  const int nodeCount = model.NodeCount();
  const int layerCount = model.LayerCount();
  equations.nodeCount_ = nodeCount;
  equations.layerCount_ = layerCount;
  equations.connectionCount_ = 0;
  // NodeArea accumulates over triangles, so it must start at zero on every assembly.
  for (Tnode* node : model.Nodes) node->NodeArea = 0.0;

  int connectionCount = 0;
  NumberConnections(model, equations, connectionCount);
  equations.connectionCount_ = connectionCount;
  // Conn can only be sized once the connection count is known, because its length is L times C.
  equations.Diag.assign(static_cast<std::size_t>(layerCount) * static_cast<std::size_t>(nodeCount), 0.0);
  equations.Conn.assign(static_cast<std::size_t>(layerCount) * static_cast<std::size_t>(connectionCount), 0.0);

  const bool anisotropic = model.HasAnisotropy();
  ForEachTriangle(model.Nodes, [&](const Tnode& p1, const Tnode& p2, const Tnode& p3) {
    const std::array<const Tnode*, 3> corner{&p1, &p2, &p3};
    // Geometry factors of the linear shape functions: b_i = y_j - y_k, c_i = x_k - x_j (m).
    const std::array<double, 3> b{p2.Y - p3.Y, p3.Y - p1.Y, p1.Y - p2.Y};
    // For corners (0,0), (1,0), (0,1): b = {-1, 1, 0}, c = {-1, 0, 1}, and D = |(-1)(1) - 0| = 1,
    // twice the area 0.5.
    const std::array<double, 3> c{p3.X - p2.X, p1.X - p3.X, p2.X - p1.X};
    // fabs makes the corner order irrelevant; D = 0 means collinear or coinciding corners.
    const double d = std::fabs(c[0] * b[1] - c[1] * b[0]);  // D: twice the triangle's area, m2
    if (d == 0.0)
      throw TAssemblyError("Griderror : element = " + std::to_string(p1.Number) + " " + std::to_string(p2.Number) +
                           " " + std::to_string(p3.Number));
    // In the example, g = 0.5. With isotropic K, the right-angle corner gets Diag += K, edge (1,2)
    // gets Conn += -0.5 K, and the hypotenuse edge (2,3) gets 0.
    const double g = 0.5 / d;  // 1 / (4 area), 1/m2

    // D / 6 is a third of the area D / 2; const_cast is needed because the triangle corners arrive
    // as const references.
    for (const Tnode* p : corner) const_cast<Tnode*>(p)->NodeArea += d / 6.0;

    // Connection numbers of the edges (1,2), (1,3), (2,3) of the triangle.
    std::array<std::array<int, 3>, 3> edge{};
    for (int a = 0; a < 3; ++a)
      for (int m = a + 1; m < 3; ++m) {
        const int slot = FindSlot(equations, corner[static_cast<std::size_t>(a)]->Number - 1,
                                  corner[static_cast<std::size_t>(m)]->Number - 1);
        // Any missing edge of the triangle is reported near its first corner, p1.
        if (slot < 0) ThrowNearNode(p1.Number);
        edge[static_cast<std::size_t>(a)][static_cast<std::size_t>(m)] =
            equations.Connection[static_cast<std::size_t>(slot)];
      }

    for (int n = 1; n <= layerCount; ++n) {
      // Element transmissivity (m2/d): the mean of the corners, as a tensor when anisotropic.
      TTransmissivityTensor k{};
      if (anisotropic) {
        for (const Tnode* p : corner) {
          const TTransmissivityTensor kp = AnisotropicTransmissivity(p->Layers[static_cast<std::size_t>(n)].T,
                                                                     p->GetValue(ParamKind::AnisoDirection, n),
                                                                     p->GetValue(ParamKind::AnisoFactor, n));
          k.Kxx += kp.Kxx / 3.0;
          k.Kyy += kp.Kyy / 3.0;
          k.Kxy += kp.Kxy / 3.0;
        }
      } else {
        double mean = 0.0;
        // The isotropic branch uses |T|, while the anisotropic branch passes T unchanged to
        // AnisotropicTransmissivity.
        for (const Tnode* p : corner) mean += std::fabs(p->Layers[static_cast<std::size_t>(n)].T) / 3.0;
        k = {mean, mean, 0.0};
      }
      for (int a = 0; a < 3; ++a) {
        const auto ua = static_cast<std::size_t>(a);
        // 2 Kxy b c is the cross term of b K b^T when b_a and c_a pair with themselves.
        equations.Diag[equations.DiagIndex(n, corner[ua]->Number)] +=
            g * (k.Kxx * b[ua] * b[ua] + 2.0 * k.Kxy * b[ua] * c[ua] + k.Kyy * c[ua] * c[ua]);
        for (int m = a + 1; m < 3; ++m) {
          const auto um = static_cast<std::size_t>(m);
          // Each triangle sharing an edge adds its share to the same connection; the term is
          // symmetric in a and m, so one number serves both directions.
          equations.Conn[equations.ConnIndex(n, edge[ua][um])] +=
              g * (k.Kxx * b[ua] * b[um] + k.Kxy * (b[ua] * c[um] + b[um] * c[ua]) + k.Kyy * c[ua] * c[um]);
        }
      }
    }
  });

  // Area is copied only after every triangle has added its part.
  equations.Area.resize(static_cast<std::size_t>(nodeCount));
  for (int j = 1; j <= nodeCount; ++j) equations.Area[ZeroBased(j)] = model.Node(j)->NodeArea;
}

}  // namespace aquarond
