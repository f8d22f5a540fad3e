// The data tables: rows, titles and quantities per table, the way keys move through them, their
// number formats, their clipboard texts and which tables are shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/TMainStatus.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"
#include "support/NumberFormat.h"
#include "tables/GridText.h"
#include "tables/TDataTables.h"

namespace aquarond {
namespace {

namespace K = ParamKind;

/// A model of three nodes with layers aquifers (0: a network without aquifers).
void BuildModel(TModel& model, int layers) {
  // Aquifers are created only for a positive count, so 0 leaves a network without aquifers. The
  // three nodes come after the aquifers, and node 1 is made current.
  if (layers > 0) model.CreateAquifers(layers);
  for (int i = 0; i < 3; ++i) model.AppendNode();
  model.CurrentNode = 1;
}

/// Every optional data set: thickness, anisotropy, storativity, drain systems 1 and 2 (no
/// precipitation), river 1, evaporation, two registers and two label sets.
void AddEveryDataSet(TModel& model) {
  model.CreateThickness();
  model.CreateAnisotropy();
  model.CreateStorativity();
  model.EnsureDataSet(K::DrainLevel, 2);
  model.EnsureDataSet(K::RiverLevel, 1);
  model.EnsureDataSet(K::EvaporationL, 1);
  // Register values are sized by the node count, and register names are numbered from 1: name 1
  // appears in the first row of the register table.
  model.TopSystem.SetXtraCount(model.NodeCount(), 2);
  model.TopSystem.SetXtraName(1, "salt");
  model.AddLabelSet();
  model.AddLabelSet();
}

// Cell takes the column first and the row second. This collects one column from top to bottom.
std::vector<std::string> Column(const TFemDataGrid& grid, int col) {
  std::vector<std::string> cells;
  for (int row = 0; row < grid.RowCount(); ++row) cells.push_back(grid.Cell(col, row));
  return cells;
}

// The tables are declared last, so they are built after model, options and status and can be bound
// to them. The constructor body only runs after that, so it sets the unit and fills the model,
// then calls Reset so the tables take up that state.
struct TPanel {
  explicit TPanel(int layers, TLengthUnit units = TLengthUnit::Meter, bool everything = true) {
    options.Units = units;
    BuildModel(model, layers);
    if (everything) AddEveryDataSet(model);
    tables.Reset();
  }
  TModel model;
  TGlobalOptions options;
  TMainStatus status;
  TDataTables tables{model, options, status};

