#pragma once
/// The data panel without its window: the six tabbed tables and the label table, which of them
/// are shown, which one holds the current quantity, and how the keys move through them. Every
/// change of the selection lands in the shared TMainStatus.

#include <array>
#include <string>
#include <vector>

#include "tables/TAnisoGrid.h"
#include "tables/TLabelGrid.h"
#include "tables/TParamGrid.h"
#include "tables/TStoraGrid.h"
#include "tables/TThickGrid.h"
#include "tables/TTopGrid.h"
#include "tables/TXtraGrid.h"

namespace aquarond {

struct TMainStatus;

/// The tabs in their order.
enum class TTableTab { Param, Thick, Aniso, Stor, Top, Xtra };
/// Number of tabs.
inline constexpr int TableTabCount = 6;
/// The caption of a tab: "Param", "Thick", "Aniso", "Stor", "Top", "Xtra".
const char* TableTabCaption(TTableTab tab);

/// Owns the seven tables; refers to the model, the options and the shared selection (not owned),
/// which outlive it.
///
/// The table that holds the current quantity is the active one: the active tab's table, or the
/// label table after a label row was chosen. A tab is shown exactly while its data exists
/// ("Param" always); when the active tab is hidden the next shown one becomes active.
class TDataTables {
public:
  TDataTables(const TModel& model, const TGlobalOptions& options, TMainStatus& status);
  TDataTables(const TDataTables&) = delete;
  TDataTables& operator=(const TDataTables&) = delete;

  TParamGrid Param;
  TThickGrid Thick;
  TAnisoGrid Aniso;
  TStoraGrid Stora;
  TTopGrid Top;
  TXtraGrid Xtra;
  TLabelGrid Labels;

  /// The table of a tab.
  TFemDataGrid& Table(TTableTab tab);
  /// True while the tab is shown: "Param" always; "Thick", "Aniso", "Stor" while their data
  /// exist; "Top" while a top system exists; "Xtra" while a register exists.
  bool TabVisible(TTableTab tab) const;
  /// True while the model has a label set.
  bool LabelsVisible() const;
  /// The tab shown on top.
  TTableTab ActiveTab() const { return tab_; }
  /// True while the label table holds the current quantity.
  bool LabelsActive() const { return labelsActive_; }
  /// The table that holds the current quantity.
  TFemDataGrid& ActiveTable();

  /// After a model was loaded or cleared: every table rebuilt for the model and showing the
  /// current node, the first tab active and the top head H0 the current quantity.
  void Reset();
  /// After data were read, created, changed or closed: every table rebuilt and showing the
  /// current node; the active table selects the current quantity again (a hidden active tab
  /// gives way to the next shown one). True when the rows of the top-system table changed (a
  /// system was created or closed).
  bool Rebuild();
  /// Every table shows node number node (the current node).
  void ShowNode(int node);

  /// A click on a row of a table (a tab's table or the label table): the row is selected and,
  /// when it holds a quantity, that quantity becomes current and its table the active one.
  void ChooseRow(TFemDataGrid& table, int row);
  /// Left (-1) or Right (1): the previous or next shown tab becomes active and, unless a label is
  /// the current quantity, selects the current quantity; a top-system or register quantity
  /// first takes the index last chosen for an aquifer quantity.
  void ChangeTab(int step);
  /// A click on a shown tab: as ChangeTab, to that tab.
  void ChooseTab(TTableTab tab);
  /// Page Up (-1) or Page Down (1): the previous or next quantity of the active table (the next
  /// aquifer, wrapping round; in the top-system table the next system). Nothing in the label
  /// table.
  void PageQuantity(int step);
  /// Up (-1) or Down (1) in the top-system table: the previous or next row, over a separator.
  /// False (nothing happens) in any other table.
  bool MoveRow(int step);
  /// The caption of the current quantity (CaptionOfSelection of the active table).
  std::string Caption() const;

private:
  /// Makes the active table's selected row the current quantity (when it holds one).
  void TakeQuantity(TFemDataGrid& table);
  /// The active table selects the current quantity.
  void SelectCurrent();
  /// The next shown tab from tab in the direction step.
  TTableTab NextVisible(TTableTab tab, int step) const;
  /// Remembers an aquifer quantity's index for the top-system and register tables.
  void NoteQuantity();

  const TModel& model_;
  TMainStatus& status_;
  TTableTab tab_ = TTableTab::Param;
  bool labelsActive_ = false;
  int aquiferIndex_ = 0;  ///< index last chosen in a row of kind below 18 other than a label
  std::vector<std::string> topTitles_;
};

}  // namespace aquarond
