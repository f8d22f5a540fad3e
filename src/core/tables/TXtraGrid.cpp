/*
 * Shows the extra registers defined in the top system, one row per register with its number and
 * name, and each register's value at one node through FormatRegister. Row r stands for register r
 * + 1 in both ShowNode and QuantityAt.
 */
#include "tables/TXtraGrid.h"

#include "model/TModel.h"
#include "support/NumberFormat.h"

namespace aquarond {

TXtraGrid::TXtraGrid(const TModel& model, const TGlobalOptions& options)
    : TFemDataGrid(model, options, 3, 2, {22, 90}, ParamKind::Xtra) {}

void TXtraGrid::BuildRows() {
  const TTopSystem& top = model_.TopSystem;
  SetRowCount(top.XtraCount());
  for (int r = 1; r <= top.XtraCount(); ++r) {
    SetCell(0, r - 1, "x" + std::to_string(r));
    SetCell(1, r - 1, " " + top.XtraName(r));
  }
}

void TXtraGrid::ShowNode(int number) {
  const Tnode* node = model_.Node(number);
  for (int row = 0; row < RowCount(); ++row)
    SetCell(ValueCol(), row, node ? FormatRegister(model_.GetValue(*node, row + 1, ParamKind::Xtra)) : std::string());
}

std::optional<TParamLaag> TXtraGrid::QuantityAt(int row) const {
  if (row < 0 || row >= RowCount()) return std::nullopt;
  return TParamLaag{ParamKind::Xtra, row + 1};
}

void TXtraGrid::SelectQuantity(std::uint8_t& kind, int& index) {
  const int count = RowCount();
  if (index == 0 && kind != ParamKind::Xtra) index = 1;
  // With two registers, index 3 becomes 1 and index 0 with the Xtra kind wraps to 2; with none,
  // the method returns after rewriting index.
  if (index > count) index = 1;
  if (index < 1) index = count;
  if (count == 0) return;
  SelectAndReport(index - 1, kind, index);
}

}  // namespace aquarond
