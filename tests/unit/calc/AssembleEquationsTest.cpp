#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CalcModels.h"
#include "calc/Anisotropy.h"
#include "calc/TEquations.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {
namespace {

void Connect(TModel& model, int a, int b) {
  model.AddConnection(*model.Node(a), *model.Node(b));
  model.AddConnection(*model.Node(b), *model.Node(a));
}

/// Nodes at the given coordinates, all boundary nodes, in a model of one aquifer with kD 10.
void MakeNodes(TModel& model, const std::vector<std::pair<double, double>>& points) {
  model.CreateAquifers(1);
  for (const auto& [x, y] : points) {
    Tnode& node = model.AppendNode();
    node.X = x;
    node.Y = y;
    node.SetBoundary(true);
    node.Layers[1].T = 10.0;
  }
}

/// ConnCoef of aquifer n between nodes a and b (1-based).
double Coupling(const TModel& model, const TEquations& equations, int aquifer, int a, int b) {
  const Tnode& node = *model.Node(a);
  for (int k = 1; k <= node.Degree(); ++k)
    if (node.NeighbourNumber(k) == b) return equations.ConnCoef(aquifer, node.ConnectionNumber(k));
  ADD_FAILURE() << "no connection " << a << "-" << b;
  return 0.0;
}

}  // namespace

TEST(AssembleEquations, SquareOfTwoTrianglesSharesItsAreaAndBalancesItsRows) {
  // 2 m square split by the diagonal 1-3: the corners on the diagonal belong to both triangles.
  TModel model;
  MakeNodes(model, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  for (auto [a, b] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}}) Connect(model, a, b);
  model.OrderAllNeighbours();
  TEquations equations;
  AssembleEquations(model, equations);

  const double expectedArea[] = {4.0 / 3.0, 2.0 / 3.0, 4.0 / 3.0, 2.0 / 3.0};
  double total = 0.0;
  for (int j = 1; j <= 4; ++j) {
    SCOPED_TRACE(j);
    EXPECT_DOUBLE_EQ(model.Node(j)->NodeArea, expectedArea[j - 1]);
    EXPECT_DOUBLE_EQ(equations.Area[static_cast<std::size_t>(j - 1)], expectedArea[j - 1]);
    total += model.Node(j)->NodeArea;
    // A row of the stiffness sums to zero: a uniform head makes no flow.
    double row = equations.DiagCoef(1, j);
    for (int k = 1; k <= model.Node(j)->Degree(); ++k) row += equations.ConnCoef(1, model.Node(j)->ConnectionNumber(k));
    EXPECT_NEAR(row, 0.0, 1e-12);
  }
  EXPECT_DOUBLE_EQ(total, 4.0);
  // Right triangles: the sides couple with -kD / 2, the diagonal (hypotenuse of both) not at all.
  EXPECT_NEAR(Coupling(model, equations, 1, 1, 2), -5.0, 1e-12);
  EXPECT_NEAR(Coupling(model, equations, 1, 2, 3), -5.0, 1e-12);
  EXPECT_NEAR(Coupling(model, equations, 1, 1, 3), 0.0, 1e-12);
  EXPECT_NEAR(equations.DiagCoef(1, 2), 10.0, 1e-12);
}

TEST(AssembleEquations, ConnectionsAreNumberedFromTheLowerEndInNodeOrder) {
  TModel model;
  BuildRectangle(model, 3, 3, 1.0, 1.0, 1);
  TEquations equations;
  AssembleEquations(model, equations);
  // A 3 x 3 grid with diagonals has 16 edges, numbered 0 .. 15 by the lower node.
  EXPECT_EQ(equations.ConnectionCount(), 16);
  int next = 0;
  for (const Tnode* node : model.Nodes)
    for (int k = 1; k <= node->Degree(); ++k) {
      SCOPED_TRACE(testing::Message() << node->Number << " slot " << k);
      const Tnode& other = *model.Node(node->NeighbourNumber(k));
      if (other.Number > node->Number) {
        EXPECT_EQ(node->ConnectionNumber(k), next++);
      }
      // Both ends carry the same number.
      int back = -1;
      for (int m = 1; m <= other.Degree(); ++m)
        if (other.NeighbourNumber(m) == node->Number) back = other.ConnectionNumber(m);
      EXPECT_EQ(node->ConnectionNumber(k), back);
    }
  // The interior node 5 closes its ring of six triangles; boundary nodes do not close theirs.
  EXPECT_DOUBLE_EQ(model.Node(5)->NodeArea, 1.0);
  EXPECT_DOUBLE_EQ(model.Node(2)->NodeArea, 0.5);
  double total = 0.0;
  for (const Tnode* node : model.Nodes) total += node->NodeArea;
  EXPECT_DOUBLE_EQ(total, 4.0);
}

