#pragma once
/// The label table below the tabs: the node's label in every label set.

#include "tables/TFemDataGrid.h"

namespace aquarond {

/// Columns label-set name (99 pixels), label text; row k - 1 holds set k (lb<k>).
class TLabelGrid : public TFemDataGrid {
public:
  TLabelGrid(const TModel& model, const TGlobalOptions& options);
  std::optional<TParamLaag> QuantityAt(int row) const override;
  void BuildRows() override;
  /// The node's label texts; empty without node.
  void ShowNode(int node) override;
  /// Always row 0: label set 1.
  void SelectQuantity(std::uint8_t& kind, int& index) override;
};

}  // namespace aquarond
