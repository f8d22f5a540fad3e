/*
 * Fills the Param table: row 0 is the top head, followed by a block of four rows per aquifer whose
 * position fixes the kind through BlockKinds and RowType. ShowNode writes levels and parameters
 * row by row. SelectQuantity maps a kind and an aquifer index back to a row, keeping the row type
 * last chosen.
 */
#include "tables/TParamGrid.h"

#include <algorithm>

#include "model/TModel.h"
#include "options/TGlobalOptions.h"
#include "support/NumberFormat.h"

namespace aquarond {

namespace {

/// Position of a kind in an aquifer's block of four rows.
int RowType(int kind) {
  // This is the inverse of BlockKinds; any kind outside a block maps to the head row.
  switch (kind) {
    case ParamKind::Resistance: return 0;
    case ParamKind::Transmissivity: return 1;
    case ParamKind::Discharge: return 3;
    default: return 2;  // the head
  }
}

constexpr std::uint8_t BlockKinds[] = {ParamKind::Resistance, ParamKind::Transmissivity, ParamKind::Head,
                                       ParamKind::Discharge};

}  // namespace

TParamGrid::TParamGrid(const TModel& model, const TGlobalOptions& options)
    : TFemDataGrid(model, options, 3, 2, {18, 90}, ParamKind::Head) {}

std::string TParamGrid::HeadTitle(bool fixed) const {
  return (fixed ? "head      fixed  " : "head               ") + options_.UnitBracket() + "]";
}

void TParamGrid::BuildRows() {
  // At least one aquifer block is built, so a model without aquifers still has 5 rows.
  const int aquifers = std::max(Layers(), 1);
  SetRowCount(1 + 4 * aquifers);
  SetCell(0, 0, "0");
  SetCell(1, 0, HeadTitle(false));
  const std::string unit = options_.UnitBracket();
  for (int n = 1; n <= aquifers; ++n) {
    // Aquifer n starts at row 4n - 3, so aquifer 2 takes rows 5 to 8.
    const int first = 4 * n - 3;
    SetCell(0, first, LayerText(n));
    SetCell(1, first, "vert. res.          [d]");
    SetCell(1, first + 1, "trans.          " + unit + "\xC2\xB2/d]");
    SetCell(1, first + 2, HeadTitle(false));
    SetCell(1, first + 3, "discharge   " + unit + "\xC2\xB3/d]");
  }
}

void TParamGrid::ShowNode(int number) {
  const Tnode* node = model_.Node(number);
  const int value = ValueCol();
  if (node == nullptr) {
    // Without a node every value cell shows a dash.
    for (int row = 0; row < RowCount(); ++row) SetCell(value, row, "-");
    return;
  }
  const bool wide = Wide();
  SetCell(value, 0, FormatLevel(model_.GetValue(*node, 0, ParamKind::Head), wide));
  for (int row = 1; row < RowCount(); ++row) {
    // Row 6, for example, gives aquifer (6 - 1) / 4 + 1 = 2 and kind BlockKinds[1], the
    // transmissivity.
    const int n = (row - 1) / 4 + 1;
    const int kind = BlockKinds[(row - 1) % 4];
    // Rows of the one-aquifer block that a model without aquifers still gets show a dash.
    if (n > Layers()) {
      SetCell(value, row, "-");
      continue;
    }
    const double x = model_.GetValue(*node, n, kind);
    SetCell(value, row, kind == ParamKind::Head ? FormatLevel(x, wide) : FormatParameter(x, wide));
    // The head title is rewritten for each node because the fixed mark depends on the node.
    if (kind == ParamKind::Head) SetCell(1, row, HeadTitle(node->IsFixed(n)));
  }
}

std::optional<TParamLaag> TParamGrid::QuantityAt(int row) const {
  if (row < 0 || row >= RowCount()) return std::nullopt;
  const TParamLaag quantity =
      row == 0 ? TParamLaag{ParamKind::Head, 0} : TParamLaag{BlockKinds[(row - 1) % 4], (row - 1) / 4 + 1};
  return quantity;
}

void TParamGrid::SelectQuantity(std::uint8_t& kind, int& index) {
  const int layers = Layers();
  // Wrapping runs over 0 .. L, where 0 is the top head, so paging past aquifer L lands on H0.
  if (index > layers) index = 0;
  if (index < 0) index = layers;
  if (index == 0) {
    SelectAndReport(0, kind, index);
    return;
  }
  // The row type follows LastKind, so paging from T1 lands on T2. An aquitard thickness maps to
  // the resistance row, and an aquifer thickness maps to the head row when the last kind was a
  // resistance.
  int type = RowType(LastKind);
  if (kind == ParamKind::AquitardThickness) {
    type = 0;
  } else if (kind == ParamKind::AquiferThickness && type == 0) {
    type = 2;
  }
  // For example, index 2 with type 3 selects row 4 * 1 + 1 + 3 = 8, which holds Q2.
  SelectAndReport(4 * (index - 1) + 1 + type, kind, index);
}

}  // namespace aquarond
