#pragma once
/// The "Stor" table: the storativity of every aquifer.

#include "tables/TFemDataGrid.h"

namespace aquarond {

/// Rows: row n - 1 S<n>.
class TStoraGrid : public TFemDataGrid {
public:
  TStoraGrid(const TModel& model, const TGlobalOptions& options);
  std::optional<TParamLaag> QuantityAt(int row) const override;
  void BuildRows() override;
  /// Every value with FormatParameter; empty without storativity data or node.
  void ShowNode(int node) override;
  /// Index 0 with a kind other than 11 becomes 1; an index above L becomes 1 and one below 1
  /// becomes L; row index - 1.
  void SelectQuantity(std::uint8_t& kind, int& index) override;
};

}  // namespace aquarond
