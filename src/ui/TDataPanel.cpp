/*
 * Builds a TFemGridModel and TDataGridView for each table tab over the TDataTables it owns, plus a
 * label table below the tabs. Keys, clicks, tab switches, copy and paste are routed to TDataTables
 * or the document. A move records the current quantity (status kind and index), lets TDataTables
 * change it, refreshes every view and the tabs, and emits quantityChanged only if the quantity
 * differs. Open editors are closed before the tables change. Typed or pasted text is assigned
 * through the document, and its errors are shown through the prompt.
 */
#include "TDataPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <charconv>
#include <utility>
#include <vector>

#include "TDataGridView.h"
#include "TDocument.h"
#include "TFemGridModel.h"
#include "THelpContext.h"
#include "files/TPrompt.h"
#include "model/TMainStatus.h"
#include "support/HelpTopics.h"
#include "tables/GridText.h"

namespace aquarond {

namespace {

/// The shortest text that reads back as x ("12.3456789", "1e-05").
std::string FullValueText(double x) {
  // std::to_chars without a format writes the shortest text that reads back as x, which fits
  // easily in 64 characters. It writes no terminator, so the string is built from the range up to
  // result.ptr.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, x);
  return std::string(text, result.ptr);
}

}  // namespace

TDataPanel::TDataPanel(TDocument& document, TMainStatus& status, TPrompt& prompt, QWidget* parent)
    : QWidget(parent),
      document_(document),
      status_(status),
      prompt_(&prompt),
      tables_(std::make_unique<TDataTables>(document.Model(), document.Options(), status)) {
  setObjectName("dataPanel");
  SetHelpContext(this, HelpContext::DataPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("dataTabs");
  tabs_->setDocumentMode(true);
  tabs_->tabBar()->setExpanding(false);
  tabs_->tabBar()->setUsesScrollButtons(false);
  tabs_->tabBar()->setStyleSheet(QString("QTabBar::tab { width: %1px; padding: 2px 0px; }").arg(TabWidth));
  for (int tab = 0; tab < TableTabCount; ++tab) {
    const auto which = static_cast<TTableTab>(tab);
    // Each model has the panel as its Qt parent, and each view has the tab widget.
    auto* model = new TFemGridModel(tables_->Table(which), status_, this);
    auto* view = new TDataGridView(*model, tabs_);
    view->setObjectName(QString("grid") + TableTabCaption(which));
    models_[static_cast<std::size_t>(tab)] = model;
    views_[static_cast<std::size_t>(tab)] = view;
    tabs_->addTab(view, TableTabCaption(which));
  }
  auto* labelModel = new TFemGridModel(tables_->Labels, status_, this);
  // The slot after the tabs' models holds the label table's model, so RefreshViews reaches it
  // together with the rest.
  models_.back() = labelModel;
  labelView_ = new TDataGridView(*labelModel, this);
  labelView_->setObjectName("gridLabels");
  // ShowTabs gives the label table exactly the height of its rows, so it needs no scroll bar.
  labelView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(tabs_, 1);
  layout->addWidget(labelView_);

  std::vector<TDataGridView*> all(views_.begin(), views_.end());
  all.push_back(labelView_);
  for (TDataGridView* view : all) {
    connect(view, &TDataGridView::rowClicked, this, [this, view](int row) { RowClicked(*view, row); });
    connect(view, &TDataGridView::copyRequested, this, [this, view] { CopyBlock(*view); });
    connect(view, &TDataGridView::pasteRequested, this, [this, view] { PasteBlock(*view); });
    connect(view, &TDataGridView::widthChanged, this, [this, view] {
      // A table that became wide or narrow shows more or fewer digits.
      view->Grid().ShowNode(document_.Model().CurrentNode);
      RefreshViews(false);
    });
  }
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    // syncing_ is set while ShowTabs calls setCurrentIndex, so a tab change the panel makes itself
    // does not call ChooseTab again. A tab of -1 means there is no current tab.
    if (syncing_ || tab < 0) return;
    const TParamLaag before = Current();
    // Editors are closed before the tab changes, so unfinished text is not left lying over another
    // table.
    for (TDataGridView* view : views_) view->CloseEditor();
    labelView_->CloseEditor();
    tables_->ChooseTab(static_cast<TTableTab>(tab));
    AfterMove(before);
  });
  setMinimumWidth(6 * TabWidth + 8);
  Reset();
}

