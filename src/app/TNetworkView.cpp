/*
 * Paints the model's network in plan view with one scale for x and y. The model's extent is fitted
 * into the widget with a 12-pixel margin. Each connection is drawn once as a thin line and each
 * boundary node as a small dot. A model without nodes shows the text "No model".
 */
#include "TNetworkView.h"

#include <QPainter>
#include <algorithm>

#include "model/TModel.h"

namespace aquarond {

TNetworkView::TNetworkView(const TModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  setMinimumSize(200, 150);
}

void TNetworkView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (model_.NodeCount() == 0) {
    painter.drawText(rect(), Qt::AlignCenter, tr("No model"));
    return;
  }
  constexpr double Margin = 12.0;  // pixels
  // The 1e-9 floor keeps the scale finite when all nodes share an x or a y.
  const double width = std::max(model_.Width(), 1e-9);
  const double height = std::max(model_.Height(), 1e-9);
  // Pixels per model unit, equal in x and y so the network keeps its shape.
  const double scale = std::min((this->width() - 2 * Margin) / width, (this->height() - 2 * Margin) / height);
  // The spare room in the axis that does not limit the scale is split evenly, centring the
  // drawing.
  const double offsetX = (this->width() - width * scale) / 2;
  const double offsetY = (this->height() - height * scale) / 2;
  auto toScreen = [&](const Tnode& node) {
    // Screen y grows downwards, so model y is measured up from the widget's bottom.
    return QPointF(offsetX + (node.X - model_.XMin) * scale, this->height() - offsetY - (node.Y - model_.YMin) * scale);
  };
  painter.setRenderHint(QPainter::Antialiasing);
  // Pen width 0 is Qt's cosmetic one-pixel pen, whatever the scale.
  painter.setPen(QPen(QColor(0x28, 0x8C, 0xE6), 0));
  for (int i = 1; i <= model_.NodeCount(); ++i) {
    const Tnode& node = *model_.Node(i);
    for (int j = 1; j <= node.Neighbours.Count(); ++j) {
      const Tnode& other = *node.Neighbours.Get(j);
      if (other.Number > node.Number) painter.drawLine(toScreen(node), toScreen(other));  // each connection once
    }
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xA0, 0x00, 0x00));
  for (int i = 1; i <= model_.NodeCount(); ++i) {
    const Tnode& node = *model_.Node(i);
    if (node.IsBoundary()) painter.drawEllipse(toScreen(node), 2.0, 2.0);
  }
}

}  // namespace aquarond
