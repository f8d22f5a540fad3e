#pragma once
/// The "Thick" table: the level of the top of the model and, per aquifer, the thickness of the
/// aquitard above it and of the aquifer itself.

#include "tables/TFemDataGrid.h"

namespace aquarond {

/// Rows: 0 TOP; for aquifer n row 2n - 1 MC<n> (aquitard) and row 2n MT<n> (aquifer).
class TThickGrid : public TFemDataGrid {
public:
  TThickGrid(const TModel& model, const TGlobalOptions& options);
  std::optional<TParamLaag> QuantityAt(int row) const override;
  void BuildRows() override;
  /// Every value with FormatLevel; empty values without thickness data or node.
  void ShowNode(int node) override;
  /// An index above L becomes 0 and one below 0 becomes L; index 0 is "top level". Otherwise kind
  /// 0 selects the aquitard row and kinds 1 .. 3 the aquifer row; kind 5 (paging on from "top
  /// level") selects the aquitard row; any other kind keeps the row type of LastKind, where a
  /// previous "top level" selects "top level" again for index 1 (coming back from another
  /// table) and the aquitard row otherwise.
  void SelectQuantity(std::uint8_t& kind, int& index) override;
};

}  // namespace aquarond
