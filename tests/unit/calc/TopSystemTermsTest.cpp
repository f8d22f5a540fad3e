/*
 * Tests the top-system head terms for drains, rivers, evaporation and wadis. Each is a THeadTerm
 * whose Outflow(head) gives the flow out of the aquifer and whose Cond is never negative. The
 * second test builds a small model with two river systems and gathers it into a TTopSystemField.
 * It then reads aquifer 1's sums to see which aquifer holds the second river.
 */
#include <gtest/gtest.h>

#include "CalcModels.h"
#include "calc/TopSystemTerms.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {

// Worked numbers: a drain at level 1 with resistance 10 over 2 m2 has Cond 0.2, so at head 3 it
// gives 0.2 x (3 - 1) = 0.4. A river at 5 with RI 4 gives 0.5 x (3 - 5) = -1. A zero resistance
// gives no flow, and a negative resistance gives the same flow as its absolute value.
TEST(TopSystemTerms, EachSystemSwitchesAtItsLevel) {
  // Area 2 m2 throughout; outflow = Cond (h - level), positive out of the aquifer.
  constexpr double area = 2.0;
  struct Row {
    const char* name;
    THeadTerm term;
    double head;
    double outflow;  // m3/d
  };
  const Row rows[] = {
      {"drain below its head", DrainTerm(1.0, 10.0, area, 3.0), 3.0, 0.4},
      {"drain at its head", DrainTerm(3.0, 10.0, area, 3.0), 3.0, 0.0},
      {"drain above its head", DrainTerm(4.0, 10.0, area, 3.0), 3.0, 0.0},
      {"drain of zero resistance", DrainTerm(1.0, 0.0, area, 3.0), 3.0, 0.0},
      {"drain of negative resistance", DrainTerm(1.0, -10.0, area, 3.0), 3.0, 0.4},
      {"river drains through RC", RiverTerm(1.0, 10.0, 4.0, area, 3.0), 3.0, 0.4},
      {"river infiltrates through RI", RiverTerm(5.0, 10.0, 4.0, area, 3.0), 3.0, -1.0},
      {"river at its level infiltrates", RiverTerm(3.0, 10.0, 4.0, area, 3.0), 3.0, 0.0},
      {"river with RI 0 does not infiltrate", RiverTerm(5.0, 10.0, 0.0, area, 3.0), 3.0, 0.0},
      {"river of negative RI", RiverTerm(5.0, 10.0, -4.0, area, 3.0), 3.0, -1.0},
      // EL 0, EH 1, EM 0.01: half the maximum 0.5 m above EL, the maximum at 2 m.
      {"evaporation halfway", EvaporationTerm(0.0, 1.0, 0.01, area, 0.5), 0.5, 0.01},
      {"evaporation at its maximum", EvaporationTerm(0.0, 1.0, 0.01, area, 2.0), 2.0, 0.02},
      {"evaporation at EH", EvaporationTerm(0.0, 1.0, 0.01, area, 1.0), 1.0, 0.02},
      {"evaporation below EL", EvaporationTerm(0.0, 1.0, 0.01, area, -0.5), -0.5, 0.0},
      {"evaporation with EH below EL", EvaporationTerm(0.0, -1.0, 0.01, area, 0.5), 0.5, 0.02},
      // WL 1, WH 2, WC 10.
      {"wadi with the head above the water", WadiTerm(1.0, 2.0, 10.0, area, 3.0), 3.0, 0.2},
      {"wadi infiltrating", WadiTerm(1.0, 2.0, 10.0, area, 1.5), 1.5, -0.1},
      {"wadi with the head below the bed", WadiTerm(1.0, 2.0, 10.0, area, -4.0), -4.0, -0.2},
      {"wadi at the bed", WadiTerm(1.0, 2.0, 10.0, area, 1.0), 1.0, -0.2},
      {"dry wadi drains at the bed", WadiTerm(1.0, 0.0, 10.0, area, 3.0), 3.0, 0.4},
      {"dry wadi below its bed", WadiTerm(1.0, 0.0, 10.0, area, 0.0), 0.0, 0.0},
      {"wadi of negative resistance", WadiTerm(1.0, 2.0, -10.0, area, 1.5), 1.5, -0.1},
      {"wadi of zero resistance", WadiTerm(1.0, 2.0, 0.0, area, 1.5), 1.5, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Outflows are checked to 1e-15. Cond is checked separately so that a negative resistance can
    // never yield a negative conductance.
    EXPECT_NEAR(row.term.Outflow(row.head), row.outflow, 1e-15);
    EXPECT_GE(row.term.Cond, 0.0);
  }
}

// The second river system goes to aquifer 2 only when ModelOption is set and the model has two
// aquifers. With one aquifer it stays on aquifer 1 even with the option set.
TEST(TopSystemTerms, RiverTwoMovesToAquiferTwoWithTheModelOption) {
  struct Row {
    bool option;
    int aquifers;
    bool onAquifer2;
  };
  for (const Row& row : {Row{false, 2, false}, Row{true, 2, true}, Row{true, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "option " << row.option << ", " << row.aquifers << " aquifers");
    TModel model;
    BuildRectangle(model, 2, 2, 1.0, 1.0, row.aquifers);
    model.ModelOption = row.option;
    model.TopSystem.AddRiverSystem(4);
    model.TopSystem.AddRiverSystem(4);
    for (int s = 1; s <= 2; ++s) {
      // Both systems get the same level and infiltration resistance at node 1. Any difference in
      // the sums therefore comes only from where system 2 is placed.
      model.TopSystem.SetTop(1, s, 5.0, ParamKind::RiverLevel);
      model.TopSystem.SetTop(1, s, 10.0, ParamKind::RiverInfiltration);
    }
    TTopSystemField field;
    field.Gather(model);
    EXPECT_EQ(field.River2OnAquifer2(), row.onAquifer2);
    // Head 0 below both rivers: each infiltrates with A / 10 = 0.1 m2/d.
    const TTopSums sums = field.Aquifer1(0, 1.0, 0.0);
    // Ct sums the conductances and St matches conductance times the river level 5. Both rivers on
    // aquifer 1 give 0.2 and 1.0; with river 2 moved away, each sum halves.
    EXPECT_DOUBLE_EQ(sums.Ct, row.onAquifer2 ? 0.1 : 0.2);
    EXPECT_DOUBLE_EQ(sums.St, row.onAquifer2 ? 0.5 : 1.0);
  }
}

}  // namespace aquarond::test
