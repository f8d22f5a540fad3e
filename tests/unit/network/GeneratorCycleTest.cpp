// The generation cycle of the generator base: where each result code leads, the fixed-node
// input of step 0 and the "Create aquifers" rules.
#include <gtest/gtest.h>

#include <map>

#include "model/TModel.h"
#include "network/TGridGenerator.h"

namespace aquarond::test {
namespace {

/// A generator whose steps return scripted result codes (success where none is scripted).
class TScriptedGenerator : public TGridGenerator {
public:
  using TGridGenerator::TGridGenerator;
  // A step missing from the map returns 0, which the cycle takes as success.
  std::map<int, int> Script;  ///< step -> result code
  std::vector<int> Ran;       ///< steps run, in order

  // Each overridden step only records its step number and returns its scripted code; none of them
  // makes nodes or elements.
  int NodesOnLines() override { return Scripted(GenerationStep::NodesOnSegments); }
  int NodesInAreas() override { return Scripted(GenerationStep::NodesInRegions); }
  int Elements() override { return Scripted(GenerationStep::Elements); }
  int RenumberNodes() override { return Scripted(GenerationStep::RenumberNodes); }
  // Opening a data file does nothing and answers an empty string.
  std::string OpenDataFile(const std::filesystem::path&) override { return ""; }

protected:
  int GeneratorKind() const override { return 3; }
  void WriteInputSections(TNetworkFileInfo&) const override {}

private:
  int Scripted(int step) {
    Ran.push_back(step);
    const auto found = Script.find(step);
    return found == Script.end() ? 0 : found->second;
  }
};

// Three distinct fixed nodes, so step 0 passes in every test that uses them.
void FillThreeNodes(TGridGenerator& generator) { generator.FixedNodeRows = {{"0", "0"}, {"10", "0"}, {"0", "10"}}; }

// Codes 2, 3, 4 and 7 in the element step and 5 and 6 in nodes in regions fail and send the cycle
// back to step 0; code 1 warns and keeps the step; code 6 in nodes on segments warns and blocks,
// and a further press in the blocked state gives no warning.
TEST(GeneratorCycle, ResultCodesLeadToTheirSteps) {
  struct TCase {
    const char* Name;
    std::map<int, int> Script;
    int Presses;    // "Next step" presses after step 0
    int FinalStep;  // step afterwards
    bool Failed;    // the last report is an error
    bool Warning;   // the last report is a warning
  };
  const std::vector<TCase> cases{
      {"success runs to the end", {}, 6, GenerationStep::Complete, false, false},
      {"no step after the end", {}, 8, GenerationStep::Complete, false, false},
      {"2 in the element step", {{4, 2}}, 3, GenerationStep::FixedNodes, true, false},
      {"3 in the element step", {{4, 3}}, 3, GenerationStep::FixedNodes, true, false},
      {"4 in the element step", {{4, 4}}, 3, GenerationStep::FixedNodes, true, false},
      {"5 in nodes in regions", {{3, 5}}, 2, GenerationStep::FixedNodes, true, false},
      {"6 in nodes in regions", {{3, 6}}, 2, GenerationStep::FixedNodes, true, false},
      {"7 in the element step", {{4, 7}}, 3, GenerationStep::FixedNodes, true, false},
      {"1 keeps the step", {{3, 1}}, 2, GenerationStep::NodesInRegions, false, true},
      {"6 in nodes on segments blocks", {{2, 6}}, 1, GenerationStep::Blocked, false, true},
      {"blocked stays blocked", {{2, 6}}, 3, GenerationStep::Blocked, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    TScriptedGenerator generator(model);
    FillThreeNodes(generator);
    generator.Script = c.Script;
    // Step 0 must pass and reach nodes on segments before the counted presses begin.
    ASSERT_FALSE(generator.NextStep().Failed);
    ASSERT_EQ(generator.Step(), GenerationStep::NodesOnSegments);
    TGenerationReport report;
    // Only the report of the last press is checked.
    for (int i = 0; i < c.Presses; ++i) report = generator.NextStep();
    EXPECT_EQ(generator.Step(), c.FinalStep);
    EXPECT_EQ(report.Failed, c.Failed) << report.Message;
    EXPECT_EQ(report.Warning, c.Warning) << report.Message;
  }
}

TEST(GeneratorCycle, TheRunOrderAndTheMessages) {
  TModel model;
  TScriptedGenerator generator(model);
  FillThreeNodes(generator);
  TGenerationReport report;
  for (int i = 0; i < 6; ++i) report = generator.NextStep();
  // Ran records only the four overridden steps, so six presses show steps 2, 3, 4 and 6; the base
  // class runs its own steps in between.
  EXPECT_EQ(generator.Ran, (std::vector<int>{2, 3, 4, 6}));
  EXPECT_EQ(report.Message, "The network has now been generated");

  generator.Script = {{3, 1}};
  generator.FixedNodeRows = {{"0", "0"}, {"10", "0"}, {"0", "10"}};
  // Three presses then reach nodes in regions again, so the change sent the cycle back to step 0;
  // there code 1 gives the interruption message and keeps the step.
  generator.FixedNodesChanged();
  generator.NextStep();
  generator.NextStep();
  report = generator.NextStep();
  EXPECT_EQ(report.Message, "Interruption by escape key");
  EXPECT_EQ(generator.Step(), GenerationStep::NodesInRegions);
}

TEST(GeneratorCycle, InputChangesReturnToStepZeroPastNodesOnSegments) {
  struct TCase {
    int Presses;  // after step 0
    int Expected;
  };
  // Step 2 (0 presses) keeps its place: its input is read when it runs.
  for (const TCase& c : std::vector<TCase>{{0, GenerationStep::NodesOnSegments}, {1, 0}, {2, 0}, {6, 0}}) {
    SCOPED_TRACE(c.Presses);
    TModel model;
    TScriptedGenerator generator(model);
    FillThreeNodes(generator);
    generator.NextStep();
    for (int i = 0; i < c.Presses; ++i) generator.NextStep();
    generator.InputChanged();
    EXPECT_EQ(generator.Step(), c.Expected);
  }
  TModel model;
  TScriptedGenerator generator(model);
  FillThreeNodes(generator);
  generator.Script = {{2, 6}};
  generator.NextStep();
  generator.NextStep();
  ASSERT_EQ(generator.Step(), GenerationStep::Blocked);
  // The blocked state disables the next step until an input change resets the cycle to step 0.
  EXPECT_FALSE(generator.NextStepEnabled());
  generator.InputChanged();
  EXPECT_EQ(generator.Step(), GenerationStep::FixedNodes);
}

TEST(GeneratorCycle, StepZeroReadsTheFixedNodes) {
  TModel model;
  TScriptedGenerator generator(model);
  // Cells are trimmed and read with exponents, so " 2.5E1 " gives 25; each fixed node is labelled
  // with its number.
  generator.FixedNodeRows = {{"0", "0"}, {"10", "0"}, {" 2.5E1 ", "-3"}};
  ASSERT_FALSE(generator.NextStep().Failed);
  ASSERT_EQ(model.NodeCount(), 3);
  EXPECT_EQ(model.Node(3)->X, 25.0);
  EXPECT_EQ(model.Node(3)->Y, -3.0);
  EXPECT_EQ(model.LabelText(*model.Node(3), 1), "fixed node 3");
  EXPECT_EQ(generator.FixedNodeCount(), 3);
}

TEST(GeneratorCycle, StepZeroRefusesBadFixedNodes) {
  struct TCase {
    const char* Name;
    std::vector<TCellRow> Rows;
    std::string Message;
    int Row;
  };
  std::vector<TCellRow> tooMany(2501, TCellRow{"1", "1"});
  // A failed row is named by its 1-based number in both the message and FixedNodeRow, a duplicate
  // names the earlier and the later row, and the step stays at 0.
  const std::vector<TCase> cases{
      {"exact duplicates",
       {{"0", "0"}, {"5", "5"}, {"7", "1"}, {"5", "5"}},
       "Error reading fixed node 4\nDuplicated nodes 2 and 4",
       4},
      {"a bad cell",
       {{"0", "0"}, {"5", "5"}, {"7", "1x"}},
       "Error reading fixed node 3\n\"1x\" is not a valid number",
       3},
      {"an empty cell",
       {{"0", "0"}, {"", "5"}, {"7", "1"}},
       "Error reading fixed node 2\n\"\" is not a valid number",
       2},
      {"2501 rows", tooMany, "Sorry, more than 2500 nodes!", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel model;
    TScriptedGenerator generator(model);
    generator.FixedNodeRows = c.Rows;
    const TGenerationReport report = generator.NextStep();
    EXPECT_TRUE(report.Failed);
    EXPECT_EQ(report.Message, c.Message);
    EXPECT_EQ(report.FixedNodeRow, c.Row);
    EXPECT_EQ(generator.Step(), GenerationStep::FixedNodes);
    // Only for the too-many-rows case does the test assert that no node was added.
    if (c.Row == 0) {
      EXPECT_EQ(model.NodeCount(), 0);
    }
  }
  // Any difference passes; a row that passed is not checked again.
  TModel model;
  TScriptedGenerator generator(model);
  generator.FixedNodeRows = {{"0", "0"}, {"5", "5"}, {"5", "5.000000001"}, {"5", "5"}};
  // Rows marked as checked skip the duplicate test, so row 4 passes although it equals row 2.
  generator.DuplicateChecked = {true, true, true, true};
  EXPECT_FALSE(generator.NextStep().Failed);
}

TEST(GeneratorCycle, CreateAquifersOnlyOnceElementsExist) {
  TModel model;
  TScriptedGenerator generator(model);
  FillThreeNodes(generator);
  generator.NextStep();
  // Before the element step has run, creating aquifers is disabled and throws TDataError.
  EXPECT_FALSE(generator.CreateAquifersEnabled());
  EXPECT_THROW(generator.CreateAquifers(1), TDataError);
  for (int i = 0; i < 3; ++i) generator.NextStep();
  ASSERT_EQ(generator.Step(), GenerationStep::RelaxGrid);
  EXPECT_TRUE(generator.CreateAquifersEnabled());
  // The scripted steps made no elements: three unconnected nodes are no network.
  try {
    generator.CreateAquifers(1);
    FAIL() << "no error";
  } catch (const TDataError& error) {
    EXPECT_EQ(std::string(error.what()),
              "The generated network is not consistent:\nNode 1 has fewer than two neighbours");
  }
  // The failed network check creates no layer.
  EXPECT_EQ(model.LayerCount(), 0);
}

}  // namespace
}  // namespace aquarond::test
