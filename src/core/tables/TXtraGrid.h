#pragma once
/// The "Xtra" table: the extra registers of the top-system store with their names.

#include "tables/TFemDataGrid.h"

namespace aquarond {

/// Columns register ("x" and its number), name, value; row r - 1 holds register r (X<r>).
class TXtraGrid : public TFemDataGrid {
public:
  TXtraGrid(const TModel& model, const TGlobalOptions& options);
  /// The register column "x<r>".
  int TitleColumn() const override { return 0; }
  std::optional<TParamLaag> QuantityAt(int row) const override;
  void BuildRows() override;
  /// Every value with FormatRegister; empty without node.
  void ShowNode(int node) override;
  /// Index 0 with a kind other than 30 becomes 1; an index above the register count becomes 1
  /// and one below 1 the count; row index - 1.
  void SelectQuantity(std::uint8_t& kind, int& index) override;
};

}  // namespace aquarond
