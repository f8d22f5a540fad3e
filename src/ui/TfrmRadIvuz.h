#pragma once
/// "RadIvuz": the input form of the mesh generator with its pages of fixed nodes (with their
/// spacing), triangles and quadrangles.

#include <QAction>

#include "TfrmGridInvoer.h"

namespace aquarond {

class TMesh;

/// The mesh generator's input form over the generator's tables (not owned). Every accepted key
/// returns the generator to step 0; edits go straight into the tables.
class TfrmRadIvuz : public TfrmGridInvoer {
  Q_OBJECT
public:
  /// Pages: 0 fixed nodes, 1 triangles, 2 quadrangles.
  static constexpr int FixedNodePage = 0;
  static constexpr int TrianglePage = 1;
  static constexpr int QuadranglePage = 2;
  /// Width of the panel while the form is shown, pixels.
  static constexpr int PanelWidth = 249;

  explicit TfrmRadIvuz(TMesh& mesh, QWidget* parent = nullptr);
  void Refill() override;
  /// The pop-up menu's command with that object name (tests), or null.
  QAction* PopupCommand(const QString& name) const;
  /// Copies the fixed-node table to the clipboard: tab-separated x, y and spacing, a line a row.
  void Copy();
  /// Pastes tab-separated rows of the clipboard into the fixed nodes from the current row.
  void Paste();

protected:
  void UpdatePopup() override;
  void ChangeRowCount(int page, int count) override;
  /// Keeps the keys a cell takes: see the class comment of the cell filter.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::vector<std::vector<std::string>>& Rows(int page);
  const std::vector<std::vector<std::string>>& Rows(int page) const;
  void FillPage(int page);
  void CellEdited(int page, int row, int column);
  void Changed();
  int SelectedRow(int page) const;
  void InsertRow(int page);
  void DeleteRow(int page);

  TMesh& mesh_;
  QAction* copy_ = nullptr;
  QAction* paste_ = nullptr;
  QAction* insert_[3] = {};
  QAction* delete_[3] = {};
};

}  // namespace aquarond
