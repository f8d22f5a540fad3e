// Writes the example project examples/polder with the program's own model, registry and
// writers: a polder of 2000 m by 1000 m on one aquifer, with thickness, storativity, a label
// set of zones, a drain system for the ditches, a river along the north dike and precipitation.
// Every file is written by the "save all as" command, which also writes the project file.
// Usage: make_project_example <examples folder>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "ExampleNetworks.h"
#include "files/ModelIdentity.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "files/TPrompt.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "options/TCalcOptions.h"

using namespace aquarond;

namespace {

constexpr int Columns = 21;
constexpr int Rows = 11;
constexpr double Spacing = 100.0;           // m
constexpr double DikeHead = 0.0;            // fixed head of the aquifer under the west and east dikes, m
constexpr double PolderLevel = -1.5;        // top head H0: water level in the polder, m
constexpr double Transmissivity = 1500.0;   // T1, m2/d
constexpr double Resistance = 500.0;        // C1 of the clay layer, d
constexpr double DitchLevel = -2.0;         // drain level, m
constexpr double DitchResistance = 20.0;    // drain resistance, d
constexpr double RiverLevel = 0.5;          // m
constexpr double RiverDrainage = 5.0;       // d
constexpr double RiverInfiltration = 10.0;  // d
constexpr double Recharge = 0.0008;         // precipitation, m/d

int NodeAt(int column, int row) { return examples::RectangleNode(Columns, column, row); }

/// Sets one quantity of every node from a function of its column and row.
template <typename ValueOf>
void Fill(TModel& model, int kind, int index, ValueOf valueOf) {
  for (int row = 0; row < Rows; ++row)
    for (int column = 0; column < Columns; ++column)
      model.SetValue(*model.Node(NodeAt(column, row)), index, valueOf(column, row), kind);
}

/// The network, the aquifer and label set 1; false when the network cannot be ordered.
bool BuildPolder(TModel& model) {
  const bool ordered = examples::BuildRectangle(model, Columns, Rows, Spacing, 1, [](Tnode& node, int column, int) {
    node.Layers[0].H = PolderLevel;
    node.Layers[1] = {DikeHead, Transmissivity, Resistance, 0.0};  // H1 m, T1 m2/d, C1 d, Q1
    node.SetFixed(1, column == 0 || column == Columns - 1);
  });
  if (!ordered) return false;
  model.ComputeExtent();
  model.ComputeCenter();

  model.Header[0] = TModel::ModelHeaderLine("Polder");
  model.Header[1] = "Polder between two dikes and a river";
  model.Header[2] = "Aquarond examples";
  model.Header[3] = "Rectangle of 2000 m by 1000 m";
  model.Header[5] = "One aquifer, T 1500 m2/d, under 5 m of clay with C 500 d";
  model.Header[6] = "Heads fixed at 0 m under the west and east dikes; polder level -1.5 m";
  model.Header[7] = "Ditches at -2 m, river along the north edge at +0.5 m, recharge 0.8 mm/d";

  const int places = model.AddLabelSet();
  model.LabelSet(places).SetName = "observation wells";
  model.SetLabelByName(*model.Node(NodeAt(5, 5)), places, "well A");
  model.SetLabelByName(*model.Node(NodeAt(10, 5)), places, "well B");
  model.SetLabelByName(*model.Node(NodeAt(15, 2)), places, "well C");
  return true;
}

/// The data sets besides the model file, each registered "untitled" by the model.
void AddDataSets(TModel& model, TEFileInOut& io) {
  io.NewData(TDataUnit::Thickness);
  Fill(model, ParamKind::Top, 0, [](int, int) { return 0.0; });                // ground level, m
  Fill(model, ParamKind::AquitardThickness, 1, [](int, int) { return 5.0; });  // clay, m
  Fill(model, ParamKind::AquiferThickness, 1, [](int, int) { return 30.0; });  // sand, m

  io.NewData(TDataUnit::Storativity);
  Fill(model, ParamKind::Storativity, 1, [](int, int) { return 0.001; });

  io.NewData(TDataUnit::Labels);
  const int zones = model.LabelSetCount();
  model.LabelSet(zones).SetName = "zones";
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      const char* zone = row == Rows - 1 ? "river bank" : column == 0 || column == Columns - 1 ? "dike" : "polder";
      model.SetLabelByName(*model.Node(NodeAt(column, row)), zones, zone);
    }
  }

  // Ditches in the polder, away from the dikes and the river bank.
  const auto inPolder = [](int column, int row) { return column > 0 && column < Columns - 1 && row < Rows - 1; };
  io.NewData(TDataUnit::Drain);
  Fill(model, ParamKind::DrainLevel, 1, [&](int c, int r) { return inPolder(c, r) ? DitchLevel : 0.0; });
  Fill(model, ParamKind::DrainResistance, 1, [&](int c, int r) { return inPolder(c, r) ? DitchResistance : 0.0; });

  // The river runs along the north edge; a resistance of 0 means no river at a node.
  const auto onRiver = [](int, int row) { return row == Rows - 1; };
  io.NewData(TDataUnit::River);
  Fill(model, ParamKind::RiverLevel, 1, [&](int c, int r) { return onRiver(c, r) ? RiverLevel : 0.0; });
  Fill(model, ParamKind::RiverResistance, 1, [&](int c, int r) { return onRiver(c, r) ? RiverDrainage : 0.0; });
  Fill(model, ParamKind::RiverInfiltration, 1, [&](int c, int r) { return onRiver(c, r) ? RiverInfiltration : 0.0; });

  io.NewData(TDataUnit::Precipitation);
  Fill(model, ParamKind::Precipitation, 0, [](int, int) { return Recharge; });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_project_example <examples folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "polder";
  TModel model;
  TBestanden registry;
  TCalcOptions options;
  TScriptedPrompt prompt;
  TEFileInOut io(model, registry, options, prompt);
  if (!BuildPolder(model)) {
    std::cerr << "the polder network has nodes that cannot be ordered\n";
    return 1;
  }
  // A fixed identity (1 March 2025, noon) keeps the files the same on every run.
  using namespace std::chrono;
  registry.ModelIdentity = IdentityFor(2025y / March / 1, hours(12));
  registry.RegisterModel(UntitledName, true);
  AddDataSets(model, io);

  std::filesystem::create_directories(folder);
  prompt.Files = {(folder / "polder").string()};
  const bool written = io.SaveAllAs();
  for (const std::string& line : prompt.Log)
    if (line.rfind("save: ", 0) != 0) std::cerr << line << "\n";
  if (!written) return 1;
  for (const TCustomfile* file : registry.InUseList()) std::cout << file->ProjectKey << ": " << file->FileName << "\n";
  return 0;
}
