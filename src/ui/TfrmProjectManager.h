#pragma once
/// The "Project manager" window: the project file and the registered files of the model in a
/// table, with the commands that add a data unit, remove one, and save files.

#include <QDialog>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QTableWidget;

namespace aquarond {

class TCustomfile;
class TDocument;

/// Modal window over the document's registry (not owned). Row 1 of the table is the project
/// file, the following rows the files in use in the registry's order; the columns are "Unit"
/// (title), "Filename" (name without folder) and "Path" (folder, a blank when there is none).
/// Rows can be selected only while a model file is in use. Every command runs through the
/// document's file commands, so their questions and file dialogs go to the document's prompt.
/// The widths of the first two columns and the window's bounds are kept in the document's
/// options (ProjectManagerColumnWidths, ProjectManagerWindow) when the window closes.
///
/// Object names: table "projectTable"; actions "actAdd", "actRemove", "actSaveFileAs",
/// "actSaveAllModified", "actSaveAllFilesAs", "actHelp"; status label "statusModified".
class TfrmProjectManager : public QDialog {
  Q_OBJECT
public:
  /// A window showing the document's files now, placed as the options remember.
  explicit TfrmProjectManager(TDocument& document, QWidget* parent = nullptr);

  /// What "&Add" runs while no model file is in use: the main window's "&Open...". May be empty.
  std::function<void()> OpenCommand;
  /// Runs after a unit was added (the dialog "Add to project" was accepted and its command
  /// ran): the main window disables its undo button and recomputes a water balance it shows.
  /// May be empty.
  std::function<void()> AfterAdd;

  /// Fills the table anew from the registry; selects the row of file when it is still listed.
  void Refresh(const TCustomfile* file = nullptr);
  /// The file of the selected row (the project file for row 1), or null.
  TCustomfile* SelectedFile() const;

  /// "&Add": "&Open..." without a model file, otherwise the dialog "Add to project" and the
  /// open or new-data command of the unit chosen.
  void Add();
  /// "&Remove": closes the selected file.
  void Remove();
  /// "&Save file as ...": the save dialog of the selected file and the file written under the
  /// chosen name (for row 1 the project file).
  void SaveFileAs();
  /// "Save &all modified files": saves every modified file, then the project; the command is
  /// disabled afterwards.
  void SaveAllModified();
  /// "Save all &files as ...": every file under one chosen folder and base name.
  void SaveAllFilesAs();
  /// "&Help": the window's page of the manual.
  void ShowHelp();

  /// Keeps the column widths and the window's bounds in the options, then closes.
  void done(int result) override;

private:
  /// Applies the rules that follow a selection to the commands and the status bar.
  void SelectionChanged();
  /// True when the project file or any registered file is modified.
  bool AnyModified() const;

  TDocument& document_;
  std::vector<TCustomfile*> rows_;  ///< file of each table row (refers, the registry owns them)
  QTableWidget* table_ = nullptr;
  QLabel* modified_ = nullptr;
  QAction* add_ = nullptr;
  QAction* remove_ = nullptr;
  QAction* saveFileAs_ = nullptr;
  QAction* saveAllModified_ = nullptr;
  QAction* saveAllFilesAs_ = nullptr;
  QAction* help_ = nullptr;
};

}  // namespace aquarond