  // The selected quantity is read back from the status, so tests see what the tables passed on to
  // it.
  TParamLaag Current() const { return {status.Kind, status.Index}; }
};

TEST(DataTables, RowsAndTitlesFollowTheAquifersAndTheUnit) {
  struct TCase {
    int Layers;
    TLengthUnit Units;
    std::vector<std::string> ParamTitles;
    std::vector<std::string> ThickTitles;
  } const cases[] = {
      {0,
       TLengthUnit::Meter,
       {"head               [m]", "vert. res.          [d]", "trans.          [m\xC2\xB2/d]", "head               [m]",
        "discharge   [m\xC2\xB3/d]"},
       {"top level         [m]"}},
      {1,
       TLengthUnit::Feet,
       {"head               [ft]", "vert. res.          [d]", "trans.          [ft\xC2\xB2/d]",
        "head               [ft]", "discharge   [ft\xC2\xB3/d]"},
       {"top level         [ft]", "aquitard          [ft]", "aquifer            [ft]"}},
      {2,
       TLengthUnit::Meter,
       {"head               [m]", "vert. res.          [d]", "trans.          [m\xC2\xB2/d]", "head               [m]",
        "discharge   [m\xC2\xB3/d]", "vert. res.          [d]", "trans.          [m\xC2\xB2/d]",
        "head               [m]", "discharge   [m\xC2\xB3/d]"},
       {"top level         [m]", "aquitard          [m]", "aquifer            [m]", "aquitard          [m]",
        "aquifer            [m]"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Layers);
    // Optional data sets are added only when there are aquifers.
    TPanel panel(c.Layers, c.Units, c.Layers > 0);
    EXPECT_EQ(Column(panel.tables.Param, 1), c.ParamTitles);
    // Column 0 numbers the layers: "0" for the first head row and then the aquifer number.
    EXPECT_EQ(Column(panel.tables.Param, 0).front(), "0");
    EXPECT_EQ(panel.tables.Param.Cell(0, 1), "1");
    // Without aquifers, the Param table still shows five rows but the other tables are not
    // checked.
    if (c.Layers == 0) continue;
    EXPECT_EQ(Column(panel.tables.Thick, 1), c.ThickTitles);
    // Anisotropy takes two rows per aquifer and storativity one. The last storativity row is
    // numbered with the aquifer count.
    EXPECT_EQ(panel.tables.Aniso.RowCount(), 2 * c.Layers);
    EXPECT_EQ(panel.tables.Aniso.Cell(1, 1), "factor             [%]");
    EXPECT_EQ(panel.tables.Stora.RowCount(), c.Layers);
    EXPECT_EQ(panel.tables.Stora.Cell(0, c.Layers - 1), std::to_string(c.Layers));
  }
}

TEST(DataTables, TopRegisterAndLabelTablesListWhatExists) {
  TPanel panel(1);
  // Each system lists its rows, then a " " separator row: two for each drain, three for the river,
  // three for evaporation. The last system has no separator, giving 13 rows.
  EXPECT_EQ(Column(panel.tables.Top, 0),
            (std::vector<std::string>{"Drain H1               [m]", "Drain C1                [d]", " ",
                                      "Drain H2               [m]", "Drain C2                [d]", " ",
                                      "River H1               [m]", "River C1                [d]",
                                      "River I1                 [d]", " ", "Evaporation L       [m]",
                                      "Evaporation H      [m]", "Evaporation M  [m/d]"}));
  EXPECT_EQ(Column(panel.tables.Xtra, 0), (std::vector<std::string>{"x1", "x2"}));
  // Register names and label set names are shown with one leading blank.
  EXPECT_EQ(panel.tables.Xtra.Cell(1, 0), " salt");
  EXPECT_EQ(Column(panel.tables.Labels, 0), (std::vector<std::string>{" label 1", " label 2"}));
}

// Param rows after row 0 come in fours per aquifer: resistance, transmissivity, head, discharge.
// Row 7 gives (7-1)/4+1 = aquifer 2, position 2 = head. Thick rows after row 0 alternate aquitard
// and aquifer. Aniso rows alternate direction and factor.
TEST(DataTables, RowsMapToQuantitiesAndSelectingAQuantityGivesItsRowBack) {
  TPanel panel(2);
  TDataTables& t = panel.tables;
  struct TRow {
    TFemDataGrid* Table;
    int Row;
    TParamLaag Quantity;
  } const rows[] = {
      {&t.Param, 0, {K::Head, 0}},
      {&t.Param, 1, {K::Resistance, 1}},
      {&t.Param, 2, {K::Transmissivity, 1}},
      {&t.Param, 7, {K::Head, 2}},
      {&t.Param, 8, {K::Discharge, 2}},
      {&t.Thick, 0, {K::Top, 0}},
      {&t.Thick, 3, {K::AquitardThickness, 2}},
      {&t.Thick, 4, {K::AquiferThickness, 2}},
      {&t.Aniso, 2, {K::AnisoDirection, 2}},
      {&t.Aniso, 1, {K::AnisoFactor, 1}},
      {&t.Stora, 1, {K::Storativity, 2}},
      {&t.Top, 1, {K::DrainResistance, 1}},
      {&t.Top, 3, {K::DrainLevel, 2}},
      {&t.Top, 8, {K::RiverInfiltration, 1}},
      {&t.Top, 12, {K::EvaporationM, 1}},
      {&t.Xtra, 1, {K::Xtra, 2}},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(CaptionOfSelection(*r.Table) + " row " + std::to_string(r.Row));
    const std::optional<TParamLaag> quantity = r.Table->RowToQuantity(r.Row);
    ASSERT_TRUE(quantity);
    EXPECT_EQ(*quantity, r.Quantity);
    std::uint8_t kind = quantity->Kind;
    int index = quantity->Index;
    // SelectQuantity takes kind and index by reference. For these rows it must move to the row the
    // quantity came from and leave both values as they were.
    r.Table->SelectQuantity(kind, index);
    EXPECT_EQ(r.Table->Row(), r.Row);
    EXPECT_EQ((TParamLaag{kind, index}), r.Quantity);
  }
  // Row 2 of the Top table is the separator after the first drain system.
  EXPECT_FALSE(t.Top.RowToQuantity(2));  // a separator holds none
  // The label table maps rows to label sets but always selects set 1.
  EXPECT_EQ(t.Labels.RowToQuantity(1), (TParamLaag{K::Label, 2}));
  std::uint8_t kind = K::Label;
  int index = 2;
  t.Labels.SelectQuantity(kind, index);
  // The index passed in is overwritten with 1.
  EXPECT_EQ((TParamLaag{kind, index}), (TParamLaag{K::Label, 1}));
}

TEST(DataTables, OneAquiferGivesFiveParamRows) {
  TPanel panel(1, TLengthUnit::Meter, false);
  EXPECT_EQ(panel.tables.Param.RowCount(), 5);
  // With one aquifer, rows 3 and 4 are head and discharge of aquifer 1, so the total is 1 + 4 = 5
  // rows.
  EXPECT_EQ(panel.tables.Param.RowToQuantity(3), (TParamLaag{K::Head, 1}));
  EXPECT_EQ(panel.tables.Param.RowToQuantity(4), (TParamLaag{K::Discharge, 1}));
}

// Paging keeps the kind and steps the aquifer, wrapping at both ends. Head 0 belongs to the head
// sequence, so paging on from discharge 2 lands on head 0 in row 0, and paging back returns to
// head 2.
TEST(DataTables, PageDownAndUpWrapThroughTheAquifers) {
  TPanel panel(2);
  TDataTables& t = panel.tables;
  t.ChooseRow(t.Param, 8);  // discharge of aquifer 2
  t.PageQuantity(1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::Head, 0}));
  EXPECT_EQ(t.Param.Row(), 0);
  t.PageQuantity(-1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::Head, 2}));
  t.ChooseRow(t.Param, 2);  // T1
  // T1 in row 2 pages to T2 in row 6, four rows further on.
  t.PageQuantity(1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::Transmissivity, 2}));
  EXPECT_EQ(t.Param.Row(), 6);
}

