/*
 * Fills the anisotropy table with two rows per aquifer, direction first and then factor.
 * AnisoQuantity maps a row to its quantity, ShowNode fills the value column from the model, and
 * SelectQuantity wraps the aquifer index and picks the row that LastKind names.
 */
#include "tables/TAnisoGrid.h"

#include "model/TModel.h"
#include "support/NumberFormat.h"

namespace aquarond {

namespace {

// Even rows are directions and odd rows are factors, and the aquifer is row / 2 + 1; row 3, for
// example, gives the factor of aquifer 2.
TParamLaag AnisoQuantity(int row) {
  const int kind = row % 2 == 0 ? ParamKind::AnisoDirection : ParamKind::AnisoFactor;
  return {static_cast<std::uint8_t>(kind), row / 2 + 1};
}

}  // namespace

TAnisoGrid::TAnisoGrid(const TModel& model, const TGlobalOptions& options)
    : TFemDataGrid(model, options, 3, 2, {18, 90}, ParamKind::AnisoDirection) {}

void TAnisoGrid::BuildRows() {
  SetRowCount(2 * Layers());
  for (int n = 1; n <= Layers(); ++n) {
    SetCell(0, 2 * n - 2, LayerText(n));
    SetCell(1, 2 * n - 2, "direction      [deg]");
    SetCell(1, 2 * n - 1, "factor             [%]");
  }
}

void TAnisoGrid::ShowNode(int number) {
  const Tnode* node = model_.Node(number);
  // Without a node or without anisotropy data, every value cell is cleared instead of formatted.
  const bool data = node != nullptr && model_.HasAnisotropy();
  for (int row = 0; row < RowCount(); ++row) {
    const TParamLaag quantity = AnisoQuantity(row);
    SetCell(ValueCol(), row,
            data ? FormatParameter(model_.GetValue(*node, quantity.Index, quantity.Kind), Wide()) : std::string());
  }
}

std::optional<TParamLaag> TAnisoGrid::QuantityAt(int row) const {
  if (row < 0 || row >= RowCount()) return std::nullopt;
  const TParamLaag quantity = AnisoQuantity(row);
  return quantity;
}

void TAnisoGrid::SelectQuantity(std::uint8_t& kind, int& index) {
  const int layers = Layers();
  // A kind from another table with index 0, such as the top head H0, maps to aquifer 1 instead of
  // wrapping round to the last aquifer.
  if (index == 0 && kind != ParamKind::AnisoDirection && kind != ParamKind::AnisoFactor) index = 1;
  if (index > layers) index = 1;
  if (index < 1) index = layers;
  // With no aquifers the index ends as 0 or 1, but no row is selected and kind is left as given.
  if (layers == 0) return;
  // For example, index 3 with LastKind AnisoFactor selects row 2 * 3 - 2 + 1 = 5; that row's
  // quantity then overwrites kind and index.
  SelectAndReport(2 * index - 2 + (LastKind == ParamKind::AnisoFactor ? 1 : 0), kind, index);
}

}  // namespace aquarond
