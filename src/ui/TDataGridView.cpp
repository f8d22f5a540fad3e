/*
 * A table view over a TFemGridModel whose state is kept in step with the model's TFemDataGrid,
 * with a hidden line edit laid over the current cell as an in-place editor. ShowSelection pushes
 * the grid's column widths, top row and current cell into the view. selectionChanged and
 * resizeEvent push the selected block, the visible row count and the width back into the grid.
 * Keys other than copy and paste are ignored so the enclosing window handles navigation. Clicks,
 * copy, paste and width changes leave the view as signals.
 */
#include "TDataGridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "TFemGridModel.h"
#include "tables/TFemDataGrid.h"

namespace aquarond {

namespace {

/// Draws the grid's selected cell in the model's colours rather than in the selection colour.
class TSelectedCellDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  // For the cell the model marks as the grid's selected cell, the selected and focus states are
  // cleared so no selection highlight is drawn, and the model's foreground brush becomes the text
  // colour.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(TFemGridModel::SelectedCellRole).toBool()) {
      option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
      const QVariant foreground = index.data(Qt::ForegroundRole);
      if (foreground.canConvert<QBrush>()) option->palette.setBrush(QPalette::Text, foreground.value<QBrush>());
    }
  }
};

}  // namespace

TDataGridView::TDataGridView(TFemGridModel& model, QWidget* parent) : QTableView(parent), model_(model) {
  setModel(&model_);
  setItemDelegate(new TSelectedCellDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(GridRowHeight);
  verticalHeader()->setMinimumSectionSize(GridRowHeight);
  horizontalHeader()->setStretchLastSection(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  // The view never starts an editor itself; only OpenEditor shows the line edit.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setFocusPolicy(Qt::ClickFocus);
  setWordWrap(false);
  // The editor is a child of the viewport, so the visualRect coordinates used to place it apply
  // directly.
  editor_ = new QLineEdit(viewport());
  editor_->setObjectName("cellEditor");
  editor_->setFrame(false);
  editor_->hide();
  ShowSelection();
}

TFemDataGrid& TDataGridView::Grid() { return model_.Grid(); }

void TDataGridView::ShowSelection(bool selectCell) {
  TFemDataGrid& grid = Grid();
  // The fixed columns at their widths, wider where the font needs it for the longest text.
  for (int col = 0; col + 1 < grid.ColCount(); ++col) {
    int width = grid.ColWidth(col);
    for (int row = 0; row < grid.RowCount(); ++row)
      width = std::max(width, fontMetrics().horizontalAdvance(QString::fromStdString(grid.Cell(col, row))) + 8);
    setColumnWidth(col, width);
  }
  // Tells the grid how many whole rows fit, at least 1. A 95 px viewport with 20 px rows gives 4.
  grid.VisibleRows = std::max(1, viewport()->height() / GridRowHeight);
  if (grid.RowCount() > 0) {
    const QModelIndex cell = model_.index(grid.Row(), grid.Col());
    // The view's own top row follows the grid's.
    verticalScrollBar()->setValue(grid.TopRow());
    scrollTo(cell);
    if (selectCell) selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
  }
  viewport()->update();
}

void TDataGridView::OpenEditor() {
  TFemDataGrid& grid = Grid();
  if (grid.RowCount() == 0) return;
  const QModelIndex cell = model_.index(grid.Row(), grid.Col());
  scrollTo(cell);
  // The editor is placed after the scroll, so visualRect gives the cell's on-screen rectangle.
  editor_->setGeometry(visualRect(cell));
  editor_->setText(QString::fromStdString(grid.Cell(grid.Col(), grid.Row())));
  editor_->selectAll();
  editor_->show();
  editor_->setFocus();
}

void TDataGridView::CloseEditor() {
  if (!editor_->isVisible()) return;
  // Focus goes back to the table only if the editor held it, so closing an editor from elsewhere
  // does not take the focus.
  const bool hadFocus = editor_->hasFocus();
  editor_->hide();
  editor_->clear();
  if (hadFocus) setFocus();
}

bool TDataGridView::IsEditing() const { return editor_->isVisible(); }

QString TDataGridView::EditorText() const { return IsEditing() ? editor_->text() : QString(); }

bool TDataGridView::event(QEvent* event) {
  // Copy and paste belong to the table while it has the focus, not to the window's map copy.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the ShortcutOverride makes Qt deliver these keys to keyPressEvent here instead of
    // firing a window shortcut bound to the same keys.
    if (key == QKeySequence::Copy || key == QKeySequence::Paste) {
      event->accept();
      return true;
    }
  }
  return QTableView::event(event);
}

void TDataGridView::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    emit copyRequested();
    return;
  }
  if (event == QKeySequence::Paste) {
    emit pasteRequested();
    return;
  }
  // An ignored key propagates to the parent widgets.
  event->ignore();  // the window moves through the tables
}

void TDataGridView::mousePressEvent(QMouseEvent* event) {
  // The base class first updates the current index and the selection, then the clicked row is
  // reported.
  QTableView::mousePressEvent(event);
  const QModelIndex cell = indexAt(event->position().toPoint());
  if (cell.isValid()) emit rowClicked(cell.row());
}

void TDataGridView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  TFemDataGrid& grid = Grid();
  // Computed the same way as in ShowSelection. The width is stored and signalled only when it
  // differs, so an unchanged width causes no re-layout.
  grid.VisibleRows = std::max(1, viewport()->height() / GridRowHeight);
  const int width = viewport()->width();
  if (width != grid.Width) {
    grid.Width = width;
    emit widthChanged();
  }
  // An open editor follows its cell's new rectangle.
  if (IsEditing()) editor_->setGeometry(visualRect(model_.index(grid.Row(), grid.Col())));
}

void TDataGridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  const QModelIndexList cells = selectionModel()->selectedIndexes();
  if (cells.isEmpty()) return;
  // The bounding rectangle of all selected indexes, starting from the first one so min and max
  // have a start. With ContiguousSelection this is the single selected block.
  TGridRect block{cells.front().column(), cells.front().row(), cells.front().column(), cells.front().row()};
  for (const QModelIndex& cell : cells) {
    block.Left = std::min(block.Left, cell.column());
    block.Right = std::max(block.Right, cell.column());
    block.Top = std::min(block.Top, cell.row());
    block.Bottom = std::max(block.Bottom, cell.row());
  }
  Grid().SelectBlock(block);
}

}  // namespace aquarond
