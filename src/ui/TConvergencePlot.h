#pragma once
/// The convergence plot of the calculation window: the largest head change of every iteration
/// of a steady solve, on a logarithmic axis, with the accepted change (ERROR) as a line.

#include <QPointF>
#include <QWidget>
#include <vector>

namespace aquarond {

/// A small plot that keeps at most MaxPoints points: when it is full every other point goes,
/// so that a long solve still shows its whole course. Repainted when the window asks (Add).
class TConvergencePlot : public QWidget {
  Q_OBJECT
public:
  static constexpr std::size_t MaxPoints = 4000;

  explicit TConvergencePlot(QWidget* parent = nullptr);
  /// Starts an empty plot; error: the accepted change, drawn as a dashed line (0: none).
  void Clear(double error);
  /// Adds points (iteration, largest change) in the order of the iterations and repaints.
  void Add(const std::vector<QPointF>& points);
  /// The points kept.
  const std::vector<QPointF>& Points() const { return points_; }

  QSize sizeHint() const override { return {320, 140}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::vector<QPointF> points_;
  double error_ = 0.0;
};

}  // namespace aquarond
