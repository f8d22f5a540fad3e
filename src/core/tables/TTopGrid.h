#pragma once
/// The "Top" table: the top systems that exist (precipitation, drains, rivers, evaporation, wadi
/// recharge), one row per quantity, a blank row between two systems.

#include "tables/TFemDataGrid.h"

namespace aquarond {

/// Columns title (110 pixels), value. A row's quantity is read from its title: the first
/// character names the system, the seventh (drain, river), thirteenth (evaporation) or twelfth
/// (wadi recharge) the quantity and the eighth the system number.
class TTopGrid : public TFemDataGrid {
public:
  TTopGrid(const TModel& model, const TGlobalOptions& options);
  /// The titles stand in column 0.
  int TitleColumn() const override { return 0; }
  /// The quantity of a title row (it also becomes LastSystem); nothing for a separator.
  std::optional<TParamLaag> RowToQuantity(int row) override;
  std::optional<TParamLaag> QuantityAt(int row) const override;
  void BuildRows() override;
  /// Levels with FormatLevel, the other values with FormatParameter; separators stay blank.
  void ShowNode(int node) override;
  /// Selects the row of LastKind in system LastSystem, or the first row when there is none; kind
  /// and index are not consulted.
  void SelectQuantity(std::uint8_t& kind, int& index) override;

  /// Page Down (step 1) or Page Up (-1): the first row of the next or previous system, wrapping
  /// round; its quantity in kind and index.
  void PageSystem(int step, std::uint8_t& kind, int& index);
  /// Down (1) or Up (-1): the next or previous title row, over a separator; the selection stays
  /// at the first and last row. Its quantity in kind and index.
  void MoveRow(int step, std::uint8_t& kind, int& index);
  /// True for a separator row.
  bool IsSeparator(int row) const;

  /// The system number last selected (the index of a drain or river quantity; 1 for the others).
  int LastSystem = 1;
};

}  // namespace aquarond
