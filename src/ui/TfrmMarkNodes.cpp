/*
 * Defines two modal marking dialogs. One takes a criterion with one or two numbers, the other a
 * label name, and each marks nodes through its replaceable Mark function on OK. The constructors
 * point Mark at the model-level functions, and Run replaces it with the document's functions.
 * accept does the work: it checks the input, calls Mark once, stores the count in matched_ and
 * only then closes. Messages go to prompt_, set through SetPrompt.
 */
#include "TfrmMarkNodes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>

#include "TDocument.h"
#include "THelpContext.h"
#include "TQtPrompt.h"
#include "model/NodeMarking.h"
#include "model/TModel.h"
#include "support/HelpTopics.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {
/// OK and Cancel at the bottom right of layout; OK is the default button.
void AddButtons(QDialog& dialog, QVBoxLayout& layout, QPushButton*& ok, QPushButton*& cancel) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setObjectName(QStringLiteral("buttonOK"));
  // As the default button, OK also runs accept when Enter is pressed in a value field or the label
  // box.
  ok->setDefault(true);
  cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  cancel->setObjectName(QStringLiteral("buttonCancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout.addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}
}  // namespace

// --- TfrmMarkNodes ---------------------------------------------------------------------------

TfrmMarkNodes::TfrmMarkNodes(TModel& model, int kind, int index, QWidget* parent)
    : QDialog(parent), model_(model), kind_(kind), index_(index) {
  setWindowTitle(QStringLiteral("Mark nodes"));
  setObjectName(QStringLiteral("frmMarkNodes"));
  SetHelpContext(this, HelpContext::MarkNodes);
  // The default Mark captures this, so it is usable only while the dialog lives.
  Mark = [this](TValueCriterion criterion, double a, double b) {
    return MarkNodesByValue(model_, kind_, index_, criterion, a, b);
  };

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  above_ = new QRadioButton(QStringLiteral("values > "), this);
  above_->setObjectName(QStringLiteral("radioAbove"));
  between_ = new QRadioButton(QStringLiteral("values between"), this);
  between_->setObjectName(QStringLiteral("radioBetween"));
  below_ = new QRadioButton(QStringLiteral("values <"), this);
  below_->setObjectName(QStringLiteral("radioBelow"));
  value1_ = new QLineEdit(this);
  value1_->setObjectName(QStringLiteral("editValue1"));
  value2_ = new QLineEdit(this);
  value2_->setObjectName(QStringLiteral("editValue2"));
  grid->addWidget(above_, 0, 0);
  grid->addWidget(between_, 1, 0);
  grid->addWidget(below_, 2, 0);
  grid->addWidget(value1_, 0, 1, 3, 1, Qt::AlignVCenter);
  grid->addWidget(value2_, 0, 2, 3, 1, Qt::AlignVCenter);
  layout->addLayout(grid);
  // This setChecked comes before the connections, so it does not reach UpdateEnabled; the explicit
  // call below disables the second field at opening.
  above_->setChecked(true);
  // Each switch of button emits toggled twice (one off, one on), and running UpdateEnabled twice
  // is harmless.
  for (QRadioButton* radio : {above_, between_, below_})
    connect(radio, &QRadioButton::toggled, this, &TfrmMarkNodes::UpdateEnabled);
  UpdateEnabled();

  AddButtons(*this, *layout, ok_, cancel_);
}

bool TfrmMarkNodes::Run(TDocument& document, int kind, int index, QWidget* parent, TPrompt& prompt) {
  TfrmMarkNodes dialog(document.Model(), kind, index, parent);
  dialog.SetPrompt(&prompt);
  // Captures the document by reference and copies kind and index. The dialog does not outlive this
  // call, so the reference stays valid.
  dialog.Mark = [&document, kind, index](TValueCriterion criterion, double a, double b) {
    return document.MarkNodesByValue(kind, index, criterion, a, b);
  };
  return dialog.exec() == QDialog::Accepted;
}

void TfrmMarkNodes::UpdateEnabled() { value2_->setEnabled(between_->isChecked()); }

// Blanks around the number are trimmed before parsing, but the error quotes the text as typed.
// Selecting all lets the next keystrokes replace the faulty text.
bool TfrmMarkNodes::ReadValue(QLineEdit* edit, double& value) {
  if (ParseDouble(edit->text().trimmed().toStdString(), value)) return true;
  ShowMessage(prompt_, this, TMessageKind::Error,
              QStringLiteral("'%1' is not a valid floating point value").arg(edit->text()));
  edit->setFocus();
  edit->selectAll();
  return false;
}

void TfrmMarkNodes::accept() {
  double a = 0.0;
  double b = 0.0;
  // The first value is read for every criterion; b stays 0.0 unless "values between" is chosen.
  if (!ReadValue(value1_, a)) return;
  TValueCriterion criterion = TValueCriterion::Above;
  if (between_->isChecked()) {
    // The second field is parsed only for "values between", so a bad text left in the disabled
    // field is ignored otherwise.
    if (!ReadValue(value2_, b)) return;
    criterion = TValueCriterion::Between;
  } else if (below_->isChecked()) {
    criterion = TValueCriterion::Below;
  }
  // The count is stored even when it is zero, unlike the label dialog, which stays open on zero
  // matches.
  matched_ = Mark(criterion, a, b);
  QDialog::accept();
}

// --- TfrmMarkLabels --------------------------------------------------------------------------

TfrmMarkLabels::TfrmMarkLabels(TModel& model, int labelSet, QWidget* parent)
    : QDialog(parent), model_(model), labelSet_(labelSet) {
  setWindowTitle(QStringLiteral("Mark labels"));
  setObjectName(QStringLiteral("frmMarkLabels"));
  SetHelpContext(this, HelpContext::MarkNodes);
  Mark = [this](const std::string& label) { return MarkNodesWithLabel(model_, labelSet_, label); };

  auto* layout = new QVBoxLayout(this);
  label_ = new QComboBox(this);
  label_->setObjectName(QStringLiteral("comboLabel"));
  label_->setEditable(true);
  // NoInsert keeps names typed by the user out of the list.
  label_->setInsertPolicy(QComboBox::NoInsert);
  // An out-of-range set number leaves the list empty, but a name can still be typed and is then
  // passed to Mark as usual.
  if (labelSet >= 1 && labelSet <= model.LabelSetCount()) {
    for (const std::string& name : model.LabelSet(labelSet).Names) label_->addItem(QString::fromStdString(name));
  }
  layout->addWidget(label_);

  AddButtons(*this, *layout, ok_, cancel_);
}

bool TfrmMarkLabels::Run(TDocument& document, int labelSet, QWidget* parent, TPrompt& prompt) {
  TfrmMarkLabels dialog(document.Model(), labelSet, parent);
  dialog.SetPrompt(&prompt);
  dialog.Mark = [&document, labelSet](const std::string& label) {
    return document.MarkNodesWithLabel(labelSet, label);
  };
  return dialog.exec() == QDialog::Accepted;
}

void TfrmMarkLabels::accept() {
  // The typed or selected text is passed untrimmed, so surrounding blanks become part of the name.
  const QString name = label_->currentText();
  const int matched = Mark(name.toStdString());
  // Zero matches counts as not found: matched_ keeps its earlier value and the dialog stays open.
  if (matched == 0) {
    ShowMessage(prompt_, this, TMessageKind::Warning, QStringLiteral("Label \"%1\" not found").arg(name));
    label_->setFocus();
    return;
  }
  matched_ = matched;
  QDialog::accept();
}

}  // namespace aquarond