TDataPanel::~TDataPanel() = default;

TParamLaag TDataPanel::Current() const { return {status_.Kind, status_.Index}; }

TDataGridView* TDataPanel::ActiveView() const {
  return tables_->LabelsActive() ? labelView_ : View(tables_->ActiveTab());
}

void TDataPanel::ShowTabs() {
  syncing_ = true;
  for (int tab = 0; tab < TableTabCount; ++tab)
    tabs_->setTabVisible(tab, tables_->TabVisible(static_cast<TTableTab>(tab)));
  tabs_->setCurrentIndex(static_cast<int>(tables_->ActiveTab()));
  syncing_ = false;
  labelView_->setVisible(tables_->LabelsVisible());
  // The height fits every label row plus the top and bottom frame: 3 rows of 20 px with a 1 px
  // frame give 62 px.
  labelView_->setFixedHeight(tables_->Labels.RowCount() * GridRowHeight + 2 * labelView_->frameWidth());
}

void TDataPanel::RefreshViews(bool rows) {
  for (std::size_t i = 0; i < models_.size(); ++i) {
    // Rebuilt rows need a full Refresh, while the same rows only need their values repainted. In
    // the same way, ShowSelection(rows) resets each view's selection only after a rebuild.
    if (rows) {
      models_[i]->Refresh();
    } else {
      models_[i]->ValuesChanged();
    }
  }
  for (TDataGridView* view : views_) view->ShowSelection(rows);
  labelView_->ShowSelection(rows);
}

void TDataPanel::AfterMove(TParamLaag before) {
  RefreshViews(false);
  // After a key or tab move each view's selection is reset to its grid's cell, which
  // RefreshViews(false) does not do.
  for (TDataGridView* view : views_) view->ShowSelection(true);
  labelView_->ShowSelection(true);
  ShowTabs();
  if (Current() != before) emit quantityChanged();
}

void TDataPanel::Reset() {
  for (TDataGridView* view : views_) view->CloseEditor();
  labelView_->CloseEditor();
  // quantityChanged is emitted unconditionally here, because after a load or clear the old
  // quantity no longer applies.
  tables_->Reset();
  RefreshViews(true);
  ShowTabs();
  emit quantityChanged();
}

bool TDataPanel::Rebuild() {
  const TParamLaag before = Current();
  for (TDataGridView* view : views_) view->CloseEditor();
  labelView_->CloseEditor();
  const bool systemsChanged = tables_->Rebuild();
  RefreshViews(true);
  ShowTabs();
  if (Current() != before) emit quantityChanged();
  return systemsChanged;
}

void TDataPanel::ShowNode() {
  for (TDataGridView* view : views_) view->CloseEditor();
  labelView_->CloseEditor();
  tables_->ShowNode(document_.Model().CurrentNode);
  RefreshViews(false);
}

void TDataPanel::ChangeTab(int step) {
  if (IsEditing()) return;  // the arrows belong to the editor
  const TParamLaag before = Current();
  tables_->ChangeTab(step);
  AfterMove(before);
}

void TDataPanel::PageQuantity(int step) {
  if (IsEditing()) return;
  const TParamLaag before = Current();
  tables_->PageQuantity(step);
  AfterMove(before);
}

void TDataPanel::MoveRow(int step) {
  if (IsEditing()) return;
  const TParamLaag before = Current();
  // Views are refreshed only when TDataTables reports that the row moved.
  if (tables_->MoveRow(step)) AfterMove(before);
}

