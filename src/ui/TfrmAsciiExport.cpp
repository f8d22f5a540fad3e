/*
 * A dialog that offers the layout variants of a special ASCII export as radio buttons, one per
 * entry of LayoutTexts. Each button is labelled with the extension proposed for that variant. The
 * buttons are kept in variant order, so the index of the checked button is the variant. Ask runs
 * the dialog and gives either that index or nothing when cancelled.
 */
#include "TfrmAsciiExport.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "THelpContext.h"
#include "support/HelpTopics.h"

namespace aquarond {

namespace {

/// What each layout variant writes per node, in variant order.
const char* const LayoutTexts[] = {
    "Parameter file: the value, one node per line",
    "x, y and the value",
    "x, y and the value of the marked nodes only",
    "x, y, h0 and c, t, h, q of every aquifer, label 1",
    "Node number and the value",
    "Node number, h0 and c, t, h, q of every aquifer, label 1",
    "Node number, x and y",
    "CSV table of every node: x, y, h0, c, t, h, q of every aquifer and every label set",
};

}  // namespace

TfrmAsciiExport::TfrmAsciiExport(const QString& quantity, const std::vector<QString>& extensions, QWidget* parent)
    : QDialog(parent) {
  setObjectName("frmAsciiExport");
  SetHelpContext(this, HelpContext::AsciiExport);
  setWindowTitle("Export special ASCII file");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("Layout of the file of " + quantity, this);
  auto* groupLayout = new QVBoxLayout(group);
  int variant = 0;
  for (const char* text : LayoutTexts) {
    // Extensions are matched to variants by position. Variants beyond the end of the vector show
    // empty parentheses, and extra extensions are ignored. For example, six extensions leave
    // variants 6 and 7 labelled "()".
    const QString extension = variant < static_cast<int>(extensions.size()) ? extensions[variant] : QString();
    auto* button = new QRadioButton(QString("%1  (%2)").arg(text, extension), group);
    groupLayout->addWidget(button);
    // The push order makes the index in layouts_ equal to the variant number that Variant()
    // returns.
    layouts_.push_back(button);
    ++variant;
  }
  // Variant 1, "x, y and the value", is preselected. Index 1 always exists because LayoutTexts has
  // eight entries.
  layouts_[1]->setChecked(true);
  layout->addWidget(group);
  layout->addWidget(
      new QLabel("Import reads the parameter file, the x-y-value, the every-aquifer x-y and the CSV layouts back,\n"
                 "each chosen by the extension of the file.",
                 this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// This scans for the checked button. The buttons share one group box, so radio auto-exclusivity
// allows at most one to be checked.
int TfrmAsciiExport::Variant() const {
  for (std::size_t variant = 0; variant < layouts_.size(); ++variant)
    if (layouts_[variant]->isChecked()) return static_cast<int>(variant);
  // With no button checked, variant 0 is reported.
  return 0;
}

// An out-of-range variant is ignored and leaves the current choice.
void TfrmAsciiExport::SetVariant(int variant) {
  if (variant >= 0 && variant < static_cast<int>(layouts_.size()))
    layouts_[static_cast<std::size_t>(variant)]->setChecked(true);
}

std::optional<int> TfrmAsciiExport::Ask(const QString& quantity, const std::vector<QString>& extensions,
                                        QWidget* parent) {
  TfrmAsciiExport dialog(quantity, extensions, parent);
  // A cancel gives nullopt, so variant 0 stays distinguishable from "no export".
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Variant();
}

}  // namespace aquarond
