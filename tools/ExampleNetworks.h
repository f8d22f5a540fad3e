#pragma once
/// Networks shared by the programs that make the bundled examples. Header-only: every .cpp in
/// this folder is a program of its own.

#include "model/TModel.h"
#include "model/Triangles.h"

namespace aquarond::examples {

/// Joins nodes a and b (1-based numbers) both ways through the model, so that a registry linked
/// to the model hears that the network changed.
inline void Connect(TModel& model, int a, int b) {
  model.AddConnection(*model.Node(a), *model.Node(b));
  model.AddConnection(*model.Node(b), *model.Node(a));
}

/// Number (1-based) of the node in column `column` and row `row` (both 0-based) of a rectangle
/// of `columns` columns, numbered row by row from the lower left corner.
inline int RectangleNode(int columns, int column, int row) { return row * columns + column + 1; }

/// Builds, in an empty model with `aquifers` aquifers, a rectangle of columns x rows nodes spaced
/// `spacing` (m) from (0, 0); the outer ring is the boundary. setNode(node, column, row) fills in
/// the rest of each node as it is made. Each square is split along alternating diagonals, so the
/// mesh has no preferred direction. The neighbours are put in order and the elements counted;
/// false when some node's neighbours cannot be ordered.
template <typename SetNode>
bool BuildRectangle(TModel& model, int columns, int rows, double spacing, int aquifers, SetNode setNode) {
  model.CreateAquifers(aquifers);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      Tnode& node = model.AppendNode();
      node.X = column * spacing;
      node.Y = row * spacing;
      node.SetBoundary(row == 0 || row == rows - 1 || column == 0 || column == columns - 1);
      setNode(node, column, row);
    }
  }
  const auto at = [columns](int column, int row) { return RectangleNode(columns, column, row); };
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (column + 1 < columns) Connect(model, at(column, row), at(column + 1, row));
      if (row + 1 < rows) Connect(model, at(column, row), at(column, row + 1));
      if (column + 1 < columns && row + 1 < rows) {
        if ((column + row) % 2 == 0)
          Connect(model, at(column, row), at(column + 1, row + 1));
        else
          Connect(model, at(column + 1, row), at(column, row + 1));
      }
    }
  }
  if (!model.OrderAllNeighbours().empty()) return false;
  model.ElementCount = CountTriangles(model.Nodes);
  return true;
}

}  // namespace aquarond::examples
