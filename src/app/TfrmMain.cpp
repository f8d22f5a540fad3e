/*
 * The main window: lays out the map, its status line, the data panel and the mode bar, turns the
 * command tables into actions, menus and toolbars, and connects them to the document. Named
 * commands are actions whose keys change with the mode; key-only entries are matched in
 * keyPressEvent. A TWindowPrompt, shared by the file commands, the panel and the tool windows,
 * forwards to the prompt of the moment. Each networkChanged ends in ModelLoadedOrCleared, which
 * resets the mode, layers, panel and commands. Window placement is recorded on every move and
 * resize.
 */
#include "TfrmMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "AsciiQuantityCommands.h"
#include "TDataPanel.h"
#include "TDocument.h"
#include "TGridController.h"
#include "THelpContext.h"
#include "TInterpolationRunner.h"
#include "TMapWidget.h"
#include "TNetworkEditController.h"
#include "TProfileController.h"
#include "TQtCanvas.h"
#include "TTraceRunner.h"
#include "Tfrm3dViewer.h"
#include "TfrmAquifers.h"
#include "TfrmCalcOptions.h"
#include "TfrmCalculation.h"
#include "TfrmCurve.h"
#include "TfrmFirstStart.h"
#include "TfrmHelp.h"
#include "TfrmImportXyz.h"
#include "TfrmLegend.h"
#include "TfrmMapOptions.h"
#include "TfrmModelInformation.h"
#include "TfrmOptimization.h"
#include "TfrmProjectManager.h"
#include "TfrmWaterBalance.h"
#include "calc/run/TECalculate.h"
#include "files/TPrompt.h"
#include "interpolate/XyzImport.h"
#include "mapview/TNodeValueTekening.h"
#include "mapview/TParTekening.h"
#include "mapview/TTekening.h"
#include "model/TParamLaag.h"
#include "modes/AlterGridCommands.h"
#include "modes/BackgroundCommands.h"
#include "modes/DrawingCommands.h"
#include "modes/FlowCommands.h"
#include "modes/GridCommands.h"
#include "modes/InputCommands.h"
#include "modes/MeshCommands.h"
#include "modes/WalkingCommands.h"
#include "modes/WindowCommands.h"
#include "support/Errors.h"
#include "support/HelpTopics.h"
#include "support/NumberText.h"
#include "support/TSettingsStore.h"
#include "support/Version.h"

namespace aquarond {

namespace {

/// The command tables of the working modes. A mode's commands are one table here.
struct TModeTable {
  // The mode whose commands the table makes.
  Tmode Mode;
  // Builds the entries afresh for a context; BuildCommands calls it once per table.
  std::vector<TCommandEntry> (*Build)(TCommandContext&);
};
// BuildCommands reads the tables in this order; within a table, entry order becomes the order of
// that mode's toolbar and Commands menu.
constexpr TModeTable ModeTables[] = {{moWalk, WalkingCommands},     {moEnter, InputCommands}, {moDraw, DrawingCommands},
                                     {moResize, AlterGridCommands}, {moGrid, GridCommands},   {moMesh, MeshCommands}};

/// Whether a key-only entry takes the key with these modifiers.
bool TakesKey(const TCommandEntry& entry, int key, Qt::KeyboardModifiers modifiers) {
  // Only the first key of the sequence counts. With TKeyMatch::AnyModifiers every modifier state
  // matches; otherwise any state without Shift does, so Ctrl+G matches an entry for G but Shift+G
  // does not. An entry with no key never matches.
  if (entry.Key.isEmpty() || entry.Key[0].key() != key) return false;
  return entry.Match == TKeyMatch::AnyModifiers || (modifiers & Qt::ShiftModifier) == 0;
}

// The key in the platform's native notation, for tooltips.
QString KeyText(const QKeySequence& key) {
  QString text = key.toString(QKeySequence::NativeText);
  if (text == "Ins") return "Ins";
  return text;
}

/// A toolbar button picture of one palette colour.
QIcon ColorIcon(TColor color) {
  // A 14 by 14 square of the colour, used for the draw-colour button and its menu.
  QPixmap picture(14, 14);
  picture.fill(ToQColor(color));
  return QIcon(picture);
}

}  // namespace

/// The window's prompt: everything goes to the prompt of the moment (the document's dialogs or
/// one a test set), so that the file commands keep one prompt while the target changes.
class TfrmMain::TWindowPrompt : public TPrompt {
public:
  // Starts at the document's dialogs. target_ is never null, because the constructor and SetTarget
  // both take a reference.
  explicit TWindowPrompt(TPrompt& target) : target_(&target) {}
  // Holders of this prompt, such as FileInOut, the data panel and the tool windows, reach the new
  // target from their next call on.
  void SetTarget(TPrompt& target) { target_ = &target; }

