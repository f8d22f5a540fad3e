#pragma once
/// The common base of the data tables: a grid of text cells in which every row shows one quantity
/// of the current node (a parameter kind with its index), with the selected cell and block, the
/// scroll position and the kind last selected.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/TParamLaag.h"

namespace aquarond {

class TGlobalOptions;
class TModel;

/// A block of cells, columns Left .. Right and rows Top .. Bottom (0-based, inclusive).
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

/// Pixel height of a table row.
inline constexpr int GridRowHeight = 20;
/// A table wider than this (pixels) shows more digits.
inline constexpr int WideGridWidth = 202;

/// One data table. Refers to the model and the options (not owned), which outlive it. Rows and
/// columns count from 0; the first FixedCols columns hold layer numbers and titles, the last one
/// the values. The table only shows data: the window writes values through the formula
/// evaluator and then calls ShowNode again.
class TFemDataGrid {
public:
  virtual ~TFemDataGrid() = default;
  TFemDataGrid(const TFemDataGrid&) = delete;
  TFemDataGrid& operator=(const TFemDataGrid&) = delete;

  // --- the table's own operations -----------------------------------------------------------------
  /// The column that holds the row titles: 1 (0 for the top-system and the register table).
  virtual int TitleColumn() const { return 1; }
  /// The quantity shown in row, or nothing for a row that holds none (a separator, a row outside
  /// the table). The kind of a row with a quantity becomes LastKind.
  virtual std::optional<TParamLaag> RowToQuantity(int row);
  /// The quantity shown in row, as RowToQuantity, without remembering anything.
  virtual std::optional<TParamLaag> QuantityAt(int row) const = 0;
  /// True when the horizontal position x (pixels from the table's left edge) lies right of the
  /// fixed columns.
  virtual bool IsValueArea(int x) const;
  /// Sets the number of rows and writes the layer numbers and titles for the current model.
  virtual void BuildRows() = 0;
  /// Writes the values of node number node (1-based) into the value column.
  virtual void ShowNode(int node) = 0;
  /// Selects the row that shows the quantity nearest to (kind, index), scrolls it into view and
  /// gives back the quantity of that row in kind and index.
  virtual void SelectQuantity(std::uint8_t& kind, int& index) = 0;

  // --- cells ------------------------------------------------------------------------------------------
  int RowCount() const { return static_cast<int>(cells_.size()); }
  int ColCount() const { return colCount_; }
  /// Number of fixed columns (titles and layer numbers), left of the value column.
  int FixedCols() const { return fixedCols_; }
  /// The value column (the last one).
  int ValueCol() const { return colCount_ - 1; }
  /// Text of a cell; "" outside the table.
  const std::string& Cell(int col, int row) const;
  /// Writes a cell (ignored outside the table).
  void SetCell(int col, int row, std::string text);
  /// Width of a column in pixels: the fixed widths, the value column the rest of Width.
  int ColWidth(int col) const;

  // --- size and selection -------------------------------------------------------------------------------
  /// Width of the whole table in pixels, as the window lays it out.
  int Width = 240;
  /// Number of rows the window shows at once (scrolling).
  int VisibleRows = 1000;
  /// True when the table is wider than WideGridWidth pixels: values show more digits.
  bool Wide() const { return Width > WideGridWidth; }
  /// The selected row (0-based; 0 in an empty table).
  int Row() const { return row_; }
  /// The selected column.
  int Col() const { return col_; }
  /// The selected block: the selected cell alone unless a block was chosen.
  const TGridRect& Selection() const { return selection_; }
  /// Selects one cell (clamped into the table) and scrolls its row into view.
  void SelectCell(int col, int row);
  /// Selects a block for the clipboard (clamped into the table); the selected cell stays.
  void SelectBlock(const TGridRect& block);
  /// The first row shown.
  int TopRow() const { return topRow_; }
  /// Scrolls so that row is shown: a row above the shown ones becomes the top row, one below
  /// becomes the last shown one.
  void ScrollIntoView(int row);

  /// The kind of the quantity last selected in this table.
  std::uint8_t LastKind = ParamKind::Head;

protected:
  /// A table of colCount columns, fixedCols of them fixed, with these widths of the fixed columns
  /// (pixels); lastKind is the kind LastKind starts with.
  TFemDataGrid(const TModel& model, const TGlobalOptions& options, int colCount, int fixedCols,
               std::vector<int> fixedWidths, std::uint8_t lastKind);

  /// Sets the number of rows; every cell empty.
  void SetRowCount(int rows);
  /// Selects row in the value column and scrolls it into view.
  void SelectRow(int row);
  /// Selects row, sets LastKind and gives back its quantity in kind and index (left alone for a
  /// row that holds none).
  void SelectAndReport(int row, std::uint8_t& kind, int& index);
  /// The number of aquifers L of the model.
  int Layers() const;
  /// The layer column's text of a number: at most two characters.
  static std::string LayerText(int n);

  const TModel& model_;
  const TGlobalOptions& options_;

private:
  int colCount_;
  int fixedCols_;
  std::vector<int> fixedWidths_;
  std::vector<std::vector<std::string>> cells_;  ///< row r at [r], column c at [r][c]
  int row_ = 0;
  int col_ = 0;
  TGridRect selection_;
  int topRow_ = 0;
};

}  // namespace aquarond
