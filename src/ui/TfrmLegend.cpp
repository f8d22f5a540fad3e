/*
 * Tool window that draws a contour legend into an image and paints that image. ShowLayer copies
 * the range, interval, colour number and palette, then Render lays out and draws the legend into
 * picture_. paintEvent draws again when the image size differs from the window's size, and the
 * Copy shortcut renders and puts the image on the clipboard. When the layout asks to close, the
 * image is dropped and the window closes, emitting closed.
 */
#include "TfrmLegend.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QPainter>
#include <QShortcut>

#include "THelpContext.h"
#include "TQtCanvas.h"
#include "mapview/ContourLegend.h"
#include "mapview/TParTekening.h"
#include "support/HelpTopics.h"

namespace aquarond {

TfrmLegend::TfrmLegend(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmLegend"));
  SetHelpContext(this, HelpContext::Legend);
  setWindowTitle(QStringLiteral("Legend"));
  setMinimumSize(50, 100);
  resize(85, 300);
  auto* copy = new QShortcut(QKeySequence::Copy, this);
  connect(copy, &QShortcut::activated, this, [this] {
    Render();
    QApplication::clipboard()->setImage(picture_);
  });
}

void TfrmLegend::ShowLayer(const TParTekening& layer, const TPalette& palette) {
  minimum_ = layer.LegendMin;
  maximum_ = layer.LegendMax;
  interval_ = layer.Interval;
  colorNumber_ = layer.LegendColorNumber;
  palette_ = palette;
  Render();
  // The window is shown if it is already visible or the render produced an image. A layout that
  // closed the window leaves picture_ null, so the window stays hidden.
  if (isVisible() || !picture_.isNull()) show();
  update();
}

void TfrmLegend::Render() {
  TContourLegendLayout layout;
  {
    // The 1x1 image only gives the canvas a painter for measuring text; it is discarded after
    // layout.
    QImage measure(1, 1, QImage::Format_RGB32);  // a painter for the font's metrics
    const TQtCanvas metrics(measure);
    layout = LayoutContourLegend(minimum_, maximum_, interval_, colorNumber_, width(), height(), metrics);
  }
  if (layout.Close) {
    picture_ = QImage();
    close();
    return;
  }
  // The window is widened to fit the legend, never narrowed.
  if (layout.Width > width()) resize(layout.Width, height());
  QImage image(std::max(1, layout.Width), std::max(1, height()), QImage::Format_RGB32);
  TQtCanvas drawing(image);
  DrawContourLegend(drawing, layout, palette_, 0x00FFFFFF, 0x00000000);
  drawing.Flush();
  picture_ = image;
}

void TfrmLegend::paintEvent(QPaintEvent*) {
  // A resize makes the sizes differ, so the legend is laid out again for the new height.
  if (picture_.size() != size()) Render();
  QPainter painter(this);
  if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
}

void TfrmLegend::closeEvent(QCloseEvent* event) {
  emit closed();
  QWidget::closeEvent(event);
}

}  // namespace aquarond
