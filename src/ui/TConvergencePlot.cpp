/*
 * Keeps the largest head change of each iteration and draws them as a line on a logarithmic axis
 * that spans whole decades, with a dashed line at the accepted change. Clear starts a plot and
 * sets the accepted change. Add appends points and starts over when an iteration does not follow
 * the last one. paintEvent maps iterations linearly and changes by log10 into a framed area.
 */
#include "TConvergencePlot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace aquarond {

namespace {
/// Changes below this are drawn at the bottom of the axis (a change of 0 has no logarithm).
constexpr double Floor = 1e-12;
}  // namespace

TConvergencePlot::TConvergencePlot(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ConvergencePlot"));
  setMinimumHeight(50);
  setToolTip(QStringLiteral("Largest head change of every iteration (logarithmic); dashed: the accepted change"));
}

void TConvergencePlot::Clear(double error) {
  points_.clear();
  error_ = error;
  update();
}

void TConvergencePlot::Add(const std::vector<QPointF>& points) {
  if (points.empty()) return;
  for (const QPointF& point : points) {
    // An iteration that is not greater than the last kept one means a new solve has started, so
    // the old course is dropped before the point is kept.
    if (!points_.empty() && point.x() <= points_.back().x()) points_.clear();  // a new solve ("&Run" again)
    points_.push_back(point);
    // On reaching MaxPoints, points 0, 2, 4, ... are compacted in place, so 4000 points become
    // 2000. The first point is always kept, so the plot still starts at the first iteration, only
    // at half the density.
    if (points_.size() >= MaxPoints) {
      std::size_t kept = 0;
      for (std::size_t i = 0; i < points_.size(); i += 2) points_[kept++] = points_[i];
      points_.resize(kept);
    }
  }
  update();
}

void TConvergencePlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  const QFontMetrics metrics(font());
  // The left margin fits a decade label as wide as "1e-00", and the bottom margin fits the
  // iteration text.
  const QRect area = rect().adjusted(metrics.horizontalAdvance("1e-00") + 8, 6, -8, -metrics.height() - 4);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(area);
  if (points_.empty() || area.width() < 10 || area.height() < 10) return;

  // Whole decades around the changes and the accepted change.
  double low = error_ > 0.0 ? error_ : Floor, high = low;
  for (const QPointF& point : points_) {
    const double change = std::max(point.y(), Floor);
    low = std::min(low, change);
    high = std::max(high, change);
  }
  // Example: changes from 3e-5 to 0.2 give bottom = floor(-4.52) = -5 and top = ceil(-0.70) = 0.
  // Top is at least bottom + 1, so the divisor in y is never zero.
  const int bottom = static_cast<int>(std::floor(std::log10(low)));
  const int top = std::max(bottom + 1, static_cast<int>(std::ceil(std::log10(high))));
  // At least 2, so lastIteration - 1 in x is never zero when only iteration 1 has been plotted.
  const double lastIteration = std::max(2.0, points_.back().x());
  const auto x = [&](double iteration) {
    return area.left() + (iteration - 1.0) / (lastIteration - 1.0) * area.width();
  };
  const auto y = [&](double change) {
    const double decade = std::log10(std::max(change, Floor));
    return area.bottom() - (decade - bottom) / (top - bottom) * area.height();
  };

  painter.setPen(palette().color(QPalette::Text));
  // Labels at every step-th decade: 10 decades give step 2, and fewer than 8 decades give a label
  // at every decade.
  const int step = std::max(1, (top - bottom) / 4);
  for (int decade = bottom; decade <= top; decade += step) {
    const double at = y(std::pow(10.0, decade));
    painter.drawText(QRectF(0, at - metrics.height() / 2.0, area.left() - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1e%1").arg(decade));
  }
  painter.drawText(QRect(area.left(), area.bottom() + 2, area.width(), metrics.height()), Qt::AlignRight,
                   QStringLiteral("iteration %1").arg(static_cast<long long>(points_.back().x())));

  painter.setRenderHint(QPainter::Antialiasing);
  if (error_ > 0.0) {
    painter.setPen(QPen(QColor(0, 140, 0), 1, Qt::DashLine));
    painter.drawLine(QPointF(area.left(), y(error_)), QPointF(area.right(), y(error_)));
  }
  QPainterPath path(QPointF(x(points_.front().x()), y(points_.front().y())));
  for (const QPointF& point : points_) path.lineTo(x(point.x()), y(point.y()));
  painter.setPen(QPen(QColor(0, 70, 200), 1.5));
  painter.drawPath(path);
}

}  // namespace aquarond
