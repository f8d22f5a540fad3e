#pragma once
/// The main window: the map of the model, the status line, the mode bar and the menus. The
/// working mode decides what a click on the map means and which commands are offered.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "TVivi.h"
#include "options/TRecentFiles.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QComboBox;
class QVBoxLayout;

namespace aquarond {

class TDocument;
class TMapWidget;
class TPrompt;
class TSettingsStore;
class TfrmWaterBalance;
class TfrmJumpToNode;

/// Main window over one document (not owned), which must outlive it.
///
/// The file commands ask the user through the window's prompt: Qt dialogs over this window
/// unless a test sets another (SetPrompt). Opening a network asks the number of aquifers through
/// AquiferQuestion (the "Aquifers" dialog unless replaced); errors go to ErrorReporter (the
/// prompt's error box unless replaced). Closing the window asks for the modified files.
///
/// Every command is a QAction whose object name tests and toolbars can look up (Command).
class TfrmMain : public QMainWindow {
  Q_OBJECT
public:
  explicit TfrmMain(TDocument& document, QWidget* parent = nullptr);
  ~TfrmMain() override;

  /// Opens a project, model, network or batch file by its extension; true when the file was
  /// read and a model is loaded. A failure is reported; a failed model leaves an empty model.
  bool OpenFile(const QString& fileName);

  /// The prompt the file commands ask from now on (not owned); null restores the dialogs.
  void SetPrompt(TPrompt* prompt);
  /// The user's settings (not owned; null: none): the recent files are read from it now, the
  /// window placement and the recent files are written to it when they change, "Save
  /// &settings" writes every option group.
  void SetSettingsStore(TSettingsStore* store);

  /// Asks the number of aquifers for a network; 0 cancels.
  std::function<int()> AquiferQuestion;
  /// Shows an error message to the user.
  std::function<void(const QString&)> ErrorReporter;

  /// The status text shown for the current model ("231 nodes  400 elements  ...").
  QString StatusText() const;
  /// The status text of the current node ("Node 57  x = ...  h1 = ...").
  QString CurrentNodeText() const;

  /// The working mode.
  Tmode Mode() const { return vivi_.MainStatus.Mode; }
  /// Enters mode: ends what the old mode had pending, shows the new mode's commands and
  /// toolbar and redraws the map as the mode requires. Nothing happens for the current mode.
  void SetMode(Tmode mode);

  /// The map.
  TMapWidget& Map() { return *map_; }
  /// The application object (mode bar list, shared selection).
  TVivi& Vivi() { return vivi_; }
  /// The command with that object name, or null.
  QAction* Command(const QString& name) const;
  /// The toolbar of a mode (walking to alter-grid).
  QToolBar* ModeToolbar(Tmode mode) const;
  /// The recent files, newest first.
  const TRecentFiles& RecentFiles() const { return recent_; }
  /// The palette index new drawing layers get.
  int DrawColorIndex() const { return drawColorIndex_; }

protected:
  /// Asks for the modified files (save-changes query); Cancel keeps the window open.
  void closeEvent(QCloseEvent* event) override;
  /// The keys the map does not take itself (see the key table in the class comment).
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  /// A file dragged onto the window opens as from "&Open..." (project, model, network, batch).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  class TWindowPrompt;

  /// One command: its action and the key it carries while its mode is current.
  struct TModeCommand {
    QAction* Action = nullptr;
    QKeySequence Key;
  };

  QAction* NewCommand(const QString& name, const QString& caption, const std::function<void()>& run);
  void AddModeCommand(Tmode mode, QAction* action, const QKeySequence& key, const QString& hint = {});
  void BuildMenus();
  void BuildModeBar();
  void LayOutModeBar();
  void ApplyPlacement();
  void RememberPlacement();

  void OpenFromDialog();
  void OpenRecent(const QString& fileName);
  void RebuildRecentMenu();
  void SaveAll();
  void SaveAllAs();
  void ClearModel();
  void SaveSettings();
  void ChooseColors();
  void ChooseUnits();
  void LoadDefaultOptions();
  void ShowModelInformation();
  void ShowProjectManager();
  void ShowHelp();
  void ShowAbout();
  void CopyMapToClipboard();

  /// After a model was opened or cleared: walking mode, the head as the quantity, commands
  /// enabled exactly while a model is loaded, balance cleared, map fitted and redrawn.
  void ModelLoadedOrCleared();
  void RefreshStatus();
  void RefreshTitle();
  void RefreshCurrentNode();
  void UpdateCommandStates();
  /// Runs the calculation of the options in the calculation window; refreshes the views it
  /// changed. autoClose: the window closes when the run ends ("&Go calculate").
  void RunCalculation(bool autoClose);
  /// Puts back the heads from before the last calculation.
  void UndoLastCalculation();

  void NodePicked(int number);
  void PointerMoved(int number, double x, double y);
  void CurrentNodeChanged(int number);

  // Walking mode.
  void DrawGrid();
  /// Switches the automarker and the line marker off.
  void EndMarkers();
  void SetMarksAndRedraw(int mode);
  void MarkUpToMarked();
  void WaterBalance(int set, bool pressed);
  void ReleaseBalanceButtons();
  void JumpToNode();
  // Input mode.
  void SetHeadsFixed(bool fixed);
  void MarkFixedHeads();
  void MarkData();
  void ReadParameterFile();
  void SaveParameterFile();
  bool CurrentHeadAquifer(int& aquifer);
  void QuantityChosen(int row);
  void FillQuantityList();
  // Drawing mode.
  void ShowLayer(const char* name);
  void ClearGraph();
  void SetDrawColor(int index);

  TVivi vivi_;
  TDocument& document_;
  std::unique_ptr<TWindowPrompt> prompt_;
  TSettingsStore* settings_ = nullptr;
  TRecentFiles recent_;

  TMapWidget* map_ = nullptr;
  QLabel* statusNode_ = nullptr;
  QLabel* statusMessage_ = nullptr;
  QLabel* statusCurrent_ = nullptr;
  QLabel* status_ = nullptr;
  QWidget* modeBar_ = nullptr;
  std::map<Tmode, QToolBar*> toolbars_;
  std::map<Tmode, QAction*> toolbarItems_;  ///< View > Toolbars ticks
  std::map<Tmode, QAction*> modeItems_;     ///< View: the four modes
  std::map<Tmode, std::vector<TModeCommand>> modeCommands_;
  std::vector<QAction*> modelCommands_;  ///< enabled exactly while a model is loaded
  QMenu* commandsMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QComboBox* quantity_ = nullptr;
  QToolButton* colorButton_ = nullptr;
  std::vector<QAction*> balanceButtons_;

  QPointer<TfrmWaterBalance> balance_;
  QAction* automarker_ = nullptr;  ///< "Automarker " (checked: clicks and drags mark)
  QAction* lineMarker_ = nullptr;  ///< "Line marker" (checked: clicks extend the marker line)
  int drawColorIndex_ = 10;
  int modelReplacements_ = 0;  ///< times the model was replaced (read, or cleared by a failed read)
  bool placementReady_ = false;
  bool modeReady_ = false;  ///< the commands of the current mode are set up
};

}  // namespace aquarond