TEST(DataTables, PageDownLeavesTopLevelForTheFirstAquitard) {
  TPanel panel(2);
  TDataTables& t = panel.tables;
  t.ChangeTab(1);  // "Thick"
  t.ChooseRow(t.Thick, 0);
  ASSERT_EQ(panel.Current(), (TParamLaag{K::Top, 0}));
  // Paging steps from the top level to aquitard 1, then aquitard 2, and back to the top level,
  // which takes the place of an aquitard 0.
  t.PageQuantity(1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::AquitardThickness, 1}));
  t.PageQuantity(1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::AquitardThickness, 2}));
  t.PageQuantity(1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::Top, 0}));

  // Coming back from another table with index 1, a previous "top level" is selected again.
  t.ChangeTab(1);  // "Aniso": AD1
  ASSERT_EQ(panel.Current(), (TParamLaag{K::AnisoDirection, 1}));
  t.ChangeTab(-1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::Top, 0}));
}

TEST(DataTables, TopTablePagesBySystemAndSkipsSeparators) {
  TPanel panel(1);
  TDataTables& t = panel.tables;
  while (t.ActiveTab() != TTableTab::Top) t.ChangeTab(1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::DrainLevel, 1}));
  t.MoveRow(1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::DrainResistance, 1}));
  t.MoveRow(1);  // over the separator
  EXPECT_EQ(t.Top.Row(), 3);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::DrainLevel, 2}));
  // Choosing a separator row is ignored, so the table stays on row 3.
  t.ChooseRow(t.Top, 2);  // a separator cannot be chosen
  EXPECT_EQ(t.Top.Row(), 3);
  // In this table paging moves by system rather than by aquifer: drain 2 leads to river 1, then
  // evaporation 1, then wraps round to drain 1.
  t.PageQuantity(1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::RiverLevel, 1}));
  t.PageQuantity(1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::EvaporationL, 1}));
  t.PageQuantity(1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::DrainLevel, 1}));
  t.PageQuantity(-1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::EvaporationL, 1}));
  // The table remembers its row's system when it is left and entered again.
  t.ChangeTab(-1);
  t.ChangeTab(1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::EvaporationL, 1}));
}

TEST(DataTables, TwoDrainSystemsWithoutPrecipitationGiveFiveRows) {
  TPanel panel(1, TLengthUnit::Meter, false);
  panel.model.EnsureDataSet(K::DrainLevel, 2);
  // The model was changed after the tables were built, so Rebuild is needed. The two drains give 2
  // + 1 + 2 rows with the separator at row 2.
  panel.tables.Rebuild();
  EXPECT_EQ(panel.tables.Top.RowCount(), 5);
  EXPECT_TRUE(panel.tables.Top.IsSeparator(2));
}

