// The network checker: a consistent network passes, each kind of broken network is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "NetworkBuilders.h"
#include "model/TModel.h"
#include "network/NetworkCheck.h"

namespace aquarond::test {
namespace {

bool AnyFindingContains(const std::vector<TNetworkFinding>& findings, const std::string& part) {
  return std::any_of(findings.begin(), findings.end(),
                     [&](const TNetworkFinding& f) { return f.Text.find(part) != std::string::npos; });
}

TEST(NetworkCheck, ConsistentNetworksPass) {
  TModel rectangle;
  BuildRectangle(rectangle, 5, 4, 10.0, 7.0);
  EXPECT_EQ(FindingsText(CheckNetwork(rectangle)), "");
  TModel radial;
  BuildRadial(radial, 3, 8, 1000.0);
  EXPECT_EQ(FindingsText(CheckNetwork(radial)), "");
}

TEST(NetworkCheck, BrokenNetworksAreNamed) {
  struct TCase {
    const char* Name;
    std::function<void(TModel&)> Break;
    int Node;          // node of the expected finding (0: the network as a whole)
    const char* Text;  // part of its text
  };
  // The rectangle 3 x 3: node 5 is the interior node, 1 the lower left corner.
  const std::vector<TCase> cases{
      {"one-way connection", [](TModel& m) { m.RemoveConnection(*m.Node(2), 5); }, 5, "which does not list it"},
      {"repeated neighbour", [](TModel& m) { m.Node(5)->Neighbours.Add(m.Node(4)); }, 5, "lists node 4 twice"},
      {"self neighbour", [](TModel& m) { m.Node(5)->Neighbours.Add(m.Node(5)); }, 5, "lists itself"},
      {"number not its position", [](TModel& m) { m.Node(3)->Number = 7; }, 3, "carries the number 7"},
      {"clockwise list",
       [](TModel& m) {
         Tnode& node = *m.Node(5);
         std::vector<Tnode*> list(node.Neighbours.begin(), node.Neighbours.end());
         std::reverse(list.begin(), list.end());
         for (int i = 1; i <= node.Degree(); ++i) node.Neighbours.Put(i, list[static_cast<std::size_t>(i - 1)]);
       },
       5, "not counter-clockwise"},
      {"wrong element count", [](TModel& m) { m.ElementCount = 7; }, 0, "element count is 7"},
      {"interior node flagged as boundary", [](TModel& m) { m.Node(5)->SetBoundary(true); }, 5, "Boundary node 5"},
      {"boundary node not flagged", [](TModel& m) { m.Node(2)->SetBoundary(false); }, 2, "lies on the boundary"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    BuildRectangle(model, 3, 3, 10.0, 10.0);
    c.Break(model);
    const std::vector<TNetworkFinding> findings = CheckNetwork(model);
    const auto match = std::find_if(findings.begin(), findings.end(), [&](const TNetworkFinding& f) {
      return f.Node == c.Node && f.Text.find(c.Text) != std::string::npos;
    });
    EXPECT_NE(match, findings.end()) << FindingsText(findings);
  }
}

TEST(NetworkCheck, OverlappingTrianglesAreFoundByTheirArea) {
  // A square with both diagonals and no centre node: three triangles from the lists, each
  // counter-clockwise, their count equal to ElementCount, but 6 m2 over a 4 m2 square.
  TModel model;
  BuildNetwork(model, {{0, 0, true}, {2, 0, true}, {2, 2, true}, {0, 2, true}},
               {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}, {2, 4}});
  const std::vector<TNetworkFinding> findings = CheckNetwork(model);
  EXPECT_TRUE(AnyFindingContains(findings, "overlapping triangles or a gap")) << FindingsText(findings);
}

}  // namespace
}  // namespace aquarond::test
