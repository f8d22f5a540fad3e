#include "TfrmMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "TDocument.h"
#include "TMapWidget.h"
#include "TQtCanvas.h"
#include "TfrmAquifers.h"
#include "TfrmCalculation.h"
#include "TfrmJumpToNode.h"
#include "TfrmMarkNodes.h"
#include "TfrmModelInformation.h"
#include "TfrmProjectManager.h"
#include "TfrmWaterBalance.h"
#include "calc/run/TECalculate.h"
#include "files/QuantityFiles.h"
#include "files/QuantityLoad.h"
#include "files/TPrompt.h"
#include "mapview/TTekening.h"
#include "model/TParamLaag.h"
#include "support/NumberText.h"
#include "support/TSettingsStore.h"
#include "support/Version.h"

namespace aquarond {

namespace {

/// Caption of a mode's toolbar and View-menu item.
QString ModeCaption(Tmode mode) {
  switch (mode) {
    case moWalk: return "&Walk";
    case moEnter: return "&Input";
    case moDraw: return "&Draw";
    case moResize: return "&Alter grid";
    default: return {};
  }
}

constexpr Tmode ToolbarModes[] = {moWalk, moEnter, moDraw, moResize};

QString KeyText(const QKeySequence& key) {
  QString text = key.toString(QKeySequence::NativeText);
  if (text == "Ins") return "Ins";
  return text;
}

/// A toolbar button picture of one palette colour.
QIcon ColorIcon(TColor color) {
  QPixmap picture(14, 14);
  picture.fill(ToQColor(color));
  return QIcon(picture);
}

}  // namespace

/// The window's prompt: errors go to the window's ErrorReporter, everything else to the prompt
/// of the moment (the document's dialogs or one a test set).
class TfrmMain::TWindowPrompt : public TPrompt {
public:
  TWindowPrompt(TfrmMain& window, TPrompt& target) : window_(window), target_(&target) {}
  void SetTarget(TPrompt& target) { target_ = &target; }
  TPrompt& Target() const { return *target_; }