TEST(DataTables, LeavingTheTopAndRegisterTablesTakesTheAquiferLastChosen) {
  TPanel panel(2);
  TDataTables& t = panel.tables;
  t.ChooseRow(t.Param, 6);  // T2
  // Stepping back from the first tab wraps round to the register table.
  t.ChangeTab(-1);          // "Xtra", from "Param" backwards
  ASSERT_EQ(t.ActiveTab(), TTableTab::Xtra);
  t.ChooseRow(t.Xtra, 0);  // X1
  // Register 1's index is not carried into Param. Param takes back transmissivity of aquifer 2,
  // chosen before.
  t.ChangeTab(1);          // "Param" again: aquifer 2, not register 1
  EXPECT_EQ(panel.Current(), (TParamLaag{K::Transmissivity, 2}));
  t.ChangeTab(-1);
  t.ChooseRow(t.Xtra, 1);  // X2
  t.ChangeTab(-1);         // "Top"
  t.ChangeTab(-1);         // "Stor"
  // From register 2, two steps back through Top reach Stor, which shows the storativity of aquifer
  // 2.
  EXPECT_EQ(panel.Current(), (TParamLaag{K::Storativity, 2}));
}

TEST(DataTables, LabelTableKeepsTheQuantityAcrossTabsAndIgnoresPaging) {
  TPanel panel(1);
  TDataTables& t = panel.tables;
  // Choosing label set 2 makes the labels active and selects Label 2.
  t.ChooseRow(t.Labels, 1);
  EXPECT_TRUE(t.LabelsActive());
  EXPECT_EQ(panel.Current(), (TParamLaag{K::Label, 2}));
  // Neither paging nor changing tabs moves away from the label set, and the caption names it.
  t.PageQuantity(1);
  t.ChangeTab(1);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::Label, 2}));
  EXPECT_EQ(t.Caption(), "label 2");
}

