/*
 * Lists the top-system quantities the model has, grouped per system with a blank row between
 * groups, and shows their values at one node. A row's quantity is never stored: TitleQuantity
 * parses it back from the title in column 0 each time, so the titles built in BuildRows and the
 * character positions read in TitleQuantity must stay in step. RowToQuantity records the chosen
 * quantity in LastKind and LastSystem, which SelectQuantity uses to find the row again. PageSystem
 * and MoveRow move the selection while skipping separators.
 */
#include "tables/TTopGrid.h"

#include "model/TModel.h"
#include "options/TGlobalOptions.h"
#include "support/NumberFormat.h"

namespace aquarond {

namespace {

/// Character at 1-based position of a title; a blank beyond its end.
char At(const std::string& title, std::size_t position) { return position <= title.size() ? title[position - 1] : ' '; }

/// The quantity a title names, or nothing (a separator or an unknown title).
std::optional<TParamLaag> TitleQuantity(const std::string& title) {
  const auto make = [](int kind, int index) -> std::optional<TParamLaag> {
    return TParamLaag{static_cast<std::uint8_t>(kind), index};
  };
  // Only meaningful for drain and river titles: in "River I3", position 7 holds 'I' and position 8
  // holds the digit '3', giving system 3.
  const int system = At(title, 8) - '0';
  // A separator title " " has a blank first character and falls to the default, which is how
  // IsSeparator recognises it.
  switch (At(title, 1)) {
    case 'P': return make(ParamKind::Precipitation, 1);
    case 'D':
      if (At(title, 7) == 'H') return make(ParamKind::DrainLevel, system);
      if (At(title, 7) == 'C') return make(ParamKind::DrainResistance, system);
      return std::nullopt;
    case 'R':
      if (At(title, 7) == 'H') return make(ParamKind::RiverLevel, system);
      if (At(title, 7) == 'C') return make(ParamKind::RiverResistance, system);
      if (At(title, 7) == 'I') return make(ParamKind::RiverInfiltration, system);
      return std::nullopt;
    case 'E':
      // Position 13 is the letter after "Evaporation ", just as position 12 is the letter after
      // "Wadi-rech. ".
      if (At(title, 13) == 'L') return make(ParamKind::EvaporationL, 1);
      if (At(title, 13) == 'H') return make(ParamKind::EvaporationH, 1);
      if (At(title, 13) == 'M') return make(ParamKind::EvaporationM, 1);
      return std::nullopt;
    case 'W':
      if (At(title, 12) == 'L') return make(ParamKind::WadiL, 1);
      if (At(title, 12) == 'H') return make(ParamKind::WadiH, 1);
      if (At(title, 12) == 'C') return make(ParamKind::WadiC, 1);
      return std::nullopt;
    default: return std::nullopt;
  }
}

// Decides FormatLevel in ShowNode; every other kind goes through FormatParameter.
bool IsLevel(int kind) {
  return kind == ParamKind::DrainLevel || kind == ParamKind::RiverLevel || kind == ParamKind::EvaporationL ||
         kind == ParamKind::EvaporationH || kind == ParamKind::WadiL || kind == ParamKind::WadiH;
}

}  // namespace

TTopGrid::TTopGrid(const TModel& model, const TGlobalOptions& options)
    : TFemDataGrid(model, options, 2, 1, {110}, ParamKind::Precipitation) {}

void TTopGrid::BuildRows() {
  const TTopSystem& top = model_.TopSystem;
  const std::string unit = options_.UnitBracket();
  std::vector<std::vector<std::string>> systems;
  // One precipitation row, however many precipitation entries the top system counts.
  if (top.PrecipitationCount() > 0) systems.push_back({"Precipitation      " + unit + "/d]"});
  for (int s = 1; s <= top.DrainCount(); ++s) {
    const std::string n = std::to_string(s);
    systems.push_back({"Drain H" + n + "               " + unit + "]", "Drain C" + n + "                [d]"});
  }
  for (int s = 1; s <= top.RiverCount(); ++s) {
    const std::string n = std::to_string(s);
    systems.push_back({"River H" + n + "               " + unit + "]", "River C" + n + "                [d]",
                       "River I" + n + "                 [d]"});
  }
  if (top.EvaporationCount() > 0)
    systems.push_back(
        {"Evaporation L       " + unit + "]", "Evaporation H      " + unit + "]", "Evaporation M  " + unit + "/d]"});
  if (top.WadiCount() > 0)
    systems.push_back(
        {"Wadi-rech. L        " + unit + "]", "Wadi-rech. H       " + unit + "]", "Wadi-rech. C        [d]"});
  std::vector<std::string> titles;
  for (const std::vector<std::string>& system : systems) {
    // The blank goes before each system but the first, so row 0 is always a title: one drain and
    // one river give drain rows 0-1, blank row 2 and river rows 3-5.
    if (!titles.empty()) titles.push_back(" ");
    titles.insert(titles.end(), system.begin(), system.end());
  }
  SetRowCount(static_cast<int>(titles.size()));
  for (int row = 0; row < RowCount(); ++row) SetCell(0, row, titles[static_cast<std::size_t>(row)]);
}

bool TTopGrid::IsSeparator(int row) const { return !TitleQuantity(Cell(0, row)).has_value(); }

void TTopGrid::ShowNode(int number) {
  const Tnode* node = model_.Node(number);
  for (int row = 0; row < RowCount(); ++row) {
    const std::optional<TParamLaag> quantity = TitleQuantity(Cell(0, row));
    if (!quantity) {
      // Separators get a single blank, while rows without a node get an empty string.
      SetCell(ValueCol(), row, " ");
      continue;
    }
    if (node == nullptr) {
      SetCell(ValueCol(), row, "");
      continue;
    }
    const double x = model_.GetValue(*node, quantity->Index, quantity->Kind);
    SetCell(ValueCol(), row, IsLevel(quantity->Kind) ? FormatLevel(x, Wide()) : FormatParameter(x, Wide()));
  }
}

std::optional<TParamLaag> TTopGrid::QuantityAt(int row) const {
  if (row < 0 || row >= RowCount()) return std::nullopt;
  return TitleQuantity(Cell(0, row));
}

std::optional<TParamLaag> TTopGrid::RowToQuantity(int row) {
  const std::optional<TParamLaag> quantity = QuantityAt(row);
  if (quantity) {
    // Only a title row updates the remembered selection; a separator leaves it as it was.
    LastKind = quantity->Kind;
    LastSystem = quantity->Index;
  }
  return quantity;
}

void TTopGrid::SelectQuantity(std::uint8_t& kind, int& index) {
  if (RowCount() == 0) return;
  // Stays 0 when the remembered quantity no longer exists; row 0 is a title whenever there are
  // rows.
  int found = 0;
  for (int row = 0; row < RowCount(); ++row) {
    const std::optional<TParamLaag> quantity = TitleQuantity(Cell(0, row));
    if (quantity && quantity->Kind == LastKind && quantity->Index == LastSystem) {
      found = row;
      break;
    }
  }
  SelectAndReport(found, kind, index);
}

void TTopGrid::PageSystem(int step, std::uint8_t& kind, int& index) {
  // A system starts at a title row that is either row 0 or follows a separator.
  std::vector<int> starts;  // the first row of every system
  for (int row = 0; row < RowCount(); ++row)
    if (!IsSeparator(row) && (row == 0 || IsSeparator(row - 1))) starts.push_back(row);
  if (starts.empty()) return;
  int current = 0;  // the system of the selected row
  // The current system is the last start at or above the selected row: starts {0, 3, 7} with row 4
  // give system 1.
  for (std::size_t i = 0; i < starts.size(); ++i)
    if (starts[i] <= Row()) current = static_cast<int>(i);
  const int count = static_cast<int>(starts.size());
  // Adding count after % keeps the result non-negative: current 0, step -1 and count 3 give ((-1 %
  // 3) + 3) % 3 = 2, the last system.
  const int next = ((current + step) % count + count) % count;
  SelectAndReport(starts[static_cast<std::size_t>(next)], kind, index);
}

void TTopGrid::MoveRow(int step, std::uint8_t& kind, int& index) {
  // Keeps stepping over separators; if that runs off either end, the selection is reported again
  // on the current row.
  int row = Row() + step;
  while (row >= 0 && row < RowCount() && IsSeparator(row)) row += step;
  if (row < 0 || row >= RowCount()) row = Row();
  SelectAndReport(row, kind, index);
}

}  // namespace aquarond
