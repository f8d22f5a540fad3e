#pragma once
/// The main window: the map of the model, the status line, the mode bar and the menus. The
/// working mode decides what a click on the map means and which commands are offered.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "TVivi.h"
#include "calc/run/TCalcOptionsForm.h"
#include "modes/TCommandEntry.h"
#include "options/TRecentFiles.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace aquarond {

class TDataPanel;
class TDocument;
class TInterpolationRunner;
class TMapWidget;
class TPrompt;
class TSettingsStore;
class TTraceRunner;
class TfrmLegend;
class TfrmWaterBalance;
class TfrmCurve;
class TProfileController;
class TfrmOptimization;
class TGridController;

/// Main window over one document (not owned), which must outlive it.
///
/// The window tells the user things and asks through its prompt: Qt dialogs over this window
/// unless a test sets another (SetPrompt). Opening a network asks the number of aquifers through
/// AquiferQuestion (the "Aquifers" dialog unless replaced). Closing the window asks for the
/// modified files.
///
/// The commands of each working mode come from the mode's table (src/app/modes), the
/// window-wide ones from WindowCommands: every command is a QAction whose object name tests and
/// toolbars can look up (Command); a key without a command is dispatched from the same tables.
class TfrmMain : public QMainWindow, private TCommandContext {
  Q_OBJECT
public:
  explicit TfrmMain(TDocument& document, QWidget* parent = nullptr);
  ~TfrmMain() override;

  /// Opens a project, model, network or batch file by its extension; true when the file was
  /// read and a model is loaded. A failure is reported; a failed model leaves an empty model.
  bool OpenFile(const QString& fileName);
  /// The first start, without a file to open: when there are no recent files either, offers
  /// the examples (one chosen is copied to the user's documents and opened there) or a new
  /// network with the grid generator, instead of an empty map.
  void OfferFirstStart();

  /// The prompt the file commands ask from now on (not owned); null restores the dialogs.
  void SetPrompt(TPrompt* prompt);
  /// The user's settings (not owned; null: none): the recent files are read from it now, the
  /// window placement and the recent files are written to it when they change, "Save
  /// &settings" writes every option group.
  void SetSettingsStore(TSettingsStore* store);

  /// Asks the number of aquifers for a network; 0 cancels.
  std::function<int()> AquiferQuestion;

  /// The status text shown for the current model ("231 nodes  400 elements  ...").
  QString StatusText() const;
  /// The status text of the current node ("Node 57  x = ...  h1 = ...").
  QString CurrentNodeText() const;

  /// The working mode.
  Tmode Mode() const { return vivi_.MainStatus.Mode; }
  /// Enters mode: ends what the old mode had pending, shows the new mode's commands and
  /// toolbar and redraws the map as the mode requires. Nothing happens for the current mode.
  void SetMode(Tmode mode) override;

  /// The map.
  TMapWidget& Map() override { return *map_; }
  /// The data panel right of the map.
  TDataPanel& DataPanel() override { return *panel_; }
  /// The application object (mode bar list, shared selection).
  TVivi& Vivi() override { return vivi_; }
  /// The command with that object name, or null.
  QAction* Command(const QString& name) const override;
  /// The toolbar of a mode (walking to alter-grid).
  QToolBar* ModeToolbar(Tmode mode) const;
  /// Grid generation: "&New grid...", the generator toolbar and the input form.
  TGridController& GridController() { return *gridController_; }
  /// The recent files, newest first.
  const TRecentFiles& RecentFiles() const { return recent_; }
  /// The palette index new drawing layers get.
  int DrawColorIndex() const override { return drawColorIndex_; }
  /// The worker of input mode's interpolation.
  TInterpolationRunner& Interpolation() override { return *interpolation_; }
  /// The runner of interactive traces; while it runs every command is inert and Esc stops it.
  TTraceRunner& Tracing() override { return *tracing_; }
  /// Reads flowline files as layers, as "&Flowlines..." does with the files chosen; returns the
  /// number of layers added (a file that cannot be read is reported and dropped).
  int ImportFlowlineFiles(const QStringList& files);
  /// "&Import" > "&DXF file..." with these files (no dialog); answers the layers added.
  int ImportDrawings(const QStringList& files);
  /// "&Import" > "&Image file..." with these files (no dialog); answers the layers added.
  int ImportPictures(const QStringList& files);
  /// The "Legend" window, or null before the first full-colour contour layer.
  TfrmLegend* Legend() const;

protected:
  /// Asks for the modified files (save-changes query); Cancel keeps the window open.
  void closeEvent(QCloseEvent* event) override;
  /// The keys the map does not take itself: the key-only entries of the current mode's table
  /// and of the window-wide table; another key beeps (Alt combinations go on to the menus).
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

  // The commands' view of the window (TCommandContext).
  TDocument& Document() override { return document_; }
  TMainStatus& MainStatus() override { return vivi_.MainStatus; }
  TPrompt& Prompt() override;
  QWidget* Window() override { return this; }
  void ShowStatusMessage(const QString& text) override;
  void RefreshCurrentNode() override;
  void SetDrawColor(int index) override;
  void WaterBalance(int set, bool pressed) override;
  TGeneratorCommands& Generator() override;
  void ShowLegend(const TParTekening& layer) override;
  TProfileController& Profiles() override { return *profiles_; }

