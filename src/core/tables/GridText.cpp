/*
 * Turns grid contents into text and back: a caption for the selected row, tab- and CR LF-separated
 * text of the selected block, and clipboard text split into cells from the current cell on.
 * PasteFromClipboard writes into the grid the fields that PlaceClipboardText places.
 */
#include "tables/GridText.h"

#include <optional>

#include "tables/TFemDataGrid.h"

namespace aquarond {

std::string CaptionOfSelection(const TFemDataGrid& grid) {
  const int row = grid.Row();
  const std::optional<TParamLaag> quantity = grid.QuantityAt(row);
  if (quantity && quantity->Kind == ParamKind::Label) {
    const std::string& name = grid.Cell(0, row);
    return name.starts_with(' ') ? name.substr(1) : name;
  }
  // Text before '[' loses its trailing blanks; the index follows when the title column is not 0,
  // then the bracket part: "Head [m]" with index 3 gives "Head 3 [m]".
  const std::string& title = grid.Cell(grid.TitleColumn(), row);
  const std::size_t bracket = title.find('[');
  std::string caption = title.substr(0, bracket);
  while (!caption.empty() && caption.back() == ' ') caption.pop_back();
  if (quantity && grid.TitleColumn() != 0) caption += " " + std::to_string(quantity->Index);
  if (bracket != std::string::npos) caption += " " + title.substr(bracket);
  return caption;
}

std::string CopyToClipboard(const TFemDataGrid& grid) {
  const TGridRect& block = grid.Selection();
  std::string text;
  for (int row = block.Top; row <= block.Bottom; ++row) {
    // Rows end with CR LF and cells with a tab, but nothing follows the last ones.
    if (row > block.Top) text += "\r\n";
    for (int col = block.Left; col <= block.Right; ++col) {
      if (col > block.Left) text += '\t';
      text += grid.Cell(col, row);
    }
  }
  return text;
}

std::vector<TGridField> PlaceClipboardText(const TFemDataGrid& grid, std::string_view text) {
  std::vector<TGridField> fields;
  int row = grid.Row(), col = grid.Col();
  std::size_t start = 0;
  // Allowing start equal to the size lets empty text place one empty field at the current cell;
  // rows past RowCount stop the loop, and columns past ColCount are skipped.
  while (start <= text.size() && row < grid.RowCount()) {
    const std::size_t end = text.find_first_of("\t\r\n", start);
    const std::string_view field = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (col < grid.ColCount()) fields.push_back({col, row, std::string(field)});
    if (end == std::string_view::npos) break;
    if (text[end] == '\t') {
      ++col;
      start = end + 1;
      continue;
    }
    // A line end: CR LF (or a lone LF or CR) moves to the next row.
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    // "1\t2\r\n" fills only two cells of one row and opens no empty row after it.
    if (start >= text.size()) break;  // nothing after the last line end
    ++row;
    // Every pasted row starts again at the grid's current column.
    col = grid.Col();
  }
  return fields;
}

void PasteFromClipboard(TFemDataGrid& grid, std::string_view text) {
  for (TGridField& field : PlaceClipboardText(grid, text)) grid.SetCell(field.Col, field.Row, std::move(field.Text));
}

}  // namespace aquarond
