/*
 * Keeps the seven tables and the shared selection in step. Reset and Rebuild rebuild every table
 * and select the current quantity again in the active table, while the click and key handlers move
 * between tabs, rows and quantities. Each change of selection is copied into the kind and index of
 * TMainStatus. NoteQuantity remembers the last aquifer index so that it can be restored after the
 * top-system or register table. topTitles_ holds the top-system titles of the last build, so
 * Rebuild can report whether systems appeared or vanished.
 */
#include "tables/TDataTables.h"

#include "model/TMainStatus.h"
#include "model/TModel.h"
#include "tables/GridText.h"

namespace aquarond {

namespace {

/// The titles of the top-system table, one per row.
std::vector<std::string> Titles(const TTopGrid& grid) {
  // Column 0 is where the top-system table keeps its titles; Rebuild compares successive lists of
  // them.
  std::vector<std::string> titles;
  for (int row = 0; row < grid.RowCount(); ++row) titles.push_back(grid.Cell(0, row));
  return titles;
}

}  // namespace

const char* TableTabCaption(TTableTab tab) {
  switch (tab) {
    case TTableTab::Param: return "Param";
    case TTableTab::Thick: return "Thick";
    case TTableTab::Aniso: return "Aniso";
    case TTableTab::Stor: return "Stor";
    case TTableTab::Top: return "Top";
    case TTableTab::Xtra: return "Xtra";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

TDataTables::TDataTables(const TModel& model, const TGlobalOptions& options, TMainStatus& status)
    : Param(model, options),
      Thick(model, options),
      Aniso(model, options),
      Stora(model, options),
      Top(model, options),
      Xtra(model, options),
      Labels(model, options),
      model_(model),
      status_(status) {}

TFemDataGrid& TDataTables::Table(TTableTab tab) {
  switch (tab) {
    case TTableTab::Param: return Param;
    case TTableTab::Thick: return Thick;
    case TTableTab::Aniso: return Aniso;
    case TTableTab::Stor: return Stora;
    case TTableTab::Top: return Top;
    case TTableTab::Xtra: return Xtra;
  }
  // For a value outside the enumerators the Param table is returned.
  return Param;
}

bool TDataTables::TabVisible(TTableTab tab) const {
  const TTopSystem& top = model_.TopSystem;
  switch (tab) {
    case TTableTab::Param: return true;
    case TTableTab::Thick: return model_.HasThickness();
    case TTableTab::Aniso: return model_.HasAnisotropy();
    case TTableTab::Stor: return model_.HasStorativity();
    case TTableTab::Top:
      // The tab is shown when any of the five top-system kinds has an entry; registers decide only
      // the Xtra tab.
      return top.PrecipitationCount() + top.DrainCount() + top.RiverCount() + top.EvaporationCount() + top.WadiCount() >
             0;
    case TTableTab::Xtra: return top.XtraCount() > 0;
  }
  return false;
}

bool TDataTables::LabelsVisible() const { return model_.LabelSetCount() > 0; }

TFemDataGrid& TDataTables::ActiveTable() { return labelsActive_ ? static_cast<TFemDataGrid&>(Labels) : Table(tab_); }

void TDataTables::ShowNode(int node) {
  // Hidden tabs are updated too, so every table holds the current node's values.
  for (int tab = 0; tab < TableTabCount; ++tab) Table(static_cast<TTableTab>(tab)).ShowNode(node);
  Labels.ShowNode(node);
}

void TDataTables::Reset() {
  for (int tab = 0; tab < TableTabCount; ++tab) Table(static_cast<TTableTab>(tab)).BuildRows();
  Labels.BuildRows();
  // This is the baseline that the next Rebuild compares against to detect created or closed
  // systems.
  topTitles_ = Titles(Top);
  tab_ = TTableTab::Param;
  labelsActive_ = false;
  aquiferIndex_ = 0;
  // SelectCurrent below then selects, in Param, the quantity the reset status names, using Head as
  // the row type.
  status_.ResetQuantity();
  Param.LastKind = ParamKind::Head;
  SelectCurrent();
  ShowNode(model_.CurrentNode);
}

bool TDataTables::Rebuild() {
  for (int tab = 0; tab < TableTabCount; ++tab) Table(static_cast<TTableTab>(tab)).BuildRows();
  Labels.BuildRows();
  std::vector<std::string> titles = Titles(Top);
  // The comparison runs before topTitles_ is replaced; a different title list means a system was
  // created or closed.
  const bool systemsChanged = titles != topTitles_;
  topTitles_ = std::move(titles);
  ShowNode(model_.CurrentNode);
  // When the label sets are gone, the label table can no longer be active.
  if (labelsActive_ && !LabelsVisible()) labelsActive_ = false;
  if (!TabVisible(tab_)) {
    // If the label table stays active, the hidden tab is only replaced and SelectCurrent below
    // selects in the label table; otherwise ChangeTab(0) shows the new tab and selects there.
    tab_ = NextVisible(tab_, 1);
    if (!labelsActive_) {
      ChangeTab(0);
      return systemsChanged;
    }
  }
  SelectCurrent();
  return systemsChanged;
}

TTableTab TDataTables::NextVisible(TTableTab tab, int step) const {
  int index = static_cast<int>(tab);
  for (int tries = 0; tries < TableTabCount; ++tries) {
    // The double modulo keeps the index in 0 .. 5 for negative steps: from Param with step -1, ((0
    // - 1) % 6 + 6) % 6 = 5, which is Xtra.
    index = ((index + step) % TableTabCount + TableTabCount) % TableTabCount;
    if (TabVisible(static_cast<TTableTab>(index))) return static_cast<TTableTab>(index);
  }
  // Reached when none of the tried indices is shown, for example with a step that is a multiple of
  // 6.
  return TTableTab::Param;
}

void TDataTables::NoteQuantity() {
  // Top-system, register and label kinds are not aquifer quantities, so their index is not
  // remembered.
  if (status_.Kind < ParamKind::Precipitation && status_.Kind != ParamKind::Label) aquiferIndex_ = status_.Index;
}

void TDataTables::SelectCurrent() {
  TFemDataGrid& table = ActiveTable();
  // An empty table selects nothing and leaves the status unchanged.
  if (table.RowCount() == 0) return;
  std::uint8_t kind = status_.Kind;
  int index = status_.Index;
  // SelectQuantity may wrap or replace kind and index, and whatever it settles on becomes the
  // current quantity.
  table.SelectQuantity(kind, index);
  status_.Kind = kind;
  status_.Index = index;
  NoteQuantity();
}

void TDataTables::TakeQuantity(TFemDataGrid& table) {
  // RowToQuantity also records the row's kind as the table's LastKind; a separator row leaves the
  // status alone.
  if (const std::optional<TParamLaag> quantity = table.RowToQuantity(table.Row())) {
    status_.Kind = quantity->Kind;
    status_.Index = quantity->Index;
    NoteQuantity();
  }
}

void TDataTables::ChooseRow(TFemDataGrid& table, int row) {
  if (row < 0 || row >= table.RowCount()) return;
  if (!table.QuantityAt(row)) return;  // a separator cannot be selected
  table.SelectCell(table.ValueCol(), row);
  // The chosen table becomes active: either the label table, or the tab whose table is this same
  // object.
  labelsActive_ = &table == &Labels;
  if (!labelsActive_) {
    for (int tab = 0; tab < TableTabCount; ++tab)
      if (&Table(static_cast<TTableTab>(tab)) == &table) tab_ = static_cast<TTableTab>(tab);
  }
  TakeQuantity(table);
}

void TDataTables::ChangeTab(int step) {
  if (step != 0) tab_ = NextVisible(tab_, step);
  TFemDataGrid& table = Table(tab_);
  table.ShowNode(model_.CurrentNode);
  // A current label stays in the label table: the new tab is shown but does not take over the
  // selection.
  if (status_.Kind == ParamKind::Label && labelsActive_ && LabelsVisible()) return;
  labelsActive_ = false;
  // The top-system and register tables keep no aquifer: coming back from them, the aquifer last
  // chosen elsewhere counts again.
  if (ParamKind::IsTopSystem(status_.Kind)) status_.Index = aquiferIndex_;
  SelectCurrent();
}

void TDataTables::ChooseTab(TTableTab tab) {
  // A click on a hidden tab is ignored.
  if (!TabVisible(tab)) return;
  tab_ = tab;
  ChangeTab(0);
}

void TDataTables::PageQuantity(int step) {
  if (labelsActive_) return;
  // The top-system table pages by system through PageSystem instead of an index step, and its
  // index is not noted as an aquifer index.
  if (tab_ == TTableTab::Top) {
    std::uint8_t kind = status_.Kind;
    int index = status_.Index;
    Top.PageSystem(step, kind, index);
    status_.Kind = kind;
    status_.Index = index;
    return;
  }
  TFemDataGrid& table = Table(tab_);
  if (table.RowCount() == 0) return;
  std::uint8_t kind = status_.Kind;
  // The step is added before SelectQuantity, which wraps an index that runs past the first or last
  // aquifer.
  int index = status_.Index + step;
  table.SelectQuantity(kind, index);
  status_.Kind = kind;
  status_.Index = index;
  NoteQuantity();
}

bool TDataTables::MoveRow(int step) {
  // Stepping by row applies only to the top-system table; everywhere else nothing changes and
  // false is returned.
  if (labelsActive_ || tab_ != TTableTab::Top || Top.RowCount() == 0) return false;
  std::uint8_t kind = status_.Kind;
  int index = status_.Index;
  Top.MoveRow(step, kind, index);
  status_.Kind = kind;
  status_.Index = index;
  return true;
}

std::string TDataTables::Caption() const {
  // Table has no const overload, so const is cast away to fetch the grid, which is then passed on
  // as a const reference.
  return CaptionOfSelection(labelsActive_ ? static_cast<const TFemDataGrid&>(Labels)
                                          : const_cast<TDataTables*>(this)->Table(tab_));
}

}  // namespace aquarond
