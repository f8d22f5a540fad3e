// Writes the pumping-test example with the program's own writers: a radial network of rings
// around a well in the lower of two aquifers, its storativities and the batch file of a
// transient run (two days of pumping, two days of recovery) with result files for the labelled
// well and observation wells.
// Usage: make_pumping_example <examples folder>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <string>

#include "ExampleNetworks.h"
#include "files/ModelFile.h"
#include "files/ModelIdentity.h"
#include "files/ParameterFiles.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/Triangles.h"
#include "support/TextFile.h"

using namespace aquarond;

namespace {

constexpr int Sectors = 12;           // nodes per ring
constexpr int Rings = 22;             // rings around the well
constexpr double FirstRadius = 0.5;   // radius of ring 1, m
constexpr double RadiusRatio = 1.5;   // ratio of successive radii (ring 22: 2494 m)
constexpr double Discharge = 1200.0;  // the well in aquifer 2, m3/d (abstraction positive)
constexpr double HeadError = 0.0001;  // the default head criterion, m
constexpr int ObservationSector = 0;  // the observation wells lie on the positive x axis

int RingNode(int ring, int sector) { return ring == 0 ? 1 : 2 + (ring - 1) * Sectors + (sector % Sectors); }

double RingRadius(int ring) { return FirstRadius * std::pow(RadiusRatio, ring - 1); }

using examples::Connect;

/// The model; false when the network cannot be ordered.
bool BuildPumpingTest(TModel& model) {
  model.CreateAquifers(2);
  Tnode& well = model.AppendNode();
  well.X = 0.0;
  well.Y = 0.0;
  for (int ring = 1; ring <= Rings; ++ring) {
    for (int sector = 0; sector < Sectors; ++sector) {
      Tnode& node = model.AppendNode();
      const double angle = 2.0 * std::numbers::pi * sector / Sectors;
      // Coordinates are rounded to the millimetre the model file keeps.
      node.X = std::round(RingRadius(ring) * std::cos(angle) * 1000.0) / 1000.0;
      node.Y = std::round(RingRadius(ring) * std::sin(angle) * 1000.0) / 1000.0;
      node.SetBoundary(ring == Rings);
    }
  }
  for (int sector = 0; sector < Sectors; ++sector) Connect(model, 1, RingNode(1, sector));
  for (int ring = 1; ring <= Rings; ++ring) {
    for (int sector = 0; sector < Sectors; ++sector) {
      Connect(model, RingNode(ring, sector), RingNode(ring, sector + 1));
      if (ring < Rings) {
        Connect(model, RingNode(ring, sector), RingNode(ring + 1, sector));
        Connect(model, RingNode(ring, sector), RingNode(ring + 1, sector + 1));
      }
    }
  }
  if (!model.OrderAllNeighbours().empty()) return false;
  model.ElementCount = CountTriangles(model.Nodes);

  for (int number = 1; number <= model.NodeCount(); ++number) {
    Tnode& node = *model.Node(number);
    node.Layers[0].H = 0.0;                     // H0: the polder level above the aquitard, m
    node.Layers[1] = {0.0, 150.0, 800.0, 0.0};  // H1 m, T1 m2/d, C1 d, Q1 m3/d
    node.Layers[2] = {0.0, 900.0, 300.0, 0.0};  // H2 m, T2 m2/d, C2 d (between the aquifers), Q2
    const bool outer = node.IsBoundary();
    node.SetFixed(1, outer);
    node.SetFixed(2, outer);
  }
  model.Node(1)->Layers[2].Q = Discharge;

  model.Header[0] = TModel::ModelHeaderLine("Pumping test");
  model.Header[1] = "A well of 1200 m3/d in the lower of two aquifers, observed for four days";
  model.Header[2] = "Aquarond examples";
  model.Header[3] = "22 rings of 12 nodes, radii 0.5 m to 2494 m; heads fixed at 0 m on the outer ring";
  model.Header[5] = "Aquifer 1: T 150 m2/d under C 800 d; aquifer 2: T 900 m2/d under C 300 d";
  model.Header[6] = "Storativity: S1 0.05 (phreatic), S2 0.0005 (confined)";

  const int set = model.AddLabelSet();
  model.LabelSet(set).SetName = "wells";
  model.SetLabelByName(*model.Node(1), set, "WELL");
  // Observation wells at about 10, 30, 100 and 300 m from the well.
  for (const auto& [ring, name] :
       {std::pair{9, "PB-13"}, std::pair{11, "PB-29"}, std::pair{14, "PB-99"}, std::pair{17, "PB-335"}}) {
    model.SetLabelByName(*model.Node(RingNode(ring, ObservationSector)), set, name);
  }

  model.CreateStorativity();
  for (int number = 1; number <= model.NodeCount(); ++number) {
    Tnode& node = *model.Node(number);
    model.SetValue(node, 1, 0.05, ParamKind::Storativity);
    model.SetValue(node, 2, 0.0005, ParamKind::Storativity);
  }
  return true;
}

const char* const BatchText =
    "Pumping test: two days of pumping at 1200 m3/d from aquifer 2, then two days of recovery.\n"
    "LOAD FEM=pumpingtest.fem Storativity=sto\n"
    "\n"
    "OPEN-H WELL=well.hds UPPER=2\n"
    "OPEN-H PB=observation.hds\n"
    "OPEN-Q WELL=well.flx\n"
    "\n"
    "TIME DAYS=2 STEPS=30 FACTOR=1.15\n"
    "RUN\n"
    "SAVE FEM=after-pumping.fem\n"
    "\n"
    "EVAL Q2=0 LABEL=WELL\n"
    "TIME DAYS=2 STEPS=30 FACTOR=1.15\n"
    "RUN\n"
    "SAVE H1=after-recovery.h1 H2=after-recovery.h2\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_pumping_example <examples folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "pumpingtest";
  try {
    TModel model;
    TBestanden registry;
    model.SetRegistryLink(&registry);
    if (!BuildPumpingTest(model)) {
      std::cerr << "the ring network has nodes that cannot be ordered\n";
      return 1;
    }
    // A fixed identity (1 March 2025, noon) keeps the example files the same on every run.
    using namespace std::chrono;
    registry.ModelIdentity = IdentityFor(2025y / March / 1, hours(12));
    std::filesystem::create_directories(folder);
    WriteModelFile(model, registry, folder / "pumpingtest.fem", HeadError);
    WriteStorativity(model, folder / "pumpingtest.sto", registry.IdentityText());
    TTextWriter batch;
    std::string text = BatchText;
    for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
      end = text.find('\n', start);
      batch.WriteLine(std::string_view(text).substr(start, end - start));
    }
    batch.SaveAtomic(folder / "pumpingtest.feb");
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
