/*
 * Shows the storativity of each aquifer at one node, one row per aquifer, and maps row r to the
 * storativity quantity of aquifer r + 1. BuildRows sets the row count that ShowNode, QuantityAt
 * and SelectQuantity all read, so it must run first.
 */
#include "tables/TStoraGrid.h"

#include "model/TModel.h"
#include "support/NumberFormat.h"

namespace aquarond {

TStoraGrid::TStoraGrid(const TModel& model, const TGlobalOptions& options)
    : TFemDataGrid(model, options, 3, 2, {18, 90}, ParamKind::Storativity) {}

void TStoraGrid::BuildRows() {
  SetRowCount(Layers());
  for (int n = 1; n <= Layers(); ++n) {
    SetCell(0, n - 1, LayerText(n));
    SetCell(1, n - 1, "coefficient");
  }
}

void TStoraGrid::ShowNode(int number) {
  const Tnode* node = model_.Node(number);
  const bool data = node != nullptr && model_.HasStorativity();
  for (int row = 0; row < RowCount(); ++row)
    SetCell(ValueCol(), row,
            data ? FormatParameter(model_.GetValue(*node, row + 1, ParamKind::Storativity), Wide()) : std::string());
}

std::optional<TParamLaag> TStoraGrid::QuantityAt(int row) const {
  if (row < 0 || row >= RowCount()) return std::nullopt;
  return TParamLaag{ParamKind::Storativity, row + 1};
}

void TStoraGrid::SelectQuantity(std::uint8_t& kind, int& index) {
  const int count = RowCount();
  if (index == 0 && kind != ParamKind::Storativity) index = 1;
  // With three rows, index 4 becomes 1 and index 0 with the storativity kind wraps to 3; with no
  // rows the method returns after index has already been rewritten.
  if (index > count) index = 1;
  if (index < 1) index = count;
  if (count == 0) return;
  SelectAndReport(index - 1, kind, index);
}

}  // namespace aquarond