  TAnswer Ask(const std::string& question, TButtons buttons) override { return target_->Ask(question, buttons); }
  void Show(TMessageKind kind, const std::string& message) override {
    if (kind == TMessageKind::Error && window_.ErrorReporter)
      window_.ErrorReporter(QString::fromStdString(message));
    else
      target_->Show(kind, message);
  }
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
  TfrmMain& window_;
  TPrompt* target_;
};

// --- construction ---------------------------------------------------------------------------------

TfrmMain::TfrmMain(TDocument& document, QWidget* parent) : QMainWindow(parent), document_(document) {
  setObjectName("frmMain");
  setWindowTitle("Aquarond");

  // The map, the status line and the mode bar, top to bottom.
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  map_ = new TMapWidget(document_.Model(), document_.Options(), central);
  layout->addWidget(map_, 1);
  auto* statusLine = new QStatusBar(central);
  statusLine->setSizeGripEnabled(false);
  statusNode_ = new QLabel(statusLine);
  statusNode_->setObjectName("statusNode");
  statusNode_->setMinimumWidth(60);
  statusNode_->setAutoFillBackground(true);
  statusMessage_ = new QLabel(statusLine);
  statusMessage_->setObjectName("statusMessage");
  statusMessage_->setMinimumWidth(170);
  statusCurrent_ = new QLabel(statusLine);
  statusCurrent_->setObjectName("statusCurrent");
  status_ = new QLabel(statusLine);
  status_->setObjectName("statusModel");
  // Long texts are cut off rather than widening the window.
  for (QLabel* label : {statusCurrent_, status_}) {
    label->setMinimumWidth(40);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  status_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  statusLine->addWidget(statusNode_);
  statusLine->addWidget(statusMessage_);
  statusLine->addWidget(statusCurrent_, 1);
  statusLine->addWidget(status_);
  layout->addWidget(statusLine);
  modeBar_ = new QWidget(central);
  modeBar_->setObjectName("modeBar");
  layout->addWidget(modeBar_);
  setCentralWidget(central);

  document_.Dialogs().SetParent(this);
  prompt_ = std::make_unique<TWindowPrompt>(*this, document_.Dialogs());
  document_.FileInOut().SetPrompt(*prompt_);
  document_.FileInOut().Hooks.StartCalculation = [this] { RunCalculation(/*autoClose=*/false); };

  AquiferQuestion = [this] { return TfrmAquifers::Ask(this); };
  ErrorReporter = [this](const QString& message) {
    prompt_->Target().Show(TMessageKind::Error, message.toStdString());
  };

  drawColorIndex_ = document_.Options().GenerateGridColorIndex;
  BuildMenus();
  BuildModeBar();

  connect(map_, &TMapWidget::nodePicked, this, &TfrmMain::NodePicked);
  connect(map_, &TMapWidget::pointerMoved, this, &TfrmMain::PointerMoved);
  connect(map_, &TMapWidget::currentNodeChanged, this, &TfrmMain::CurrentNodeChanged);
  connect(map_, &TMapWidget::statusText, statusMessage_, &QLabel::setText);
  connect(map_, &TMapWidget::mapOptionsChanged, this,
          [this] { SetDrawColor(document_.Options().GenerateGridColorIndex); });
  connect(map_, &TMapWidget::errorOccurred, this, [this](const QString& message) { ErrorReporter(message); });

  connect(&document_, &TDocument::networkChanged, this, [this] {
    ++modelReplacements_;
    ModelLoadedOrCleared();
  });
  connect(&document_, &TDocument::dataChanged, this, [this] {
    FillQuantityList();
    RefreshCurrentNode();
    map_->Redraw();
  });

  setAcceptDrops(true);
  ApplyPlacement();
  ModelLoadedOrCleared();
  placementReady_ = true;
}

TfrmMain::~TfrmMain() {
  // The document outlives the window: its commands must not ask through this window again.
  document_.Dialogs().SetParent(nullptr);
  document_.FileInOut().SetPrompt(document_.Dialogs());
  document_.FileInOut().Hooks.StartCalculation = nullptr;
}

QAction* TfrmMain::NewCommand(const QString& name, const QString& caption, const std::function<void()>& run) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  // The mode bar shows short texts; the menu and the hints the full ones.
  static const std::map<QString, QString> shortTexts{
      {"actionWalkDrawGrid", "Grid"},
      {"actionDeleteMarks", "Unmark"},
      {"actionBlinkMarks", "Blink"},
      {"actionMarkBoundary", "Boundary"},
      {"actionMarkUpToMarked", "Up to"},
      {"actionToggleMarks", "Toggle"},
      {"actionAutomarker", "Auto"},
      {"actionLineMarker", "Line"},
      {"actionJumpToNode", "Jump"},
      {"actionInputDrawGrid", "Grid"},
      {"actionMarkData", "Mark data"},
      {"actionReleaseHeads", "Release heads"},
      {"actionFixHeads", "Fix heads"},
      {"actionMarkFixedHeads", "Mark fixed"},
      {"actionReadParameterFile", "Read file"},
      {"actionSaveParameterFile", "Save file"},
      {"actionDrawDrawGrid", "Grid"},
      {"actionClearGraph", "Clear"},
      {"actionDrawNodes", "Nodes"},
      {"actionDrawMarked", "Marked"},
      {"actionConnectMarked", "Connect"},
      {"actionDrawBoundary", "Boundary"},
};
  if (const auto found = shortTexts.find(name); found != shortTexts.end()) action->setIconText(found->second);
  connect(action, &QAction::triggered, this, [run] { run(); });
  addAction(action);  // its key works wherever the focus is in this window
  return action;
}

void TfrmMain::AddModeCommand(Tmode mode, QAction* action, const QKeySequence& key, const QString& hint) {
  modeCommands_[mode].push_back({action, key});
  QString tip = hint.isEmpty() ? action->text().trimmed() : hint;
  if (!key.isEmpty() && hint.isEmpty()) tip += " (" + KeyText(key) + ")";
  action->setToolTip(tip);
  action->setStatusTip(tip);
  modelCommands_.push_back(action);
}

void TfrmMain::BuildMenus() {
  // Files.
  QMenu* files = menuBar()->addMenu("&Files");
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
  auto* modes = new QActionGroup(this);
  int number = 1;
  for (Tmode mode : ToolbarModes) {
    QAction* item = view->addAction(ModeCaption(mode));
    item->setObjectName(QString("actionMode%1").arg(static_cast<int>(mode)));
    item->setCheckable(true);
    item->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + number++)));
    modes->addAction(item);
    addAction(item);
    connect(item, &QAction::triggered, this, [this, mode] { SetMode(mode); });
    modeItems_[mode] = item;
    modelCommands_.push_back(item);
  }
  QMenu* toolbarsMenu = view->addMenu("Toolbars");
  for (Tmode mode : ToolbarModes) {
    QAction* item = toolbarsMenu->addAction(QString(ModeCaption(mode)).remove('&'));
    item->setObjectName(QString("actionToolbar%1").arg(static_cast<int>(mode)));
    item->setCheckable(true);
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

  // Commands of the current mode.
  commandsMenu_ = menuBar()->addMenu("Comman&ds");
  commandsMenu_->setObjectName("menuCommands");

  // Walking mode.
  AddModeCommand(moWalk, NewCommand("actionWalkDrawGrid", "Draw grid", [this] { DrawGrid(); }), Qt::Key_Insert);
  AddModeCommand(moWalk, NewCommand("actionDeleteMarks", "Delete marks", [this] { SetMarksAndRedraw(0); }),
                 Qt::Key_Delete);
  const char* balanceCaptions[] = {"Waterbalance node", "Waterbalance marked", "Waterbalance non-marked ",
                                   "Waterbalance all nodes "};
  const char* balanceHints[] = {"Waterbalance node (F2)", "Waterbalance marked nodes (F3)",
                                "Waterbalance non-marked nodes (F4)", "Waterbalance all nodes (F5)"};
  for (int set = 0; set < 4; ++set) {
    QAction* button = NewCommand(QString("actionBalance%1").arg(set), balanceCaptions[set], [] {});
    button->setIconText(QStringList{"Balance node", "marked", "non-marked", "all"}.at(set));
    button->setCheckable(true);
    connect(button, &QAction::triggered, this, [this, set](bool pressed) { WaterBalance(set, pressed); });
    AddModeCommand(moWalk, button, QKeySequence(static_cast<Qt::Key>(Qt::Key_F2 + set)), balanceHints[set]);
    balanceButtons_.push_back(button);
  }
  QAction* blinkMarks = NewCommand("actionBlinkMarks", "Blink marks ", [] {});
  blinkMarks->setCheckable(true);
  connect(blinkMarks, &QAction::toggled, map_, &TMapWidget::SetBlinkMarks);
  AddModeCommand(moWalk, blinkMarks, Qt::Key_F6);
  AddModeCommand(moWalk, NewCommand("actionMarkBoundary", "Mark model boundary", [this] { SetMarksAndRedraw(2); }),
                 Qt::Key_F7);
  AddModeCommand(moWalk, NewCommand("actionMarkUpToMarked", "Mark up to marked ", [this] { MarkUpToMarked(); }),
                 Qt::Key_F8);
  AddModeCommand(moWalk, NewCommand("actionToggleMarks", "Toggle all marks", [this] { SetMarksAndRedraw(1); }),
                 Qt::Key_F9);
  automarker_ = NewCommand("actionAutomarker", "Automarker ", [] {});
  automarker_->setCheckable(true);
  lineMarker_ = NewCommand("actionLineMarker", "Line marker", [] {});
  lineMarker_->setCheckable(true);
  connect(automarker_, &QAction::toggled, this, [this](bool on) {
    // The right button unmarks while the automarker is on in walking mode.
    map_->SetContextMenuBlocked(on && Mode() == moWalk);
    if (on) lineMarker_->setChecked(false);
  });
  connect(lineMarker_, &QAction::toggled, this, [this](bool on) {
    if (!on) return;
    automarker_->setChecked(false);
    map_->StartLineMarker();
  });
  AddModeCommand(moWalk, automarker_, Qt::Key_F10);
  AddModeCommand(moWalk, lineMarker_, Qt::Key_F11);
  AddModeCommand(moWalk, NewCommand("actionJumpToNode", "Jump to node", [this] { JumpToNode(); }), Qt::Key_F12);

  // Input mode.
  AddModeCommand(moEnter, NewCommand("actionInputDrawGrid", "Draw grid", [this] { DrawGrid(); }), Qt::Key_Insert);
  AddModeCommand(moEnter, NewCommand("actionMarkData", "Mark data or labels", [this] { MarkData(); }), Qt::Key_F2);
  AddModeCommand(moEnter,
                 NewCommand("actionReleaseHeads", "Nonfixed head marked nodes", [this] { SetHeadsFixed(false); }),
                 Qt::Key_F8);
  AddModeCommand(moEnter, NewCommand("actionFixHeads", "Fixed head marked nodes", [this] { SetHeadsFixed(true); }),
                 Qt::Key_F9);
  AddModeCommand(moEnter,
                 NewCommand("actionMarkFixedHeads", "Mark nodes with fixed heads", [this] { MarkFixedHeads(); }),
                 Qt::Key_F10);
  AddModeCommand(moEnter, NewCommand("actionReadParameterFile", "Read parameter file", [this] { ReadParameterFile(); }),
                 Qt::Key_F11);
  AddModeCommand(moEnter, NewCommand("actionSaveParameterFile", "Save parameter file", [this] { SaveParameterFile(); }),
                 Qt::Key_F12);

  // Drawing mode.
  AddModeCommand(moDraw, NewCommand("actionDrawDrawGrid", "Draw grid ", [this] { DrawGrid(); }), Qt::Key_Insert);
  AddModeCommand(moDraw, NewCommand("actionClearGraph", "Clear graph", [this] { ClearGraph(); }), Qt::Key_Delete);
  AddModeCommand(moDraw,
                 NewCommand("actionDrawNodes", "Draw all nodes ", [this] { ShowLayer(LayerName::NodePoints); }),
                 Qt::Key_F2);
  AddModeCommand(
      moDraw,
      NewCommand("actionDrawMarked", "Draw marked nodes", [this] { ShowLayer(LayerName::MarkedNodePoints); }),
      Qt::Key_F3);
  AddModeCommand(
      moDraw,
      NewCommand("actionConnectMarked", "Connect marked nodes", [this] { ShowLayer(LayerName::ConnectedMarkedNodes); }),
      Qt::Key_F4);
  AddModeCommand(moDraw,
                 NewCommand("actionDrawBoundary", "Draw boundary", [this] { ShowLayer(LayerName::ModelBoundary); }),
                 Qt::Key_F5);

  // Calculate.
  QMenu* calculate = menuBar()->addMenu("&Calculate");
  QAction* go = calculate->addAction("&Go calculate", this, [this] { RunCalculation(/*autoClose=*/true); });
  go->setObjectName("actionGoCalculate");
  QAction* undoCalculation = calculate->addAction("&Undo last calculation", this, &TfrmMain::UndoLastCalculation);
  undoCalculation->setObjectName("actionUndoCalculation");
  connect(calculate, &QMenu::aboutToShow, this, [this, undoCalculation] {
    undoCalculation->setEnabled(document_.Model().UndoValid());
  });
  modelCommands_.push_back(go);

  // Options.
  QMenu* options = menuBar()->addMenu("&Options");
  options->addAction("&Map...", map_, &TMapWidget::ShowMapOptions)->setObjectName("actionMapOptions");
  options->addAction("&Colors", this, &TfrmMain::ChooseColors)->setObjectName("actionColors");
  options->addAction("&Units...", this, &TfrmMain::ChooseUnits)->setObjectName("actionUnits");
  options->addAction("Save &settings", this, &TfrmMain::SaveSettings);
  options->addAction("&Defaults", this, &TfrmMain::LoadDefaultOptions)->setObjectName("actionDefaults");

  // Export.
  QMenu* exportMenu = menuBar()->addMenu("&Export");
  QMenu* clipboard = exportMenu->addMenu("&Copy to clipboard");
  QAction* copyMap = clipboard->addAction("Map", this, &TfrmMain::CopyMapToClipboard);
  copyMap->setObjectName("actionCopyMap");
  copyMap->setShortcut(QKeySequence::Copy);
  addAction(copyMap);

  // Help.
  QMenu* help = menuBar()->addMenu("&Help");
  QAction* helpItem = help->addAction("&Help", this, &TfrmMain::ShowHelp);
  helpItem->setObjectName("actionHelp");
  helpItem->setShortcut(Qt::Key_F1);
  addAction(helpItem);
  help->addAction("&About Aquarond...", this, &TfrmMain::ShowAbout)->setObjectName("actionAbout");
}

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

  // Input mode chooses the quantity its commands work on.
  QToolBar* input = toolbars_[moEnter];
  input->addSeparator();
  input->addWidget(new QLabel(" Quantity: ", input));
  quantity_ = new QComboBox(input);
  quantity_->setObjectName("quantityChooser");
  quantity_->setToolTip("The quantity the input commands change");
  connect(quantity_, &QComboBox::activated, this, &TfrmMain::QuantityChosen);
  input->addWidget(quantity_);

  // Drawing mode: the colour new layers get.
  QToolBar* draw = toolbars_[moDraw];
  draw->addSeparator();
  colorButton_ = new QToolButton(draw);
  colorButton_->setObjectName("drawColor");
  colorButton_->setToolTip("Drawing colour (keys B, G, R, W, Y)");
  colorButton_->setPopupMode(QToolButton::InstantPopup);
  auto* colors = new QMenu(colorButton_);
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
  SetDrawColor(drawColorIndex_);

  LayOutModeBar();
}