  /// The action of a table entry, owned by the window; its key works wherever the focus is.
  QAction* CommandAction(const TCommandEntry& entry);
  /// The commands and keys of every mode's table and of the window-wide table.
  void BuildCommands();
  /// The key-only entry that takes key with modifiers in mode, or null.
  const TCommandEntry* KeyCommand(Tmode mode, int key, Qt::KeyboardModifiers modifiers) const;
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
  /// "&Xyz-data file ...": the import dialog for the current quantity.
  void ImportXyzData();
  /// Cancels a running interpolation and waits for its worker (before a command that must not
  /// find it running).
  void StopInterpolation();
  /// The end of an interpolation: the button comes up; a cancelled one is reported.
  void InterpolationEnded(bool canceled);
  void ShowModelInformation();
  void ShowProjectManager();
  void ShowHelp();
  void ShowAbout();
  /// "&Time curves...": shows the time-curve window (made at the first call), asking for a file
  /// when it has none.
  void ShowTimeCurves();
  /// Opens the fitting window "Parameter Optimization" (made once, its lists refreshed).
  void ShowOptimization();

  /// After a model was opened or cleared: walking mode, the head as the quantity, commands
  /// enabled exactly while a model is loaded, balance cleared, map fitted and redrawn.
  void ModelLoadedOrCleared();
  void RefreshStatus();
  void RefreshTitle();
  /// After the marks changed: the grid and the boundary show them again.
  void MarksChanged();
  /// Runs the calculation of the options in the calculation window (over parent, null: this
  /// window); refreshes the views it changed. autoClose: the window closes when the run ends
  /// ("&Go calculate").
  void RunCalculation(bool autoClose, QWidget* parent = nullptr);
  /// The window "Calculation options" on page ("&Options...", "&Edit batch-file...").
  void ShowCalcOptions(TCalcOptionsPage page);
  /// Shows what the last run came to in the message panel of the status line (in the warning
  /// colour when warning); the map's hints come and go over it.
  void ShowRunSummary(const QString& text, bool warning);
  /// The message panel: the map's hint when there is one, else the run summary.
  void ShowMapHint(const QString& hint);

  void NodePicked(int number);
  void PointerMoved(int number, double x, double y);
  void CurrentNodeChanged(int number);

  /// Switches the automarker and the line marker off.
  void EndMarkers();
  void ReleaseBalanceButtons();
  /// The current quantity or its values changed: the node-value layer follows, the map redraws.
  void ShowQuantityOnMap();
  /// Data were read, created, changed or closed: the tables rebuilt (a top system created or
  /// closed resets the relaxation factor), the node's text and the map again.
  void DataChanged();

  TVivi vivi_;
  QAction* viewer3d_ = nullptr;  ///< "3D &Viewer"
  TDocument& document_;
  std::unique_ptr<TWindowPrompt> prompt_;
  std::unique_ptr<TGridController> gridController_;
  QToolBar* generatorBar_ = nullptr;  ///< the generator toolbar, in place of the mode bar's toolbars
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
  std::map<Tmode, std::vector<TCommandEntry>> modeKeys_;  ///< key-only entries of each mode
  std::vector<TCommandEntry> windowKeys_;                 ///< key-only entries of every mode
  std::vector<QAction*> modelCommands_;                   ///< enabled exactly while a model is loaded
  QMenu* commandsMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  TDataPanel* panel_ = nullptr;
  QToolButton* colorButton_ = nullptr;
  std::vector<QAction*> balanceButtons_;

  QPointer<TfrmWaterBalance> balance_;
  QPointer<TfrmCurve> curves_;               ///< the time-curve window, once made
  QPointer<TfrmOptimization> optimization_;  ///< the fitting window, once made; gone with the model
  QAction* copyTimeCurve_ = nullptr;         ///< Export > Copy to clipboard > "Time-curve"
  TTraceRunner* tracing_ = nullptr;          ///< child of the window
  TProfileController* profiles_ = nullptr;   ///< child of the window: the profile line and window
  QPointer<TfrmLegend> legend_;
  QAction* legendItem_ = nullptr;  ///< View > "&Legend"
  QAction* automarker_ = nullptr;  ///< "Automarker " (checked: clicks and drags mark)
  QAction* lineMarker_ = nullptr;  ///< "Line marker" (checked: clicks extend the marker line)
  QString runSummary_;             ///< what the last run came to (status line)
  bool runWarning_ = false;
  int drawColorIndex_ = 10;
  int modelReplacements_ = 0;  ///< times the model was replaced (read, or cleared by a failed read)
  bool placementReady_ = false;
  bool modeReady_ = false;  ///< the commands of the current mode are set up

  TInterpolationRunner* interpolation_ = nullptr;  ///< child of the window
  bool closing_ = false;                           ///< the window is being closed: no messages
};

}  // namespace aquarond
