// Xyz points onto their nearest nodes: the five operations (negative values, the first point,
// the first of equally near points), a point far away, the three selections at a convex corner
// and on a boundary node, label texts appended and their names packed, and a damaged line that
// puts the column back exactly and says where it is.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "TestSupport.h"
#include "interpolate/XyzFile.h"
#include "interpolate/XyzImport.h"
#include "model/TModel.h"
#include "support/Errors.h"

namespace aquarond {
namespace {

constexpr TParamLaag T1{ParamKind::Transmissivity, 1};
constexpr TParamLaag Lb1{ParamKind::Label, 1};

/// A 3 x 3 rectangle of spacing 10 m (node 5 at (10, 10) is the only interior node; node 1 at
/// (0, 0) a convex corner, node 2 at (10, 0) on the lower edge), T1 = 100 everywhere.
void BuildSquare(TModel& model) {
  test::BuildRectangle(model, 3, 3, 10.0, 10.0);
  for (Tnode* node : model.Nodes) node->Layers[1].T = 100.0;
}

TXyzImportResult Import(TModel& model, TParamLaag target, const std::string& text,
                        TXyzSelection selection = TXyzSelection::NearBoundary,
                        TXyzOperation operation = TXyzOperation::Average) {
  TXyzReader reader(text, "points.xyz", target.Kind == ParamKind::Label);
  return ImportXyz(model, target, reader, selection, operation);
}

std::vector<double> Column(const TModel& model) {
  std::vector<double> values;
  for (const Tnode* node : model.Nodes) values.push_back(node->Layers[1].T);
  return values;
}

TEST(XyzImport, OperationsCombineThePointsOfANode) {
  // Four points nearest to node 5 at distances 1, 1, 0.5 and 0.5; every other node gets none.
  const std::string points =
      "9 10 -3\r\n"
      "11 10 -1\r\n"
      "\r\n"
      "10 9.5 -2  trailing words are ignored\r\n"
      "  10\t10.5   -4\r\n";
  struct TCase {
    TXyzOperation Operation;
    double Node5;
  };
  const TCase cases[] = {
      {TXyzOperation::Average, -2.5}, {TXyzOperation::Maximum, -1.0},      {TXyzOperation::Minimum, -4.0},
      {TXyzOperation::Sum, -10.0},    {TXyzOperation::NearestPoint, -2.0},  // the first of the two nearest
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(XyzOperationCaptions[static_cast<std::size_t>(c.Operation)]);
    TModel model;
    BuildSquare(model);
    const TXyzImportResult result = Import(model, T1, points, TXyzSelection::NearBoundary, c.Operation);
    EXPECT_EQ(result.Points, 4);
    EXPECT_EQ(result.Assigned, 4);
    std::vector<double> expected(9, 0.0);  // the column is cleared first
    expected[4] = c.Node5;
    EXPECT_EQ(Column(model), expected);
  }
}

TEST(XyzImport, NearestPointReachesAnyDistance) {
  // Far beyond the distance between the first and the last node, and in a one-node model.
  TModel model;
  BuildSquare(model);
  Import(model, T1, "1000 1000 7\n", TXyzSelection::AllData, TXyzOperation::NearestPoint);
  EXPECT_EQ(model.Node(9)->Layers[1].T, 7.0);

  TModel single;
  single.CreateAquifers(1);
  single.AppendNode();
  Import(single, T1, "-50 80 3\n", TXyzSelection::AllData, TXyzOperation::NearestPoint);
  EXPECT_EQ(single.Node(1)->Layers[1].T, 3.0);
}

TEST(XyzImport, SelectionsAtTheBoundary) {
  struct TCase {
    const char* Name;
    double X, Y;
    int Node;  // the nearest node
    bool All, Near, Within;
  };
  const TCase cases[] = {
      {"on the corner node", 0.0, 0.0, 1, true, true, true},
      {"inside the corner", 0.5, 0.5, 1, true, true, true},
      {"just outside the convex corner", -0.5, 0.5, 1, true, true, false},
      {"just below the corner", 0.5, -0.5, 1, true, true, false},
      {"far outside the corner", -8.0, -8.0, 1, true, false, false},
      {"on an edge node", 10.0, 0.0, 2, true, true, true},
      {"within 0.01 of an edge node, outside", 10.0, -0.009, 2, true, true, true},
      {"just outside an edge", 10.0, -0.5, 2, true, true, false},
      {"along the edge, inside the model", 11.0, 0.0, 2, true, true, true},
      {"near the interior node", 12.0, 13.0, 5, true, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool expected[] = {c.All, c.Near, c.Within};
    for (int selection = 0; selection < 3; ++selection) {
      SCOPED_TRACE(XyzSelectionCaptions[static_cast<std::size_t>(selection)]);
      TModel model;
      BuildSquare(model);
      const TXyzImportResult result = Import(model, T1, std::to_string(c.X) + " " + std::to_string(c.Y) + " 1\n",
                                             static_cast<TXyzSelection>(selection), TXyzOperation::Sum);
      std::vector<double> column(9, 0.0);
      if (expected[selection]) column[static_cast<std::size_t>(c.Node - 1)] = 1.0;
      EXPECT_EQ(Column(model), column);
      EXPECT_EQ(result.Assigned, expected[selection] ? 1 : 0);
    }
  }
}

TEST(XyzImport, LabelsAreSetOrAppendedAndUnusedNamesDropped) {
  TModel model;
  BuildSquare(model);
  model.AddLabelSet();
  model.SetLabelByName(*model.Node(3), 1, "old");
  model.SetLabelByName(*model.Node(5), 1, "kept name");
  const TFormulaBackup before = TFormulaBackup::Take(model, Lb1);

  const TXyzImportResult result = Import(model, Lb1,
                                         "10 10 well 1\n"
                                         "10.5 10   deep  \n"
                                         "20 20\n"  // no text: node 9 keeps none
                                         "0 20 kept name\n");
  EXPECT_EQ(result.Points, 4);
  EXPECT_EQ(model.LabelText(*model.Node(5), 1), "well 1 deep  ");
  EXPECT_EQ(model.LabelText(*model.Node(7), 1), "kept name");
  EXPECT_EQ(model.LabelText(*model.Node(3), 1), "");
  EXPECT_EQ(model.LabelText(*model.Node(9), 1), "");
  EXPECT_EQ(model.LabelSet(1).Names, (std::vector<std::string>{"kept name", "well 1 deep  "}));

  // Undo gives back every node's label value and the set's names exactly.
  result.Undo.Restore(model);
  const TFormulaBackup after = TFormulaBackup::Take(model, Lb1);
  EXPECT_EQ(after.LabelNames(), before.LabelNames());
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(after.WorkingValue(n), before.WorkingValue(n)) << "node " << n;
}

TEST(XyzImport, ADamagedLinePutsTheColumnBackAndSaysWhere) {
  struct TCase {
    const char* Name;
    TParamLaag Target;
    std::string Text;
    int Line;
  };
  const TCase cases[] = {
      {"a value that is no number", T1, "1 1 5\n2 2 5,5\n", 2},
      {"a missing value", T1, "1 1 5\n\n2 2\n", 3},
      {"a label line without y", Lb1, "1 1 name\n20 x name\n", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    BuildSquare(model);
    model.AddLabelSet();
    model.SetLabelByName(*model.Node(2), 1, "a");
    // Values whose bits a careless copy would lose.
    model.Node(4)->Layers[1].T = -0.0;
    model.Node(6)->Layers[1].T = 4.9e-324;
    const std::vector<std::string> names = model.LabelSet(1).Names;
    const std::vector<double> column = Column(model);
    try {
      Import(model, c.Target, c.Text);
      ADD_FAILURE() << "no error";
    } catch (const TFileError& error) {
      EXPECT_STREQ(error.what(), ("Invalid numeric input in file points.xyz, line " + std::to_string(c.Line)).c_str());
    }
    const std::vector<double> after = Column(model);
    EXPECT_EQ(std::memcmp(after.data(), column.data(), column.size() * sizeof(double)), 0);
    EXPECT_EQ(model.LabelSet(1).Names, names);
    EXPECT_EQ(model.LabelText(*model.Node(2), 1), "a");
  }
}

TEST(XyzImport, AFileThatCannotBeReadIsNamed) {
  TModel model;
  BuildSquare(model);
  const test::TTempDir folder;
  const std::string missing = (folder / "missing.xyz").string();
  try {
    ImportXyzFile(model, T1, missing, TXyzSelection::AllData, TXyzOperation::Average);
    ADD_FAILURE() << "no error";
  } catch (const TFileError& error) {
    EXPECT_EQ(error.FileName(), missing);
  }
  EXPECT_EQ(Column(model), std::vector<double>(9, 100.0));
}

}  // namespace
}  // namespace aquarond