void TfrmMain::LayOutModeBar() {
  const TModeController& controller = vivi_.ModeController;
  for (Tmode mode : ToolbarModes) {
    toolbars_[mode]->setVisible(controller.IsShown(mode));
    toolbarItems_[mode]->setChecked(controller.IsShown(mode));
  }
  // Shown toolbars stay in ascending mode order: the layout holds them in that order already.
  modeBar_->setFixedHeight(controller.BarHeight());
}

// --- placement and settings --------------------------------------------------------------------------

void TfrmMain::ApplyPlacement() {
  const TWindowPlacement& placement = document_.Options().MainWindow;
  if (placement.State == TWindowState::Maximized) {
    setWindowState(Qt::WindowMaximized);
    return;
  }
  // A place on a screen that is no longer there is not used: the window could not be reached.
  const QRect bounds(placement.Left, placement.Top, placement.Width, placement.Height);
  if (placement.Width > 0 && placement.Height > 0 && QGuiApplication::screenAt(bounds.center()) != nullptr) {
    resize(placement.Width, placement.Height);
    move(placement.Left, placement.Top);
  } else {
    resize(640, 400);
  }
}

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

void TfrmMain::SetSettingsStore(TSettingsStore* store) {
  settings_ = store;
  if (settings_) recent_.Load(*settings_);
  RebuildRecentMenu();
}

