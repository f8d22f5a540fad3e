// Formulas that fail: the message, the error position, and a model left exactly as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormulaFixture.h"

namespace aquarond {
namespace {

using test::BuildFormulaModel;
using test::TModelState;

struct TBroken {
  const char* Formula;
  const char* Message;
  int Position;
};

/// Runs each formula into extra register 2 at every node and checks the message, the position
/// and that nothing changed.
void ExpectFailures(TModel& model, const std::vector<TBroken>& cases, const TFormulaContext& context = {}) {
  for (const TBroken& c : cases) {
    SCOPED_TRACE(c.Formula);
    const TModelState before = TModelState::Of(model);
    const TFormulaResult result = EvaluateFormula(model, "X2", c.Formula, context);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Message, c.Message);
    EXPECT_EQ(result.ErrorPosition, c.Position);
    EXPECT_EQ(result.AssignedCount, 0);
    EXPECT_EQ(result.Undo.NodeCount(), 0);
    EXPECT_TRUE(TModelState::Of(model) == before);
  }
}

TEST(FormulaErrors, SyntaxAndNames) {
  TModel model;
  BuildFormulaModel(model);
  ExpectFailures(model,
                 {
                     {"H1+", "Cannot evaluate H1+", 4},        // ends in an operator: beyond the end
                     {"h1 +  ", "Cannot evaluate H1 +  ", 7},  // shown in upper case; trailing blanks are the end too
                     {"", "Cannot evaluate ", 1},
                     {"(1+2", "Cannot evaluate (1+2", 5},  // the missing ")" is due at the end
                     {"(1+2]", "Error in formula (1+2]", 5},
                     {"1 2", "Error in formula 1 2", 3},
                     {"1.5.2", "Error in formula 1.5.2", 4},
                     {"1E100", "Error in formula 1E100", 5},  // at most two exponent digits
                     {"2*.5", "Error in formula 2*.5", 3},    // only a leading "." gets its "0"
                     {"--2", "Error in formula --2", 2},
                     {"SIN", "Cannot evaluate SIN", 4},
                     {"SIN-90", "Error in formula SIN-90", 4},  // the argument is a factor
                     {"P(2)", "Error in formula P(2)", 2},
                     {"#", "Error in formula #", 1},
                     {"F1", "Error in formula F1", 1},  // no name of a formula
                     {"H3", "Error in formula H3", 1},  // aquifer above the model's, at the name
                     {"2*H3+1", "Error in formula 2*H3+1", 3},
                     {"T10", "Error in formula T10", 1},    // T10, not T1 followed by 0
                     {"X5", "Error in formula X5", 2},      // two registers: the x coordinate, then a stray 5
                     {"2^3^", "Error in formula 2^3^", 2},  // a formula ending in "^" fails at its first "^"
                     {"2^3+1^ ", "Error in formula 2^3+1^ ", 2},
                 });
}

TEST(FormulaErrors, OperatorsFunctionsAndRange) {
  TModel model;
  BuildFormulaModel(model);
  ExpectFailures(model, {
                            {"1/0", "Cannot evaluate 1/0", 4},  // after the divisor: beyond the end
                            {"1 / 0 + 1", "Error in formula 1 / 0 + 1", 7},
                            {"1/1E-31", "Cannot evaluate 1/1E-31", 8},
                            {"(-8)^(1/3)", "Cannot evaluate (-8)^(1/3)", 11},
                            {"2^30", "Cannot evaluate 2^30", 5},
                            {"2^30+1", "Error in formula 2^30+1", 5},
                            {"0.5^30", "Cannot evaluate 0.5^30", 7},      // a positive base only below exponent 30
                            {"(-2)^100", "Cannot evaluate (-2)^100", 9},  // power result of 1e30 or more
                            {"(-1)^32767", "Cannot evaluate (-1)^32767", 11},
                            {"10^29*20", "Cannot evaluate 10^29*20", 9},  // final result of 1e30 or more
                            {"1E99*1E99*1E99*1E99-1E99*1E99*1E99*1E99",
                             "Cannot evaluate 1E99*1E99*1E99*1E99-1E99*1E99*1E99*1E99", 40},
                            {"SQRT(-1)", "Cannot evaluate SQRT(-1)", 9},
                            {"SQRT(-1)+1", "Error in formula SQRT(-1)+1", 9},
                            {"LN(0)", "Cannot evaluate LN(0)", 6},
                            {"LOG(-1)", "Cannot evaluate LOG(-1)", 8},
                            {"EXP(50)", "Cannot evaluate EXP(50)", 8},
                            {"ROUND(3E9)", "Cannot evaluate ROUND(3E9)", 11},
                            {"ROUND(1E99*1E99*1E99*1E99)", "Cannot evaluate ROUND(1E99*1E99*1E99*1E99)", 27},
                            {"DEPTH(1)", "Cannot evaluate DEPTH(1)", 9},  // no thickness data
                            {"FLUXW(1)", "Cannot evaluate FLUXW(1)", 9},
                            {"FLUX(1)", "Cannot evaluate FLUX(1)", 8},
                            {"FLUXZ(0.5)", "Cannot evaluate FLUXZ(0.5)", 11},
                            {"FLUXZ(3.5)", "Cannot evaluate FLUXZ(3.5)", 11},
                            {"FLUXL(1.5)", "Cannot evaluate FLUXL(1.5)", 11},
                            {"FLUXA(3)", "Cannot evaluate FLUXA(3)", 9},
                            {"FLUXB(3)", "Cannot evaluate FLUXB(3)", 9},  // aquifer 3 of 2
                            {"2/(N-5)", "Cannot evaluate 2/(N-5)", 8},    // fails at node 5 only, after nodes 1 .. 4
                        });

  test::AddThickness(model);
  ExpectFailures(model, {
                            {"DEPTH(0.99)", "Cannot evaluate DEPTH(0.99)", 12},
                            {"DEPTH(3.01)", "Cannot evaluate DEPTH(3.01)", 12},
                            {"FLUXW(1.5)", "Cannot evaluate FLUXW(1.5)", 11},  // a whole aquifer only
                            {"FLUXW(3)", "Cannot evaluate FLUXW(3)", 9},
                        });
  for (Tnode* node : model.Nodes) node->Thickness[2] = 0.0;  // MT1 0: no flux per unit thickness
  ExpectFailures(model, {{"FLUX(1.5)", "Cannot evaluate FLUX(1.5)", 10}});
}

TEST(FormulaErrors, ContextThatCannotBeGiven) {
  TModel model;
  BuildFormulaModel(model);
  ExpectFailures(model, {
                            {"D", "Cannot evaluate D", 2},  // no marked node
                            {"V+1", "Cannot evaluate V+1", 4},
                        });
  TFormulaContext noReference;
  noReference.ReferenceNode = 0;
  ExpectFailures(model, {{"R*2", "Cannot evaluate R*2", 4}}, noReference);

  // A broken formula is reported even when it selects no node.
  TFormulaContext marked;
  marked.Nodes = TFormulaNodes::Marked;
  ExpectFailures(model, {{"1+", "Cannot evaluate 1+", 3}}, marked);
}

TEST(FormulaErrors, FailedNodeAndCount) {
  TModel model;
  BuildFormulaModel(model);
  const TFormulaResult result = EvaluateFormula(model, "X2", "1/(N-7)", {});
  EXPECT_EQ(result.Failure, TFormulaFailure::CannotEvaluate);
  EXPECT_EQ(result.FailedNode, 7);
  EXPECT_EQ(FormulaFailureText(result.Failure), "Cannot evaluate ");
  EXPECT_EQ(FormulaFailureText(TFormulaFailure::ErrorInFormula), "Error in formula ");
}

TEST(FormulaErrors, UnknownTargets) {
  TModel model;
  BuildFormulaModel(model);
  const TModelState before = TModelState::Of(model);
  struct TCase {
    const char* Target;
    bool CreateDataSet;
  };
  for (const TCase& c : std::vector<TCase>{{"Z1", true},
                                           {"H3", true},
                                           {"T0", false},
                                           {"lb1", true},
                                           {"S1", false},
                                           {"DH1", false},
                                           {"X3", false},
                                           {"EL2", true},
                                           {"MT1", false},
                                           {"DH4", true},
                                           {"RH3", true},
                                           {"", true}}) {
    SCOPED_TRACE(c.Target);
    TFormulaContext context;
    context.CreateDataSet = c.CreateDataSet;
    const TFormulaResult result = EvaluateFormula(model, c.Target, "n+1", context);
    EXPECT_EQ(result.Failure, TFormulaFailure::ErrorInFormula);
    EXPECT_TRUE(result.TargetInvalid);
    EXPECT_EQ(result.Message, "Error in formula N+1");
    EXPECT_EQ(result.ErrorPosition, 0);
    EXPECT_FALSE(result.CreatedDataSet);
    EXPECT_TRUE(TModelState::Of(model) == before);
  }
}

TEST(FormulaErrors, FixedHeadsAndMarksComeBackAsTheyWere) {
  // Restoring must not go through the fixed-head and mark writes: a head put back that way is
  // fixed, a mark put back that way is cleared.
  TModel model;
  BuildFormulaModel(model);  // node 1 fixed in aquifer 1
  model.Node(9)->SetFixed(2, true);
  test::MarkNodes(model, {3, 8});
  const TModelState before = TModelState::Of(model);

  for (const char* target : {"F1", "F2", "MK", "H1", "X"}) {
    SCOPED_TRACE(target);
    const TFormulaResult result = EvaluateFormula(model, target, "-2/(N-5)", {});
    EXPECT_EQ(result.FailedNode, 5);
    EXPECT_TRUE(TModelState::Of(model) == before);
  }
  EXPECT_EQ(test::NodesWhere(model, [](const Tnode& n) { return n.IsFixed(1); }), std::vector<int>{1});
  EXPECT_EQ(test::NodesWhere(model, [](const Tnode& n) { return n.IsMarked(); }), (std::vector<int>{3, 8}));
}

TEST(FormulaErrors, StoredMemoryIsTakenBackToo) {
  TModel model;
  BuildFormulaModel(model);
  for (Tnode* node : model.Nodes) node->Layers[0].C = -1.0;
  EvaluateFormula(model, "X2", "STO/(N-5)", {});
  for (const Tnode* node : model.Nodes) EXPECT_EQ(node->Layers[0].C, -1.0) << node->Number;
}

TEST(FormulaErrors, DataSetsCreatedForTheRunAreRemovedAgain) {
  TModel model;
  BuildFormulaModel(model);
  test::TFileLog files;
  model.SetRegistryLink(&files);
  const TModelState before = TModelState::Of(model);
  for (const char* target : {"S1", "TOP", "MC2", "AD1", "AF2", "PPN", "DH2", "RI2", "EM1", "WL1", "X4"}) {
    SCOPED_TRACE(target);
    TFormulaContext context;
    context.CreateDataSet = true;
    const TFormulaResult result = EvaluateFormula(model, target, "1/0", context);
    EXPECT_EQ(result.Message, "Cannot evaluate 1/0");
    EXPECT_FALSE(result.CreatedDataSet);
    EXPECT_TRUE(TModelState::Of(model) == before);
    EXPECT_TRUE(files.Modified.empty());
  }
  // Every data set created for a run is dropped again: one drop per set, two drain and two river
  // systems (extra registers 3 and 4 share the file of registers 1 and 2).
  EXPECT_EQ(files.Dropped.size(), 12u);
  EXPECT_FALSE(model.HasStorativity());
  EXPECT_EQ(model.TopSystem.DrainCount(), 0);
  EXPECT_EQ(model.TopSystem.XtraCount(), 2);
}

}  // namespace
}  // namespace aquarond
