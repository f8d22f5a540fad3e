#pragma once
/// The coefficients of the finite-element equations of the network, and their assembly.

#include <cstddef>
#include <vector>

#include "support/Errors.h"
#include "support/Index.h"

namespace aquarond {

class TModel;

/// The assembly found a network it cannot build equations for. The message is one of
/// "node connections out of range [<number>]", "Griderror : element = <P1> <P2> <P3>" and
/// "Griderror near node <P1> " (node numbers 1-based, the last text ends in a blank).
class TAssemblyError : public TAquarondError {
public:
  explicit TAssemblyError(const std::string& message) : TAquarondError(message) {}
};

/// The assembled equations of a network with N nodes and L aquifers: per aquifer a diagonal
/// coefficient per node and a coupling coefficient per connection (undirected edge), and the
/// connections of every node in node order.
///
/// Layout (flat, filled by AssembleEquations): Diag[(n - 1) * N + (j - 1)] for aquifer n and
/// node j; Conn[(n - 1) * C + c] for aquifer n and connection c (0-based, C connections);
/// the neighbour slots of node j are RowStart[j - 1] .. RowStart[j] - 1, in the order of the
/// node's neighbour list, each with the 0-based index of the neighbour (Neighbour) and the
/// connection number (Connection). Coefficients are in m2/d.
class TEquations {
public:
  int NodeCount() const { return nodeCount_; }              ///< N
  int LayerCount() const { return layerCount_; }            ///< L
  int ConnectionCount() const { return connectionCount_; }  ///< C

  /// DiagCoef of aquifer n (1 .. L) at node j (1 .. N), m2/d.
  double DiagCoef(int aquifer, int node) const { return Diag[DiagIndex(aquifer, node)]; }
  /// ConnCoef of aquifer n (1 .. L) for connection c (0 .. C - 1), m2/d; the same for both
  /// directions, negative for the edges of acute triangles.
  double ConnCoef(int aquifer, int connection) const { return Conn[ConnIndex(aquifer, connection)]; }

  /// Flat position of (aquifer 1-based, node 1-based) in Diag and in every per-node array of
  /// the calculation.
  std::size_t DiagIndex(int aquifer, int node) const {
    return ZeroBased(aquifer) * static_cast<std::size_t>(nodeCount_) + ZeroBased(node);
  }
  /// Flat position of (aquifer 1-based, connection 0-based) in Conn.
  std::size_t ConnIndex(int aquifer, int connection) const {
    return ZeroBased(aquifer) * static_cast<std::size_t>(connectionCount_) + static_cast<std::size_t>(connection);
  }

  std::vector<double> Diag;     ///< DiagCoef, aquifer by aquifer, m2/d
  std::vector<double> Conn;     ///< ConnCoef, aquifer by aquifer, m2/d
  std::vector<int> RowStart;    ///< N + 1 offsets into Neighbour and Connection
  std::vector<int> Neighbour;   ///< 0-based node index of each neighbour slot
  std::vector<int> Connection;  ///< connection number of each neighbour slot
  std::vector<double> Area;     ///< NodeArea of node j at [j - 1], m2 (also stored on the nodes)

private:
  friend void AssembleEquations(TModel& model, TEquations& equations);
  int nodeCount_ = 0;
  int layerCount_ = 0;
  int connectionCount_ = 0;
};

/// Assembles the equations of the model: zeroes the coefficients and every node's NodeArea,
/// numbers the connections (stored in every node's ConnectionNumbers, which are sized to the
/// node's neighbours when they are not), and adds every triangle of the network once, from its
/// lowest-numbered corner, with linear elements. The element transmissivity is the mean of the
/// corners' |kD|, or, when the model has anisotropy data, the mean of the corners' tensors
/// (AnisotropicTransmissivity). Each corner receives a third of the triangle's area.
///
/// Throws TAssemblyError for a network it cannot use: a new connection number of 3 N or more,
/// a triangle of zero area, a triangle edge missing from a neighbour list, or a neighbour list
/// that is not symmetric. The heads are never touched; after an error the coefficients are not
/// usable.
void AssembleEquations(TModel& model, TEquations& equations);

}  // namespace aquarond