void TfrmMain::SaveSettings() {
  if (settings_) document_.Options().SaveToRegistry(*settings_);
}

void TfrmMain::ChooseColors() {
  TGlobalOptions& options = document_.Options();
  for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
    QColorDialog::setCustomColor(i, ToQColor(options.Palette(i)));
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
  RefreshCurrentNode();
}

void TfrmMain::LoadDefaultOptions() {
  TGlobalOptions& options = document_.Options();
  const QSize screen = this->screen() ? this->screen()->size() : QSize(1920, 1080);
  const TWindowPlacement placement = options.MainWindow;
  options.LoadDefaults({screen.width(), screen.height()}, !document_.Registry().BatchFile().FileName.empty());
  options.MainWindow = placement;  // the window stays where it is
  SetDrawColor(drawColorIndex_);
  map_->Redraw();
}

// --- files -----------------------------------------------------------------------------------------

void TfrmMain::SetPrompt(TPrompt* prompt) {
  prompt_->SetTarget(prompt != nullptr ? *prompt : static_cast<TPrompt&>(document_.Dialogs()));
}

bool TfrmMain::OpenFile(const QString& fileName) {
  const QString extension = QFileInfo(fileName).suffix().toLower();
  std::optional<int> aquifers;
  if (extension == "fen") {
    aquifers = AquiferQuestion();
    if (*aquifers <= 0) return false;  // cancelled: nothing changes
  }
  map_->StopDrawing();
  const int replacementsBefore = modelReplacements_;
  const bool modelInUse = document_.FileInOut().OpenByExtension(fileName.toStdString(), aquifers);
  // A model, network or project that was read replaced the model; a batch file joins it.
  const bool read = extension == "feb" ? document_.Registry().BatchFile().FileName == fileName.toStdString()
                                       : modelReplacements_ != replacementsBefore;
  const bool known = extension == "fem" || extension == "fen" || extension == "fpr" || extension == "feb";
  if (!known || !modelInUse || !read) return false;
  recent_.Add(QFileInfo(fileName).absoluteFilePath().toStdString());
  if (settings_) recent_.Save(*settings_);
  RebuildRecentMenu();
  setWindowTitle("Aquarond - " + QFileInfo(fileName).fileName());
  return true;
}

void TfrmMain::OpenFromDialog() {
  TEFileInOut& io = document_.FileInOut();
  const std::optional<std::string> chosen = prompt_->ChooseOpenFile(io.PrepareOpen(document_.Registry().ProjectFile()));
  if (!chosen) return;
  OpenRecent(QString::fromStdString(*chosen));
}