  // Every call is forwarded unchanged, and nothing is kept here.
  TAnswer Ask(const std::string& question, TButtons buttons) override { return target_->Ask(question, buttons); }
  void Show(TMessageKind kind, const std::string& message) override { target_->Show(kind, message); }
  std::optional<std::string> ChooseOpenFile(const TFileDialogRequest& request) override {
    return target_->ChooseOpenFile(request);
  }
  std::optional<std::string> ChooseSaveFile(const TFileDialogRequest& request) override {
    return target_->ChooseSaveFile(request);
  }
  std::optional<int> AskInteger(const std::string& title, const std::string& label, int minimum, int maximum,
                                int proposed) override {
    return target_->AskInteger(title, label, minimum, maximum, proposed);
  }

private:
  TPrompt* target_;
};

// --- construction ---------------------------------------------------------------------------------

TfrmMain::TfrmMain(TDocument& document, QWidget* parent) : QMainWindow(parent), document_(document) {
  // Construction runs in order: layout, prompt and panel, runners, menus and mode bar, signal
  // connections, placement, and last ModelLoadedOrCleared for the first state.
  setObjectName("frmMain");
  setWindowTitle("Aquarond");
  SetHelpContext(this, HelpContext::MainWindow);
  TfrmHelp::InstallHelpKey();

  // The map with the status line under it and the data panel right of them; the mode bar under
  // everything.
  auto* central = new QWidget(this);
  // The central widget stacks the body (map column plus panel) over the mode bar; the body gets
  // all spare height.
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(2);
  auto* mapColumn = new QVBoxLayout;
  mapColumn->setContentsMargins(0, 0, 0, 0);
  mapColumn->setSpacing(0);
  body->addLayout(mapColumn, 1);
  layout->addLayout(body, 1);
  map_ = new TMapWidget(document_.Model(), document_.Options(), central);
  mapColumn->addWidget(map_, 1);
  auto* statusLine = new QStatusBar(central);
  statusLine->setSizeGripEnabled(false);
  statusNode_ = new QLabel(statusLine);
  statusNode_->setObjectName("statusNode");
  statusNode_->setMinimumWidth(60);
  // The filled background lets PointerMoved colour the pane with the marking colour while the
  // pointer is over a marked node.
  statusNode_->setAutoFillBackground(true);
  statusMessage_ = new QLabel(statusLine);
  statusMessage_->setObjectName("statusMessage");
  statusMessage_->setMinimumWidth(120);
  statusCurrent_ = new QLabel(statusLine);
  statusCurrent_->setObjectName("statusCurrent");
  status_ = new QLabel(statusLine);
  status_->setObjectName("statusModel");
  // The node's pane and the message (a run's summary) are as wide as their texts; the model's
  // text takes the rest and is cut off at its end rather than widening the window.
  status_->setMinimumWidth(40);
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  statusLine->addWidget(statusNode_);
  statusLine->addWidget(statusMessage_);
  statusLine->addWidget(statusCurrent_);
  // Stretch 1 gives the model text the width the other three panes leave.
  statusLine->addWidget(status_, 1);
  mapColumn->addWidget(statusLine);
  modeBar_ = new QWidget(central);
  modeBar_->setObjectName("modeBar");
  layout->addWidget(modeBar_);
  setCentralWidget(central);

  // Document dialogs take this window as parent until the destructor resets it.
  document_.Dialogs().SetParent(this);
  // FileInOut, the data panel and the tool windows all get prompt_, so one SetPrompt call
  // redirects them all.
  prompt_ = std::make_unique<TWindowPrompt>(document_.Dialogs());
  document_.FileInOut().SetPrompt(*prompt_);
  panel_ = new TDataPanel(document_, vivi_.MainStatus, *prompt_, central);
  panel_->setFixedWidth(290);
  body->addWidget(panel_);
  // A file command can start a run through this hook; it runs with autoClose false, unlike Go
  // calculate.
  document_.FileInOut().Hooks.StartCalculation = [this] { RunCalculation(/*autoClose=*/false); };

  // OpenFile asks this for the aquifer count of a fen file; a result of zero or less cancels the
  // opening.
  AquiferQuestion = [this] { return TfrmAquifers::Ask(this); };

  // ended also reaches InterpolationEnded, which releases the interpolate button and reports a
  // cancel.
  interpolation_ = new TInterpolationRunner(document_, this);
  connect(interpolation_, &TInterpolationRunner::ended, this, &TfrmMain::InterpolationEnded);
  // While it runs, Esc stops the interpolation wherever the focus is, before the map ends a zoom
  // area, a pan or a drawing with it.
  auto* stopInterpolation = new QAction(this);
  // The action stays disabled until started, so while no interpolation runs, Esc reaches the map
  // and the window's other handlers.
  stopInterpolation->setObjectName("actionStopInterpolation");
  stopInterpolation->setShortcut(Qt::Key_Escape);
  stopInterpolation->setEnabled(false);
  addAction(stopInterpolation);
  connect(stopInterpolation, &QAction::triggered, this, &TfrmMain::StopInterpolation);
  connect(interpolation_, &TInterpolationRunner::started, stopInterpolation,
          [stopInterpolation] { stopInterpolation->setEnabled(true); });
  connect(interpolation_, &TInterpolationRunner::ended, stopInterpolation,
          [stopInterpolation] { stopInterpolation->setEnabled(false); });

  // Read before BuildModeBar, whose SetDrawColor call uses it.
  drawColorIndex_ = document_.Options().GenerateGridColorIndex;
  // The controller gets this window as its command context; Generator() hands it out as
  // TGeneratorCommands.
  gridController_ = std::make_unique<TGridController>(static_cast<TCommandContext&>(*this), this);
  // The trace runner's only view update is a map repaint.
  tracing_ = new TTraceRunner([this] { map_->update(); }, this);
  profiles_ = new TProfileController(document_, *map_, this);
  // A closed parameter file takes its contour layers along.
  document_.FileInOut().Hooks.DropLayers = [this](const std::vector<int>& kinds) {
    // Matching layers are collected first and removed after the loop, so RemoveLayer never changes
    // Layers while they are being walked. Only contour layers (TParTekening) whose QuantityKind is
    // in kinds are removed; every other layer stays.
    TNetwerk& view = map_->Netwerk();
    std::vector<const TTekening*> dropped;
    for (const auto& layer : view.Layers())
      if (const auto* contours = dynamic_cast<const TParTekening*>(layer.get()))
        if (std::find(kinds.begin(), kinds.end(), contours->QuantityKind) != kinds.end()) dropped.push_back(contours);
    for (const TTekening* layer : dropped) view.RemoveLayer(layer);
  };
  // BuildMenus makes the command actions itself; BuildModeBar must follow it because the toolbars
  // take those actions.
  BuildMenus();
  BuildModeBar();

  connect(map_, &TMapWidget::nodePicked, this, &TfrmMain::NodePicked);
  connect(map_, &TMapWidget::pointerMoved, this, &TfrmMain::PointerMoved);
  connect(map_, &TMapWidget::currentNodeChanged, this, &TfrmMain::CurrentNodeChanged);
  connect(map_, &TMapWidget::statusText, this, &TfrmMain::ShowMapHint);
  // The map options may set another GenerateGridColorIndex; the drawing colour and its button
  // follow it.
  connect(map_, &TMapWidget::mapOptionsChanged, this,
          [this] { SetDrawColor(document_.Options().GenerateGridColorIndex); });
  connect(map_, &TMapWidget::errorOccurred, this,
          [this](const QString& message) { prompt_->Show(TMessageKind::Error, message.toStdString()); });

  connect(&document_, &TDocument::networkChanged, this, [this] {
    delete optimization_;  // its rows and results belong to the model that went
    // OpenFile compares this count before and after reading to learn whether the model was
    // replaced.
    ++modelReplacements_;
    // The viewer agent drops its kept settings along with the old model.
    vivi_.Viewer.Forget();
    ModelLoadedOrCleared();
  });
  connect(&document_, &TDocument::dataChanged, this, &TfrmMain::DataChanged);
  // A model whose nodes all lie at one point has no scale in the viewer.
  const auto enableViewer = [this] { viewer3d_->setEnabled(CanShowViewer(document_.Model())); };
  // viewer3d_ exists only after BuildMenus; the rule is applied now and after every network or
  // data change.
  connect(&document_, &TDocument::networkChanged, this, enableViewer);
  connect(&document_, &TDocument::dataChanged, this, enableViewer);
  enableViewer();
  connect(panel_, &TDataPanel::quantityChanged, this, &TfrmMain::ShowQuantityOnMap);
  connect(&document_, &TDocument::undoChanged, this, [this](bool available) {
    if (QAction* undo = Command("actionUndo")) undo->setEnabled(available);
  });
  // undoChanged reports only later changes, so the first state is set here.
  if (QAction* undo = Command("actionUndo")) undo->setEnabled(document_.CanUndo());
  connect(&document_, &TDocument::marksChanged, this, &TfrmMain::MarksChanged);
  // While a generator owns the model, no other model is opened and no other mode entered.
  connect(gridController_.get(), &TGridController::activeChanged, this, [this](bool active) {
    // Opening and New grid are off while a generator is active. Clear and the save commands are
    // switched off only on activation; they come back through ModelLoadedOrCleared, which enables
    // them with the rest of modelCommands_.
    for (const char* name : {"actionOpen", "actionNewGrid"}) Command(name)->setEnabled(!active);
    if (active) {
      for (const char* name : {"actionClear", "actionSaveAll", "actionSaveAs"}) Command(name)->setEnabled(false);
    }
    // The recent menu depends both on the generator and on whether the list has entries.
    recentMenu_->setEnabled(!active && !recent_.Files().empty());
    // modeItems_ can hold null entries, which SetMode inserts for modes without a View item; those
    // are skipped.
    for (auto& [mode, item] : modeItems_) {
      if (item) item->setEnabled(!active);
    }
  });

  // dragEnterEvent and dropEvent decide what is taken.
  setAcceptDrops(true);
  // Placement comes after BuildModeBar because the first-start width uses the mode toolbars' size
  // hints.
  ApplyPlacement();
  ModelLoadedOrCleared();
  // Until here RememberPlacement does nothing, so no geometry change made during construction is
  // written into the kept placement.
  placementReady_ = true;
}

TfrmMain::~TfrmMain() {
  // The document outlives the window: its commands must not ask through this window again.
  document_.Dialogs().SetParent(nullptr);
  // Both hooks capture this window, and FileInOut would otherwise keep a reference to prompt_,
  // which dies with the window.
  document_.FileInOut().SetPrompt(document_.Dialogs());
  document_.FileInOut().Hooks.StartCalculation = nullptr;
  document_.FileInOut().Hooks.DropLayers = nullptr;
  // A trace still running is finished while map_ exists, since the runner's repaint callback uses
  // it.
  if (tracing_->Running()) tracing_->Finish();
}

TPrompt& TfrmMain::Prompt() { return *prompt_; }

TGeneratorCommands& TfrmMain::Generator() { return *gridController_; }

void TfrmMain::ShowStatusMessage(const QString& text) { statusMessage_->setText(text); }

// Makes one action per named entry, parented to this window so Command finds it by name. Plain
// entries are not checkable. Switch entries run on toggled, so they also run when code calls
// setChecked; others run on triggered, which only a user or trigger() fires.
QAction* TfrmMain::CommandAction(const TCommandEntry& entry) {
  auto* action = new QAction(entry.Caption, this);
  action->setObjectName(entry.Name);
  // The mode bar shows short texts; the menu and the hints the full ones.
  if (!entry.ToolbarText.isEmpty()) action->setIconText(entry.ToolbarText);
  action->setCheckable(entry.Kind != TCommandKind::Plain);
  // Copied out because the entry belongs to a table vector that is destroyed once BuildCommands'
  // loop over it ends.
  const std::function<void(bool)> run = entry.Run;
  if (entry.Kind == TCommandKind::Switch)
    connect(action, &QAction::toggled, this, [this, run](bool on) {
      // A Switch toggled during a trace does not run its command either.
      if (tracing_->Running()) return;
      if (run) run(on);
    });
  else
    connect(action, &QAction::triggered, this, [this, run](bool checked) {
      if (tracing_->Running()) return;  // busy: a trace reads and writes what the commands change
      if (run) run(checked);
    });
  addAction(action);  // its key works wherever the focus is in this window
  // ModelLoaded entries are enabled and disabled with the model in ModelLoadedOrCleared; Never
  // entries start disabled, and nothing here enables them.
  if (entry.Enable == TEnableRule::ModelLoaded) modelCommands_.push_back(action);
  if (entry.Enable == TEnableRule::Never) action->setEnabled(false);
  return action;
}

// An entry without a name is key-only: it is kept in windowKeys_ or modeKeys_ for KeyCommand.
// Named window commands keep their shortcut for good, while a mode command's key is only stored in
// modeCommands_ and set by SetMode while its mode is current.
void TfrmMain::BuildCommands() {
  for (TCommandEntry& entry : WindowCommands(*this)) {
    if (entry.Name.isEmpty()) {
      windowKeys_.push_back(std::move(entry));
      continue;
    }
    CommandAction(entry)->setShortcut(entry.Key);
  }
  for (const TModeTable& table : ModeTables) {
    for (TCommandEntry& entry : table.Build(*this)) {
      if (entry.Name.isEmpty()) {
        modeKeys_[table.Mode].push_back(std::move(entry));
        continue;
      }
      // The commands of input and alter-grid mode may change what a running interpolation read:
      // it is cancelled first.
      if ((table.Mode == moEnter || table.Mode == moResize) && entry.Name != InterpolateCommandName && entry.Run) {
        // Every other command of these two modes stops the interpolation first; the interpolate
        // command itself and entries without Run are left as they are.
        entry.Run = [this, run = std::move(entry.Run)](bool checked) {
          StopInterpolation();
          run(checked);
        };
      }
      QAction* action = CommandAction(entry);
      // A hint is used as it stands. Otherwise the trimmed caption gets the key, so a caption "
      // Mark " with key M and no hint gives "Mark (M)".
      QString tip = entry.Hint.isEmpty() ? entry.Caption.trimmed() : entry.Hint;
      if (!entry.Key.isEmpty() && entry.Hint.isEmpty()) tip += " (" + KeyText(entry.Key) + ")";
      action->setToolTip(tip);
      action->setStatusTip(tip);
      modeCommands_[table.Mode].push_back({action, entry.Key});
    }
  }
  // Looked up by object name, so these entries must come from the tables above; a missing name
  // gives null. The balance buttons are actionBalance0 to actionBalance3, and WaterBalance takes a
  // button's index as its node set.
  automarker_ = Command("actionAutomarker");
  lineMarker_ = Command("actionLineMarker");
  for (int set = 0; set < 4; ++set) balanceButtons_.push_back(Command(QString("actionBalance%1").arg(set)));
}

// The current mode's key-only entries are tried before the window's, and the first that takes the
// key wins, so a mode can claim a key the window also lists.
const TCommandEntry* TfrmMain::KeyCommand(Tmode mode, int key, Qt::KeyboardModifiers modifiers) const {
  if (const auto found = modeKeys_.find(mode); found != modeKeys_.end()) {
    for (const TCommandEntry& entry : found->second)
      if (TakesKey(entry, key, modifiers)) return &entry;
  }
  for (const TCommandEntry& entry : windowKeys_)
    if (TakesKey(entry, key, modifiers)) return &entry;
  return nullptr;
}

// BuildCommands runs first, so Command() finds the table actions that the menus place.
void TfrmMain::BuildMenus() {
  BuildCommands();

  // Files.
  QMenu* files = menuBar()->addMenu("&Files");
  files->addAction("&New grid...", this, [this] { gridController_->Start(); })->setObjectName("actionNewGrid");
  QAction* open = files->addAction("&Open...", this, &TfrmMain::OpenFromDialog);
  open->setObjectName("actionOpen");
  open->setShortcut(QKeySequence::Open);
  recentMenu_ = files->addMenu("&Recent files");
  recentMenu_->setObjectName("menuRecent");
  QAction* saveAll = files->addAction("Save  a&ll", this, &TfrmMain::SaveAll);
  saveAll->setObjectName("actionSaveAll");
  saveAll->setShortcut(QKeySequence::Save);
  QAction* saveAs = files->addAction("Save &as...", this, &TfrmMain::SaveAllAs);
  saveAs->setObjectName("actionSaveAs");
  files->addAction("Save &settings", this, &TfrmMain::SaveSettings)->setObjectName("actionSaveSettings");
  QAction* clear = files->addAction("&Clear", this, &TfrmMain::ClearModel);
  clear->setObjectName("actionClear");
  files->addSeparator();
  QAction* quit = files->addAction("&Exit", this, &QWidget::close);
  quit->setObjectName("actionExit");
  quit->setShortcut(QKeySequence::Quit);
  // These file commands need a model and follow modelCommands_ in ModelLoadedOrCleared.
  modelCommands_.insert(modelCommands_.end(), {saveAll, saveAs, clear});
  RebuildRecentMenu();

  // Project.
  QMenu* project = menuBar()->addMenu("&Project");
  project->addAction("&Project manager...", this, &TfrmMain::ShowProjectManager)->setObjectName("actionProjectManager");
  QAction* information = project->addAction("&Information...", this, &TfrmMain::ShowModelInformation);
  information->setObjectName("actionInformation");
  modelCommands_.push_back(information);

  // View: the modes and the toolbars.
  QMenu* view = menuBar()->addMenu("&View");
  // The group makes the mode items exclusive; each item is the mode's command action from the
  // tables, found through ModeCommandName.
  auto* modes = new QActionGroup(this);
  for (Tmode mode : ToolbarModes) {
    QAction* item = Command(ModeCommandName(mode));
    view->addAction(item);
    modes->addAction(item);
    modeItems_[mode] = item;
  }
  QMenu* toolbarsMenu = view->addMenu("Toolbars");
  for (Tmode mode : ToolbarModes) {
    QAction* item = toolbarsMenu->addAction(QString(ModeCaption(mode)).remove('&'));
    item->setObjectName(QString("actionToolbar%1").arg(static_cast<int>(mode)));
    item->setCheckable(true);
    // Showing a toolbar always works, but HideToolbar refuses the last one with a beep.
    // LayOutModeBar then sets every item's check from the controller, so a refused untick is
    // ticked again.
    connect(item, &QAction::triggered, this, [this, mode](bool on) {
      if (on) {
        vivi_.ModeController.AddToolbar(mode);
      } else if (!vivi_.ModeController.HideToolbar(mode)) {
        QApplication::beep();  // the last toolbar stays
      }
      LayOutModeBar();
    });
    toolbarItems_[mode] = item;
  }
  // The legend of the last full-colour contour layer.
  legendItem_ = view->addAction("&Legend");
  legendItem_->setObjectName("actionLegend");
  legendItem_->setCheckable(true);
  legendItem_->setEnabled(false);
  // Before the first ShowLegend there is no legend, and a click does nothing.
  connect(legendItem_, &QAction::triggered, this, [this](bool on) {
    if (legend_ == nullptr) return;
    if (on)
      legend_->show();
    else
      legend_->close();
  });

  // Commands of the current mode.
  commandsMenu_ = menuBar()->addMenu("Comman&ds");
  // Left empty here; SetMode fills it with the current mode's actions.
  commandsMenu_->setObjectName("menuCommands");

  // Calculate.
  QMenu* calculate = menuBar()->addMenu("&Calculate");
  calculate->addAction("&Options...", this, [this] { ShowCalcOptions(TCalcOptionsPage::Options); })
      ->setObjectName("actionCalcOptions");
  calculate->addAction("&Edit batch-file...", this, [this] { ShowCalcOptions(TCalcOptionsPage::BatchEditor); })
      ->setObjectName("actionEditBatch");
  // Unlike the StartCalculation hook and the options window, this run passes autoClose true.
  QAction* go = calculate->addAction("&Go calculate", this, [this] { RunCalculation(/*autoClose=*/true); });
  go->setObjectName("actionGoCalculate");
  modelCommands_.push_back(go);

  // Options.
  QMenu* options = menuBar()->addMenu("&Options");
  options->addAction("&Map...", this, [this] { TfrmMapOptions::Edit(*map_); })->setObjectName("actionMapOptions");
  options->addAction("&Colors", this, &TfrmMain::ChooseColors)->setObjectName("actionColors");
  options->addAction("&Units...", this, &TfrmMain::ChooseUnits)->setObjectName("actionUnits");
  options->addAction("Save &settings", this, &TfrmMain::SaveSettings);
  options->addAction("&Defaults", this, &TfrmMain::LoadDefaultOptions)->setObjectName("actionDefaults");
  QAction* profileOptions = options->addAction("&Profile...", this, [this] { profiles_->EditOptions(); });
  profileOptions->setObjectName("actionProfileOptions");

  // Tools.
  QMenu* tools = menuBar()->addMenu("&Tools");
  tools->setObjectName("menuTools");
  tools->addAction("&Time curves...", this, &TfrmMain::ShowTimeCurves)->setObjectName("actionTimeCurves");
  QAction* optimization = tools->addAction("Optimization", this, &TfrmMain::ShowOptimization);
  optimization->setObjectName("actionOptimization");
  modelCommands_.push_back(optimization);
  // Its enabled state is set by enableViewer in the constructor.
  viewer3d_ = tools->addAction("3D &Viewer", this, [this] {
    if (!tracing_->Running()) ShowViewer(*this);  // a trace still adds to the flowline layers
  });
  viewer3d_->setObjectName("actionViewer3D");

  // Import.
  QMenu* importMenu = menuBar()->addMenu("&Import");
  importMenu->setObjectName("menuImport");
  QAction* flowlines = importMenu->addAction("&Flowlines...", this, [this] {
    if (!tracing_->Running()) ImportFlowlines(*this);
  });
  flowlines->setObjectName("actionImportFlowlines");
  modelCommands_.push_back(flowlines);
  QAction* xyz = importMenu->addAction("&Xyz-data file ...", this, &TfrmMain::ImportXyzData);
  xyz->setObjectName("actionImportXyz");
  modelCommands_.push_back(xyz);
  QAction* importSpecial =
      importMenu->addAction("&Special ASCII files ...", this, [this] { ImportAsciiQuantity(*this); });
  importSpecial->setObjectName("actionImportSpecial");
  importMenu->addAction("&DXF file...", this, [this] { ImportDxfFiles(*this); })->setObjectName("actionImportDxf");
  importMenu->addAction("&Image file...", this, [this] { ImportImageFiles(*this); })
      ->setObjectName("actionImportImage");

  // Export.
  QMenu* exportMenu = menuBar()->addMenu("&Export");
  QMenu* clipboard = exportMenu->addMenu("&Copy to clipboard");
  clipboard->addAction(Command("actionCopyMap"));
  // Enabled while the time-curve window is open; curves_ is null until the first ShowTimeCurves.
  copyTimeCurve_ = clipboard->addAction("Time-curve", this, [this] {
    if (curves_) QApplication::clipboard()->setImage(curves_->Picture());
  });
  copyTimeCurve_->setObjectName("actionCopyTimeCurve");
  copyTimeCurve_->setEnabled(false);
  QAction* copyProfile = clipboard->addAction("Profile", this, [this] { profiles_->CopyPicture(); });
  copyProfile->setObjectName("actionCopyProfile");
  // The profile controller takes the select, draw, options and copy actions for its own handling.
  profiles_->AttachCommands(Command("actionSelectProfile"), Command("actionDrawProfile"), profileOptions, copyProfile);
  QAction* exportSpecial =
      exportMenu->addAction("&Special ASCII files ...", this, [this] { ExportAsciiQuantity(*this); });
  exportSpecial->setObjectName("actionExportSpecial");
  QAction* connectivity =
      exportMenu->addAction("Connectivity &list...", this, [this] { ExportConnectivityList(*this); });
  connectivity->setObjectName("actionExportConnectivity");
  modelCommands_.push_back(connectivity);
  modelCommands_.insert(modelCommands_.end(), {importSpecial, exportSpecial});

  // Help.
  QMenu* help = menuBar()->addMenu("&Help");
  // Also added to the window, so F1 works wherever the focus is.
  QAction* helpItem = help->addAction("&Help", this, &TfrmMain::ShowHelp);
  helpItem->setObjectName("actionHelp");
  helpItem->setShortcut(Qt::Key_F1);
  addAction(helpItem);
  help->addAction("&About Aquarond...", this, &TfrmMain::ShowAbout)->setObjectName("actionAbout");
}

// Makes one toolbar per entry of ToolbarModes, in that order, holding the same action objects as
// the Commands menu, so checks and enabled states agree everywhere. Each bar starts with a bold
// label: the mode's caption without its '&'.
void TfrmMain::BuildModeBar() {
  auto* layout = new QVBoxLayout(modeBar_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (Tmode mode : ToolbarModes) {
    auto* bar = new QToolBar(modeBar_);
    bar->setObjectName(QString("toolbarMode%1").arg(static_cast<int>(mode)));
    bar->setFixedHeight(TModeController::ToolbarHeight);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setMovable(false);
    bar->setFloatable(false);
    auto* caption = new QLabel(" " + QString(ModeCaption(mode)).remove('&') + ": ", bar);
    caption->setStyleSheet("font-weight: bold");
    bar->addWidget(caption);
    for (const TModeCommand& command : modeCommands_[mode]) bar->addAction(command.Action);
    layout->addWidget(bar);
    toolbars_[mode] = bar;
  }

  // Drawing mode: the colour new layers get.
  QToolBar* draw = toolbars_[moDraw];
  draw->addSeparator();
  colorButton_ = new QToolButton(draw);
  colorButton_->setObjectName("drawColor");
  colorButton_->setToolTip("Drawing colour (keys B, G, R, W, Y)");
  colorButton_->setPopupMode(QToolButton::InstantPopup);
  auto* colors = new QMenu(colorButton_);
  // One entry for each palette index from 0 to 15. The icons are made on aboutToShow, so palette
  // changes show the next time the menu opens.
  for (int index = 0; index < 16; ++index) {
    QAction* item = colors->addAction(QString("Colour %1").arg(index + 1));
    connect(item, &QAction::triggered, this, [this, index] { SetDrawColor(index); });
  }
  connect(colors, &QMenu::aboutToShow, this, [this, colors] {
    const QList<QAction*> items = colors->actions();
    for (int index = 0; index < items.size(); ++index)
      items[index]->setIcon(ColorIcon(document_.Options().Palette(index)));
  });
  colorButton_->setMenu(colors);
  draw->addWidget(colorButton_);
  // This call gives the button its first icon.
  SetDrawColor(drawColorIndex_);

  // The generator toolbar takes the place of the mode toolbars while a generator runs.
  generatorBar_ = new QToolBar(modeBar_);
  // Holds the grid and mesh actions together; LayOutModeBar hides those of the generator that is
  // not running.
  generatorBar_->setObjectName("toolbarGenerator");
  generatorBar_->setFixedHeight(TModeController::ToolbarHeight);
  generatorBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  generatorBar_->setMovable(false);
  for (const TModeCommand& command : modeCommands_[moGrid]) generatorBar_->addAction(command.Action);
  for (const TModeCommand& command : modeCommands_[moMesh]) generatorBar_->addAction(command.Action);
  layout->addWidget(generatorBar_);

  LayOutModeBar();
}

// While a generator runs, every mode toolbar is hidden and the generator toolbar shows; otherwise
// the controller decides. QAction visibility applies wherever an action appears, so with Mode() at
// moMesh while generating, the grid actions vanish from the menu and the grid toolbar too, and the
// bar is one toolbar high.
void TfrmMain::LayOutModeBar() {
  const TModeController& controller = vivi_.ModeController;
  const bool generating = IsGeneratorMode(Mode());
  for (Tmode mode : ToolbarModes) {
    toolbars_[mode]->setVisible(controller.IsShown(mode) && !generating);
    // Toolbar items keep the controller's state even while the generator hides the bars.
    toolbarItems_[mode]->setChecked(controller.IsShown(mode));
  }
  if (generatorBar_) generatorBar_->setVisible(generating);
  // The generator toolbar shows the commands of the generator that runs.
  for (Tmode mode : {moGrid, moMesh}) {
    for (const TModeCommand& command : modeCommands_[mode]) command.Action->setVisible(Mode() == mode || !generating);
  }
  if (generating) {
    modeBar_->setFixedHeight(TModeController::ToolbarHeight);
    return;
  }
  // Shown toolbars stay in ascending mode order: the layout holds them in that order already.
  modeBar_->setFixedHeight(controller.BarHeight());
}

// --- placement and settings --------------------------------------------------------------------------

void TfrmMain::ApplyPlacement() {
  // Maximized only sets the state, and its bounds are not used. A Minimized state is not restored:
  // it takes the bounds path like Normal, with the last normal bounds.
  const TWindowPlacement& placement = document_.Options().MainWindow;
  if (placement.State == TWindowState::Maximized) {
    setWindowState(Qt::WindowMaximized);
    return;
  }
  // A place on a screen that is no longer there is not used: the window could not be reached.
  const QRect bounds(placement.Left, placement.Top, placement.Width, placement.Height);
  // screenAt gives null when no connected screen contains the centre.
  if (placement.Width > 0 && placement.Height > 0 && QGuiApplication::screenAt(bounds.center()) != nullptr) {
    resize(placement.Width, placement.Height);
    move(placement.Left, placement.Top);
  } else {
    // The first start: about two thirds of the screen, and no less than the mode bar and a
    // status line with a two-aquifer node and a summary need (640 x 400 at least).
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    // The width floor is the widest mode toolbar plus 16, or the width of two sample status texts
    // plus 300. With no screen, a 1920 by 1080 area is assumed.
    const QFontMetrics metrics(font());
    int modeBar = 0;
    for (const auto& [mode, bar] : toolbars_) modeBar = std::max(modeBar, bar->sizeHint().width());
    const int statusLine =
        metrics.horizontalAdvance("Node 00000  x = 000000.00  y = 000000.00  h1 = -000.000  h2 = -000.000  marked") +
        metrics.horizontalAdvance("00000 nodes  00000 elements  2 aquifers  x 000000.000 .. 000000.000  y ...") + 300;
    // On a 1920 by 1080 area the width is max(640, 1280, toolbar + 16, status) and the height
    // max(400, 720) = 720. The size is then cut to the screen and centred.
    QSize size(std::max({640, screen.width() * 2 / 3, modeBar + 16, statusLine}),
               std::max(400, screen.height() * 2 / 3));
    size = size.boundedTo(screen.size());
    resize(size);
    move(screen.center() - QPoint(size.width() / 2, size.height() / 2));
  }
}

// Only a normal window records its bounds; maximized and minimized record just the state, so the
// last normal bounds survive for ApplyPlacement.
void TfrmMain::RememberPlacement() {
  if (!placementReady_) return;
  TWindowPlacement& placement = document_.Options().MainWindow;
  if (isMaximized()) {
    placement.State = TWindowState::Maximized;
  } else if (isMinimized()) {
    placement.State = TWindowState::Minimized;
  } else {
    placement.State = TWindowState::Normal;
    placement.Left = geometry().x();
    placement.Top = geometry().y();
    placement.Width = width();
    placement.Height = height();
  }
}

// Each move, resize and state change is written into the document's options at once; closeEvent
// saves them to the store.
void TfrmMain::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  RememberPlacement();
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  RememberPlacement();
}

void TfrmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) RememberPlacement();
}

