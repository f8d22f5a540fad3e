/*
 * Builds the modal 3D viewer window around a TViewer3D it owns: seven checkable show entries,
 * options, reset, copy and help actions, a menu bar, a toolbar, an OpenGL view or a text
 * placeholder, and three status labels. On opening, the viewer takes the kept settings and
 * triangles, and the show entries take their enabled states and ticks from it. Ticking an entry
 * writes into viewer_.Show and repaints, while the options dialog's Apply rebuilds the viewer
 * through ApplyOptions. Closing stores the viewer and the window's place back into the settings
 * and the document's options.
 */
#include "Tfrm3dViewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "TDocument.h"
#include "TMapWidget.h"
#include "TViewerGlWidget.h"
#include "TVivi.h"
#include "Tfrm3dMapOptions.h"
#include "files/TPrompt.h"
#include "modes/TCommandEntry.h"

namespace aquarond {

namespace {

// Shown as an information message by the Help entry.
const char* const ViewerHelp =
    "3D Viewer\n\n"
    "Left button: turn the model; with Ctrl: vertical exaggeration; with Shift: shift the model.\n"
    "Right button: distance of the view point; with Shift: perspective. The wheel moves the view point "
    "nearer or farther.\n"
    "Show chooses what is drawn; Options... sets colours, items, wells and flowlines; Reset Camera puts the "
    "model back in its first position.";

// The index order is shared by show_, ShowTicks, TakeTick and the enabling in the constructor:
// entries 2, 3 and 5 (Aquifers, Wells, Flowlines) follow AquifersEnabled, and entry 6 (Extra)
// follows ExtraEnabled.
const char* const ShowCaptions[7] = {"Cube", "Axes", "Aquifers", "Wells", "Heads", "Flowlines", "Extra"};

// Under the offscreen platform the constructor makes a label instead of a TViewerGlWidget, so gl_
// stays null and every use of it is guarded.
bool OffscreenPlatform() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

}  // namespace

// A model with Width 0 but Height above 0 (nodes on one line) passes; only a model with no nodes,
// or with both extents zero, is refused.
bool CanShowViewer(const TModel& model) {
  return model.NodeCount() > 0 && (model.Width() > 0.0 || model.Height() > 0.0);
}

// The actions are made before the menus, toolbar and context menu that share them, and the view
// before Rebuilt needs gl_. The ticks are set only after the enabled states.
Tfrm3dViewer::Tfrm3dViewer(TCommandContext& context, Map3dOptionsValue& settings,
                           const std::vector<std::array<int, 3>>& triangles, QWidget* parent)
    : QDialog(parent), context_(context), settings_(settings), triangles_(triangles) {
  setObjectName("frm3dViewer");
  setWindowTitle("3D Viewer");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // Show entries: Cube and Axes ticked at first, the others not.
  for (int i = 0; i < 7; ++i) {
    auto* action = new QAction(ShowCaptions[i], this);
    action->setObjectName(QStringLiteral("actionShow%1").arg(ShowCaptions[i]));
    action->setCheckable(true);
    // triggered fires on a user click or trigger(), not on setChecked, so ShowTicks can set every
    // check without writing back into viewer_.Show.
    connect(action, &QAction::triggered, this, [this, action] { TakeTick(action); });
    show_[static_cast<std::size_t>(i)] = action;
  }
  show_[0]->setToolTip("Show bounding box");
  show_[1]->setToolTip("Show axes");
  auto* options = new QAction("Options...", this);
  options->setObjectName("actionViewerOptions");
  options->setIconText("Options...");
  connect(options, &QAction::triggered, this, &Tfrm3dViewer::ShowOptions);
  auto* reset = new QAction("Reset Camera", this);
  reset->setObjectName("actionResetCamera");
  reset->setToolTip("Replaces the model to the default position");
  connect(reset, &QAction::triggered, this, &Tfrm3dViewer::ResetCamera);
  auto* copy = new QAction("Copy To Clipboard", this);
  copy->setObjectName("actionCopyToClipboard");
  // Picture gives the GL framebuffer, or a grab of the label under the placeholder.
  connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setImage(Picture()); });
  auto* help = new QAction("Help", this);
  connect(help, &QAction::triggered, this, [this] { context_.Prompt().Show(TMessageKind::Information, ViewerHelp); });

  auto* menus = new QMenuBar(this);
  QMenu* showMenu = menus->addMenu("Show");
  // All seven show entries go into the Show menu; only Cube and Axes also get toolbar buttons and
  // tooltips.
  for (QAction* action : show_) showMenu->addAction(action);
  menus->addMenu("Tools")->addAction(options);
  menus->addMenu("Export")->addAction(copy);
  menus->addAction(help);
  layout->setMenuBar(menus);

  auto* toolbar = new QToolBar(this);
  toolbar->addAction(show_[0]);
  toolbar->addAction(show_[1]);
  toolbar->addAction(options);
  toolbar->addAction(reset);
  layout->addWidget(toolbar);

  // The placeholder fills the same layout slot and gets the same context menu, so repaints and
  // Picture reach it through view_.
  if (OffscreenPlatform()) {
    auto* placeholder = new QLabel("The three-dimensional view needs OpenGL, which this display does not offer.", this);
    placeholder->setObjectName("viewerPlaceholder");
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setWordWrap(true);
    view_ = placeholder;
  } else {
    gl_ = new TViewerGlWidget(viewer_, this);
    gl_->setObjectName("viewerView");
    // Both signals refresh the view-point and exaggeration panels.
    connect(gl_, &TViewerGlWidget::cameraMoved, this, &Tfrm3dViewer::UpdateStatus);
    connect(gl_, &TViewerGlWidget::exaggerationChanged, this, &Tfrm3dViewer::UpdateStatus);
    view_ = gl_;
  }
  view_->setContextMenuPolicy(Qt::ActionsContextMenu);
  view_->addActions({show_[1], show_[0], options, reset});
  layout->addWidget(view_, 1);

  auto* status = new QStatusBar(this);
  // The third panel has no text, and UpdateStatus never sets it.
  const int widths[3] = {260, 150, 50};
  const char* texts[3] = {"View point x-y-z", "Vert exaggeration", ""};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(texts[i], status);
    panel->setObjectName(QStringLiteral("viewerStatus%1").arg(i + 1));
    panel->setFixedWidth(widths[i]);
    status->addWidget(panel);
    status_[static_cast<std::size_t>(i)] = panel;
  }
  layout->addWidget(status);

  // Kept settings on opening: enabled states, then the ticks.
  const TModel& model = context_.Document().Model();
  // ApplyOpening fills viewer_ from the model, the triangles and the kept settings; its Show flags
  // then decide which entries can be ticked. A disabled entry still shows its kept tick.
  viewer_.ApplyOpening(model, triangles_, settings_);
  for (int i : {2, 3, 5}) show_[static_cast<std::size_t>(i)]->setEnabled(viewer_.Show.AquifersEnabled);
  show_[6]->setEnabled(viewer_.Show.ExtraEnabled);
  ShowTicks();
  // UpdateStatus fills the panels, and with OpenGL, SceneChanged marks the scene for upload before
  // the next frame.
  Rebuilt();

  // A kept place is used only when its size is positive and its centre lies on a connected screen;
  // otherwise the window opens at 640 by 400. done writes the place back.
  const TWindowPlacement& place = context_.Document().Options().Viewer3DWindow;
  const QRect bounds(place.Left, place.Top, place.Width, place.Height);
  if (place.Width > 0 && place.Height > 0 && QGuiApplication::screenAt(bounds.center()) != nullptr)
    setGeometry(bounds);
  else
    resize(640, 400);
}

