#pragma once
/// "Network grid generator": the input form of the grid generator with its pages of fixed
/// nodes, segments and regions.

#include <QAction>

#include "TfrmGridInvoer.h"

namespace aquarond {

class TGrid;

/// The grid generator's input form over the generator's tables (not owned). Every edit goes
/// straight into the tables and returns the generator to step 0 as the generator decides.
class TfrmVerEvev : public TfrmGridInvoer {
  Q_OBJECT
public:
  /// Pages: 0 fixed nodes, 1 segments, 2 regions.
  static constexpr int FixedNodePage = 0;
  static constexpr int SegmentPage = 1;
  static constexpr int RegionPage = 2;

  explicit TfrmVerEvev(TGrid& grid, QWidget* parent = nullptr);
  void Refill() override;
  /// The pop-up menu's command with that object name (tests), or null.
  QAction* PopupCommand(const QString& name) const;
  /// Copies the fixed-node table to the clipboard: tab-separated x and y, a line per row.
  void Copy();
  /// Pastes tab-separated rows of the clipboard into the current page from the current row.
  void Paste();

protected:
  void UpdatePopup() override;
  void ChangeRowCount(int page, int count) override;

private:
  /// The generator's rows of a page.
  std::vector<std::vector<std::string>>& Rows(int page);
  void FillPage(int page);
  void CellEdited(int page, int row, int column);
  /// After a change of the tables: refill and tell.
  void Changed(bool fixedNodes);
  /// The entry number (1-based) of the selected column of a segment or region page, or 0.
  int SelectedEntry(int page) const;
  int SelectedRow(int page) const;

  TGrid& grid_;
  QAction* copy_ = nullptr;
  QAction* paste_ = nullptr;
  QAction* insert_[3] = {};
  QAction* delete_[3] = {};
  QAction* entryTo_[2] = {};    ///< "node to segment", "segment to region"
  QAction* entryFrom_[2] = {};  ///< "node from segment", "segment from region"
};

}  // namespace aquarond
