/*
 * Collects the centre and radius of a hexagon in a modal form of three spin boxes. Ask builds the
 * dialog on the stack, runs it with exec and copies the three values out only when the user
 * accepts, so the getters are read while the dialog still exists.
 */
#include "TfrmHexagon.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

#include "THelpContext.h"
#include "support/HelpTopics.h"

namespace aquarond {

TfrmHexagon::TfrmHexagon(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Hexagon");
  setObjectName("frmHexagon");
  SetHelpContext(this, HelpContext::Hexagon);
  auto* layout = new QFormLayout(this);
  // Each box shows two decimals and keeps its value within low..high; the lambda returns the box
  // so the caller can store it as a member.
  const auto spin = [&](const char* name, double low, double high, double value) {
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(name);
    box->setDecimals(2);
    box->setRange(low, high);
    box->setValue(value);
    return box;
  };
  x_ = spin("spinCenterX", -1e9, 1e9, 0.0);
  y_ = spin("spinCenterY", -1e9, 1e9, 0.0);
  // The lower bound of 0.5 means an accepted radius is never zero or negative.
  radius_ = spin("spinRadius", 0.5, 10000000.0, 5000.0);
  layout->addRow("Centre x", x_);
  layout->addRow("Centre y", y_);
  layout->addRow("Radius", radius_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

double TfrmHexagon::CenterX() const { return x_->value(); }
double TfrmHexagon::CenterY() const { return y_->value(); }
double TfrmHexagon::Radius() const { return radius_->value(); }

bool TfrmHexagon::Ask(QWidget* parent, double& x, double& y, double& radius) {
  TfrmHexagon dialog(parent);
  // On Cancel, or when the window is closed, x, y and radius keep the caller's values.
  if (dialog.exec() != QDialog::Accepted) return false;
  x = dialog.CenterX();
  y = dialog.CenterY();
  radius = dialog.Radius();
  return true;
}

}  // namespace aquarond