TEST(AssembleEquations, BrokenNetworksAreRefusedWithTheirMessage) {
  struct Row {
    const char* name;
    std::vector<std::pair<double, double>> points;
    std::vector<std::pair<int, int>> symmetric;  // connections in both directions
    std::vector<std::pair<int, int>> oneWay;     // connections listed at the first node only
    const char* message;
  };
  // Eight nodes all joined to each other: 28 connections where the arrays hold 3 N = 24.
  std::vector<std::pair<int, int>> complete8;
  for (int a = 1; a <= 8; ++a)
    for (int b = a + 1; b <= 8; ++b) complete8.emplace_back(a, b);
  const Row rows[] = {
      {"collinear triangle", {{0, 0}, {1, 0}, {2, 0}}, {{1, 2}, {2, 3}, {1, 3}}, {}, "Griderror : element = 1 2 3"},
      {"edge missing in a list", {{0, 0}, {1, 0}, {0, 1}}, {{1, 2}, {1, 3}}, {}, "Griderror near node 1 "},
      {"neighbour not listing back", {{0, 0}, {1, 0}, {0, 1}}, {{1, 2}, {2, 3}}, {{3, 1}}, "Griderror near node 3 "},
      {"more than 3 N connections",
       {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {0, 3}, {-1, 2}, {-1, 1}},
       complete8,
       {},
       "node connections out of range [24]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TModel model;
    MakeNodes(model, row.points);
    for (auto [a, b] : row.symmetric) Connect(model, a, b);
    for (auto [a, b] : row.oneWay) model.AddConnection(*model.Node(a), *model.Node(b));
    model.OrderAllNeighbours();
    const double head = model.Node(1)->Layers[1].H = 7.5;
    TEquations equations;
    try {
      AssembleEquations(model, equations);
      ADD_FAILURE() << "no error";
    } catch (const TAssemblyError& error) {
      EXPECT_EQ(std::string(error.what()), row.message);
    }
    EXPECT_EQ(model.Node(1)->Layers[1].H, head);
  }
}

TEST(AssembleEquations, AnisotropyActsAlongItsDirection) {
  // Couplings of a 2 x 2 grid cell: 1-2 runs along x, 2-4 along y (nodes 1 (0,0), 2 (1,0),
  // 3 (0,1), 4 (1,1)). With Kxy = 0 the x edge carries -Kxx / 2 per triangle and the y edge
  // -Kyy / 2.
  struct Row {
    double direction;  // AD, degrees
    double factor;     // AF, %
    double kxx, kyy;   // expected, m2/d
  };
  const Row rows[] = {
      {0.0, 100.0, 10.0, 10.0},  // a factor of 100 % is isotropic
      {0.0, 50.0, 5.0, 10.0},    // direction 0: full kD along y, half across
      {90.0, 50.0, 10.0, 5.0},   // direction 90: full kD along x
      {0.0, -50.0, 5.0, 10.0},   // the factor's absolute value
      {0.0, 0.0, 0.1, 10.0},     // a stored 0 counts as 1 %
      {0.0, 0.05, 10.0, 10.0},   // a ratio below 0.001 counts as isotropic
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.direction << " deg " << row.factor << " %");
    TModel model;
    BuildRectangle(model, 2, 2, 1.0, 1.0, 1);
    SetAquifer(model, 1, -10.0, 0.0);  // kD acts with its absolute value
    model.CreateAnisotropy();
    for (Tnode* node : model.Nodes) {
      node->SetValue(ParamKind::AnisoDirection, 1, row.direction);
      node->SetValue(ParamKind::AnisoFactor, 1, row.factor);
    }
    TEquations equations;
    AssembleEquations(model, equations);
    EXPECT_NEAR(Coupling(model, equations, 1, 1, 2), -row.kxx / 2.0, 1e-9);
    EXPECT_NEAR(Coupling(model, equations, 1, 2, 4), -row.kyy / 2.0, 1e-9);
  }

  // Without an anisotropy data set the same kD gives the isotropic coefficients; with a factor
  // of 100 % in any direction the tensor is isotropic too.
  TModel plain;
  BuildRectangle(plain, 3, 3, 1.0, 2.0, 1);
  SetAquifer(plain, 1, 7.0, 0.0);
  TEquations isotropic;
  AssembleEquations(plain, isotropic);
  plain.CreateAnisotropy();
  for (Tnode* node : plain.Nodes) node->SetValue(ParamKind::AnisoDirection, 1, 33.0);
  TEquations tensor;
  AssembleEquations(plain, tensor);
  for (std::size_t i = 0; i < isotropic.Diag.size(); ++i) EXPECT_NEAR(tensor.Diag[i], isotropic.Diag[i], 1e-12);
  for (std::size_t i = 0; i < isotropic.Conn.size(); ++i) EXPECT_NEAR(tensor.Conn[i], isotropic.Conn[i], 1e-12);
}

TEST(Anisotropy, TensorKeepsTheFullKdAlongTheDirection) {
  // Direction 30 degrees clockwise from y: unit vector d = (sin 30, cos 30); K d = kD d and the
  // perpendicular gets r kD.
  const TTransmissivityTensor k = AnisotropicTransmissivity(-8.0, 30.0, 25.0);
  const double dx = std::sin(std::numbers::pi / 6), dy = std::cos(std::numbers::pi / 6);
  EXPECT_NEAR(k.Kxx * dx + k.Kxy * dy, 8.0 * dx, 1e-12);
  EXPECT_NEAR(k.Kxy * dx + k.Kyy * dy, 8.0 * dy, 1e-12);
  EXPECT_NEAR(k.Kxx * dy - k.Kxy * dx, 2.0 * dy, 1e-12);
  EXPECT_NEAR(k.Kxy * dy - k.Kyy * dx, -2.0 * dx, 1e-12);
}

}  // namespace aquarond::test