void TfrmMain::OpenRecent(const QString& fileName) {
  if (balance_ && balance_->IsComputing()) {
    QApplication::beep();  // not while a balance reads the model
    return;
  }
  if (!QFileInfo::exists(fileName)) {
    ErrorReporter("File \"" + fileName + "\" not found");
    recent_.Remove(fileName.toStdString());
    if (settings_) recent_.Save(*settings_);
    RebuildRecentMenu();
    return;
  }
  // A batch file joins the model in use; anything else replaces it.
  const bool replacesModel = QFileInfo(fileName).suffix().toLower() != "feb";
  if (replacesModel && !document_.FileInOut().SaveChangesQuery()) return;
  OpenFile(fileName);
}

namespace {

/// The one local file a drag carries, or an empty text.
QString DraggedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl& url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
  const QString file = DraggedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  // Opened once the drop has finished: opening may ask questions and run a calculation.
  QTimer::singleShot(0, this, [this, file] { OpenRecent(file); });
}

void TfrmMain::RebuildRecentMenu() {
  recentMenu_->clear();
  int number = 1;
  for (const std::string& file : recent_.Files()) {
    const QString path = QString::fromStdString(file);
    QAction* item = recentMenu_->addAction(QString("&%1 %2").arg(number++).arg(path));
    // Opening rebuilds this menu: not from inside the triggered action.
    connect(item, &QAction::triggered, this, [this, path] {
      QTimer::singleShot(0, this, [this, path] { OpenRecent(path); });
    });
  }
  recentMenu_->setEnabled(!recent_.Files().empty());
}

void TfrmMain::SaveAll() { document_.FileInOut().SaveAll(); }

void TfrmMain::SaveAllAs() {
  if (document_.FileInOut().SaveAllAs()) RefreshTitle();
}

void TfrmMain::ClearModel() {
  if (!document_.FileInOut().SaveChangesQuery()) return;
  map_->StopDrawing();
  document_.Registry().CloseAll();
  document_.Model().Clear();
  emit document_.networkChanged();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  map_->StopDrawing();
  if (!document_.FileInOut().SaveChangesQuery()) {
    event->ignore();
    return;
  }
  if (balance_) balance_->HideBalance();
  RememberPlacement();
  if (settings_) document_.Options().SaveMainWindowPlacement(*settings_);
  event->accept();
}

// --- model loaded, status ------------------------------------------------------------------------------

void TfrmMain::ModelLoadedOrCleared() {
  const bool loaded = document_.Registry().IsModelInUse() && document_.Model().NodeCount() > 0;
  ReleaseBalanceButtons();
  EndMarkers();
  SetMode(moWalk);
  vivi_.MainStatus.ResetQuantity();
  for (QAction* action : modelCommands_) action->setEnabled(loaded);
  document_.Options().CalcOptions.BuildQuantityCodes(document_.Model().LayerCount());
  FillQuantityList();
  TNetwerk& view = map_->Netwerk();
  view.ClearLayers();
  view.ShowBalanceAreas = false;
  if (loaded) view.ShowNamedLayer(LayerName::NodePoints, document_.Options().Palette(drawColorIndex_));
  map_->ModelReplaced();
  map_->SetBlinking(loaded && Mode() != moDraw);
  if (!loaded) setWindowTitle("Aquarond");
  RefreshStatus();
  RefreshCurrentNode();
}

void TfrmMain::RefreshStatus() { status_->setText(StatusText()); }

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
  const Tnode* node = model.Node(model.CurrentNode);
  if (!node) return {};
  QString text = QString("Node %1  x = %2  y = %3")
                     .arg(model.CurrentNode)
                     .arg(QString::fromStdString(FormatFixed(node->X, 2)), QString::fromStdString(FormatFixed(node->Y, 2)));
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
  vivi_.MainStatus.CurrentNode = static_cast<std::uint32_t>(std::max(0, document_.Model().CurrentNode));
  statusCurrent_->setText(CurrentNodeText());
}

void TfrmMain::CurrentNodeChanged(int) { RefreshCurrentNode(); }

void TfrmMain::PointerMoved(int number, double, double) {
  const Tnode* node = document_.Model().Node(number);
  statusNode_->setText(node ? QString::number(number) : QString());
  QPalette palette = statusNode_->palette();
  palette.setColor(QPalette::Window, node && node->IsMarked() ? ToQColor(document_.Options().MarkingGridColor())
                                                              : QApplication::palette().color(QPalette::Window));
  statusNode_->setPalette(palette);
  if (!map_->ZoomAreaActive() && !map_->PanMode()) statusMessage_->clear();

  // The automarker marks the nodes passed over with the left button held, unmarks with the right.
  if (Mode() == moWalk && automarker_->isChecked() && node) {
    const Qt::MouseButtons buttons = QApplication::mouseButtons();
    if (buttons & Qt::LeftButton) map_->SetNodeMark(number, true);
    else if (buttons & Qt::RightButton) map_->SetNodeMark(number, false);
  }
}

void TfrmMain::NodePicked(int number) {
  if (number <= 0) return;
  map_->SetCurrentNode(number);
  if (Mode() == moWalk) {
    if (automarker_->isChecked()) map_->SetNodeMark(number, true);
    else if (lineMarker_->isChecked()) map_->ExtendLineMarker(number);
  }
  RefreshCurrentNode();
}

