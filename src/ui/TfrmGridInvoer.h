#pragma once
/// The base of the generators' input forms: pages of tables, each with a "&Change number to"
/// button and a spin box for its row count, and a pop-up menu of insert and delete commands.

#include <QWidget>
#include <vector>

class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace aquarond {

/// Input form of a generator. The derived form fills the pages, decides what the cells accept
/// and keeps the generator's tables in step with the cells.
class TfrmGridInvoer : public QWidget {
  Q_OBJECT
public:
  explicit TfrmGridInvoer(QWidget* parent = nullptr);

  /// Shows the pop-up menu of insert and delete commands at a global position.
  void PopupAt(const QPoint& globalPosition);
  /// The table of page p (0-based).
  QTableWidget* Table(int page) const;
  /// The page shown (0-based).
  int CurrentPage() const;
  /// Shows page p.
  void SetCurrentPage(int page);
  /// Selects a row of the first page (1-based), as for an error in it.
  void SelectFixedNodeRow(int row);
  /// Fills every page from the generator's input.
  virtual void Refill() = 0;

signals:
  /// The user changed the input (a cell, a row count, rows inserted or deleted).
  void inputChanged();

protected:
  /// Adds a page with its table, "&Change number to" button and spin box (rows minimum ..
  /// maximum); answers its 0-based number.
  int AddPage(const QString& title, int minimumRows, int maximumRows);
  /// The pop-up menu, filled by the derived form.
  QMenu* Popup() const { return popup_; }
  /// Called before the pop-up menu shows: enable its entries.
  virtual void UpdatePopup() = 0;
  /// "&Change number to" on a page: the row count becomes count.
  virtual void ChangeRowCount(int page, int count) = 0;
  /// True while the form itself writes cells (no input change).
  bool filling_ = false;

private:
  struct TPage {
    QTableWidget* Table = nullptr;
    QSpinBox* Count = nullptr;
  };
  QTabWidget* tabs_ = nullptr;
  QMenu* popup_ = nullptr;
  std::vector<TPage> pages_;

protected:
  /// The spin box of page p.
  QSpinBox* CountBox(int page) const { return pages_[static_cast<std::size_t>(page)].Count; }
};

}  // namespace aquarond
