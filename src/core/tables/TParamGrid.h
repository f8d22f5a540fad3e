#pragma once
/// The "Param" table: the top head and, per aquifer, the vertical resistance above it, its
/// transmissivity, head and well discharge.

#include "tables/TFemDataGrid.h"

namespace aquarond {

/// Rows: 0 the top head H0; for aquifer n = 1 .. L the rows 4n - 3 .. 4n hold C<n>, T<n>, H<n>,
/// Q<n>. A model without aquifers still shows the rows of one.
class TParamGrid : public TFemDataGrid {
public:
  TParamGrid(const TModel& model, const TGlobalOptions& options);
  std::optional<TParamLaag> QuantityAt(int row) const override;
  void BuildRows() override;
  /// Levels with FormatLevel, the other values with FormatParameter; "-" in every row when the
  /// node does not exist. The head title of a fixed aquifer says "fixed".
  void ShowNode(int node) override;
  /// An index above L becomes 0 and one below 0 becomes L. Index 0 is the top head; otherwise the
  /// row of aquifer index is "vert. res." for kind 7 (an aquitard thickness), the row type of
  /// LastKind for kind 6 (a resistance then becomes the head) and for every other kind.
  void SelectQuantity(std::uint8_t& kind, int& index) override;

private:
  std::string HeadTitle(bool fixed) const;
};

}  // namespace aquarond