Tfrm3dViewer::~Tfrm3dViewer() = default;

// An exact, case-sensitive match against ShowCaptions; an unknown caption gives nullptr.
QAction* Tfrm3dViewer::ShowEntry(const QString& caption) const {
  for (int i = 0; i < 7; ++i)
    if (caption == ShowCaptions[i]) return show_[static_cast<std::size_t>(i)];
  return nullptr;
}

void Tfrm3dViewer::ShowTicks() {
  const TShowTicks& s = viewer_.Show;
  const bool ticks[7] = {s.Cube, s.Axes, s.Aquifers, s.Wells, s.Heads, s.Flowlines, s.Extra};
  for (int i = 0; i < 7; ++i) show_[static_cast<std::size_t>(i)]->setChecked(ticks[i]);
}

void Tfrm3dViewer::TakeTick(QAction* action) {
  TShowTicks& s = viewer_.Show;
  // The action's index picks the one flag to write; an action not in show_ changes no flag. Only a
  // repaint follows, and nothing is rebuilt or uploaded.
  bool* ticks[7] = {&s.Cube, &s.Axes, &s.Aquifers, &s.Wells, &s.Heads, &s.Flowlines, &s.Extra};
  for (int i = 0; i < 7; ++i)
    if (show_[static_cast<std::size_t>(i)] == action) *ticks[i] = action->isChecked();
  if (view_ != nullptr) view_->update();
}

