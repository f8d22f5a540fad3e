#pragma once
/// Row and entry insertion and deletion in the grid generator's input tables, keeping the
/// entries that refer to other rows pointing at the same rows.

#include <string>
#include <vector>

namespace aquarond {

/// One row of an input table: the texts of its cells (without the row-number column).
using TCellRow = std::vector<std::string>;

// A segment or region row holds the spacing, the entry count and the entries (cells 3 on); an
// entry refers to a fixed-node row (segments) or a segment row (regions), 1-based. Entries
// that do not read as whole numbers are left as they are. Row numbers are 1-based; a row
// outside the table is ignored (insertion: 1 .. size + 1).

/// Inserts an empty fixed-node row before row: its duplicate-check bit clear, every segment
/// entry >= row one higher.
void InsertFixedNodeRow(std::vector<TCellRow>& fixedNodes, std::vector<bool>& checked, std::vector<TCellRow>& segments,
                        int row);
/// Deletes fixed-node row: its entries leave the segments (their counts one lower each), the
/// entries above it one lower.
void DeleteFixedNodeRow(std::vector<TCellRow>& fixedNodes, std::vector<bool>& checked, std::vector<TCellRow>& segments,
                        int row);
/// The mesh generator's shape rows (triangles, quadrangles: fixed-node numbers in every cell)
/// after an empty fixed-node row was inserted before row: entries >= row one higher.
void InsertFixedNodeIntoShapes(std::vector<TCellRow>& shapes, int row);
/// After fixed-node row was deleted: entries above it one lower, entries naming it emptied (the
/// shape must be given a corner again).
void DeleteFixedNodeFromShapes(std::vector<TCellRow>& shapes, int row);
/// Inserts an empty segment row before row; region entries >= row one higher.
void InsertSegmentRow(std::vector<TCellRow>& segments, std::vector<TCellRow>& regions, int row);
/// Deletes segment row: its entries leave the regions, the entries above it one lower.
void DeleteSegmentRow(std::vector<TCellRow>& segments, std::vector<TCellRow>& regions, int row);
/// Inserts an empty region row before row.
void InsertRegionRow(std::vector<TCellRow>& regions, int row);
/// Deletes region row.
void DeleteRegionRow(std::vector<TCellRow>& regions, int row);
/// "node to segment", "segment to region": an empty entry before entry (1-based; up to count +
/// 1), the count one higher.
void InsertEntry(TCellRow& row, int entry);
/// "node from segment", "segment from region": removes entry (1-based), the count one lower.
void DeleteEntry(TCellRow& row, int entry);

}  // namespace aquarond
