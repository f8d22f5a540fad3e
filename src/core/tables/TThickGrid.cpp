/*
 * Shows, for one node, the top level followed by an aquitard row and an aquifer thickness row per
 * aquifer, and converts between rows and quantities in both directions through ThickQuantity.
 * SelectQuantity picks the aquitard or aquifer row of the requested aquifer from the incoming kind
 * and the previously selected kind.
 */
#include "tables/TThickGrid.h"

#include "model/TModel.h"
#include "options/TGlobalOptions.h"
#include "support/NumberFormat.h"

namespace aquarond {

namespace {

/// The quantity of a row of the table.
TParamLaag ThickQuantity(int row) {
  if (row == 0) return {ParamKind::Top, 0};
  // Odd rows are aquitards and even rows aquifers: row 3 gives the aquitard of aquifer (3 - 1) / 2
  // + 1 = 2, and row 4 gives the aquifer of (4 - 1) / 2 + 1 = 2 by integer division.
  const int kind = row % 2 == 1 ? ParamKind::AquitardThickness : ParamKind::AquiferThickness;
  return {static_cast<std::uint8_t>(kind), (row - 1) / 2 + 1};
}

}  // namespace

TThickGrid::TThickGrid(const TModel& model, const TGlobalOptions& options)
    : TFemDataGrid(model, options, 3, 2, {18, 90}, ParamKind::Top) {}

void TThickGrid::BuildRows() {
  const std::string unit = options_.UnitBracket();
  SetRowCount(1 + 2 * Layers());
  SetCell(0, 0, "0");
  SetCell(1, 0, "top level         " + unit + "]");
  for (int n = 1; n <= Layers(); ++n) {
    SetCell(0, 2 * n - 1, LayerText(n));
    SetCell(1, 2 * n - 1, "aquitard          " + unit + "]");
    SetCell(1, 2 * n, "aquifer            " + unit + "]");
  }
}

void TThickGrid::ShowNode(int number) {
  const Tnode* node = model_.Node(number);
  const bool data = node != nullptr && model_.HasThickness();
  for (int row = 0; row < RowCount(); ++row) {
    const TParamLaag quantity = ThickQuantity(row);
    SetCell(ValueCol(), row,
            data ? FormatLevel(model_.GetValue(*node, quantity.Index, quantity.Kind), Wide()) : std::string());
  }
}

std::optional<TParamLaag> TThickGrid::QuantityAt(int row) const {
  if (row < 0 || row >= RowCount()) return std::nullopt;
  const TParamLaag quantity = ThickQuantity(row);
  return quantity;
}

void TThickGrid::SelectQuantity(std::uint8_t& kind, int& index) {
  const int layers = Layers();
  // With three aquifers, index 4 wraps to the top-level row 0 and index -1 wraps to aquifer 3.
  if (index > layers) index = 0;
  if (index < 0) index = layers;
  if (index == 0) {
    SelectAndReport(0, kind, index);
    return;
  }
  bool aquitard;
  if (kind == ParamKind::Resistance || kind == ParamKind::Top) {
    aquitard = true;
  } else if (kind >= ParamKind::Transmissivity && kind <= ParamKind::Discharge) {
    aquitard = false;
  } else if (LastKind == ParamKind::Top) {
    if (index == 1) {
      SelectAndReport(0, kind, index);
      return;
    }
    aquitard = true;
  } else {
    aquitard = LastKind != ParamKind::AquiferThickness;
  }
  // Aquifer 2 maps to row 3 as aquitard and to row 4 as aquifer, the inverse of ThickQuantity.
  SelectAndReport(aquitard ? 2 * index - 1 : 2 * index, kind, index);
}

}  // namespace aquarond
