/*
 * Holds the cell store and the selection that all data tables share. Cells live in a vector of
 * rows, and every read or write is checked against the bounds. The selected cell, the block and
 * the top row are clamped into the row range whenever the rows or the selection change. Derived
 * tables build their rows with SetRowCount and SetCell and select through SelectAndReport, which
 * goes through RowToQuantity so that LastKind follows each selection.
 */
#include "tables/TFemDataGrid.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "model/TModel.h"

namespace aquarond {

TFemDataGrid::TFemDataGrid(const TModel& model, const TGlobalOptions& options, int colCount, int fixedCols,
                           std::vector<int> fixedWidths, std::uint8_t lastKind)
    : LastKind(lastKind),
      model_(model),
      options_(options),
      colCount_(colCount),
      fixedCols_(fixedCols),
      fixedWidths_(std::move(fixedWidths)) {
  // The selection starts at row 0 of the value column.
  col_ = colCount_ - 1;
  selection_ = {col_, 0, col_, 0};
}

std::optional<TParamLaag> TFemDataGrid::RowToQuantity(int row) {
  const std::optional<TParamLaag> quantity = QuantityAt(row);
  // Only a row that holds a quantity updates LastKind; separators and rows outside the table leave
  // it as it was.
  if (quantity) LastKind = quantity->Kind;
  return quantity;
}

bool TFemDataGrid::IsValueArea(int x) const {
  int fixedWidth = 0;
  // x lies in the value area once it passes the summed widths of the fixed columns: with widths 18
  // and 90, x = 108 is the first pixel of the value area.
  for (int col = 0; col < fixedCols_; ++col) fixedWidth += ColWidth(col);
  return x >= fixedWidth;
}

const std::string& TFemDataGrid::Cell(int col, int row) const {
  // A read outside the table returns this one static empty string, so the returned reference stays
  // valid.
  static const std::string empty;
  if (row < 0 || row >= RowCount() || col < 0 || col >= colCount_) return empty;
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TFemDataGrid::SetCell(int col, int row, std::string text) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= colCount_) return;
  cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(text);
}

int TFemDataGrid::ColWidth(int col) const {
  if (col < 0 || col >= colCount_) return 0;
  if (col < static_cast<int>(fixedWidths_.size())) return fixedWidths_[static_cast<std::size_t>(col)];
  // Every column beyond the fixed widths gets what is left of Width, never less than 0: 240 - (18
  // + 90) = 132.
  const int fixed = std::accumulate(fixedWidths_.begin(), fixedWidths_.end(), 0);
  return std::max(0, Width - fixed);
}

void TFemDataGrid::SetRowCount(int rows) {
  // Every cell is cleared, not only new rows, so BuildRows must write all titles again after this
  // call.
  cells_.assign(static_cast<std::size_t>(std::max(rows, 0)),
                std::vector<std::string>(static_cast<std::size_t>(colCount_)));
  // The selected row and the top row are clamped into the new range (0 for an empty table), and
  // the block shrinks to the selected cell.
  const int last = std::max(RowCount() - 1, 0);
  row_ = std::min(row_, last);
  selection_ = {col_, row_, col_, row_};
  topRow_ = std::min(topRow_, last);
}

void TFemDataGrid::SelectCell(int col, int row) {
  col_ = std::clamp(col, 0, colCount_ - 1);
  // The max with 0 keeps the clamp range valid when the table is empty.
  row_ = std::clamp(row, 0, std::max(RowCount() - 1, 0));
  selection_ = {col_, row_, col_, row_};
  ScrollIntoView(row_);
}

void TFemDataGrid::SelectBlock(const TGridRect& block) {
  const int lastRow = std::max(RowCount() - 1, 0), lastCol = colCount_ - 1;
  // The corners may come in either order; they are sorted and clamped, and the selected cell is
  // not touched.
  selection_.Left = std::clamp(std::min(block.Left, block.Right), 0, lastCol);
  selection_.Right = std::clamp(std::max(block.Left, block.Right), 0, lastCol);
  selection_.Top = std::clamp(std::min(block.Top, block.Bottom), 0, lastRow);
  selection_.Bottom = std::clamp(std::max(block.Top, block.Bottom), 0, lastRow);
}

void TFemDataGrid::ScrollIntoView(int row) {
  // A VisibleRows of 0 or less counts as one row. For example, with 10 rows shown and top row 0,
  // row 12 makes row 12 - 10 + 1 = 3 the top row.
  const int shown = std::max(VisibleRows, 1);
  if (row < topRow_) topRow_ = row;
  if (row >= topRow_ + shown) topRow_ = row - shown + 1;
  topRow_ = std::max(topRow_, 0);
}

void TFemDataGrid::SelectRow(int row) { SelectCell(ValueCol(), row); }

void TFemDataGrid::SelectAndReport(int row, std::uint8_t& kind, int& index) {
  SelectRow(row);
  // Row() is read instead of row because SelectRow clamps the row into the table.
  if (const std::optional<TParamLaag> quantity = RowToQuantity(Row())) {
    kind = quantity->Kind;
    index = quantity->Index;
  }
}

int TFemDataGrid::Layers() const { return model_.LayerCount(); }

std::string TFemDataGrid::LayerText(int n) {
  std::string text = std::to_string(n);
  // A number of three or more digits is cut to its first two characters, so 123 shows as "12".
  if (text.size() > 2) text.resize(2);
  return text;
}

}  // namespace aquarond
