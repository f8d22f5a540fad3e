/*
 * A modal dialog with one spin box for the number of aquifers, limited to 1 to MaxAquifers and
 * starting at 1. Ask runs it on the stack and turns a cancel into 0.
 */
#include "TfrmAquifers.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include "THelpContext.h"
#include "support/HelpTopics.h"
#include "support/Limits.h"

namespace aquarond {

TfrmAquifers::TfrmAquifers(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Aquifers");
  setObjectName("frmAquifers");
  SetHelpContext(this, HelpContext::Aquifers);
  auto* layout = new QFormLayout(this);
  spin_ = new QSpinBox(this);
  spin_->setObjectName("spinAquifers");
  // Because the lowest value is 1, a count of 0 can only mean a cancel in Ask.
  spin_->setRange(1, MaxAquifers);
  spin_->setValue(1);
  layout->addRow("Number of aquifers", spin_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int TfrmAquifers::AquiferCount() const { return spin_->value(); }

// QSpinBox clamps the value to its range: 0 becomes 1, and anything above MaxAquifers becomes
// MaxAquifers.
void TfrmAquifers::SetAquiferCount(int count) { spin_->setValue(count); }

int TfrmAquifers::Ask(QWidget* parent) {
  TfrmAquifers dialog(parent);
  // 0 is returned on cancel; an accepted dialog always gives at least 1.
  return dialog.exec() == QDialog::Accepted ? dialog.AquiferCount() : 0;
}

}  // namespace aquarond
