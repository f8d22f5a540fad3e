/*
 * Shows the document's registry as a three-column table and routes the Unit and Save commands to
 * the document's file commands. Refresh rebuilds rows_ from the registry, project file first, then
 * rebuilds the table from rows_. It then selects a row or calls SelectionChanged directly, which
 * enables the actions from the selected file. Every command ends in Refresh, so rows_ and the
 * table match the registry again. The constructor reads the column widths and window placement
 * from the options, and done writes them back before closing.
 */
#include "TfrmProjectManager.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "TDocument.h"
#include "THelpContext.h"
#include "TfrmAddToProject.h"
#include "TfrmHelp.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "options/TGlobalOptions.h"
#include "support/HelpTopics.h"

namespace aquarond {

namespace {

// Column indices of the table; only the widths of UnitColumn and FilenameColumn are kept in the
// options.
enum Column { UnitColumn = 0, FilenameColumn = 1, PathColumn = 2 };

QAction* NewAction(QObject* parent, const char* text, const char* name) {
  auto* action = new QAction(QString::fromLatin1(text), parent);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

/// A read-only cell; selectable only while a model file is in use.
QTableWidgetItem* Cell(const std::string& text, bool selectable) {
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  // Without ItemIsEditable no cell can be edited; without ItemIsSelectable no row can be picked.
  item->setFlags(selectable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
  return item;
}

}  // namespace

TfrmProjectManager::TfrmProjectManager(TDocument& document, QWidget* parent) : QDialog(parent), document_(document) {
  setWindowTitle(QStringLiteral("Project manager"));
  SetHelpContext(this, HelpContext::ProjectManager);
  setObjectName(QStringLiteral("frmProjectManager"));
  setModal(true);

  add_ = NewAction(this, "&Add", "actAdd");
  add_->setToolTip(QStringLiteral("Add unit to project"));
  remove_ = NewAction(this, "&Remove", "actRemove");
  remove_->setToolTip(QStringLiteral("Remove unit from project"));
  saveFileAs_ = NewAction(this, "&Save file as ...", "actSaveFileAs");
  saveAllModified_ = NewAction(this, "Save &all modified files", "actSaveAllModified");
  saveAllFilesAs_ = NewAction(this, "Save all &files as ...", "actSaveAllFilesAs");
  help_ = NewAction(this, "&Help", "actHelp");
  connect(add_, &QAction::triggered, this, &TfrmProjectManager::Add);
  connect(remove_, &QAction::triggered, this, &TfrmProjectManager::Remove);
  connect(saveFileAs_, &QAction::triggered, this, &TfrmProjectManager::SaveFileAs);
  connect(saveAllModified_, &QAction::triggered, this, &TfrmProjectManager::SaveAllModified);
  connect(saveAllFilesAs_, &QAction::triggered, this, &TfrmProjectManager::SaveAllFilesAs);
  connect(help_, &QAction::triggered, this, &TfrmProjectManager::ShowHelp);
  // These start disabled; SelectionChanged, reached through Refresh at the end of the constructor,
  // sets them from the selection.
  remove_->setEnabled(false);
  saveFileAs_->setEnabled(false);
  saveAllModified_->setEnabled(false);

  auto* menus = new QMenuBar(this);
  QMenu* unit = menus->addMenu(QStringLiteral("&Unit"));
  unit->addAction(add_);
  unit->addAction(remove_);
  QMenu* save = menus->addMenu(QStringLiteral("&Save"));
  save->addAction(saveFileAs_);
  save->addAction(saveAllModified_);
  save->addAction(saveAllFilesAs_);
  QMenu* help = menus->addMenu(QStringLiteral("&Help"));
  help->addAction(help_);

  auto* tools = new QToolBar(this);
  tools->setObjectName(QStringLiteral("projectToolBar"));
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tools->addAction(add_);
  tools->addAction(remove_);
  tools->addSeparator();
  tools->addAction(saveAllModified_);

  table_ = new QTableWidget(0, 3, this);
  table_->setObjectName(QStringLiteral("projectTable"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Unit"), QStringLiteral("Filename"), QStringLiteral("Path")});
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  const TGlobalOptions& options = document_.Options();
  // Only the first two widths are restored; the Path column stretches to fill the rest.
  table_->setColumnWidth(UnitColumn, options.ProjectManagerColumnWidths[0]);
  table_->setColumnWidth(FilenameColumn, options.ProjectManagerColumnWidths[1]);
  connect(table_, &QTableWidget::itemSelectionChanged, this, &TfrmProjectManager::SelectionChanged);

  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  modified_ = new QLabel(status);
  modified_->setObjectName(QStringLiteral("statusModified"));
  status->addWidget(modified_, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menus);
  layout->addWidget(tools);
  layout->addWidget(table_, 1);
  layout->addWidget(buttons);
  layout->addWidget(status);

  const TWindowPlacement& place = options.ProjectManagerWindow;
  // A stored placement with a zero or negative size is ignored, and Qt's default geometry stays.
  if (place.Width > 0 && place.Height > 0) setGeometry(place.Left, place.Top, place.Width, place.Height);

  // Runs last because it reads table_, the actions and the status label.
  Refresh();
}

void TfrmProjectManager::Refresh(const TCustomfile* file) {
  TBestanden& registry = document_.Registry();
  const bool selectable = registry.IsModelInUse();
  // rows_ holds the project file first, then the registry's in-use files in order, so table row i
  // shows rows_[i].
  rows_.clear();
  rows_.push_back(&registry.ProjectFile());
  rows_.insert(rows_.end(), registry.InUseList().begin(), registry.InUseList().end());

  {
    // Signals are blocked while the rows are rebuilt, so SelectionChanged is not called with a
    // half-filled table; the selection is announced once after the block.
    const QSignalBlocker blocker(table_);
    table_->clearSelection();
    table_->setSelectionMode(selectable ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const TCustomfile& shown = *rows_[i];
      const std::string directory = shown.Directory();
      const int row = static_cast<int>(i);
      table_->setItem(row, UnitColumn, Cell(shown.TitleOf(), selectable));
      table_->setItem(row, FilenameColumn, Cell(shown.BareName(), selectable));
      // An empty directory is shown as a single blank.
      table_->setItem(row, PathColumn, Cell(directory.empty() ? std::string(" ") : directory, selectable));
    }
    // The kept widths are the least: a unit or a file name is never cut.
    for (int column : {UnitColumn, FilenameColumn}) {
      const int kept = table_->columnWidth(column);
      table_->resizeColumnToContents(column);
      table_->setColumnWidth(column, std::max(kept, table_->columnWidth(column)));
    }
  }
  // A file that is no longer listed, or null, gives no selected row; SelectionChanged is then
  // called directly so the actions follow the new rows.
  const auto found = std::find(rows_.begin(), rows_.end(), file);
  if (selectable && file != nullptr && found != rows_.end()) {
    table_->selectRow(static_cast<int>(found - rows_.begin()));  // announces the selection
  } else {
    SelectionChanged();
  }
}

TCustomfile* TfrmProjectManager::SelectedFile() const {
  const QModelIndexList selected = table_->selectionModel()->selectedRows();
  if (selected.isEmpty()) return nullptr;
  const int row = selected.front().row();
  // A row past the end of rows_ yields null rather than an index out of range.
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)] : nullptr;
}

bool TfrmProjectManager::AnyModified() const {
  TBestanden& registry = document_.Registry();
  const auto& files = registry.InUseList();
  return registry.ProjectFile().Modified ||
         std::any_of(files.begin(), files.end(), [](const TCustomfile* file) { return file->Modified; });
}

void TfrmProjectManager::SelectionChanged() {
  TBestanden& registry = document_.Registry();
  const TCustomfile* file = SelectedFile();
  // The project file and the model file are fixed: they can be saved under another name but never
  // removed.
  const bool fixed = file == &registry.ProjectFile() || file == &registry.ModelFile();
  remove_->setEnabled(file != nullptr && !fixed);
  saveFileAs_->setEnabled(file != nullptr);
  saveAllFilesAs_->setEnabled(registry.IsModelInUse());
  // The label shows "Modified" only for a selected, modified file and is cleared otherwise.
  modified_->setText(file != nullptr && file->Modified ? QStringLiteral("Modified") : QString());
  // Only a selection decides about "Save all modified files"; without one it keeps its state.
  if (file != nullptr) saveAllModified_->setEnabled(AnyModified());
}

void TfrmProjectManager::Add() {
  if (!document_.Registry().IsModelInUse()) {
    // Without a model file, Add runs the main window's open command instead and then rebuilds the
    // table, since that command may have registered files.
    if (OpenCommand) OpenCommand();
    Refresh();
    return;
  }
  TfrmAddToProject dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Read before the command runs, so Refresh can select the same file again if it is still listed.
  const TCustomfile* selected = SelectedFile();
  TEFileInOut& io = document_.FileInOut();
  if (dialog.FromFile()) {
    io.OpenUnit(dialog.Unit());
  } else {
    io.NewData(dialog.Unit());
  }
  // Even a cancelled or failed command may have changed the model (a failed read closes the
  // data it replaced), so the main window always follows.
  Refresh(selected);
  if (AfterAdd) AfterAdd();
}

void TfrmProjectManager::Remove() {
  TCustomfile* file = SelectedFile();
  // The isEnabled test applies SelectionChanged's rule again, so the project and model files are
  // not closed even when Remove is called directly.
  if (file == nullptr || !remove_->isEnabled()) return;
  // A closed label or top-system set lets the sets above it move down: the file object that
  // stays selected would hold other data, so only a file left open keeps its selection.
  const bool closed = document_.FileInOut().Close(*file);
  Refresh(closed ? nullptr : file);
}

void TfrmProjectManager::SaveFileAs() {
  TCustomfile* file = SelectedFile();
  if (file == nullptr) return;
  document_.FileInOut().SaveAs(*file);
  // SaveAs may change the name and folder shown, so the rows are rebuilt and the file is selected
  // again.
  Refresh(file);
}

void TfrmProjectManager::SaveAllModified() {
  document_.FileInOut().SaveAll();
  Refresh(SelectedFile());
  // Set after Refresh, so that the SelectionChanged inside Refresh cannot leave the command
  // enabled.
  saveAllModified_->setEnabled(false);
}

void TfrmProjectManager::SaveAllFilesAs() {
  document_.FileInOut().SaveAllAs();
  Refresh(SelectedFile());
}

void TfrmProjectManager::ShowHelp() { TfrmHelp::ShowContext(HelpContext::ProjectManager, this); }

void TfrmProjectManager::done(int result) {
  TGlobalOptions& options = document_.Options();
  // Only the first two column widths are stored; the Path column is left to stretch.
  options.ProjectManagerColumnWidths = {table_->columnWidth(UnitColumn), table_->columnWidth(FilenameColumn)};
  const QRect bounds = geometry();
  options.ProjectManagerWindow =
      TWindowPlacement{bounds.x(), bounds.y(), bounds.width(), bounds.height(), TWindowState::Normal};
  // Called last, after the options are written; it closes the dialog with the result.
  QDialog::done(result);
}

}  // namespace aquarond
