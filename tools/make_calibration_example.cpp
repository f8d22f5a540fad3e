// Writes the calibration example examples/calibration with the program's own model, registry
// and writers: one aquifer under a polder with ditches, whose observed heads (extra register 1)
// were computed with the true transmissivities, resistance and ditch resistance, while the model
// holds wrong ones. Fitting the four parameters to the observations brings the truth back.
// Usage: make_calibration_example <examples folder>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "ExampleNetworks.h"
#include "calc/TCalcEngine.h"
#include "files/ModelIdentity.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "files/TPrompt.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "options/TCalcOptions.h"

using namespace aquarond;

namespace {

constexpr int Columns = 16;
constexpr int Rows = 12;
constexpr double Spacing = 100.0;         // m
constexpr double CanalHead = 0.5;         // fixed head along the west edge (a canal), m
constexpr double TrueNorth = 800.0;       // T1 of the northern sand, m2/d
constexpr double TrueSouth = 300.0;       // T1 of the southern sand, m2/d
constexpr double TrueResistance = 400.0;  // C1, d
constexpr double TrueDitch = 25.0;        // DC1 of the ditches, d
constexpr double DitchLevel = 0.0;        // DH1, m
constexpr double Well = 600.0;            // abstraction at the pumping station, m3/d
constexpr int WellColumn = 10, WellRow = 4;

// The model's start values: north and C1 at half the truth, south and the ditches at double.
constexpr double StartNorth = 0.5 * TrueNorth;
constexpr double StartSouth = 2.0 * TrueSouth;
constexpr double StartResistance = 2.0 * TrueResistance;
constexpr double StartDitch = 0.5 * TrueDitch;

int NodeAt(int column, int row) { return examples::RectangleNode(Columns, column, row); }
bool North(int row) { return row >= Rows / 2; }
bool Ditch(int column, int row) { return column >= 3 && column <= 13 && row >= 2 && row <= 9; }
/// Observation wells: every third column and row, away from the canal.
bool Observed(int column, int row) { return column % 3 == 2 && row % 3 == 1; }

/// Sets T1, C1 and DC1 of every node.
void SetParameters(TModel& model, double north, double south, double resistance, double ditch) {
  for (int row = 0; row < Rows; ++row)
    for (int column = 0; column < Columns; ++column) {
      Tnode& node = *model.Node(NodeAt(column, row));
      node.Layers[1].T = North(row) ? north : south;
      node.Layers[1].C = resistance;
      model.SetValue(node, 1, Ditch(column, row) ? ditch : 0.0, ParamKind::DrainResistance);
    }
}

/// Solves the heads of the model as the calculation does (steady).
void Solve(TModel& model) {
  TCalcEngine engine(model);
  engine.Settings.ERROR = 1e-7;
  engine.Settings.ITMAX = 20000;
  engine.RunSteady();
}

bool BuildModel(TModel& model, TEFileInOut& io) {
  const bool ordered = examples::BuildRectangle(model, Columns, Rows, Spacing, 1, [](Tnode& node, int column, int) {
    node.Layers[0].H = 1.0 + 0.0005 * node.X;  // the polder's water table rises to the east, m
    node.Layers[1].H = CanalHead;
    node.SetFixed(1, column == 0);
  });
  if (!ordered) return false;
  model.ComputeExtent();
  model.ComputeCenter();
  model.Node(NodeAt(WellColumn, WellRow))->Layers[1].Q = Well;

  model.Header[0] = TModel::ModelHeaderLine("Calibration");
  model.Header[1] = "Observed heads in extra register 1; the model's T1, C1 and DC1 are wrong";
  model.Header[2] = "Aquarond examples";
  model.Header[3] = "Rectangle of 1500 m by 1100 m, a canal at 0.5 m along the west edge";
  model.Header[5] = "Truth: T1 800 m2/d (north) and 300 m2/d (south), C1 400 d, ditches DC1 25 d";
  model.Header[6] = "Model: T1 400 and 600 m2/d, C1 800 d, DC1 12.5 d";
  model.Header[7] = "Pumping station of 600 m3/d; ditches at 0 m";

  const int zones = model.AddLabelSet();
  model.LabelSet(zones).SetName = "zones";
  for (int row = 0; row < Rows; ++row)
    for (int column = 0; column < Columns; ++column)
      model.SetLabelByName(*model.Node(NodeAt(column, row)), zones, North(row) ? "sand north" : "sand south");

  io.NewData(TDataUnit::Drain);
  for (int row = 0; row < Rows; ++row)
    for (int column = 0; column < Columns; ++column)
      model.SetValue(*model.Node(NodeAt(column, row)), 1, Ditch(column, row) ? DitchLevel : 0.0, ParamKind::DrainLevel);

  // The observations: heads of the true parameters at the observation wells.
  SetParameters(model, TrueNorth, TrueSouth, TrueResistance, TrueDitch);
  Solve(model);
  io.NewData(TDataUnit::Xtra);
  model.TopSystem.SetXtraCount(model.NodeCount(), 2);  // x2 takes the residuals of a fit
  model.TopSystem.SetXtraName(1, "observed heads");
  model.TopSystem.SetXtraName(2, "residuals");
  for (int row = 0; row < Rows; ++row)
    for (int column = 0; column < Columns; ++column) {
      Tnode& node = *model.Node(NodeAt(column, row));
      model.SetValue(node, 1, Observed(column, row) ? node.Layers[1].H : 0.0, ParamKind::Xtra);
    }

  // The model as it stands: the wrong parameters and their heads.
  SetParameters(model, StartNorth, StartSouth, StartResistance, StartDitch);
  Solve(model);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_calibration_example <examples folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "calibration";
  TModel model;
  TBestanden registry;
  TCalcOptions options;
  TScriptedPrompt prompt;
  TEFileInOut io(model, registry, options, prompt);
  // A fixed identity (1 March 2025, noon) keeps the files the same on every run.
  using namespace std::chrono;
  registry.ModelIdentity = IdentityFor(2025y / March / 1, hours(12));
  registry.RegisterModel(UntitledName, true);
  if (!BuildModel(model, io)) {
    std::cerr << "the network has nodes that cannot be ordered\n";
    return 1;
  }
  std::filesystem::create_directories(folder);
  prompt.Files = {(folder / "calibration").string()};
  const bool written = io.SaveAllAs();
  for (const std::string& line : prompt.Log)
    if (line.rfind("save: ", 0) != 0 && line.rfind("integer: ", 0) != 0) std::cerr << line << "\n";
  if (!written) return 1;
  for (const TCustomfile* file : registry.InUseList()) std::cout << file->ProjectKey << ": " << file->FileName << "\n";
  return 0;
}
