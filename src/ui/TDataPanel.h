#pragma once
/// The data panel right of the map: the tabs "Param", "Thick", "Aniso", "Stor", "Top" and "Xtra"
/// with one table each, and the label table below them. Its selected row is the current
/// quantity; in input mode a value or formula typed into it is assigned through the formula
/// evaluator.

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "calc/formula/FormulaSelection.h"
#include "tables/TDataTables.h"

class QTabWidget;

namespace aquarond {

class TDataGridView;
class TDocument;
class TFemGridModel;
class TPrompt;
struct TMainStatus;

/// The panel over the document's model and the shared selection (neither owned; both outlive
/// it). The window calls Reset after a model was loaded or cleared, Rebuild after other data
/// changed and ShowNode when the current node changed; the keys of the window call ChangeTab,
/// PageQuantity, MoveRow, EnterKey and Escape. Errors of a formula are shown through the prompt.
class TDataPanel : public QWidget {
  Q_OBJECT
public:
  /// Width of a tab, pixels.
  static constexpr int TabWidth = 38;

  TDataPanel(TDocument& document, TMainStatus& status, TPrompt& prompt, QWidget* parent = nullptr);
  ~TDataPanel() override;

  /// The tables without their views.
  TDataTables& Tables() { return *tables_; }
  /// The tab widget (object name "dataTabs").
  QTabWidget* Tabs() const { return tabs_; }
  /// The view of a tab's table (object names "gridParam", "gridThick", ...).
  TDataGridView* View(TTableTab tab) const { return views_[static_cast<std::size_t>(tab)]; }
  /// The view of the label table (object name "gridLabels").
  TDataGridView* LabelView() const { return labelView_; }
  /// The view of the table that holds the current quantity.
  TDataGridView* ActiveView() const;
  /// Where formula errors are shown from now on (not owned).
  void SetPrompt(TPrompt& prompt) { prompt_ = &prompt; }

  /// After a model was loaded or cleared: every table rebuilt, "Param" with H0 current.
  void Reset();
  /// After data were read, created, changed or closed: every table rebuilt, the tabs shown whose
  /// data exist. True when a top system was created or closed.
  bool Rebuild();
  /// Every table shows the current node's values again (an open editor is closed).
  void ShowNode();

  /// Left (-1), Right (1): the previous or next shown tab.
  void ChangeTab(int step);
  /// Page Up (-1), Page Down (1): the previous or next quantity of the active table.
  void PageQuantity(int step);
  /// Up (-1), Down (1): moves in the top-system table.
  void MoveRow(int step);
  /// Enter in input mode: opens the in-place editor over the selected cell, or, when it is open,
  /// assigns its text to the current quantity at the current node. Nothing in other modes.
  void EnterKey();
  /// Escape: an open editor is closed and the node's values shown again.
  void Escape();
  /// True while the in-place editor is open.
  bool IsEditing() const;
  /// The text the assignment commands hand to the evaluator: the open editor's text, otherwise
  /// the current quantity's full value at the current node (the label text for a label).
  QString FormulaText() const;
  /// Assigns FormulaText to the current quantity at the nodes chosen by nodes; an error is shown
  /// and changes nothing. The editor closes after a success.
  void AssignTo(TFormulaNodes nodes);
  /// Ctrl+C in a table: its selected block as text on the clipboard.
  void CopyBlock(TDataGridView& view);
  /// Ctrl+V in a table: in input mode every field landing in the value column is assigned to its
  /// row's quantity at the current node, all or none, one undo step; elsewhere a beep.
  void PasteBlock(TDataGridView& view);

signals:
  /// The current quantity changed (a click, a key, a rebuild).
  void quantityChanged();

private:
  /// Reports quantityChanged when the current quantity is no longer before.
  void AfterMove(TParamLaag before);
  /// Shows the tabs whose data exist and the label table when there are label sets, the active
  /// tab on top.
  void ShowTabs();
  /// Every view shows its grid again: rows (rebuilt) or only values.
  void RefreshViews(bool rows);
  void RowClicked(TDataGridView& view, int row);
  TParamLaag Current() const;

  TDocument& document_;
  TMainStatus& status_;
  TPrompt* prompt_;
  std::unique_ptr<TDataTables> tables_;
  QTabWidget* tabs_ = nullptr;
  std::array<TDataGridView*, TableTabCount> views_{};
  TDataGridView* labelView_ = nullptr;
  std::array<TFemGridModel*, TableTabCount + 1> models_{};  ///< the tabs' models and the label table's
  bool syncing_ = false;                                    ///< the panel itself changes the tab
};

}  // namespace aquarond