// --- modes -----------------------------------------------------------------------------------------------

void TfrmMain::SetMode(Tmode mode) {
  const Tmode old = Mode();
  if (old == mode && modeReady_) return;
  modeReady_ = true;
  vivi_.MainStatus.Mode = mode;
  if (old == moWalk && old != mode) EndMarkers();
  map_->SetContextMenuBlocked(mode == moWalk && automarker_->isChecked());

  // The old mode's commands lose their keys, the new mode's get them, in the table's order.
  for (auto& [commandsMode, commands] : modeCommands_) {
    for (TModeCommand& command : commands) command.Action->setShortcut({});
  }
  commandsMenu_->clear();
  for (TModeCommand& command : modeCommands_[mode]) {
    command.Action->setShortcut(command.Key);
    commandsMenu_->addAction(command.Action);
  }
  if (QAction* item = modeItems_[mode]) item->setChecked(true);

  map_->StopDrawing();
  map_->SetMode(mode);
  if (mode == moDraw) {
    map_->SetBlinking(false);
    // Coming from alter-grid mode the changed network is shown as a grid layer.
    if (old == moResize && !map_->Netwerk().FindLayer(LayerName::ModelGrid) && document_.Model().NodeCount() > 0)
      map_->Netwerk().ShowNamedLayer(LayerName::ModelGrid, document_.Options().Palette(drawColorIndex_));
  }
  if (old != mode) map_->Redraw();
  vivi_.ModeController.ShowToolbar(mode);
  LayOutModeBar();
}

QAction* TfrmMain::Command(const QString& name) const { return findChild<QAction*>(name); }

