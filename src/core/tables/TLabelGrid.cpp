/*
 * Fills the label table with one row per label set: the set's name in column 0 and the current
 * node's label in the value column.
 */
#include "tables/TLabelGrid.h"

#include "model/TModel.h"

namespace aquarond {

TLabelGrid::TLabelGrid(const TModel& model, const TGlobalOptions& options)
    : TFemDataGrid(model, options, 2, 1, {99}, ParamKind::Label) {}

void TLabelGrid::BuildRows() {
  SetRowCount(model_.LabelSetCount());
  // Each name gets a leading blank, which CaptionOfSelection strips again.
  for (int k = 1; k <= model_.LabelSetCount(); ++k) SetCell(0, k - 1, " " + model_.LabelSet(k).SetName);
}

void TLabelGrid::ShowNode(int number) {
  const Tnode* node = model_.Node(number);
  for (int row = 0; row < RowCount(); ++row)
    SetCell(ValueCol(), row, node ? model_.LabelText(*node, row + 1) : std::string());
}

std::optional<TParamLaag> TLabelGrid::QuantityAt(int row) const {
  if (row < 0 || row >= RowCount()) return std::nullopt;
  return TParamLaag{ParamKind::Label, row + 1};
}

void TLabelGrid::SelectQuantity(std::uint8_t& kind, int& index) {
  // The given kind and index are not used: a table with rows always selects set 1.
  if (RowCount() == 0) return;
  SelectAndReport(0, kind, index);
}

}  // namespace aquarond