void TDataPanel::RowClicked(TDataGridView& view, int row) {
  const TParamLaag before = Current();
  for (TDataGridView* other : views_) other->CloseEditor();
  labelView_->CloseEditor();
  // The grid of the clicked view decides the table, so a click in the label table takes the same
  // path as a click in a tab.
  tables_->ChooseRow(view.Grid(), row);
  RefreshViews(false);
  ShowTabs();
  if (Current() != before) emit quantityChanged();
}

bool TDataPanel::IsEditing() const { return ActiveView()->IsEditing(); }

void TDataPanel::Escape() {
  if (!IsEditing()) return;
  ActiveView()->CloseEditor();
  ShowNode();
}

void TDataPanel::EnterKey() {
  // Nothing happens outside input mode or without nodes. A first Enter opens the editor only on a
  // row that has a quantity.
  if (status_.Mode != moEnter || document_.Model().NodeCount() == 0) return;
  TDataGridView* view = ActiveView();
  if (!view->IsEditing()) {
    if (view->Grid().QuantityAt(view->Grid().Row())) view->OpenEditor();
    return;
  }
  const std::string text = view->EditorText().toStdString();
  // Enter assigns at the current node only.
  const TFormulaResult result = document_.AssignFormula(Current(), text, TFormulaNodes::Current);
  if (!result.Ok()) {
    prompt_->Show(TMessageKind::Error, result.Message);
    return;  // the editor stays open with the text to be put right
  }
  view->CloseEditor();
}

QString TDataPanel::FormulaText() const {
  if (IsEditing()) return ActiveView()->EditorText();
  const TModel& model = document_.Model();
  // Without a current node the text is empty.
  const Tnode* node = model.Node(model.CurrentNode);
  if (node == nullptr) return {};
  if (status_.Kind == ParamKind::Label) return QString::fromStdString(model.LabelText(*node, status_.Index));
  // The full round-trip text hands the evaluator the exact stored number rather than the digits
  // the table shows.
  return QString::fromStdString(FullValueText(model.GetValue(*node, status_.Index, status_.Kind)));
}

void TDataPanel::AssignTo(TFormulaNodes nodes) {
  const std::string text = FormulaText().toStdString();
  const TFormulaResult result = document_.AssignFormula(Current(), text, nodes);
  if (!result.Ok()) {
    prompt_->Show(TMessageKind::Error, result.Message);
    return;
  }
  // When the result's ReferenceNotMarked flag is set, the assignment still stands, but the user
  // hears a beep.
  if (result.ReferenceNotMarked) QApplication::beep();
  ActiveView()->CloseEditor();
}

void TDataPanel::CopyBlock(TDataGridView& view) {
  QApplication::clipboard()->setText(QString::fromStdString(CopyToClipboard(view.Grid())));
}

void TDataPanel::PasteBlock(TDataGridView& view) {
  const QString text = QApplication::clipboard()->text();
  // A beep means nothing happened: not in input mode, an empty clipboard, or no nodes.
  if (status_.Mode != moEnter || text.isEmpty() || document_.Model().NodeCount() == 0) {
    QApplication::beep();
    return;
  }
  TFemDataGrid& grid = view.Grid();
  std::vector<std::pair<TParamLaag, std::string>> formulas;
  // PlaceClipboardText places the text's fields at grid positions. Only fields in the value column
  // on rows with a quantity are kept, and others are skipped.
  for (const TGridField& field : PlaceClipboardText(grid, text.toStdString())) {
    if (field.Col != grid.ValueCol()) continue;
    if (const std::optional<TParamLaag> quantity = grid.QuantityAt(field.Row))
      formulas.emplace_back(*quantity, field.Text);
  }
  if (formulas.empty()) {
    QApplication::beep();
    return;
  }
  // All pairs are handed over in one call.
  const TFormulaResult result = document_.AssignAtCurrentNode(formulas);
  if (!result.Ok()) prompt_->Show(TMessageKind::Error, result.Message);
}

}  // namespace aquarond