// A null store is allowed: the list is then neither loaded nor saved, and the menu shows what
// recent_ already holds.
void TfrmMain::SetSettingsStore(TSettingsStore* store) {
  settings_ = store;
  if (settings_) recent_.Load(*settings_);
  RebuildRecentMenu();
}

// Without a store nothing is saved.
void TfrmMain::SaveSettings() {
  if (settings_) document_.Options().SaveToRegistry(*settings_);
}

void TfrmMain::ChooseColors() {
  TGlobalOptions& options = document_.Options();
  // The palette becomes the dialog's custom colours, at most 16 and fewer if the platform offers
  // fewer. On accept, the edited custom-colour list becomes the palette again.
  for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
    QColorDialog::setCustomColor(i, ToQColor(options.Palette(i)));
  // The dialog starts at the current drawing colour.
  QColorDialog dialog(ToQColor(options.Palette(drawColorIndex_)), this);
  dialog.setWindowTitle("Colors");
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return;
  for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
    options.Colors[static_cast<std::size_t>(i)] = FromQColor(QColorDialog::customColor(i));
  SetDrawColor(drawColorIndex_);
  map_->Redraw();
}

void TfrmMain::ChooseUnits() {
  TGlobalOptions& options = document_.Options();
  const QStringList units{"Meter", "Feet"};
  bool ok = false;
  const QString chosen = QInputDialog::getItem(this, "Units", "Length unit:", units,
                                               options.Units == TLengthUnit::Feet ? 1 : 0, false, &ok);
  if (!ok) return;
  options.Units = chosen == "Feet" ? TLengthUnit::Feet : TLengthUnit::Meter;
  panel_->Rebuild();  // the titles carry the unit
  ShowQuantityOnMap();
  RefreshCurrentNode();
}

