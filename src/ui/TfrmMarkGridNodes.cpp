/*
 * Builds the "Mark nodes" dialog from a proposed choice: two radio buttons share one spin box.
 * Choice reads the choice back. Ask is the modal entry point and answers nothing on Cancel.
 */
#include "TfrmMarkGridNodes.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace aquarond {

TfrmMarkGridNodes::TfrmMarkGridNodes(const TGridMarkChoice& proposed, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Mark nodes"));
  setObjectName(QStringLiteral("frmMarkGridNodes"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  angle_ = new QRadioButton(QStringLiteral("Angle (degrees) > "), this);
  angle_->setObjectName(QStringLiteral("radioAngle"));
  count_ = new QRadioButton(QStringLiteral("No. contact nodes >="), this);
  count_->setObjectName(QStringLiteral("radioContacts"));
  value_ = new QSpinBox(this);
  value_->setObjectName(QStringLiteral("spinValue"));
  // One spin box serves both criteria, so the 0 .. 360 range and the step of 10 also apply to a
  // count of contact nodes. A proposed Value outside the range is clamped by QSpinBox.
  value_->setRange(0, 360);
  value_->setSingleStep(10);
  grid->addWidget(angle_, 0, 0);
  grid->addWidget(count_, 1, 0);
  // Spanning both rows keeps the value beside either button.
  grid->addWidget(value_, 0, 1, 2, 1, Qt::AlignVCenter);
  layout->addLayout(grid);
  (proposed.ByAngle ? angle_ : count_)->setChecked(true);
  value_->setValue(proposed.Value);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("buttonOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("buttonCancel"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// ByAngle comes from the angle button alone, so it is false exactly when the count button is
// checked.
TGridMarkChoice TfrmMarkGridNodes::Choice() const { return {angle_->isChecked(), value_->value()}; }

std::optional<TGridMarkChoice> TfrmMarkGridNodes::Ask(const TGridMarkChoice& proposed, QWidget* parent) {
  TfrmMarkGridNodes dialog(proposed, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

}  // namespace aquarond
