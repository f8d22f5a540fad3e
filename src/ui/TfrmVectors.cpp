/*
 * Builds a modal choice between arrows and circles from a TVectorChoice, keeps the spin boxes and
 * check boxes enabled to match the selected radio button, and reads the widgets back into a
 * TVectorChoice through Choice once the dialog is accepted.
 */
#include "TfrmVectors.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace aquarond {

TfrmVectors::TfrmVectors(const TVectorChoice& choice, bool arrowsOffered, bool circlesOffered, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Draw vectors or circles"));
  setObjectName(QStringLiteral("frmVectors"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  arrows_ = new QRadioButton(QStringLiteral("Maximum length of arrows"), this);
  arrows_->setObjectName(QStringLiteral("radioArrows"));
  length_ = new QSpinBox(this);
  length_->setObjectName(QStringLiteral("spinLength"));
  length_->setRange(0, 100);
  length_->setSingleStep(5);
  // Values outside 0 .. 100 in choice are clamped by the spin box, so Choice may return a
  // different MaxLength than was passed in.
  length_->setValue(choice.MaxLength);
  circles_ = new QRadioButton(QStringLiteral("Maximum size of circles"), this);
  circles_->setObjectName(QStringLiteral("radioCircles"));
  size_ = new QSpinBox(this);
  size_->setObjectName(QStringLiteral("spinSize"));
  size_->setRange(-100, 100);
  size_->setSingleStep(5);
  size_->setValue(choice.MaxSize);
  discs_ = new QCheckBox(QStringLiteral("Draw discs"), this);
  discs_->setObjectName(QStringLiteral("checkDiscs"));
  discs_->setChecked(choice.Discs);
  nonMarked_ = new QCheckBox(QStringLiteral("Non-marked nodes only"), this);
  nonMarked_->setObjectName(QStringLiteral("checkNonMarked"));
  nonMarked_->setChecked(choice.NonMarkedOnly);
  grid->addWidget(arrows_, 0, 0);
  grid->addWidget(length_, 0, 1);
  grid->addWidget(circles_, 1, 0);
  grid->addWidget(size_, 1, 1);
  grid->addWidget(discs_, 2, 0);
  grid->addWidget(nonMarked_, 3, 0);
  layout->addLayout(grid);
  // Arrows start selected when they were chosen and are offered, or when circles are not offered;
  // otherwise circles. Example: Arrows true, arrowsOffered false and circlesOffered true selects
  // circles.
  arrows_->setEnabled(arrowsOffered);
  circles_->setEnabled(circlesOffered);
  (choice.Arrows && arrowsOffered) || !circlesOffered ? arrows_->setChecked(true) : circles_->setChecked(true);
  // Only arrows_ is connected: both radio buttons share this parent and are auto-exclusive, so
  // checking circles also toggles arrows off.
  connect(arrows_, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
  UpdateEnabled();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Length belongs to arrows, size and discs to circles; "Non-marked nodes only" stays enabled in
// both modes.
void TfrmVectors::UpdateEnabled() {
  const bool arrows = arrows_->isChecked();
  length_->setEnabled(arrows);
  size_->setEnabled(!arrows);
  discs_->setEnabled(!arrows);
}

// Reads every widget as it stands, disabled ones included, in the field order of TVectorChoice.
TVectorChoice TfrmVectors::Choice() const {
  return {arrows_->isChecked(), length_->value(), size_->value(), discs_->isChecked(), nonMarked_->isChecked()};
}

}  // namespace aquarond