void TfrmMain::LoadDefaultOptions() {
  TGlobalOptions& options = document_.Options();
  // The screen size falls back to 1920 by 1080 when there is no screen.
  const QSize screen = this->screen() ? this->screen()->size() : QSize(1920, 1080);
  const TWindowPlacement placement = options.MainWindow;
  // Only a batch file in the registry's list makes the defaults transient: an unused one is "untitled".
  options.LoadDefaults({screen.width(), screen.height()}, document_.Registry().BatchFile().InUse);
  options.MainWindow = placement;  // the window stays where it is
  SetDrawColor(drawColorIndex_);
  profiles_->ResetLine();
  map_->Redraw();
}

// --- files -----------------------------------------------------------------------------------------

void TfrmMain::SetPrompt(TPrompt* prompt) {
  // A null prompt returns to the document's dialogs.
  prompt_->SetTarget(prompt != nullptr ? *prompt : static_cast<TPrompt&>(document_.Dialogs()));
}

// Returns true only when the extension is fem, fen, fpr or feb, FileInOut reports a model in use,
// and the file was read. An empty name stays empty instead of becoming the working folder.
bool TfrmMain::OpenFile(const QString& name) {
  // A bare name (from the command line) is taken in the working folder, and registered with it:
  // the project manager shows where the files are.
  const QString fileName = name.isEmpty() ? name : QFileInfo(name).absoluteFilePath();
  const QString extension = QFileInfo(fileName).suffix().toLower();
  std::optional<int> aquifers;
  if (extension == "fen") {
    // A fen file needs the aquifer count before anything is stopped or read.
    aquifers = AquiferQuestion();
    if (*aquifers <= 0) return false;  // cancelled: nothing changes
  }
  // Both stop before FileInOut is asked to open.
  StopInterpolation();
  map_->StopDrawing();
  // networkChanged raises modelReplacements_, so a change in the count across the call shows that
  // a fem, fen or fpr file replaced the model. A feb counts as read when the registry's batch file
  // now has this name.
  const int replacementsBefore = modelReplacements_;
  const bool modelInUse = document_.FileInOut().OpenByExtension(fileName.toStdString(), aquifers);
  // A model, network or project that was read replaced the model; a batch file joins it.
  const bool read = extension == "feb" ? document_.Registry().BatchFile().FileName == fileName.toStdString()
                                       : modelReplacements_ != replacementsBefore;
  // With an unknown extension the result is false whatever OpenByExtension did, and the file does
  // not enter the recent list.
  const bool known = extension == "fem" || extension == "fen" || extension == "fpr" || extension == "feb";
  if (!known || !modelInUse || !read) return false;
  // The absolute path goes into the recent list, which is saved at once when there is a store.
  recent_.Add(QFileInfo(fileName).absoluteFilePath().toStdString());
  if (settings_) recent_.Save(*settings_);
  RebuildRecentMenu();
  setWindowTitle("Aquarond - " + QFileInfo(fileName).fileName());
  return true;
}

