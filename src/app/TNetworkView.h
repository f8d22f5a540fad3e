#pragma once
/// A plan view of the network: connections as lines, boundary nodes as dots, y upwards.

#include <QWidget>

namespace aquarond {

class TModel;

/// Draws the connections of the model fitted into the widget, keeping the scale equal in x and
/// y. Refers to the model (not owned); call update() after the network changed.
class TNetworkView : public QWidget {
  Q_OBJECT
public:
  explicit TNetworkView(const TModel& model, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {640, 400}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const TModel& model_;
};

}  // namespace aquarond
