/*
 * Maps the 37 columns of a flux file to their names, to the set of columns a model writes, and to
 * values in a balance record. Columns 1 .. 21 come from an aquifer's row of TFluxRecord. Columns
 * 22 .. 37 come from row 0, shifted down by FluxRowValues, and only for aquifer 1.
 */
#include "calc/results/FluxColumns.h"

#include "model/TTopSystem.h"
#include "support/Index.h"

namespace aquarond {

namespace {

/// Names of columns 1 .. 37: the aquifer rows' 21, then row 0's 16.
constexpr std::array<const char*, FluxColumnCount> ColumnNames = {
    " TopSystem", " TopSysOut", " TopSys-In", "   Leakage", "  Leak-Out", "   Leak-In", "   Lateral", " Later-Out",
    "  Later-In", "  Boundary", " Bound-Out", "  Bound-In", " Well-flow", "  Well-Out", "   Well-In", "   Storage",
    " Stora-Inc", " Stora-Dec", "     Error", " Total-Out", "  Total-In", "  Prec-Tot", "  Prec-Out", "   Prec-In",
    " Drain1Out", " Drain2Out", " Drain3Out", "River1-Tot", "River1-Out", " River1-In", "River2-Tot", "River2-Out",
    " River2-In", " Evapo-Out", "  Wadi-Tot", "  Wadi-Out", "   Wadi-In"};

// Appends first .. last inclusive, in ascending order; adds nothing when first > last.
void AddRange(std::vector<int>& columns, int first, int last) {
  for (int c = first; c <= last; ++c) columns.push_back(c);
}

}  // namespace

std::string FluxColumnName(int column) {
  if (column < 1 || column > FluxColumnCount) return "";
  return ColumnNames[ZeroBased(column)];
}

// The blocks are appended in column order, so the result stays ascending. Drains give one column
// each, up to three. Example: precipitation and one river give 1 .. 21, 22 .. 24 and 28 .. 30.
std::vector<int> PresentFluxColumns(const TTopSystem& topSystem) {
  std::vector<int> columns;
  AddRange(columns, 1, FluxRowValues);
  if (topSystem.PrecipitationCount() > 0) AddRange(columns, 22, 24);
  const int drains = topSystem.DrainCount();
  if (drains >= 1) columns.push_back(25);
  if (drains >= 2) columns.push_back(26);
  if (drains >= 3) columns.push_back(27);
  if (topSystem.RiverCount() >= 1) AddRange(columns, 28, 30);
  if (topSystem.RiverCount() >= 2) AddRange(columns, 31, 33);
  if (topSystem.EvaporationCount() > 0) columns.push_back(34);
  if (topSystem.WadiCount() > 0) AddRange(columns, 35, 37);
  return columns;
}

// Example: column 23 for aquifer 1 reads row 0, value 2; for aquifer 2 it gives 0. Aquifers above
// 2 give 0 because the record has only two aquifer rows.
double FluxColumnValue(const TFluxRecord& record, int aquifer, int column) {
  if (aquifer < 1 || aquifer > 2 || column < 1 || column > FluxColumnCount) return 0.0;
  if (column <= FluxRowValues) return record.At(aquifer, column);
  return aquifer == 1 ? record.At(0, column - FluxRowValues) : 0.0;
}

}  // namespace aquarond