// Goes through OpenRecent, so the chosen file gets the same balance, existence and save checks as
// a recent file.
void TfrmMain::OpenFromDialog() {
  TEFileInOut& io = document_.FileInOut();
  const std::optional<std::string> chosen = prompt_->ChooseOpenFile(io.PrepareOpen(document_.Registry().ProjectFile()));
  if (!chosen) return;
  OpenRecent(QString::fromStdString(*chosen));
}

void TfrmMain::OpenRecent(const QString& fileName) {
  // Opening is refused with a beep while a balance computes.
  if (balance_ && balance_->IsComputing()) {
    QApplication::beep();  // not while a balance reads the model
    return;
  }
  // A missing file is reported and dropped from the recent list.
  if (!QFileInfo::exists(fileName)) {
    prompt_->Show(TMessageKind::Error, "File \"" + fileName.toStdString() + "\" not found");
    recent_.Remove(fileName.toStdString());
    if (settings_) recent_.Save(*settings_);
    RebuildRecentMenu();
    return;
  }
  // A batch file joins the model in use; anything else replaces it.
  const bool replacesModel = QFileInfo(fileName).suffix().toLower() != "feb";
  // Declining the save question cancels; a feb file skips the question.
  if (replacesModel && !document_.FileInOut().SaveChangesQuery()) return;
  OpenFile(fileName);
}

