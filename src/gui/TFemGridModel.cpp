/*
 * Presents a TFemDataGrid to a Qt table view. Row counts, column counts and cell texts are read
 * from the grid on every call, so the model holds no copy and must be told of changes: Refresh
 * when rows may have changed, ValuesChanged when only texts did. Only the grid's one selected cell
 * gets a special look, chosen by whether its row holds the quantity named in the shared status and
 * by the status mode. Other cells only shade the fixed columns.
 */
#include "TFemGridModel.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QPalette>

#include "model/TMainStatus.h"
#include "tables/TFemDataGrid.h"

namespace aquarond {

TFemGridModel::TFemGridModel(TFemDataGrid& grid, const TMainStatus& status, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), status_(status) {}

void TFemGridModel::Refresh() {
  // An empty reset is enough: the view drops its cached indexes and asks rowCount, columnCount and
  // data of the grid anew.
  beginResetModel();
  endResetModel();
}

void TFemGridModel::ValuesChanged() {
  // With no rows the bottom-right index would be invalid, so nothing is announced.
  if (grid_.RowCount() == 0) return;
  emit dataChanged(index(0, 0), index(grid_.RowCount() - 1, grid_.ColCount() - 1));
}

int TFemGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.RowCount(); }

int TFemGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.ColCount(); }

bool TFemGridModel::SelectionIsCurrent() const {
  const std::optional<TParamLaag> quantity = grid_.QuantityAt(grid_.Row());
  return quantity && quantity->Kind == status_.Kind && quantity->Index == status_.Index;
}

QVariant TFemGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const bool selected = index.row() == grid_.Row() && index.column() == grid_.Col();
  switch (role) {
    case Qt::DisplayRole:
    // The grid takes the column first and the row second, the reverse of Qt's order.
    case Qt::EditRole: return QString::fromStdString(grid_.Cell(index.column(), index.row()));
    case Qt::TextAlignmentRole:
      // The value column is right-aligned only when the grid has fixed columns; every other cell
      // is left-aligned.
      return index.column() == grid_.ValueCol() && grid_.FixedCols() > 0 ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                         : int(Qt::AlignLeft | Qt::AlignVCenter);
    case SelectedCellRole: return selected;
    default: break;
  }
  if (!selected) {
    if (role == Qt::BackgroundRole && index.column() < grid_.FixedCols())
      return QApplication::palette().brush(QPalette::Button);  // the fixed columns
    return {};
  }
  // From here on only the selected cell is styled; which look it gets depends on whether its row
  // is the current quantity.
  const bool current = SelectionIsCurrent();
  const QPalette palette = QApplication::palette();
  if (role == Qt::FontRole) {
    QFont font = QApplication::font();
    font.setBold(current);
    return font;
  }
  if (role == Qt::BackgroundRole) {
    if (!current) return palette.brush(QPalette::Button);
    switch (status_.Mode) {
      case moDraw: return QBrush(Qt::green);
      case moResize: return QBrush(Qt::red);
      case moEnter: return palette.brush(QPalette::Highlight);
      default: return QBrush(Qt::white);
    }
  }
  if (role == Qt::ForegroundRole) {
    if (current && status_.Mode == moEnter) return palette.brush(QPalette::HighlightedText);
    return current ? QBrush(Qt::black) : palette.brush(QPalette::ButtonText);
  }
  return {};
}

}  // namespace aquarond
