#pragma once
/// Head fields set from a formula (not solved) for the tests and benchmarks of flowline tracing,
/// and a host that records what the tracer draws. Header-only, like NetworkBuilders.h.

#include <cmath>
#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "flow/TEDrawFlowlines.h"
#include "model/TModel.h"

namespace aquarond::test {

/// Uniform flow in +x on BuildRectangle(nx, ny, spacing): h = 10 - gradient x (m), kD = T in
/// every node of aquifer 1. The two side columns are fixed, so their flow vectors are not
/// projected on the boundary. The pore velocity is T gradient / (n D).
inline void UniformFlow(TModel& model, int nx, int ny, double spacing, double transmissivity, double gradient) {
  BuildRectangle(model, nx, ny, spacing, spacing, 1);
  for (Tnode* node : model.Nodes) {
    node->Layers[1].T = transmissivity;
    node->Layers[1].H = 10.0 - gradient * node->X;
    const double i = node->X / spacing;
    if (i < 0.5 || i > nx - 1.5) node->SetFixed(1, true);
  }
}

/// Sets the heads of aquifer 1 at every node to head(x, y).
template <typename Head>
void SetHeads(TModel& model, Head&& head) {
  for (Tnode* node : model.Nodes) node->Layers[1].H = head(node->X, node->Y);
}

/// Every node drawn on the map (ViewState 5), as after a complete drawing of the whole network.
inline void AllDrawn(TModel& model) {
  for (Tnode* node : model.Nodes) node->ViewState = 5;
}

/// A host that keeps every segment and mark and can ask to stop after a number of segments.
class TRecordingFlowHost : public TFlowlineHost {
public:
  struct TSegment {
    double X1, Y1, X2, Y2;
  };
  void Segment(double x1, double y1, double x2, double y2) override { Segments.push_back({x1, y1, x2, y2}); }
  void Mark(double x, double y) override { Marks.push_back({x, y}); }
  bool Visible(double x, double y) const override {
    return x >= VisibleXMin && x <= VisibleXMax && y >= VisibleYMin && y <= VisibleYMax;
  }
  void Status(const std::string& text) override { StatusTexts.push_back(text); }
  bool StopRequested() override {
    return StopAfterSegments >= 0 && static_cast<long>(Segments.size()) >= StopAfterSegments;
  }

  std::vector<TSegment> Segments;
  std::vector<std::array<double, 2>> Marks;
  std::vector<std::string> StatusTexts;
  long StopAfterSegments = -1;  ///< ask to stop once this many segments are drawn (-1: never)
  double VisibleXMin = -1e300, VisibleXMax = 1e300, VisibleYMin = -1e300, VisibleYMax = 1e300;  ///< m
};

}  // namespace aquarond::test