TEST(DataTables, CaptionsNameTheSelectedRow) {
  TPanel panel(2);
  TDataTables& t = panel.tables;
  struct TCase {
    TFemDataGrid* Table;
    int Row;
    std::string Caption;
  } const cases[] = {
      {&t.Param, 7, "head 2 [m]"},   {&t.Param, 2, "trans. 1 [m\xC2\xB2/d]"}, {&t.Param, 0, "head 0 [m]"},
      {&t.Top, 3, "Drain H2 [m]"},   {&t.Stora, 0, "coefficient 1"},          {&t.Xtra, 0, "x1"},
      {&t.Aniso, 1, "factor 1 [%]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    t.ChooseRow(*c.Table, c.Row);
    EXPECT_EQ(t.Caption(), c.Caption);
  }
}

TEST(DataTables, ShowNodeFormatsValuesByTableWidth) {
  TPanel panel(1);
  Tnode& node = *panel.model.Node(1);
  panel.model.SetValue(node, 0, 12.3456789, K::Head);
  panel.model.SetValue(node, 1, 1234.5, K::Head);
  panel.model.SetValue(node, 1, 0.0, K::Discharge);
  // Marking node 1 fixed changes the title of the aquifer-1 head row, shown below.
  node.SetFixed(1, true);
  TParamGrid& grid = panel.tables.Param;
  grid.Width = 200;
  // Column 2 holds the node's values. At width 200 the level 12.3456789 shows three decimals, and
  // at width 203 five. Node 0 fills every value cell with "-".
  grid.ShowNode(1);
  EXPECT_EQ(grid.Cell(2, 0), "12.346");
  EXPECT_EQ(grid.Cell(2, 3), "1234.5");
  EXPECT_EQ(grid.Cell(2, 4), "0");
  EXPECT_EQ(grid.Cell(1, 3), "head      fixed  [m]");
  grid.Width = 203;
  grid.ShowNode(1);
  EXPECT_EQ(grid.Cell(2, 0), "12.34568");
  grid.ShowNode(0);  // no node
  EXPECT_EQ(Column(grid, 2), (std::vector<std::string>(5, "-")));
}

TEST(NumberFormats, LevelsParametersAndRegisters) {
  struct TCase {
    std::string Got;
    std::string Expected;
  } const cases[] = {
      {FormatLevel(1234.5, false), "1234.5"},
      {FormatLevel(12.3456789, false), "12.346"},
      {FormatLevel(12.3456789, true), "12.34568"},
      {FormatLevel(0.0, false), "0.000"},
      {FormatLevel(-99.994, false), "-99.994"},
      {FormatLevel(-99.995, false), FormatSignificant(-99.995, 7, 7, false, false)},
      {FormatLevel(999.999, true), "999.99900"},
      {FormatLevel(999.9995, true), FormatSignificant(999.9995, 7, 9, false, false)},
      {FormatParameter(0.0, true), "0"},
      {FormatParameter(12.3456789, false), FormatSignificant(12.3456789, 5, 7, false, false)},
      {FormatParameter(12.3456789, true), FormatSignificant(12.3456789, 5, 9, false, true)},
      {FormatRegister(1.5e20), "1.5e20"},
      {FormatRegister(0.00001), "1e-5"},
      {FormatRegister(-2.5e-100), "-2.5e-100"},
      {FormatRegister(0.125), "0.125"},
      {FormatRegister(1234567.8), "1234568"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    EXPECT_EQ(c.Got, c.Expected);
  }
}

TEST(DataTables, ClipboardTextOfABlockAndPastingIntoTheTable) {
  TPanel panel(1);
  TParamGrid& grid = panel.tables.Param;
  grid.SetCell(1, 1, "a");
  grid.SetCell(2, 1, "b");
  grid.SetCell(1, 2, "c");
  grid.SetCell(2, 2, "d");
  grid.SelectBlock({2, 2, 1, 1});
  // Copied cells are joined by tabs within a row and by CR LF between rows, with no line end after
  // the last row.
  EXPECT_EQ(CopyToClipboard(grid), "a\tb\r\nc\td");

  // From the value cell of row 3 on: the surplus column is dropped, the rows stop at the end.
  grid.SelectCell(2, 3);
  // PlaceClipboardText accepts both LF and CR LF. Pasting at (2, 3), only column 2 exists, so the
  // second value on the line is dropped. Rows 3 and 4 are the last, so the third and later lines
  // are dropped too.
  EXPECT_EQ(PlaceClipboardText(grid, "1\t2\r\n3\n4\r\n5\r\n"), (std::vector<TGridField>{{2, 3, "1"}, {2, 4, "3"}}));
  grid.SelectCell(1, 3);
  // Pasting from column 1 fills columns 1 and 2 and drops "z". The second line starts again in
  // column 1 of row 4.
  PasteFromClipboard(grid, "x\ty\tz\r\nv");
  EXPECT_EQ(grid.Cell(1, 3), "x");
  EXPECT_EQ(grid.Cell(2, 3), "y");
  EXPECT_EQ(grid.Cell(1, 4), "v");
}

TEST(DataTables, TabsComeAndGoWithTheirData) {
  TPanel panel(1, TLengthUnit::Meter, false);
  TDataTables& t = panel.tables;
  // Names the visible tabs in order and adds "labels" when the label table is shown.
  const auto shown = [&t] {
    std::string tabs;
    for (int tab = 0; tab < TableTabCount; ++tab) {
      const auto which = static_cast<TTableTab>(tab);
      if (t.TabVisible(which)) tabs += TableTabCaption(which) + std::string(" ");
    }
    return tabs + (t.LabelsVisible() ? "labels" : "");
  };
  EXPECT_EQ(shown(), "Param ");
  panel.model.CreateStorativity();
  // The Stor tab appears after storativity is created, yet Rebuild still answers false.
  EXPECT_TRUE(t.Rebuild() == false);  // no top system came or went
  t.ChangeTab(1);
  ASSERT_EQ(t.ActiveTab(), TTableTab::Stor);
  panel.model.EnsureDataSet(K::Precipitation, 1);
  panel.model.TopSystem.SetXtraCount(panel.model.NodeCount(), 1);
  panel.model.AddLabelSet();
  // A precipitation system, a register and a label set make Rebuild answer true. The Top, Xtra and
  // label tables appear.
  EXPECT_TRUE(t.Rebuild());
  EXPECT_EQ(shown(), "Param Stor Top Xtra labels");
  // The active tab disappears: the next shown one takes over with its quantity.
  panel.model.DropStorativity();
  t.Rebuild();
  EXPECT_EQ(t.ActiveTab(), TTableTab::Top);
  EXPECT_EQ(panel.Current(), (TParamLaag{K::Precipitation, 1}));
  // A value change rebuilds no system.
  panel.model.SetValue(*panel.model.Node(1), 1, 0.002, K::Precipitation);
  EXPECT_FALSE(t.Rebuild());
  // The precipitation value is shown in the Top table in FormatParameter's form for that table's
  // width.
  EXPECT_EQ(t.Top.Cell(1, 0), FormatParameter(0.002, t.Top.Wide()));
}

}  // namespace
}  // namespace aquarond
