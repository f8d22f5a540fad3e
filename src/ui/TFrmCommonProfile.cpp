/*
 * A stay-on-top tool window that shows the picture a TProfView draws, with a rubber-band zoom in,
 * zoom out, fit and copy. Draw renders the view into an off-screen image. The inner canvas widget
 * only paints that image and forwards the mouse to Press, Move and Release. With zoom in checked,
 * these draw and erase an XOR band on the image and hand its corners to the view; without it, a
 * click goes to EditOptions. Open places the window from the TPersistentProf settings, and
 * closeEvent writes the placement back.
 */
#include "TFrmCommonProfile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "TQtCanvas.h"
#include "TQtPrompt.h"
#include "options/TGlobalOptions.h"
#include "options/TPersistentProf.h"
#include "support/Errors.h"

namespace aquarond {

namespace {

/// The rubber band of a zoom.
constexpr TColor BandColor = MakeColor(255, 255, 0);

// The QFontMetrics is captured by value, so the width function remains usable after this returns.
TTextMetrics MetricsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  return {[metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); },
          metrics.height()};
}

}  // namespace

/// The client area: shows the picture and passes the mouse on to the window.
class TProfCanvasWidget : public QWidget {
public:
  explicit TProfCanvasWidget(TFrmCommonProfile& window) : QWidget(&window), window_(window) {
    setObjectName(QStringLiteral("profileCanvas"));
    setMouseTracking(true);
    setMinimumSize(120, 80);
  }
  QSize sizeHint() const override { return {400, 200}; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Only the cached picture is painted; rendering happens in Draw.
    painter.drawImage(0, 0, window_.picture_);
  }
  void resizeEvent(QResizeEvent*) override {
    // While the window is hidden a resize renders nothing; Open draws after showing it.
    if (window_.isVisible()) window_.Draw();
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) window_.Press(event->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* event) override { window_.Move(event->position().toPoint()); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) window_.Release(event->position().toPoint());
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    // No menu during a band drag. The zoom out state is refreshed first, because the view's zoom
    // can have changed since the last Draw.
    if (window_.dragging_) return;
    window_.zoomOut_->setEnabled(window_.view_->CanZoomOut());
    QMenu menu(this);
    menu.addAction(window_.zoomIn_);
    menu.addAction(window_.zoomOut_);
    menu.addAction(window_.fit_);
    menu.exec(event->globalPos());
  }

private:
  TFrmCommonProfile& window_;
};

TFrmCommonProfile::TFrmCommonProfile(std::unique_ptr<TProfView> view, TPersistentProf& settings, const TModel& model,
                                     const TGlobalOptions& options, const QString& caption, const QString& fitCaption,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      model_(model),
      options_(options),
      settings_(settings),
      view_(std::move(view)) {
  setWindowTitle(caption);
  // Closing only hides the window, so the view and its zoom remain for the next Open.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  canvas_ = new TProfCanvasWidget(*this);
  layout->addWidget(canvas_, 1);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("profileStatus"));
  status_->setMinimumHeight(status_->fontMetrics().height() + 4);
  layout->addWidget(status_);

  zoomIn_ = new QAction(QStringLiteral("Zoom &in"), this);
  zoomIn_->setObjectName(QStringLiteral("actionProfileZoomIn"));
  zoomIn_->setCheckable(true);
  connect(zoomIn_, &QAction::toggled, this, &TFrmCommonProfile::SetZoomMode);
  zoomOut_ = new QAction(QStringLiteral("Zoom &out"), this);
  zoomOut_->setObjectName(QStringLiteral("actionProfileZoomOut"));
  zoomOut_->setEnabled(false);
  connect(zoomOut_, &QAction::triggered, this, [this] {
    if (view_->ZoomOut()) Draw();
    zoomOut_->setEnabled(view_->CanZoomOut());
  });
  // Ctrl+C belongs to this window while it is active (the main window's Ctrl+C copies the map).
  auto* copy = new QAction(this);
  copy->setShortcut(QKeySequence::Copy);
  // With WindowShortcut the copy fires only while this window is the active one.
  copy->setShortcutContext(Qt::WindowShortcut);
  addAction(copy);
  connect(copy, &QAction::triggered, this, &TFrmCommonProfile::CopyToClipboard);
  fit_ = new QAction(fitCaption, this);
  fit_->setObjectName(QStringLiteral("actionProfileFit"));
  connect(fit_, &QAction::triggered, this, [this] {
    view_->FitToScale();
    Draw();
  });
}

TFrmCommonProfile::~TFrmCommonProfile() = default;

QWidget* TFrmCommonProfile::Canvas() const { return canvas_; }

// The remembered rectangle is kept when both its sides are at least MinimumVisible and its overlap
// with the work area is at least MinimumVisible in both directions. Otherwise it goes 30 px right
// and 10 px down from the main window's corner, each side raised to at least MinimumVisible. For
// example, a rectangle wholly off the screen has an empty overlap and is moved next to the main
// window.
QRect TFrmCommonProfile::Placement(const QRect& remembered, const QRect& workArea, const QPoint& mainTopLeft) {
  const QRect inside = remembered.intersected(workArea);
  const bool tooSmall = remembered.width() < MinimumVisible || remembered.height() < MinimumVisible;
  if (!tooSmall && inside.width() >= MinimumVisible && inside.height() >= MinimumVisible) return remembered;
  return {mainTopLeft + QPoint(30, 10),
          QSize(std::max(remembered.width(), MinimumVisible), std::max(remembered.height(), MinimumVisible))};
}

