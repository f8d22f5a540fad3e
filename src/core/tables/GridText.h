#pragma once
/// The texts of a data table: the caption of its selected row (legend titles) and the exchange of
/// cell blocks with the clipboard as tab-separated text.

#include <string>
#include <string_view>
#include <vector>

namespace aquarond {

class TFemDataGrid;

/// The caption of the selected row: its title (column TitleColumn) split at the first "[", the
/// part before it without trailing blanks, the row's index (not for the tables whose titles
/// stand in column 0: top systems and registers) and the bracketed unit, joined by single blanks
/// ("head 2 [m]", "Drain H1 [m]", "coefficient 1"). For a label row the label set's name without
/// its leading blank.
std::string CaptionOfSelection(const TFemDataGrid& grid);

/// The selected block of cells as text: cells separated by a tab, rows by CR LF, none after the
/// last row.
std::string CopyToClipboard(const TFemDataGrid& grid);

/// One field of clipboard text placed in a table.
struct TGridField {
  int Col = 0;
  int Row = 0;
  std::string Text;
  bool operator==(const TGridField&) const = default;
};

/// Where the fields of text land from the selected cell on: a tab moves to the next column, a
/// line end (CR LF or LF) to the next row at the selected column; fields beyond the last column
/// of a row are dropped; the placing stops at the end of the text or of the table.
std::vector<TGridField> PlaceClipboardText(const TFemDataGrid& grid, std::string_view text);

/// Writes the fields of text into the cells as PlaceClipboardText places them. It changes cells
/// only, not the model: the window enters values through the formula evaluator instead.
void PasteFromClipboard(TFemDataGrid& grid, std::string_view text);

}  // namespace aquarond