void Tfrm3dViewer::UpdateStatus() {
  status_[0]->setText(QString::fromStdString(viewer_.ViewPointText(context_.Document().Options().UnitText())));
  status_[1]->setText(QString::fromStdString(viewer_.ExaggerationText()));
}

void Tfrm3dViewer::Rebuilt() {
  UpdateStatus();
  if (gl_ != nullptr) gl_->SceneChanged();
}

// grabFramebuffer renders the GL view into an image of its size; the placeholder is grabbed as a
// widget.
QImage Tfrm3dViewer::Picture() {
  if (gl_ != nullptr) return gl_->grabFramebuffer();
  return view_->grab().toImage();
}

void Tfrm3dViewer::ApplyOptions(const TViewPositions& positions) {
  // Apply rebuilds viewer_ from the model and the current settings with the dialog's positions.
  // Its Show may change, so the ticks are read again and the scene is re-uploaded.
  viewer_.Apply(context_.Document().Model(), triangles_, settings_, positions);
  ShowTicks();
  Rebuilt();
}

void Tfrm3dViewer::ShowOptions() {
  // The layer count taken before the dialog shows afterwards whether it added or removed map
  // layers; only then are the layers redrawn. Map drawing stops before the dialog, which gets the
  // map's network.
  TNetwerk& map = context_.Map().Netwerk();
  const std::size_t layers = map.Layers().size();
  context_.Map().StopDrawing();
  Tfrm3dMapOptions dialog(settings_, viewer_.Positions(), context_.Document().Model(), context_.Document().Options(),
                          &map, context_.Prompt(), this);
  dialog.OnApply = [this](const TViewPositions& positions) { ApplyOptions(positions); };
  dialog.exec();
  if (map.Layers().size() != layers) context_.Map().RedrawLayers();
}

// The camera goes back, and the panels and the picture follow, with no rebuild.
void Tfrm3dViewer::ResetCamera() {
  viewer_.ResetCamera();
  UpdateStatus();
  if (view_ != nullptr) view_->update();
}

// QDialog routes accept, reject and closing the window through done, so the viewer's state reaches
// settings_ on every close. The place is stored with the Normal state.
void Tfrm3dViewer::done(int result) {
  viewer_.Store(settings_);
  const QRect place = geometry();
  context_.Document().Options().Viewer3DWindow = {place.x(), place.y(), place.width(), place.height(),
                                                  TWindowState::Normal};
  QDialog::done(result);
}

// Does nothing for a model that CanShowViewer refuses. The agent calls back with its settings and
// triangles, and the window is built and run inside that callback, so the window's references to
// them never outlive the call. A TViewerError from the agent ends in an error message.
void ShowViewer(TCommandContext& context) {
  TModel& model = context.Document().Model();
  if (!CanShowViewer(model)) return;
  try {
    context.Vivi().Viewer.ShowViewer(
        model, context.Document().Options().Colors, ThreeDFlowPaths(context.Map().Netwerk()),
        [&](Map3dOptionsValue& settings, const std::vector<std::array<int, 3>>& triangles) {
          Tfrm3dViewer window(context, settings, triangles, context.Window());
          window.exec();
        });
  } catch (const TViewerError& error) {
    context.Prompt().Show(TMessageKind::Error, error.what());
  }
}

}  // namespace aquarond