QToolBar* TfrmMain::ModeToolbar(Tmode mode) const {
  const auto found = toolbars_.find(mode);
  return found == toolbars_.end() ? nullptr : found->second;
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  if (IsGeneratorMode(Mode())) {
    QApplication::beep();
    return;
  }
  switch (key) {
    case Qt::Key_Escape: map_->Escape(); return;
    case Qt::Key_Plus: map_->ZoomIn(); return;
    case Qt::Key_Minus: map_->ZoomOut(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return;  // the data tables move with these keys
    default: break;
  }
  if (Mode() == moDraw && !shift) {
    switch (key) {
      case Qt::Key_B: SetDrawColor(2); return;
      case Qt::Key_G: SetDrawColor(8); return;
      case Qt::Key_R: SetDrawColor(13); return;
      case Qt::Key_W: SetDrawColor(15); return;
      case Qt::Key_Y: SetDrawColor(10); return;
      default: break;
    }
  }
  if ((event->modifiers() & Qt::AltModifier) != 0 || key == Qt::Key_Alt || key == Qt::Key_Shift ||
      key == Qt::Key_Control) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  QApplication::beep();
}

// --- walking mode ------------------------------------------------------------------------------------------

void TfrmMain::DrawGrid() {
  TNetwerk& view = map_->Netwerk();
  const TColor color = document_.Options().Palette(drawColorIndex_);
  map_->StopDrawing();
  if (TTekening* grid = view.FindLayer(LayerName::ModelGrid)) {
    grid->Color = color;
    grid->OwnColor = true;
    grid->Visible = true;
  } else {
    view.AddLayer(MakeNamedLayer(LayerName::ModelGrid, color));
  }
  if (Mode() != moDraw) statusMessage_->setText("Model grid: shown in drawing mode (Alt+3)");
  map_->Redraw();
}

void TfrmMain::EndMarkers() {
  automarker_->setChecked(false);
  lineMarker_->setChecked(false);
}

void TfrmMain::SetMarksAndRedraw(int mode) {
  document_.Model().SetMarks(mode);
  map_->Netwerk().ClearOwnColors();  // the grid and boundary show the marks again
  map_->Redraw();
  RefreshCurrentNode();
}

void TfrmMain::MarkUpToMarked() {
  TModel& model = document_.Model();
  if (model.FillUpToMarked(4) == 0) {
    QApplication::beep();
    return;
  }
  for (int i = 1; i <= model.NodeCount(); ++i) {
    Tnode* node = model.Node(i);
    if (node->SearchState == 5) node->SetMarked(true);
  }
  map_->Netwerk().ClearOwnColors();
  map_->Redraw();
  RefreshCurrentNode();
}

void TfrmMain::ReleaseBalanceButtons() {
  for (QAction* button : balanceButtons_) button->setChecked(false);
  if (balance_) balance_->HideBalance();
  if (map_->Netwerk().ShowBalanceAreas) {
    map_->Netwerk().ShowBalanceAreas = false;
    map_->Redraw();
  }
}

void TfrmMain::JumpToNode() {
  TfrmJumpToNode dialog(document_.Model(), this);
  dialog.setObjectName("frmJumpToNode");
  dialog.WarningReporter = [this](const QString& message) { prompt_->Show(TMessageKind::Warning, message.toStdString()); };
  connect(&dialog, &TfrmJumpToNode::jumpTo, this, [this](int node) {
    map_->SetCurrentNode(node);
    RefreshCurrentNode();
  });
  const TMainStatus& status = vivi_.MainStatus;
  dialog.Prepare(status.Kind, status.Index, document_.Model().CurrentNode);
  dialog.exec();
}

void TfrmMain::WaterBalance(int set, bool pressed) {
  if (!pressed) {
    ReleaseBalanceButtons();
    return;
  }
  // One balance at a time: the other buttons come up.
  for (int other = 0; other < static_cast<int>(balanceButtons_.size()); ++other) {
    if (other != set) balanceButtons_[static_cast<std::size_t>(other)]->setChecked(false);
  }
  if (!balance_) {
    balance_ = new TfrmWaterBalance(document_.Model(), document_.Options(), this);
    balance_->setObjectName("frmWaterBalance");
    balance_->ErrorReporter = [this](const QString& message) { ErrorReporter(message); };
    connect(balance_, &TfrmWaterBalance::closed, this, &TfrmMain::ReleaseBalanceButtons);
    // First shown in the top right corner of the map, where it hides the least of the network.
    balance_->adjustSize();
    const QPoint corner = map_->mapToGlobal(QPoint(map_->width(), 0));
    balance_->move(std::max(0, corner.x() - TfrmWaterBalance::MaxWidth - 8), corner.y() + 8);
  }
  map_->StopDrawing();
  if (!balance_->ShowBalance(static_cast<TBalanceNodeSet>(set))) {
    ReleaseBalanceButtons();
    return;
  }
  map_->Netwerk().ShowBalanceAreas = true;
  map_->Redraw();
}

// --- input mode ---------------------------------------------------------------------------------------------

void TfrmMain::FillQuantityList() {
  quantity_->clear();
  const TMainStatus& status = vivi_.MainStatus;
  for (const TQuantityCode& code : document_.Options().CalcOptions.NodeQuantityCodes) {
    quantity_->addItem(QString::fromStdString(code.Code), QVariant::fromValue(QPoint(code.Quantity.Kind, code.Quantity.Index)));
    if (code.Quantity.Kind == status.Kind && code.Quantity.Index == status.Index) quantity_->setCurrentIndex(quantity_->count() - 1);
  }
}

void TfrmMain::QuantityChosen(int row) {
  const QPoint quantity = quantity_->itemData(row).toPoint();
  vivi_.MainStatus.Kind = static_cast<std::uint8_t>(quantity.x());
  vivi_.MainStatus.Index = quantity.y();
}

bool TfrmMain::CurrentHeadAquifer(int& aquifer) {
  const TMainStatus& status = vivi_.MainStatus;
  if (status.Kind != ParamKind::Head || status.Index < 1 || status.Index > document_.Model().LayerCount()) {
    ErrorReporter("First select head parameter");
    return false;
  }
  aquifer = status.Index;
  return true;
}

void TfrmMain::SetHeadsFixed(bool fixed) {
  int aquifer = 0;
  if (!CurrentHeadAquifer(aquifer)) return;
  TModel& model = document_.Model();
  int changed = 0;
  for (int i = 1; i <= model.NodeCount(); ++i) {
    Tnode* node = model.Node(i);
    if (!node->IsMarked() || node->IsFixed(aquifer) == fixed) continue;
    node->SetFixed(aquifer, fixed);
    ++changed;
  }
  if (changed == 0) {
    QApplication::beep();
    return;
  }
  model.MarkModified(ParamKind::FixedHead, aquifer);
  RefreshCurrentNode();
  map_->Redraw();
}

void TfrmMain::MarkFixedHeads() {
  int aquifer = 0;
  if (!CurrentHeadAquifer(aquifer)) return;
  TModel& model = document_.Model();
  for (int i = 1; i <= model.NodeCount(); ++i) {
    Tnode* node = model.Node(i);
    if (node->IsFixed(aquifer)) node->SetMarked(true);
  }
  map_->Netwerk().ClearOwnColors();
  RefreshCurrentNode();
  map_->Redraw();
}

namespace {

/// The dialog for the file of one quantity: named after the model with the quantity's extension.
TFileDialogRequest QuantityDialog(const std::string& title, const TBestanden& registry, int kind, int index) {
  const std::string extension = TBestanden::QuantityExtension(kind, index);
  const QString modelName = QString::fromStdString(registry.ModelFile().FileName);
  TFileDialogRequest request;
  request.Title = title;
  request.Filter = "Parameter files (" + extension + ")|*" + extension + "|All files|*.*";
  if (!modelName.isEmpty()) {
    const QFileInfo model(modelName);
    request.FileName = model.completeBaseName().toStdString() + extension;
    request.InitialDir = model.absolutePath().toStdString();
  }
  return request;
}

}  // namespace

void TfrmMain::MarkData() {
  const TMainStatus& status = vivi_.MainStatus;
  TModel& model = document_.Model();
  const auto report = [this](const QString& message) { ErrorReporter(message); };
  const auto warn = [this](const QString& message) { prompt_->Show(TMessageKind::Warning, message.toStdString()); };
  const bool marked = status.Kind == ParamKind::Label
                          ? TfrmMarkLabels::Run(model, status.Index, this, warn)
                          : TfrmMarkNodes::Run(model, status.Kind, status.Index, this, report);
  if (!marked) return;
  map_->Netwerk().ClearOwnColors();
  map_->Redraw();
  RefreshCurrentNode();
}

void TfrmMain::ReadParameterFile() {
  const int kind = vivi_.MainStatus.Kind, index = vivi_.MainStatus.Index;
  TBestanden& registry = document_.Registry();
  const std::optional<std::string> chosen =
      prompt_->ChooseOpenFile(QuantityDialog("Read parameter file", registry, kind, index));
  if (!chosen) return;
  bool created = false;
  try {
    LoadQuantityFile(document_.Model(), registry, kind, index, *chosen, false, *prompt_, false, created);
  } catch (const std::exception& failure) {
    document_.FileInOut().ReportFailure(failure, *chosen, "Reading file " + *chosen);
  }
  emit document_.dataChanged();
}

void TfrmMain::SaveParameterFile() {
  const int kind = vivi_.MainStatus.Kind, index = vivi_.MainStatus.Index;
  const TBestanden& registry = document_.Registry();
  const std::optional<std::string> chosen =
      prompt_->ChooseSaveFile(QuantityDialog("Save parameter file", registry, kind, index));
  if (!chosen) return;
  try {
    WriteQuantity(document_.Model(), kind, index, *chosen, LayoutOfExtension(*chosen), registry.IdentityText(),
                  document_.FileInOut().ListSeparator);
  } catch (const std::exception& failure) {
    document_.FileInOut().ReportFailure(failure, *chosen);
  }
}

// --- drawing mode -----------------------------------------------------------------------------------------

void TfrmMain::ShowLayer(const char* name) {
  map_->StopDrawing();
  map_->Netwerk().ShowNamedLayer(name, document_.Options().Palette(drawColorIndex_));
  map_->Redraw();
}

void TfrmMain::ClearGraph() {
  map_->Netwerk().ClearLayers();
  map_->Redraw();
}

void TfrmMain::SetDrawColor(int index) {
  drawColorIndex_ = std::clamp(index, 0, 15);
  map_->Netwerk().DrawingColor = document_.Options().Palette(drawColorIndex_);
  if (colorButton_) colorButton_->setIcon(ColorIcon(document_.Options().Palette(drawColorIndex_)));
}

void TfrmMain::CopyMapToClipboard() { QApplication::clipboard()->setImage(map_->Picture()); }

// --- calculation --------------------------------------------------------------------------------------------

void TfrmMain::RunCalculation(bool autoClose) {
  // A batch run may load its model itself; a steady run needs one.
  if (document_.Model().NodeCount() == 0 && document_.Options().CalcOptions.Steady) return;
  map_->StopDrawing();
  map_->SetBlinking(false);
  if (Mode() == moWalk) EndMarkers();
  // While the worker runs, the map draws only inside the refresh calls, while the worker waits.
  map_->SetCalculationRunning(true);
  const TCalculationResult result =
      TfrmCalculation::Calculate(document_, autoClose, this, [this](TViewRefresh what) {
        if (what == TViewRefresh::ModelLoaded || what == TViewRefresh::ModelCleared) {
          emit document_.networkChanged();
        } else {
          map_->Redraw();
        }
      });
  map_->SetCalculationRunning(false);
  if (!result.Started) {
    map_->SetBlinking(document_.Model().NodeCount() > 0 && Mode() != moDraw);
    return;
  }
  if (result.ExitRequested) {
    close();
    return;
  }
  if ((result.ChangeMask & ChangeBit::Model) != 0) {
    emit document_.networkChanged();
  } else {
    if (result.ChangeMask != 0) emit document_.dataChanged();
    if (result.ExtentChanged) {
      document_.Model().ComputeExtent();
      map_->Fit();
    } else {
      map_->Redraw();  // the heads changed
    }
  }
  map_->SetBlinking(document_.Model().NodeCount() > 0 && Mode() != moDraw);
  if (balance_ && balance_->isVisible() && !balance_->Recompute()) ReleaseBalanceButtons();
  RefreshStatus();
  RefreshCurrentNode();
}

void TfrmMain::UndoLastCalculation() {
  if (!document_.Model().UndoValid()) return;
  document_.Model().RestoreUndo();
  emit document_.dataChanged();
}

// --- windows and dialogs --------------------------------------------------------------------------------------

void TfrmMain::ShowModelInformation() {
  if (document_.Model().NodeCount() == 0) return;
  TfrmModelInformation::Edit(document_.Model(), this);
}

void TfrmMain::ShowProjectManager() {
  TfrmProjectManager manager(document_, this);
  manager.setObjectName("frmProjectManager");
  manager.OpenCommand = [this] { OpenFromDialog(); };
  manager.AfterAdd = [this] {
    if (balance_ && balance_->isVisible() && !balance_->Recompute()) ReleaseBalanceButtons();
  };
  manager.exec();
  RefreshTitle();
}

void TfrmMain::ShowHelp() {
  QMessageBox box(QMessageBox::Information, "Help",
                  "Working modes: Alt+1 walking, Alt+2 input, Alt+3 drawing, Alt+4 alter-grid.\n"
                  "The Commands menu lists the commands of the current mode with their keys.\n\n"
                  "Map: a click makes a node current; keypad + and - or the wheel zoom; the right button opens\n"
                  "\"Zoom area\", \"&Previous view\", \"&Fit to scale\", \"&Refresh\" and \"Pan\";\n"
                  "Esc stops a drawing, a zoom area or panning; Ctrl+C copies the map.\n\n"
                  "Walking: F2-F5 water balances, F7 mark the boundary, F8 mark up to marked,\n"
                  "F9 toggle marks, F10 automarker (drag to mark, right-drag to unmark),\n"
                  "F11 line marker, F12 jump to node.",
                  QMessageBox::Ok, this);
  box.exec();
}

void TfrmMain::ShowAbout() {
  QMessageBox::about(this, "About Aquarond",
                     QString("Aquarond %1\n\nGroundwater flow in one or two aquifers under a top system, "
                             "computed with finite elements.")
                         .arg(QString::fromStdString(VersionText())));
}

}  // namespace aquarond
