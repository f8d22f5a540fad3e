// Writes the example models under the given examples folder with the program's own model
// writer. examples/twoaquifers/twoaquifers.fem: a triangulated rectangle of 11 x 6 nodes,
// 1000 m by 500 m, two aquifers, fixed heads in the upper aquifer on the left and right edges,
// two wells in the lower aquifer and labels on the edges and at the wells.
// Usage: make_examples <examples folder>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "ExampleNetworks.h"
#include "files/ModelFile.h"
#include "files/ModelIdentity.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "support/Errors.h"

using namespace aquarond;

namespace {

constexpr int Columns = 11;
constexpr int Rows = 6;
constexpr double Spacing = 100.0;     // m
constexpr double HeadLeft = 10.0;     // fixed head of aquifer 1 on the left edge, m
constexpr double HeadRight = 8.0;     // fixed head of aquifer 1 on the right edge, m
constexpr double HeadError = 0.0001;  // the default head criterion, m

int NodeAt(int column, int row) { return examples::RectangleNode(Columns, column, row); }

/// The two-aquifer example; false when the network cannot be ordered.
bool BuildTwoAquifers(TModel& model) {
  const bool ordered = examples::BuildRectangle(model, Columns, Rows, Spacing, 2, [](Tnode& node, int column, int) {
    // Start heads fall linearly from the left edge to the right edge in both aquifers.
    const double start = HeadLeft + (HeadRight - HeadLeft) * column / (Columns - 1);
    node.Layers[0].H = 10.5;                       // H0, level of the top system, m
    node.Layers[1] = {start, 500.0, 1000.0, 0.0};  // H1 m, T1 m2/d, C1 d (top), Q1
    node.Layers[2] = {start, 1000.0, 200.0, 0.0};  // H2 m, T2 m2/d, C2 d, Q2
    node.SetFixed(1, column == 0 || column == Columns - 1);
  });
  if (!ordered) return false;

  // Two wells in the lower aquifer, m3/d (abstraction positive).
  model.Node(NodeAt(3, 2))->Layers[2].Q = 500.0;
  model.Node(NodeAt(7, 3))->Layers[2].Q = 300.0;

  model.Header[0] = TModel::ModelHeaderLine("Two aquifers");
  model.Header[1] = "Two aquifers between fixed heads";
  model.Header[2] = "Aquarond examples";
  model.Header[3] = "Rectangle of 1000 m by 500 m";
  model.Header[5] = "Aquifer 1: T 500 m2/d under C 1000 d; aquifer 2: T 1000 m2/d under C 200 d";
  model.Header[6] = "Heads of aquifer 1 fixed at 10 m (left) and 8 m (right); two wells in aquifer 2";

  const int set = model.AddLabelSet();
  model.LabelSet(set).SetName = "places";
  for (int row = 0; row < Rows; ++row) {
    model.SetLabelByName(*model.Node(NodeAt(0, row)), set, "left edge");
    model.SetLabelByName(*model.Node(NodeAt(Columns - 1, row)), set, "right edge");
  }
  model.SetLabelByName(*model.Node(NodeAt(3, 2)), set, "well west");
  model.SetLabelByName(*model.Node(NodeAt(7, 3)), set, "well east");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_examples <examples folder>\n";
    return 2;
  }
  const std::filesystem::path examples = argv[1];
  try {
    TModel model;
    TBestanden registry;
    model.SetRegistryLink(&registry);
    if (!BuildTwoAquifers(model)) {
      std::cerr << "the two-aquifer rectangle has nodes that cannot be ordered\n";
      return 1;
    }
    // A fixed identity (1 January 2025, noon) keeps the example file the same on every run.
    using namespace std::chrono;
    registry.ModelIdentity = IdentityFor(2025y / January / 1, hours(12));
    std::filesystem::create_directories(examples / "twoaquifers");
    WriteModelFile(model, registry, examples / "twoaquifers" / "twoaquifers.fem", HeadError);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
