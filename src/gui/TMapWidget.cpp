/*
 * Shows the model's network by letting a TNetwerk view draw into an off-screen image through a
 * TQtCanvas. Paint events only copy that image and overlay the blinking current-node marker and
 * the marks. Long drawings run in slices from a zero-interval timer so the event loop keeps
 * serving input; while a calculation runs, a drawing is done at once instead. A left press goes to
 * the point-click hook, panning, area zoom or node picking and dragging, in that order of
 * precedence. Esc backs out of these in a fixed order.
 */
#include "TMapWidget.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "TQtCanvas.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

namespace aquarond {

namespace {

/// Longest time one slice of a drawing keeps the event loop waiting, milliseconds.
constexpr qint64 SliceMilliseconds = 10;
/// Period of the current-node marker's blinking, milliseconds.
constexpr int BlinkMilliseconds = 200;
/// Period of "Blink marks", milliseconds.
constexpr int MarksMilliseconds = 300;

// Two decimals, left-aligned: x 12.5 and y 6 give "x = 12.50  y = 6.00".
QString CoordinateText(double x, double y) { return QString::asprintf("x = %-1.2f  y = %-1.2f", x, y); }

}  // namespace

TMapWidget::TMapWidget(TModel& model, TGlobalOptions& options, QWidget* parent)
    : QWidget(parent), model_(model), options_(options), view_(std::make_unique<TNetwerk>(model, options)) {
  setObjectName("mapWidget");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Every paint covers the whole widget with the image (or background while panning), so Qt need
  // not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(100, 80);

  // A zero interval fires on every idle pass of the event loop, giving one DrawSlice per pass.
  drawTimer_.setInterval(0);
  connect(&drawTimer_, &QTimer::timeout, this, &TMapWidget::DrawSlice);
  blinkTimer_.setInterval(BlinkMilliseconds);
  connect(&blinkTimer_, &QTimer::timeout, this, [this] {
    markerVisible_ = !markerVisible_;
    UpdateMarkerArea();
  });
  marksTimer_.setInterval(MarksMilliseconds);
  connect(&marksTimer_, &QTimer::timeout, this, [this] {
    marksLit_ = !marksLit_;
    update();
  });

  zoomAreaAction_ = new QAction(tr("Zoom area"), this);
  previousAction_ = new QAction(tr("&Previous view"), this);
  fitAction_ = new QAction(tr("&Fit to scale"), this);
  refreshAction_ = new QAction(tr("&Refresh"), this);
  panAction_ = new QAction(tr("Pan"), this);
  panAction_->setCheckable(true);
  connect(panAction_, &QAction::toggled, this, &TMapWidget::SetPanMode);
  previousAction_->setEnabled(false);
  connect(zoomAreaAction_, &QAction::triggered, this, &TMapWidget::StartZoomArea);
  connect(previousAction_, &QAction::triggered, this, &TMapWidget::PreviousView);
  connect(fitAction_, &QAction::triggered, this, &TMapWidget::Fit);
  connect(refreshAction_, &QAction::triggered, this, &TMapWidget::Redraw);
  connect(this, &TMapWidget::previousViewAvailable, previousAction_, &QAction::setEnabled);
  contextMenu_ = new QMenu(this);
  contextMenu_->addActions({zoomAreaAction_, previousAction_, fitAction_, refreshAction_});
  contextMenu_->addSeparator();
  contextMenu_->addAction(panAction_);
}

TMapWidget::~TMapWidget() {
  // The view is detached before the canvas it draws on is freed.
  view_->AttachCanvas(nullptr);
  canvas_.reset();
}

const QImage& TMapWidget::Picture() const {
  // Flushed so the returned image holds everything drawn so far.
  if (canvas_) canvas_->Flush();
  return image_;
}

void TMapWidget::SetMode(Tmode mode) {
  view_->SetMode(mode);
  // The marker blinks in every mode except drawing, and only when the model has nodes.
  SetBlinking(mode != moDraw && model_.NodeCount() > 0);
  update();
}

// --- drawing ---------------------------------------------------------------------------------------

void TMapWidget::StartDrawing(TRedrawKind kind) {
  if (!canvas_) return;  // not shown yet: the first resize draws
  // During a calculation the drawing is done in one call instead of in slices; drawingFinished is
  // still emitted.
  if (calculationRunning_) {
    drawTimer_.stop();
    view_->Redraw(kind);
    update();
    emit drawingFinished();
    return;
  }
  view_->StartRedraw(kind);
  drawTimer_.start();
  update();
}

void TMapWidget::DrawSlice() {
  QElapsedTimer clock;
  clock.start();
  // After SliceMilliseconds the slice returns with the timer still running, so the next idle pass
  // goes on where this one stopped.
  while (view_->DrawStep()) {
    if (clock.elapsed() >= SliceMilliseconds) {
      update();
      return;
    }
  }
  drawTimer_.stop();
  update();
  emit drawingFinished();
}

void TMapWidget::Redraw() {
  // Drawing mode redraws the layers, every other mode the network.
  if (view_->Mode() == moDraw)
    RedrawLayers();
  else
    RedrawNetwork();
}

void TMapWidget::RedrawNetwork() { StartDrawing(TRedrawKind::Network); }

void TMapWidget::RedrawLayers() { StartDrawing(TRedrawKind::Layers); }

void TMapWidget::StopDrawing() {
  // With no drawing in progress nothing is emitted, so drawingFinished comes once per drawing.
  if (!view_->Drawing()) return;
  view_->StopDrawing();
  drawTimer_.stop();
  update();
  emit drawingFinished();
}

// --- zoom, fit, current node ----------------------------------------------------------------------

void TMapWidget::AfterZoom(bool done) {
  if (!done) {
    QApplication::beep();
    return;
  }
  emit previousViewAvailable(view_->PreviousViewAvailable());
  // After an accepted zoom the current node's coordinates go to the status line.
  if (const Tnode* current = model_.Node(model_.CurrentNode)) ShowCoordinates(current->X, current->Y);
  Redraw();
}

void TMapWidget::ShowCoordinates(double x, double y) { emit statusText(CoordinateText(x, y)); }

// A refused zoom leaves the map as it was and a drawing in progress goes on; a new view starts a
// new drawing.

void TMapWidget::ZoomIn() { AfterZoom(view_->ZoomIn()); }

void TMapWidget::ZoomOut() { AfterZoom(view_->ZoomOut()); }

void TMapWidget::Fit() {
  view_->Fit();
  // Fitting may choose another current node; it is announced whenever there is one.
  if (model_.CurrentNode > 0) emit currentNodeChanged(model_.CurrentNode);
  Redraw();
}

void TMapWidget::PreviousView() {
  if (!view_->PreviousView()) {
    QApplication::beep();
    return;
  }
  // After going back there is no earlier view left, so the action is disabled.
  emit previousViewAvailable(false);
  Redraw();
}

void TMapWidget::StartZoomArea() {
  if (rubberBand_) return;
  zoomArea_ = true;
  setCursor(Qt::CrossCursor);
}

void TMapWidget::EndZoomArea() {
  // The band is drawn once more over its last position, which takes it away, as mouseMoveEvent
  // relies on when it moves the corner.
  if (rubberBand_ && canvas_)
    TNetwerk::DrawRubberBand(*canvas_, {pressPoint_.x(), pressPoint_.y()}, {bandCorner_.x(), bandCorner_.y()});
  rubberBand_ = false;
  zoomArea_ = false;
  unsetCursor();
  update();
}

void TMapWidget::SetPanMode(bool on) {
  panMode_ = on;
  // The action is set only when it differs, as when Escape turns panning off.
  if (panAction_->isChecked() != on) panAction_->setChecked(on);
  if (on)
    setCursor(Qt::OpenHandCursor);
  else
    unsetCursor();
}

void TMapWidget::ModelReplaced() {
  view_->StartLineMarker();
  view_->Fit();  // the node nearest to the model's centre becomes current
  if (model_.CurrentNode > 0) emit currentNodeChanged(model_.CurrentNode);
  SetBlinking(view_->Mode() != moDraw && model_.NodeCount() > 0);
  Redraw();
}

void TMapWidget::SetCurrentNode(int number) {
  if (!model_.Node(number)) return;
  UpdateMarkerArea();  // where the marker was
  // MakeCurrent tells whether the view moved to show the node; only then is the map redrawn.
  const bool moved = view_->MakeCurrent(number);
  emit currentNodeChanged(number);
  if (moved) Redraw();
  // The marker is shown at once at its new place instead of waiting out an invisible half-period.
  markerVisible_ = true;
  UpdateMarkerArea();
}

bool TMapWidget::SetNodeMark(int number, bool state) {
  Tnode* node = model_.Node(number);
  if (!node || !view_->SetNodeMark(*node, state)) return false;
  update();
  return true;
}

void TMapWidget::StartLineMarker() { view_->StartLineMarker(); }

TLineMarkResult TMapWidget::ExtendLineMarker(int number) {
  TLineMarkResult result = view_->LineMarkTo(number);
  if (!result.ReachedTarget) QApplication::beep();
  update();
  return result;
}

// --- blinking ----------------------------------------------------------------------------------------

void TMapWidget::SetCalculationRunning(bool on) {
  calculationRunning_ = on;
  if (on) {
    // A calculation stops drawing and blinking; when it ends, blinking returns under the usual
    // rule.
    StopDrawing();
    SetBlinking(false);
  } else {
    SetBlinking(view_->Mode() != moDraw && model_.NodeCount() > 0);
  }
}

void TMapWidget::SetNodeDragging(bool on) {
  nodeDragging_ = on;
  // Switching dragging on or off drops any drag in progress.
  nodeDrag_ = false;
}

void TMapWidget::Escape() {
  // Esc cancels, in this order: a node drag, an area zoom, pan mode, and last a drawing in
  // progress.
  if (nodeDrag_) {
    nodeDrag_ = false;
    emit nodeDragCancelled();
  } else if (zoomArea_ || rubberBand_)
    EndZoomArea();
  else if (panMode_)
    SetPanMode(false);
  else
    StopDrawing();
}

void TMapWidget::SetBlinking(bool on) {
  // No blinking during a calculation, whatever the caller asks; the marker is hidden then too.
  if (calculationRunning_) on = false;
  blinking_ = on;
  markerVisible_ = on;
  if (on)
    blinkTimer_.start();
  else
    blinkTimer_.stop();
  UpdateMarkerArea();
}

void TMapWidget::SetBlinkMarks(bool on) {
  blinkMarks_ = on;
  // The marks start lit on every switch.
  marksLit_ = true;
  if (on)
    marksTimer_.start();
  else
    marksTimer_.stop();
  update();
}

void TMapWidget::UpdateMarkerArea() {
  const Tnode* current = model_.Node(model_.CurrentNode);
  TPixelPoint point;
  // Only a node that ToScreen places within 100000 pixels either way is repainted: a node at (50,
  // 40) repaints x 44 to 56 and y 34 to 46.
  if (current && view_->ToScreen(current->X, current->Y, point) && std::abs(point.X) < 100000 &&
      std::abs(point.Y) < 100000)
    update(point.X - 6, point.Y - 6, 13, 13);  // the marker reaches 5 pixels from the node
}

void TMapWidget::MapOptionsApplied() {
  // The drawing stops before listeners apply the new options, and a new one starts after.
  StopDrawing();
  emit mapOptionsChanged();
  Redraw();
}

// --- events ----------------------------------------------------------------------------------------

void TMapWidget::paintEvent(QPaintEvent*) {
  if (canvas_) canvas_->Flush();
  QPainter painter(this);
  if (panning_) {
    // The picture shifted by the drag; the uncovered strips in the background colour.
    painter.fillRect(rect(), ToQColor(view_->BackgroundColor()));
    painter.drawImage(dragOffset_, image_);
    return;
  }
  painter.drawImage(0, 0, image_);
  // The overlay is painted onto the widget, not into the image, so blinking never alters the
  // image.
  TQtCanvas overlay(painter, width(), height());
  if (blinkMarks_) view_->DrawMarks(overlay, marksLit_);
  if (markerVisible_) view_->DrawNodeMarker(overlay);
}

void TMapWidget::resizeEvent(QResizeEvent*) {
  // A resize replaces image and canvas: the drawing stops first and the view is detached before
  // the old canvas goes.
  StopDrawing();
  view_->AttachCanvas(nullptr);
  canvas_.reset();
  image_ = QImage(size(), QImage::Format_RGB32);
  image_.fill(ToQColor(view_->BackgroundColor()));
  canvas_ = std::make_unique<TQtCanvas>(image_);
  view_->AttachCanvas(canvas_.get());
  // Resize may choose another current node; it is announced only when it changed.
  const int current = model_.CurrentNode;
  view_->Resize(width(), height(), window()->isMaximized());
  if (model_.CurrentNode != current) emit currentNodeChanged(model_.CurrentNode);
  Redraw();
}

void TMapWidget::mousePressEvent(QMouseEvent* event) {
  const bool left = event->button() == Qt::LeftButton;
  // The PointClick hook sees left and right clicks first, outside pan and area zoom, in model
  // coordinates; returning true consumes the click.
  if (PointClick && !panMode_ && !zoomArea_ && (left || event->button() == Qt::RightButton)) {
    const QPoint at = event->position().toPoint();
    if (PointClick(left, view_->ModelX(at.x()), view_->ModelY(at.y()))) return;
  }
  if (!left) return;
  // Blinking pauses while the left button is held; the release resumes it when blinking_ is set.
  blinkTimer_.stop();
  const QPoint point = event->position().toPoint();
  pressPoint_ = point;
  if (panMode_) {
    StopDrawing();
    // A press in pan mode also makes the node nearest the pointer current.
    const int nearest = view_->Pick(point.x(), point.y());
    if (nearest > 0) {
      model_.CurrentNode = nearest;
      emit currentNodeChanged(nearest);
    }
    panning_ = true;
    dragOffset_ = {};
    setCursor(Qt::ClosedHandCursor);
    return;
  }
  if (zoomArea_) {
    StopDrawing();
    rubberBand_ = true;
    bandCorner_ = point;
    // The band starts at zero size at the press point.
    TNetwerk::DrawRubberBand(*canvas_, {pressPoint_.x(), pressPoint_.y()}, {bandCorner_.x(), bandCorner_.y()});
    update();
    return;
  }
  const int picked = view_->Pick(point.x(), point.y());
  emit nodePicked(picked);
  // A drag starts only when dragging is on and a node was picked.
  nodeDrag_ = nodeDragging_ && picked > 0;
}

void TMapWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const double x = view_->ModelX(point.x()), y = view_->ModelY(point.y());
  if (panning_) {
    // While panning only the offset changes and paintEvent shifts the image; the view is panned
    // once, on release.
    dragOffset_ = point - pressPoint_;
    ShowCoordinates(x, y);
    update();
    return;
  }
  if (rubberBand_) {
    TNetwerk::DrawRubberBand(*canvas_, {pressPoint_.x(), pressPoint_.y()}, {bandCorner_.x(), bandCorner_.y()});
    bandCorner_ = point;
    TNetwerk::DrawRubberBand(*canvas_, {pressPoint_.x(), pressPoint_.y()}, {bandCorner_.x(), bandCorner_.y()});
    ShowCoordinates(x, y);
    update();
    return;
  }
  if (nodeDrag_ && (event->buttons() & Qt::LeftButton)) {
    // nodeDragged carries the model position, whether Ctrl is held and whether the pointer is
    // inside the view.
    emit nodeDragged(x, y, (event->modifiers() & Qt::ControlModifier) != 0, view_->IsInside(point.x(), point.y()));
  }
  if (zoomArea_) ShowCoordinates(x, y);
  emit pointerMoved(view_->Pick(point.x(), point.y()), x, y);
}

void TMapWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  if (nodeDrag_) {
    nodeDrag_ = false;
    emit nodeDragEnded();
  }
  if (panning_) {
    panning_ = false;
    const QPoint drag = point - pressPoint_;
    dragOffset_ = {};
    setCursor(Qt::OpenHandCursor);
    // Press at (100, 100) and release at (130, 90) pan the view by (30, -10).
    view_->Pan(drag.x(), drag.y());
    Redraw();
  } else if (rubberBand_) {
    bandCorner_ = point;
    EndZoomArea();
    // A rectangle ZoomToRectangle refuses keeps the view and is reported as an error.
    if (!view_->ZoomToRectangle({pressPoint_.x(), pressPoint_.y()}, {point.x(), point.y()})) {
      emit errorOccurred(tr("The zoom area is empty"));
    } else {
      emit previousViewAvailable(true);
      if (model_.CurrentNode > 0) emit currentNodeChanged(model_.CurrentNode);
      Redraw();
    }
  }
  if (blinking_) blinkTimer_.start();
}

void TMapWidget::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Plus: ZoomIn(); return;
    case Qt::Key_Minus: ZoomOut(); return;
    case Qt::Key_Escape: Escape(); return;
    default: QWidget::keyPressEvent(event);
  }
}

void TMapWidget::wheelEvent(QWheelEvent* event) {
  // Angles add up so that each 120 units zoom one step: two deltas of 60 zoom in once, a delta of
  // 240 twice.
  wheelAngle_ += event->angleDelta().y();
  for (; wheelAngle_ >= 120; wheelAngle_ -= 120) ZoomIn();
  for (; wheelAngle_ <= -120; wheelAngle_ += 120) ZoomOut();
  event->accept();
}

void TMapWidget::contextMenuEvent(QContextMenuEvent* event) {
  // No menu while blocked or during a band drag; the previous-view action is brought up to date
  // first.
  if (contextMenuBlocked_ || rubberBand_) return;
  previousAction_->setEnabled(view_->PreviousViewAvailable());
  contextMenu_->popup(event->globalPos());
}

}  // namespace aquarond
