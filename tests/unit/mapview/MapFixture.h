#pragma once
/// A map of a small network on a recording canvas, shared by the map view tests.

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "NetworkBuilders.h"
#include "mapview/MapScale.h"
#include "mapview/TNetwerk.h"
#include "mapview/TRecordingCanvas.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

namespace aquarond::test {

/// Colours of the default options as the recording canvas writes them.
inline const std::string Black = "#000000";
inline const std::string White = "#FFFFFF";
inline const std::string Marking = "#FFFF00";  // palette index 10

/// A model, default options, a map of width x height pixels and its recording canvas.
struct TMapFixture {
  explicit TMapFixture(int width = 100, int height = 100) : canvas(width, height) {
    view.AttachCanvas(&canvas);
    view.SetCanvasSize(width, height);
  }

  /// Shows the map at k pixels per metre with (x0, y0) at the middle of the canvas.
  void ShowAt(double pixelsPerUnit, double x0, double y0) {
    view.SetScale(PixelsPerUnitAtOne / pixelsPerUnit);
    view.SetWorldCenter(x0, y0);
  }

  /// The 3 x 3 rectangle of 10 m cells at 2 pixels per metre, centred on node 5 (10, 10),
  /// which is current: node (i, j) at pixel (30 + 20 i, 70 - 20 j).
  void ThreeByThree() {
    BuildRectangle(model, 3, 3, 10.0, 10.0);
    model.CurrentNode = 5;
    ShowAt(2.0, 10.0, 10.0);
  }

  Tnode& Node(int number) { return *model.Node(number); }

  /// Screen position of a node as "x,y".
  std::string At(int number) {
    const Tnode& node = Node(number);
    return std::to_string(view.ScreenX(node.X)) + "," + std::to_string(view.ScreenY(node.Y));
  }

  /// The recorded lines that begin with prefix.
  std::vector<std::string> Recorded(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : canvas.Lines)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }

  /// The connections drawn as "a-b" (a < b, node numbers), found from the recorded lines.
  std::multiset<std::string> DrawnConnections() {
    std::multiset<std::string> drawn;
    for (const std::string& line : Recorded("line ")) {
      int a = 0, b = 0;
      for (const Tnode* node : model.Nodes) {
        const std::string at = At(node->Number);
        if (line.rfind("line " + at + " ", 0) == 0) a = node->Number;
        if (line.find(" " + at + " #") != std::string::npos) b = node->Number;
      }
      drawn.insert(std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b)));
    }
    return drawn;
  }

  /// Every connection of the network once, as "a-b" with a < b.
  std::multiset<std::string> AllConnections() const {
    std::multiset<std::string> all;
    for (const Tnode* node : model.Nodes)
      for (const Tnode* neighbour : node->Neighbours)
        if (neighbour->Number > node->Number)
          all.insert(std::to_string(node->Number) + "-" + std::to_string(neighbour->Number));
    return all;
  }

  /// View states of all nodes in number order.
  std::vector<int> States() const {
    std::vector<int> states;
    for (const Tnode* node : model.Nodes) states.push_back(node->ViewState);
    return states;
  }

  TModel model;
  TGlobalOptions options;
  TRecordingCanvas canvas;
  TNetwerk view{model, options};
};

}  // namespace aquarond::test
