#pragma once
/// The columns of a file of times and fluxes: the water-balance record of one node group, its
/// column names and the columns a model writes.

#include <array>
#include <string>
#include <vector>

#include "support/Index.h"

namespace aquarond {

class TModel;
class TTopSystem;

/// Values per row of the balance record; also the number of per-aquifer flux columns.
inline constexpr int FluxRowValues = 21;
/// Top-system values of row 0 that become flux columns (22 .. 37).
inline constexpr int FluxTopValues = 16;
/// Highest flux column number.
inline constexpr int FluxColumnCount = FluxRowValues + FluxTopValues;

/// The water balance of one node group in the layout the flux files write. Row 0 holds the top
/// systems (values 1 .. 16 used), rows 1 and 2 the aquifers (values 1 .. 21). Every value is a
/// flow in m3/d, a net term positive when water leaves the group. Columns are 1-based: use At.
struct TFluxRecord {
  std::array<std::array<double, FluxRowValues>, 3> Rows{};  ///< [row][column - 1], m3/d

  /// Value of row 0 .. 2, column 1 .. 21.
  double& At(int row, int column) { return Rows[static_cast<std::size_t>(row)][ZeroBased(column)]; }
  /// Value of row 0 .. 2, column 1 .. 21.
  double At(int row, int column) const { return Rows[static_cast<std::size_t>(row)][ZeroBased(column)]; }
  bool operator==(const TFluxRecord&) const = default;
};

/// Computes the transient water balance of the group of a result slot for a flux file.
/// The calculation owns the implementation (it knows the heads at the start of the step).
class TFluxSource {
public:
  virtual ~TFluxSource() = default;
  /// The balance of the nodes whose result-file bit `slot` (1 .. 128) is set, with the heads
  /// on the nodes and the time step timeStep (d); a time step of 0 gives no storage term.
  virtual TFluxRecord GroupBalance(const TModel& model, int slot, double timeStep) = 0;
};

/// The 10-character name of flux column 1 .. 37 ("  Prec-Tot", " TopSystem", ...); "" outside.
std::string FluxColumnName(int column);

/// The flux columns (1-based, ascending) a model with these top systems writes: 1 .. 21 always,
/// 22 .. 24 with precipitation, 25 .. 27 one per drain system, 28 .. 30 with a river system,
/// 31 .. 33 with two, 34 with evaporation, 35 .. 37 with wadi recharge.
std::vector<int> PresentFluxColumns(const TTopSystem& topSystem);

/// The value of flux column `column` (1 .. 37) for aquifer `aquifer` (1 .. 2) from a balance
/// record: columns 1 .. 21 from the aquifer's row; columns 22 .. 37 from row 0 for aquifer 1
/// and 0 for the other aquifers.
double FluxColumnValue(const TFluxRecord& record, int aquifer, int column);

}  // namespace aquarond
