#pragma once
/// A Qt table model over one data table of the core: its cells as texts, and the look of its
/// selected cell.

#include <QAbstractTableModel>

namespace aquarond {

class TFemDataGrid;
struct TMainStatus;

/// Shows a TFemDataGrid (not owned; it outlives the model) to a QTableView. The grid's selected
/// cell is drawn in bold, black on white in walking mode, on green in drawing mode, on red in
/// alter-grid mode and in the selection colour in input mode while its row is the current
/// quantity of the shared selection; otherwise in the button-face colour. Call Refresh after the
/// grid changed.
class TFemGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  /// The role that tells whether a cell is the grid's selected cell (bool).
  static constexpr int SelectedCellRole = Qt::UserRole + 1;

  TFemGridModel(TFemDataGrid& grid, const TMainStatus& status, QObject* parent = nullptr);

  TFemDataGrid& Grid() { return grid_; }
  /// The grid's rows and texts changed (rows may have come or gone).
  void Refresh();
  /// Only the grid's texts or its selected cell changed.
  void ValuesChanged();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  /// True when the grid's selected row shows the current quantity.
  bool SelectionIsCurrent() const;

private:
  TFemDataGrid& grid_;
  const TMainStatus& status_;
};

}  // namespace aquarond
