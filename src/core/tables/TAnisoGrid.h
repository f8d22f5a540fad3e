#pragma once
/// The "Aniso" table: per aquifer the direction of the principal axis and the anisotropy factor.

#include "tables/TFemDataGrid.h"

namespace aquarond {

/// Rows: for aquifer n row 2n - 2 AD<n> (direction) and row 2n - 1 AF<n> (factor).
class TAnisoGrid : public TFemDataGrid {
public:
  TAnisoGrid(const TModel& model, const TGlobalOptions& options);
  std::optional<TParamLaag> QuantityAt(int row) const override;
  void BuildRows() override;
  /// Every value with FormatParameter; empty without anisotropy data or node.
  void ShowNode(int node) override;
  /// Index 0 with a kind other than 9 or 10 becomes 1; an index above L becomes 1 and one below
  /// 1 becomes L; the direction or factor row of that aquifer as LastKind says.
  void SelectQuantity(std::uint8_t& kind, int& index) override;
};

}  // namespace aquarond