namespace {

/// The one local file a drag carries, or an empty text.
QString DraggedFile(const QMimeData* data) {
  // Null data, no URLs, several URLs or a non-local URL all give an empty text.
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl& url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
  // Any single local file is accepted here; OpenFile decides about the extension.
  if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
  const QString file = DraggedFile(event->mimeData());
  // A drop during generation is not accepted.
  if (file.isEmpty() || gridController_->Active()) return;
  event->acceptProposedAction();
  // Opened once the drop has finished: opening may ask questions and run a calculation.
  QTimer::singleShot(0, this, [this, file] { OpenRecent(file); });
}

void TfrmMain::RebuildRecentMenu() {
  // Items are numbered from 1 with an & mnemonic, in recent_'s order.
  recentMenu_->clear();
  int number = 1;
  for (const std::string& file : recent_.Files()) {
    const QString path = QString::fromStdString(file);
    QAction* item = recentMenu_->addAction(QString("&%1 %2").arg(number++).arg(path));
    // Opening rebuilds this menu: not from inside the triggered action.
    connect(item, &QAction::triggered, this,
            [this, path] { QTimer::singleShot(0, this, [this, path] { OpenRecent(path); }); });
  }
  recentMenu_->setEnabled(!recent_.Files().empty());
}

void TfrmMain::SaveAll() { document_.FileInOut().SaveAll(); }

void TfrmMain::SaveAllAs() {
  // The title is renewed only when saving under a new name succeeded.
  if (document_.FileInOut().SaveAllAs()) RefreshTitle();
}

void TfrmMain::ClearModel() {
  // The interpolation stops even when the save question is then declined.
  StopInterpolation();
  if (!document_.FileInOut().SaveChangesQuery()) return;
  map_->StopDrawing();
  document_.Clear();
}

void TfrmMain::ShowTimeCurves() {
  // The window is made once and reused; its closed signal disables the copy entry again. When it
  // has no file, it asks for one.
  if (!curves_) {
    curves_ = new TfrmCurve(this);
    curves_->SetPrompt(prompt_.get());
    connect(curves_, &TfrmCurve::closed, this, [this] { copyTimeCurve_->setEnabled(false); });
  }
  curves_->show();
  curves_->raise();
  curves_->activateWindow();
  copyTimeCurve_->setEnabled(true);
  if (curves_->File() == nullptr) curves_->OpenFromDialog();
}

void TfrmMain::ShowOptimization() {
  // Made once; on later calls Prepare readies the kept window before it is shown again.
  // networkChanged deletes it, so a new model gets a new window.
  if (!optimization_) {
    optimization_ = new TfrmOptimization(document_, this);
  } else {
    optimization_->Prepare();
  }
  optimization_->show();
  optimization_->raise();
  optimization_->activateWindow();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // A fit not accepted puts its heads back before the question about saving.
  if (optimization_) {
    optimization_->reject();
    delete optimization_;
  }
  map_->StopDrawing();
  // closing_ is set only around StopInterpolation, so InterpolationEnded does not report a cancel
  // while the window closes.
  closing_ = true;
  StopInterpolation();
  closing_ = false;
  // While generating, the generator's unsaved network is asked for; the model is its work.
  const bool generating = gridController_->Active();
  // With an active generator, its SaveFirst asks about the unsaved network instead of FileInOut.
  // Declining keeps the window open.
  if (generating ? !gridController_->SaveFirst() : !document_.FileInOut().SaveChangesQuery()) {
    event->ignore();
    return;
  }
  if (balance_) balance_->HideBalance();
  RememberPlacement();
  // The placement is recorded once more and saved only when there is a store.
  if (settings_) document_.Options().SaveMainWindowPlacement(*settings_);
  event->accept();
}

// --- model loaded, status ------------------------------------------------------------------------------

void TfrmMain::ModelLoadedOrCleared() {
  // A model counts as loaded only when the registry has one in use and it has nodes.
  const bool loaded = document_.Registry().IsModelInUse() && document_.Model().NodeCount() > 0;
  // State is reset before the views: summary, balance, markers and mode first, then commands,
  // panel, profiles and map layers, and the status texts last.
  ShowRunSummary({}, false);  // a summary of another model's run
  ReleaseBalanceButtons();
  EndMarkers();
  SetMode(moWalk);
  vivi_.MainStatus.ResetQuantity();
  for (QAction* action : modelCommands_) action->setEnabled(loaded);
  // The quantity codes follow the new aquifer count.
  document_.Options().CalcOptions.BuildQuantityCodes(document_.Model().LayerCount());
  panel_->Reset();
  profiles_->ModelReplaced();
  TNetwerk& view = map_->Netwerk();
  // All layers go; a loaded model gets a fresh node-point layer in the drawing colour.
  view.ClearLayers();
  view.ShowBalanceAreas = false;
  if (loaded) view.ShowNamedLayer(LayerName::NodePoints, document_.Options().Palette(drawColorIndex_));
  map_->ModelReplaced();
  map_->SetBlinking(loaded && Mode() != moDraw);
  // A loaded model keeps the title that OpenFile gave it.
  if (!loaded) setWindowTitle("Aquarond");
  RefreshStatus();
  RefreshCurrentNode();
}

void TfrmMain::RefreshStatus() { status_->setText(StatusText()); }

// A project name titles the window only while a model is in use.
void TfrmMain::RefreshTitle() {
  const std::string& project = document_.Registry().ProjectFile().FileName;
  if (project.empty() || !document_.Registry().IsModelInUse()) {
    setWindowTitle("Aquarond");
    return;
  }
  setWindowTitle("Aquarond - " + QFileInfo(QString::fromStdString(project)).fileName());
}

QString TfrmMain::StatusText() const {
  const TModel& model = document_.Model();
  if (model.NodeCount() == 0) return "No model";
  // With one aquifer this reads like "120 nodes  200 elements  1 aquifer  x 0.000 .. 500.000  y
  // 0.000 .. 300.000"; coordinates keep three decimals.
  return QString("%1 nodes  %2 elements  %3 %4  x %5 .. %6  y %7 .. %8")
      .arg(model.NodeCount())
      .arg(model.ElementCount)
      .arg(model.LayerCount())
      .arg(model.LayerCount() == 1 ? "aquifer" : "aquifers")
      .arg(QString::fromStdString(FormatFixed(model.XMin, 3)), QString::fromStdString(FormatFixed(model.XMax, 3)),
           QString::fromStdString(FormatFixed(model.YMin, 3)), QString::fromStdString(FormatFixed(model.YMax, 3)));
}

QString TfrmMain::CurrentNodeText() const {
  const TModel& model = document_.Model();
  // No current node, or a number without a node, gives an empty text.
  const Tnode* node = model.Node(model.CurrentNode);
  if (!node) return {};
  QString text =
      QString("Node %1  x = %2  y = %3")
          .arg(model.CurrentNode)
          .arg(QString::fromStdString(FormatFixed(node->X, 2)), QString::fromStdString(FormatFixed(node->Y, 2)));
  // One head per aquifer with three decimals, and " fixed" after a fixed head. Two aquifers give
  // "Node 5  x = 10.00  y = 20.00  h1 = 1.250  h2 = 0.800 fixed", followed by "  marked" for a
  // marked node.
  for (int n = 1; n <= model.LayerCount(); ++n) {
    text += QString("  h%1 = %2%3")
                .arg(n)
                .arg(QString::fromStdString(FormatFixed(model.GetValue(*node, n, ParamKind::Head), 3)))
                .arg(node->IsFixed(n) ? " fixed" : "");
  }
  if (node->IsMarked()) text += "  marked";
  return text;
}

void TfrmMain::RefreshCurrentNode() {
  // A negative current node is stored as 0 in MainStatus.
  vivi_.MainStatus.CurrentNode = static_cast<std::uint32_t>(std::max(0, document_.Model().CurrentNode));
  // After every change, the pane's minimum width becomes the text's width plus 12.
  statusCurrent_->setText(CurrentNodeText());
  // The node's text is never cut: its pane is as wide as the text.
  statusCurrent_->setMinimumWidth(statusCurrent_->fontMetrics().horizontalAdvance(statusCurrent_->text()) + 12);
}

void TfrmMain::CurrentNodeChanged(int) {
  RefreshCurrentNode();
  panel_->ShowNode();
}

void TfrmMain::PointerMoved(int number, double, double) {
  // A number without a node blanks the pane. The background takes the marking colour over a marked
  // node and the application's window colour otherwise.
  const Tnode* node = document_.Model().Node(number);
  statusNode_->setText(node ? QString::number(number) : QString());
  QPalette palette = statusNode_->palette();
  palette.setColor(QPalette::Window, node && node->IsMarked() ? ToQColor(document_.Options().MarkingGridColor())
                                                              : QApplication::palette().color(QPalette::Window));
  statusNode_->setPalette(palette);
  // Zoom-area and pan keep their own hint; otherwise the run summary comes back.
  if (!map_->ZoomAreaActive() && !map_->PanMode()) ShowMapHint({});

  // The automarker marks the nodes passed over with the left button held, unmarks with the right.
  if (Mode() == moWalk && automarker_->isChecked() && node) {
    // The buttons are read from the application state because this signal carries only the node
    // and its coordinates.
    const Qt::MouseButtons buttons = QApplication::mouseButtons();
    if (buttons & Qt::LeftButton)
      map_->SetNodeMark(number, true);
    else if (buttons & Qt::RightButton)
      map_->SetNodeMark(number, false);
  }
}

void TfrmMain::NodePicked(int number) {
  // Escape runs even for a click on no node (number zero or less), which then changes nothing
  // else.
  panel_->Escape();  // a click on the map discards an edit in progress
  if (number <= 0) return;
  map_->SetCurrentNode(number);
  // In walking mode a pick marks the node when the automarker is on, or else extends the line
  // marker when that is on; the automarker wins.
  if (Mode() == moWalk) {
    if (automarker_->isChecked())
      map_->SetNodeMark(number, true);
    else if (lineMarker_->isChecked())
      map_->ExtendLineMarker(number);
  }
  RefreshCurrentNode();
}

// --- modes -----------------------------------------------------------------------------------------------

void TfrmMain::SetMode(Tmode mode) {
  // Until modeReady_ is set, a call with the same mode still runs, so the keys, Commands menu and
  // toolbars get set once; after that, an unchanged mode returns at once.
  const Tmode old = Mode();
  if (old == mode && modeReady_) return;
  modeReady_ = true;
  vivi_.MainStatus.Mode = mode;
  if (old == moWalk && old != mode) EndMarkers();
  if (auto* editor = findChild<TNetworkEditController*>()) editor->ModeChanged(old, mode);
  if (old == moDraw && old != mode) profiles_->SetSelecting(false);
  // With the automarker on in walking mode the right button unmarks nodes, so the map's context
  // menu is blocked then.
  map_->SetContextMenuBlocked(mode == moWalk && automarker_->isChecked());

  // The old mode's commands lose their keys, the new mode's get them, in the table's order.
  for (auto& [commandsMode, commands] : modeCommands_) {
    // Every mode's keys are cleared before the new mode's are set, so only one mode's keys are
    // live and modes may reuse keys.
    for (TModeCommand& command : commands) command.Action->setShortcut({});
  }
  commandsMenu_->clear();
  for (TModeCommand& command : modeCommands_[mode]) {
    command.Action->setShortcut(command.Key);
    commandsMenu_->addAction(command.Action);
  }
  // operator[] inserts null for a mode without a View item, and such modes get no check.
  if (QAction* item = modeItems_[mode]) item->setChecked(true);

  map_->StopDrawing();
  map_->SetMode(mode);
  if (mode == moDraw) {
    // Drawing mode never blinks.
    map_->SetBlinking(false);
    // Coming from alter-grid mode the changed network is shown as a grid layer.
    if (old == moResize && !map_->Netwerk().FindLayer(LayerName::ModelGrid) && document_.Model().NodeCount() > 0)
      map_->Netwerk().ShowNamedLayer(LayerName::ModelGrid, document_.Options().Palette(drawColorIndex_));
  }
  // Only a real change of mode redraws.
  if (old != mode) map_->Redraw();
  panel_->ShowNode();  // the selected cell in the mode's colours; an edit ends with input mode
  // Entering a mode shows its toolbar; LayOutModeBar then sizes the bar.
  vivi_.ModeController.ShowToolbar(mode);
  LayOutModeBar();
}

// Searches all descendants by object name and returns the first match, or null.
QAction* TfrmMain::Command(const QString& name) const { return findChild<QAction*>(name); }

QToolBar* TfrmMain::ModeToolbar(Tmode mode) const {
  const auto found = toolbars_.find(mode);
  return found == toolbars_.end() ? nullptr : found->second;
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // While generating, only Esc, +, - and Alt combinations act and every other key beeps, so no
  // key-only entry runs.
  if (IsGeneratorMode(Mode())) {
    // Only Esc, + and - act while generating.
    if (key == Qt::Key_Escape)
      gridController_->Escape();
    else if (key == Qt::Key_Plus)
      map_->ZoomIn();
    else if (key == Qt::Key_Minus)
      map_->ZoomOut();
    else if ((event->modifiers() & Qt::AltModifier) != 0 || key == Qt::Key_Alt)
      QMainWindow::keyPressEvent(event);
    else
      QApplication::beep();
    return;
  }
  // Key-only entries run with false. Keys of named commands are taken by their actions' shortcuts
  // before this handler.
  if (const TCommandEntry* entry = KeyCommand(Mode(), key, event->modifiers())) {
    if (entry->Run) entry->Run(false);
    return;
  }
  // Alt, Shift and Ctrl go on to QMainWindow so menu mnemonics still work; any other unmatched key
  // beeps.
  if ((event->modifiers() & Qt::AltModifier) != 0 || key == Qt::Key_Alt || key == Qt::Key_Shift ||
      key == Qt::Key_Control) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  QApplication::beep();
}

// --- walking mode ------------------------------------------------------------------------------------------

void TfrmMain::EndMarkers() {
  // Unchecking runs their commands if they are Switch entries, since Switch actions act on
  // toggled.
  automarker_->setChecked(false);
  lineMarker_->setChecked(false);
}

void TfrmMain::MarksChanged() {
  map_->Netwerk().ClearOwnColors();  // the grid and boundary show the marks again
  map_->Redraw();
  // A balance over marked or non-marked nodes is recomputed; if that fails, the balance buttons
  // come up and the balance hides.
  RefreshCurrentNode();
  // A balance of the marked or the non-marked nodes follows the marks.
  if (balance_ && balance_->isVisible() &&
      (balance_->Set() == TBalanceNodeSet::Marked || balance_->Set() == TBalanceNodeSet::NonMarked) &&
      !balance_->Recompute())
    ReleaseBalanceButtons();
}

void TfrmMain::ReleaseBalanceButtons() {
  // Hiding the balance areas redraws the map only when they were shown.
  for (QAction* button : balanceButtons_) button->setChecked(false);
  if (balance_) balance_->HideBalance();
  if (map_->Netwerk().ShowBalanceAreas) {
    map_->Netwerk().ShowBalanceAreas = false;
    map_->Redraw();
  }
}

void TfrmMain::WaterBalance(int set, bool pressed) {
  // set is both the button's index and the TBalanceNodeSet value; releasing any button ends the
  // balance.
  if (!pressed) {
    ReleaseBalanceButtons();
    return;
  }
  // One balance at a time: the other buttons come up.
  for (int other = 0; other < static_cast<int>(balanceButtons_.size()); ++other) {
    // Only one button stays down.
    if (other != set) balanceButtons_[static_cast<std::size_t>(other)]->setChecked(false);
  }
  if (!balance_) {
    balance_ = new TfrmWaterBalance(document_.Model(), document_.Options(), this);
    balance_->setObjectName("frmWaterBalance");
    balance_->SetPrompt(prompt_.get());
    // The text is empty for calculated heads.
    balance_->HeadsNote = [this] {
      switch (document_.Heads()) {
        case TDocument::THeads::AsRead: return QString("Heads not calculated: the balance uses the heads as read");
        case TDocument::THeads::Stale:
          return QString("Data changed since the last calculation: the heads are not up to date");
        case TDocument::THeads::Interrupted: return QString("Heads of an interrupted calculation");
        case TDocument::THeads::Calculated: break;
      }
      return QString();
    };
    connect(balance_, &TfrmWaterBalance::closed, this, &TfrmMain::ReleaseBalanceButtons);
    // First shown in the top right corner of the map, where it hides the least of the network.
    balance_->adjustSize();
    const QPoint corner = map_->mapToGlobal(QPoint(map_->width(), 0));
    // On first creation the window's left edge is MaxWidth + 8 left of the map's right edge, never
    // below 0, and 8 pixels under the map's top; later calls keep it where it is.
    balance_->move(std::max(0, corner.x() - TfrmWaterBalance::MaxWidth - 8), corner.y() + 8);
  }
  map_->StopDrawing();
  // A failing ShowBalance releases the buttons; success shows the balance areas.
  if (!balance_->ShowBalance(static_cast<TBalanceNodeSet>(set))) {
    ReleaseBalanceButtons();
    return;
  }
  map_->Netwerk().ShowBalanceAreas = true;
  map_->Redraw();
}

// --- input mode ---------------------------------------------------------------------------------------------

void TfrmMain::ShowQuantityOnMap() {
  // The value layer is made anew for the current quantity with the tables' caption, or removed
  // when there are no nodes.
  TNetwerk& view = map_->Netwerk();
  const TMainStatus& status = vivi_.MainStatus;
  if (document_.Model().NodeCount() == 0) {
    view.ValueLayer.reset();
  } else {
    view.ValueLayer =
        std::make_unique<TNodeValueTekening>(TParamLaag{status.Kind, status.Index}, panel_->Tables().Caption());
  }
  // Only walking and input mode redraw here; DataChanged redraws in the other modes.
  if (Mode() == moWalk || Mode() == moEnter) map_->Redraw();
}

void TfrmMain::DataChanged() {
  // When Rebuild reports true, the relaxation setting is reset.
  if (panel_->Rebuild()) document_.Options().CalcOptions.ResetRelax();
  RefreshStatus();  // a network edit changes the counts and the extent
  RefreshCurrentNode();
  ShowQuantityOnMap();
  if (Mode() != moWalk && Mode() != moEnter) map_->Redraw();
}

void TfrmMain::ImportXyzData() {
  StopInterpolation();
  // The target is the current quantity, and only a fillable column takes xyz data.
  const TParamLaag target{vivi_.MainStatus.Kind, vivi_.MainStatus.Index};
  if (!IsFillableColumn(document_.Model(), target)) {
    QApplication::beep();
    prompt_->Show(TMessageKind::Error, "Cannot assign xyz data to this quantity");
    return;
  }
  TfrmImportXyz::Run(document_, target, this, *prompt_);
}

void TfrmMain::StopInterpolation() { interpolation_->Stop(); }

void TfrmMain::InterpolationEnded(bool canceled) {
  // The interpolate button comes up however the run ended.
  if (QAction* button = Command(InterpolateCommandName)) button->setChecked(false);
  if (canceled && !closing_) prompt_->Show(TMessageKind::Information, "Interpolation process canceled");
}

// --- drawing mode -----------------------------------------------------------------------------------------

void TfrmMain::SetDrawColor(int index) {
  // An index of 20 gives 15, and -1 gives 0.
  drawColorIndex_ = std::clamp(index, 0, 15);
  map_->Netwerk().DrawingColor = document_.Options().Palette(drawColorIndex_);
  if (colorButton_) colorButton_->setIcon(ColorIcon(document_.Options().Palette(drawColorIndex_)));
}

// --- calculation --------------------------------------------------------------------------------------------

void TfrmMain::ShowCalcOptions(TCalcOptionsPage page) {
  // The options window is modal, and its runs use it as parent. The title is renewed after it
  // closes, as well as when a batch file is opened in it.
  map_->StopDrawing();
  TfrmCalcOptions window(document_, page, this);
  window.RunCalculation = [this](QWidget* parent) { RunCalculation(/*autoClose=*/false, parent); };
  window.BatchFileOpened = [this] { RefreshTitle(); };  // the project may be named after it
  window.exec();
  RefreshTitle();
}

void TfrmMain::RunCalculation(bool autoClose, QWidget* parent) {
  // A batch run may load its model itself; a steady run needs one.
  if (document_.Model().NodeCount() == 0 && document_.Options().CalcOptions.Steady) return;
  // Interpolation, map drawing, blinking and walking-mode markers all stop before the modal
  // calculation window opens.
  StopInterpolation();
  map_->StopDrawing();
  map_->SetBlinking(false);
  if (Mode() == moWalk) EndMarkers();
  // While the worker runs, the map draws only inside the refresh calls, while the worker waits.
  map_->SetCalculationRunning(true);
  // In the refresh callback, ModelLoaded and ModelCleared go to CalculationReplacedModel; other
  // kinds redraw the map, and StepViews also rebuilds the profiles. Continued flowlines from the
  // run go to AddContinuedFlowlines.
  const TCalculationResult result = TfrmCalculation::Calculate(
      document_, autoClose, parent != nullptr ? parent : this,
      [this](TViewRefresh what) {
        if (what == TViewRefresh::ModelLoaded || what == TViewRefresh::ModelCleared) {
          document_.CalculationReplacedModel();
        } else {
          map_->Redraw();
          if (what == TViewRefresh::StepViews) profiles_->Rebuild();
        }
      },
      prompt_.get(), [this](const std::string& name, TStroomBaan& path) { AddContinuedFlowlines(*this, name, path); });
  map_->SetCalculationRunning(false);
  // A run that never started only restores blinking.
  if (!result.Started) {
    map_->SetBlinking(document_.Model().NodeCount() > 0 && Mode() != moDraw);
    return;
  }
  // An exit request closes the window, which asks about saving as any close does.
  if (result.ExitRequested) {
    close();
    return;
  }
  // The second argument is true unless the run was stopped.
  document_.CalculationChanged(result.ChangeMask, !result.Stopped);
  // Without the Model bit the network stayed: a changed extent is computed again and the map
  // fitted, otherwise a redraw shows the new heads. With the bit set, this block is skipped.
  if ((result.ChangeMask & ChangeBit::Model) == 0) {
    if (result.ExtentChanged) {
      document_.Model().ComputeExtent();
      map_->Fit();
    } else {
      map_->Redraw();  // the heads changed
    }
  }
  map_->SetBlinking(document_.Model().NodeCount() > 0 && Mode() != moDraw);
  // A visible balance is recomputed, and a failed recompute releases the buttons.
  if (balance_ && balance_->isVisible() && !balance_->Recompute()) ReleaseBalanceButtons();
  // The heads changed: the tables, the node-value layer and the profile show the new ones.
  profiles_->Rebuild();
  panel_->ShowNode();
  ShowQuantityOnMap();
  RefreshStatus();
  RefreshCurrentNode();
  // A steady summary wins; otherwise a stopped run gets a warning and a completed batch run a
  // note; failing both, the summary is cleared.
  if (!result.SteadySummary.isEmpty())
    ShowRunSummary(result.SteadySummary, result.SummaryWarning);
  else if (result.Stopped)
    ShowRunSummary("Calculation stopped: the heads are those of an interrupted run", true);
  else
    ShowRunSummary(result.RunCompleted ? "Batch run completed" : QString(), false);
}

void TfrmMain::ShowRunSummary(const QString& text, bool warning) {
  // The summary is kept for ShowMapHint and shown at once; its full text is also the tooltip.
  runSummary_ = text;
  runWarning_ = warning;
  statusMessage_->setToolTip(text);
  ShowMapHint({});
}

void TfrmMain::ShowMapHint(const QString& hint) {
  // An empty hint brings back the summary, in warning style when runWarning_ is set. A map hint
  // always shows plainly and hides the summary until the next empty hint.
  const bool summary = hint.isEmpty() && runWarning_;
  statusMessage_->setText(hint.isEmpty() ? runSummary_ : hint);
  // A solve that did not meet its criterion stands out: dark red, bold.
  statusMessage_->setStyleSheet(summary ? "color: #b00000; font-weight: bold" : QString());
}

// --- windows and dialogs --------------------------------------------------------------------------------------

void TfrmMain::ShowModelInformation() {
  // Without nodes nothing opens.
  if (document_.Model().NodeCount() == 0) return;
  TfrmModelInformation::Edit(document_.Model(), this);
}

void TfrmMain::ShowProjectManager() {
  TfrmProjectManager manager(document_, this);
  manager.setObjectName("frmProjectManager");
  // The manager's open command goes through OpenFromDialog; after files are added, a visible
  // balance is recomputed.
  manager.OpenCommand = [this] { OpenFromDialog(); };
  manager.AfterAdd = [this] {
    if (balance_ && balance_->isVisible() && !balance_->Recompute()) ReleaseBalanceButtons();
  };
  manager.exec();
  RefreshTitle();
}

void TfrmMain::OfferFirstStart() {
  // Offered only while the recent list is empty.
  if (!recent_.Files().empty()) return;
  TfrmFirstStart dialog(TfrmFirstStart::ExamplesFolder(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // NewNetwork starts the generator. Example copies the chosen example into the copies folder and
  // opens the copy, and an error while copying or opening is shown.
  if (dialog.Choice() == TfrmFirstStart::TChoice::NewNetwork) gridController_->Start();
  if (dialog.Choice() != TfrmFirstStart::TChoice::Example) return;
  try {
    OpenFile(TfrmFirstStart::CopyExample(dialog.ChosenExample(), TfrmFirstStart::CopiesFolder()));
  } catch (const TAquarondError& error) {
    prompt_->Show(TMessageKind::Error, error.what());
  }
}

void TfrmMain::ShowHelp() {
  // The help of the part of the window that has the focus (the data panel has its own page).
  const QWidget* focus = focusWidget();
  // Uses the focus widget's help context, or the main window's when nothing has the focus.
  const int context = focus ? HelpContextAt(focus) : HelpContext::MainWindow;
  TfrmHelp::ShowContext(context, this);
}

void TfrmMain::ShowAbout() {
  prompt_->Show(TMessageKind::Information,
                "Aquarond " + VersionText() +
                    "\n\nGroundwater flow in one or two aquifers under a top system, computed with finite elements.");
}

TfrmLegend* TfrmMain::Legend() const { return legend_; }

// These return whatever the import helpers return.
int TfrmMain::ImportFlowlineFiles(const QStringList& files) { return AddFlowlineFiles(*this, files); }

int TfrmMain::ImportDrawings(const QStringList& files) { return ImportDxfFiles(*this, files); }

int TfrmMain::ImportPictures(const QStringList& files) { return ImportImageFiles(*this, files); }

void TfrmMain::ShowLegend(const TParTekening& layer) {
  // The legend is made once, and its closed signal unticks the View item; the item's tick then
  // follows whether the window is visible.
  if (legend_ == nullptr) {
    legend_ = new TfrmLegend(this);
    connect(legend_, &TfrmLegend::closed, this, [this] { legendItem_->setChecked(false); });
  }
  legend_->show();
  legend_->ShowLayer(layer, document_.Options().Colors);
  legendItem_->setEnabled(true);
  legendItem_->setChecked(legend_->isVisible());
}

}  // namespace aquarond