void TFrmCommonProfile::Open() {
  const TWindowPlacement& remembered = settings_.Window;
  // Used only when no screen is found.
  QRect workArea(0, 0, 1920, 1080);
  if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
    workArea = screen->availableGeometry();
  const QPoint mainTopLeft = parentWidget() ? parentWidget()->window()->geometry().topLeft() : workArea.topLeft();
  const QRect place =
      Placement({remembered.Left, remembered.Top, remembered.Width, remembered.Height}, workArea, mainTopLeft);
  resize(place.size());
  move(place.topLeft());
  settings_.Shown = true;
  // Size and position are set before showMaximized, so leaving the maximized state returns to
  // them.
  if (remembered.State == TWindowState::Maximized)
    showMaximized();
  else
    show();
  view_->DataChanged();
  Draw();
}

void TFrmCommonProfile::Rebuild() {
  view_->DataChanged();
  Draw();
}

void TFrmCommonProfile::Draw() {
  const QSize size = canvas_->size();
  // At least 1 by 1, so a collapsed canvas still gives an image to draw into.
  QImage image(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32);
  QString failure;
  {
    TQtCanvas canvas(image);
    TCanvasGraphPlotter plotter(canvas, MetricsOf(canvas_->font()));
    try {
      view_->Draw(plotter, image.width(), image.height(), model_, options_.Colors);
    } catch (const TDataError& error) {
      failure = QString::fromStdString(error.what());
    }
  }
  picture_ = image;
  // The new picture has no band, so any drag ends.
  dragging_ = false;
  zoomOut_->setEnabled(view_->CanZoomOut());
  canvas_->update();
  if (!failure.isEmpty()) ShowMessage(nullptr, this, TMessageKind::Error, failure);
}

void TFrmCommonProfile::ToggleBand() {
  TQtCanvas canvas(picture_);
  // In XOR mode, drawing the same rectangle twice restores the pixels, so each ToggleBand either
  // shows or erases the band without redrawing the picture.
  canvas.SetXorMode(true);
  canvas.SetPenColor(BandColor);
  const QRect band = QRect(bandStart_, bandEnd_).normalized();
  canvas.Polyline({{band.left(), band.top()},
                   {band.right(), band.top()},
                   {band.right(), band.bottom()},
                   {band.left(), band.bottom()},
                   {band.left(), band.top()}});
  canvas.Flush();
  canvas_->update();
}

void TFrmCommonProfile::SetZoomMode(bool on) {
  canvas_->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
  if (!on) {
    // A band still on the picture is erased before zoom mode ends.
    if (dragging_) ToggleBand();
    dragging_ = false;
    status_->clear();
  }
}

void TFrmCommonProfile::Press(const QPoint& at) {
  if (!zoomIn_->isChecked()) {
    // Outside zoom mode a left click calls EditOptions, and the picture is rebuilt only when it
    // returns true.
    if (EditOptions()) Rebuild();
    return;
  }
  if (!view_->HasRecords()) return;
  dragging_ = true;
  bandStart_ = bandEnd_ = at;
  ToggleBand();
}

void TFrmCommonProfile::Move(const QPoint& at) {
  if (!zoomIn_->isChecked() || !view_->HasRecords()) return;
  char text[160];
  // The status line shows the mouse position in the view's data coordinates, with two decimals.
  std::snprintf(text, sizeof text, "x = %-1.2f  y = %-1.2f", view_->DataX(at.x()), view_->DataY(at.y()));
  status_->setText(QString::fromLatin1(text));
  if (!dragging_) return;
  // The band is erased at its old corner and drawn at the new one.
  ToggleBand();
  bandEnd_ = at;
  ToggleBand();
}

void TFrmCommonProfile::Release(const QPoint& at) {
  if (!dragging_) return;
  ToggleBand();
  dragging_ = false;
  bandEnd_ = at;
  // If ZoomIn refuses the band, zoom mode stays on so another band can be dragged.
  if (view_->ZoomIn(bandStart_.x(), bandStart_.y(), bandEnd_.x(), bandEnd_.y())) {
    zoomIn_->setChecked(false);
    Draw();
  }
}

QString TFrmCommonProfile::StatusText() const { return status_->text(); }

void TFrmCommonProfile::CopyToClipboard() { QApplication::clipboard()->setImage(picture_); }

void TFrmCommonProfile::closeEvent(QCloseEvent* event) {
  // When maximized, normalGeometry is stored so that the next Open restores the unmaximized size.
  const QRect place = isMaximized() ? normalGeometry() : geometry();
  settings_.Window = {place.left(), place.top(), place.width(), place.height(),
                      isMaximized()   ? TWindowState::Maximized
                      : isMinimized() ? TWindowState::Minimized
                                      : TWindowState::Normal};
  settings_.Shown = false;
  // Unchecking zoom in runs SetZoomMode through toggled, which erases a band and clears the status
  // text.
  zoomIn_->setChecked(false);
  QWidget::closeEvent(event);
  emit closed();
}

}  // namespace aquarond
