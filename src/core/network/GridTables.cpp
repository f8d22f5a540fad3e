/*
 * Keeps the grid generator's input tables in step when rows or entries are inserted or deleted. A
 * row edit first changes its own table through InsertRow or DeleteRow. Only when that succeeds
 * does Renumber rewrite the entry cells of the table that refers to it, so segment entries follow
 * fixed-node rows and region entries follow segment rows. The checked bits are kept alongside the
 * fixed-node rows. Entry edits within one row adjust the count cell directly, and the shape tables
 * are renumbered in every cell.
 */
#include "network/GridTables.h"

#include <algorithm>
#include <string_view>

#include "support/NumberText.h"

namespace aquarond {

namespace {

constexpr std::size_t CountCell = 1;
constexpr std::size_t FirstEntryCell = 2;

// Only spaces are trimmed here, so " 12 " reads as 12 before ParseInt sees it.
bool ReadInt(const std::string& text, int& value) {
  std::string_view view(text);
  while (!view.empty() && view.front() == ' ') view.remove_prefix(1);
  while (!view.empty() && view.back() == ' ') view.remove_suffix(1);
  return ParseInt(view, value);
}

/// Adds delta to the count cell when it holds a number.
void ShiftCount(TCellRow& row, int delta) {
  int count = 0;
  // A row too short to have a count cell, or a count cell that does not read as a number, is left
  // unchanged.
  if (row.size() > CountCell && ReadInt(row[CountCell], count)) row[CountCell] = std::to_string(count + delta);
}

/// After rows referred to were inserted (removed = false) or one was removed at row: entries
/// >= row one higher, or entries == row dropped and those above one lower.
void Renumber(std::vector<TCellRow>& referring, int row, bool removed) {
  for (TCellRow& cells : referring) {
    // i advances only when no cell was erased, because erase moves the next cell into position i.
    // Example: with row 3 removed, entries 2, 3, 5 become 2, 4 and the count drops by one; with a
    // row inserted at 3, they become 2, 4, 6.
    for (std::size_t i = FirstEntryCell; i < cells.size();) {
      int entry = 0;
      if (!ReadInt(cells[i], entry)) {
        ++i;
        continue;
      }
      if (removed && entry == row) {
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
        ShiftCount(cells, -1);
        continue;
      }
      if (!removed && entry >= row) cells[i] = std::to_string(entry + 1);
      if (removed && entry > row) cells[i] = std::to_string(entry - 1);
      ++i;
    }
  }
}

bool InsertRow(std::vector<TCellRow>& rows, int row) {
  // row = size + 1 appends after the last row.
  if (row < 1 || row > static_cast<int>(rows.size()) + 1) return false;
  rows.insert(rows.begin() + (row - 1), TCellRow{});
  return true;
}

bool DeleteRow(std::vector<TCellRow>& rows, int row) {
  if (row < 1 || row > static_cast<int>(rows.size())) return false;
  rows.erase(rows.begin() + (row - 1));
  return true;
}

}  // namespace

void InsertFixedNodeRow(std::vector<TCellRow>& fixedNodes, std::vector<bool>& checked, std::vector<TCellRow>& segments,
                        int row) {
  if (!InsertRow(fixedNodes, row)) return;
  // checked may be shorter than the table, so it is padded with false up to the old row count
  // first, which lets the new bit land at the row's index. Example: 5 rows and 2 bits, insert at
  // 4: now 6 rows, checked is padded to 5 bits, and the new bit goes in at index 3.
  if (checked.size() + 1 < fixedNodes.size()) checked.resize(fixedNodes.size() - 1, false);
  checked.insert(checked.begin() + std::min<std::ptrdiff_t>(row - 1, static_cast<std::ptrdiff_t>(checked.size())),
                 false);
  Renumber(segments, row, false);
}

void DeleteFixedNodeRow(std::vector<TCellRow>& fixedNodes, std::vector<bool>& checked, std::vector<TCellRow>& segments,
                        int row) {
  if (!DeleteRow(fixedNodes, row)) return;
  // A bit is erased only when checked reaches as far as the row.
  if (row <= static_cast<int>(checked.size())) checked.erase(checked.begin() + (row - 1));
  Renumber(segments, row, true);
}

void InsertSegmentRow(std::vector<TCellRow>& segments, std::vector<TCellRow>& regions, int row) {
  if (InsertRow(segments, row)) Renumber(regions, row, false);
}

void DeleteSegmentRow(std::vector<TCellRow>& segments, std::vector<TCellRow>& regions, int row) {
  if (DeleteRow(segments, row)) Renumber(regions, row, true);
}

// No table here refers to region rows, so nothing is renumbered.
void InsertRegionRow(std::vector<TCellRow>& regions, int row) { InsertRow(regions, row); }

void DeleteRegionRow(std::vector<TCellRow>& regions, int row) { DeleteRow(regions, row); }

void InsertEntry(TCellRow& row, int entry) {
  if (entry < 1) return;
  // Entry k sits in cell k + 1 (0-based), so entry 1 is in cell 2. A short row is padded with
  // empty cells so that inserting just after the last cell appends.
  const std::size_t cell = FirstEntryCell + static_cast<std::size_t>(entry - 1);
  if (row.size() < cell) row.resize(cell);
  row.insert(row.begin() + static_cast<std::ptrdiff_t>(cell), std::string());
  ShiftCount(row, 1);
}

void DeleteEntry(TCellRow& row, int entry) {
  if (entry < 1) return;
  const std::size_t cell = FirstEntryCell + static_cast<std::size_t>(entry - 1);
  // An entry beyond the end of the row is ignored.
  if (cell >= row.size()) return;
  row.erase(row.begin() + static_cast<std::ptrdiff_t>(cell));
  ShiftCount(row, -1);
}

void InsertFixedNodeIntoShapes(std::vector<TCellRow>& shapes, int row) {
  for (TCellRow& shape : shapes) {
    for (std::string& cell : shape) {
      int n = 0;
      // Unlike segment rows, every numeric cell of a shape counts as a fixed-node number; other
      // cells stay as they are.
      if (ParseInt(cell, n) && n >= row) cell = std::to_string(n + 1);
    }
  }
}

void DeleteFixedNodeFromShapes(std::vector<TCellRow>& shapes, int row) {
  for (TCellRow& shape : shapes) {
    for (std::string& cell : shape) {
      int n = 0;
      if (!ParseInt(cell, n)) continue;
      if (n == row) {
        // The cell is emptied rather than erased, so the shape's other corners keep their places.
        cell.clear();
      } else if (n > row) {
        cell = std::to_string(n - 1);
      }
    }
  }
}

}  // namespace aquarond
