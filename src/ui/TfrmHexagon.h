#pragma once
/// The "Hexagon" dialog: centre and radius of a hexagon to start a grid with.

#include <QDialog>

class QDoubleSpinBox;

namespace aquarond {

/// Modal dialog: centre x and y (m) and the radius (0.5 .. 10000000 m, 5000 proposed).
class TfrmHexagon : public QDialog {
  Q_OBJECT
public:
  explicit TfrmHexagon(QWidget* parent = nullptr);
  double CenterX() const;
  double CenterY() const;
  double Radius() const;
  /// Asks the user; false when cancelled.
  static bool Ask(QWidget* parent, double& x, double& y, double& radius);

private:
  QDoubleSpinBox* x_ = nullptr;
  QDoubleSpinBox* y_ = nullptr;
  QDoubleSpinBox* radius_ = nullptr;
};

}  // namespace aquarond
