#pragma once
/// Head fields set from a formula (not solved) for the tests and benchmarks of flowline tracing,
/// and a host that records what the tracer draws. Header-only, like NetworkBuilders.h.

#include <cmath>
#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "flow/TEDrawFlowlines.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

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

/// Gives every node thickness data: the level TOP (m) and, per aquifer n from 1, the thickness of
/// the aquitard above it MC<n> and of the aquifer MT<n> (m).
inline void SetLayers(TModel& model, double top, const std::vector<std::pair<double, double>>& layers) {
  model.CreateThickness();
  for (Tnode* node : model.Nodes) {
    node->Thickness[0] = top;
    for (std::size_t n = 0; n < layers.size(); ++n) {
      node->Thickness[static_cast<int>(2 * n + 1)] = layers[n].first;
      node->Thickness[static_cast<int>(2 * n + 2)] = layers[n].second;
    }
  }
}

/// Precipitation of p m/d on every node.
inline void SetPrecipitation(TModel& model, double p) {
  model.TopSystem.CreatePrecipitation(model.NodeCount());
  for (Tnode* node : model.Nodes) model.TopSystem.SetTop(node->Number, 0, p, ParamKind::Precipitation);
}

/// A strip of triangles in rows offset by half a cell (rows j at y = j dy, odd rows shifted by
/// dx / 2), nx nodes per row, one aquifer: every triangle touching a row of nodes has its
/// centroid halfway between two nodes of that row. Returns the numbers of nodes whose
/// neighbours could not be ordered.
inline std::vector<int> OffsetStrip(TModel& model, int nx, int ny, double dx, double dy, int layerCount = 1) {
  std::vector<TPoint> points;
  std::vector<std::pair<int, int>> edges;
  const auto number = [&](int i, int j) { return j * nx + i + 1; };
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i)
      points.push_back({i * dx + (j % 2 == 1 ? dx / 2 : 0.0), j * dy, i == 0 || j == 0 || i == nx - 1 || j == ny - 1});
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      if (i + 1 < nx) edges.push_back({number(i, j), number(i + 1, j)});
      if (j + 1 == ny) continue;
      edges.push_back({number(i, j), number(i, j + 1)});
      if (j % 2 == 0 && i > 0) edges.push_back({number(i, j), number(i - 1, j + 1)});
      if (j % 2 == 1 && i + 1 < nx) edges.push_back({number(i, j), number(i + 1, j + 1)});
    }
  return BuildNetwork(model, points, edges, layerCount);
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
