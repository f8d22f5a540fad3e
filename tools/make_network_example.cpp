// Writes examples/rectangle/rectangle.fen: a triangulated rectangle of 21 x 11 nodes, 2000 m by
// 1000 m, as the mesh generator would leave it (four corner input points, one quadrilateral).
// Usage: make_network_example <output.fen>

#include <iostream>
#include <string>
#include <vector>

#include "ExampleNetworks.h"
#include "files/NetworkFile.h"
#include "model/TModel.h"
#include "support/Errors.h"
#include "support/NumberText.h"

using namespace aquarond;

namespace {

// With a spacing of 100 m, 21 columns and 11 rows span 20 x 100 = 2000 m by 10 x 100 = 1000 m.
constexpr int Columns = 21;
constexpr int Rows = 11;
constexpr double Spacing = 100.0;  // m

int NodeAt(int column, int row) { return examples::RectangleNode(Columns, column, row); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_network_example <output.fen>\n";
    return 2;
  }
  TModel model;
  // The empty callback leaves each node as AppendNode made it, with only position and boundary
  // flag set.
  if (!examples::BuildRectangle(model, Columns, Rows, Spacing, 1, [](Tnode&, int, int) {})) {
    std::cerr << "the rectangle has nodes that cannot be ordered\n";
    return 1;
  }
  model.ComputeExtent();
  model.Header[1] = "Example: a rectangle of 2000 m by 1000 m";

  // The corners run counterclockwise from the lower left: nodes 1, 21, 231 and 211.
  const std::vector<int> corners{NodeAt(0, 0), NodeAt(Columns - 1, 0), NodeAt(Columns - 1, Rows - 1),
                                 NodeAt(0, Rows - 1)};
  TNetworkFileInfo info;
  info.GeneratorType = 4;
  info.Section = 3;
  info.A = 1;  // one quadrilateral
  info.B = 0;
  info.C = static_cast<int>(corners.size());
  // Indexed by node number minus one; 0 marks a node that is no input point, otherwise it holds
  // the 1-based corner position, so node 231 gets 3.
  std::vector<int> inputPointOfNode(static_cast<std::size_t>(model.NodeCount()), 0);
  for (std::size_t p = 0; p < corners.size(); ++p) {
    const Tnode& node = *model.Node(corners[p]);
    // Each corner's X, Y and the spacing are written 11 characters wide with 3 decimals.
    info.GeneratorLines.push_back(FormatFixedWidth(node.X, 11, 3) + " " + FormatFixedWidth(node.Y, 11, 3) + " " +
                                  FormatFixedWidth(Spacing, 11, 3));
    inputPointOfNode[static_cast<std::size_t>(corners[p] - 1)] = static_cast<int>(p + 1);
  }
  // Lists the four input points by number, in the order the corner lines were pushed.
  info.GeneratorLines.push_back("1 2 3 4 ");
  info.GeneratorLines.push_back("0 320 0");
  try {
    WriteNetworkFile(argv[1], model, info, inputPointOfNode);
  } catch (const TAquarondError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
