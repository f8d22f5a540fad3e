/*
 * Lets the user pick a node by number, by label text or as the next well, and reports it through
 * the jumpTo signal without changing the model. Prepare sets the starting node, the quantity index
 * and the label list, and checks one radio button. Jump dispatches on the checked button to the
 * model's searches, and JumpTo records the node found so the next search starts after it. A
 * file-scope position, shared by every instance, carries the place of the last hide to the next
 * show.
 */
#include "TfrmJumpToNode.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "THelpContext.h"
#include "TQtPrompt.h"
#include "model/NodeSearch.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "support/HelpTopics.h"

namespace aquarond {

namespace {
/// Where the dialog was last closed during this program run (frame position, screen pixels).
std::optional<QPoint> lastPosition;
}  // namespace

TfrmJumpToNode::TfrmJumpToNode(TModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle(QStringLiteral("Jump to node"));
  setObjectName(QStringLiteral("frmJumpToNode"));
  SetHelpContext(this, HelpContext::JumpToNode);

  auto* layout = new QVBoxLayout(this);
  auto* choices = new QGridLayout;
  byNumber_ = new QRadioButton(QStringLiteral("&Number"), this);
  byNumber_->setObjectName(QStringLiteral("radioNumber"));
  number_ = new QLineEdit(this);
  number_->setObjectName(QStringLiteral("editNumber"));
  byLabel_ = new QRadioButton(QStringLiteral("Next &label"), this);
  byLabel_->setObjectName(QStringLiteral("radioLabel"));
  label_ = new QComboBox(this);
  label_->setObjectName(QStringLiteral("comboLabel"));
  label_->setEditable(true);
  label_->setInsertPolicy(QComboBox::NoInsert);
  byWell_ = new QRadioButton(QStringLiteral("Next &well"), this);
  byWell_->setObjectName(QStringLiteral("radioWell"));
  choices->addWidget(byNumber_, 0, 0);
  choices->addWidget(number_, 0, 1);
  choices->addWidget(byLabel_, 1, 0);
  choices->addWidget(label_, 1, 1);
  choices->addWidget(byWell_, 2, 0);
  layout->addLayout(choices);

  // Typing in a field chooses its kind of jump.
  connect(number_, &QLineEdit::textEdited, byNumber_, [this] { byNumber_->setChecked(true); });
  // lineEdit() is only non-null because setEditable(true) was called above, so that call must come
  // first.
  connect(label_->lineEdit(), &QLineEdit::textEdited, byLabel_, [this] { byLabel_->setChecked(true); });
  // activated fires when the user picks an item from the list, not when the list is refilled in
  // code.
  connect(label_, &QComboBox::activated, byLabel_, [this] { byLabel_->setChecked(true); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  jump_ = new QPushButton(QStringLiteral("&Jump"), this);
  jump_->setObjectName(QStringLiteral("buttonJump"));
  jump_->setDefault(true);
  close_ = new QPushButton(QStringLiteral("&Close"), this);
  close_->setObjectName(QStringLiteral("buttonClose"));
  buttons->addWidget(jump_);
  buttons->addWidget(close_);
  layout->addLayout(buttons);
  connect(jump_, &QPushButton::clicked, this, &TfrmJumpToNode::Jump);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);

  // Starts as for a head quantity with index 0 at the model's current node; the owner can call
  // Prepare again for the real quantity.
  Prepare(ParamKind::Head, 0, model_.CurrentNode);
}

void TfrmJumpToNode::Warn(const QString& text) { ShowMessage(prompt_, this, TMessageKind::Warning, text); }

void TfrmJumpToNode::Prepare(int kind, int index, int currentNode) {
  index_ = index;
  currentNode_ = currentNode;
  FillLabelList();
  // Without label sets the label row is hidden, and the label button is never checked.
  const bool hasLabels = model_.LabelSetCount() > 0;
  byLabel_->setVisible(hasLabels);
  label_->setVisible(hasLabels);
  // A current node of 0 leaves the number entry empty.
  number_->setText(currentNode > 0 ? QString::number(currentNode) : QString());
  if (kind == ParamKind::Discharge)
    byWell_->setChecked(true);
  else if (kind == ParamKind::Label && hasLabels)
    byLabel_->setChecked(true);
  else
    byNumber_->setChecked(true);
}

void TfrmJumpToNode::FillLabelList() {
  std::vector<std::string> names;
  model_.AllLabelNames(names);
  // The typed text is kept across clear(), so refreshing the list does not wipe what the user
  // entered.
  const QString typed = label_->currentText();
  label_->clear();
  QStringList items;
  for (const std::string& name : names) {
    const QString item = QString::fromStdString(name);
    // Names keep the order of their first appearance.
    if (!items.contains(item)) items.append(item);  // a name used in several sets is listed once
  }
  label_->addItems(items);
  label_->setEditText(typed);
}

void TfrmJumpToNode::Jump() {
  const int count = model_.NodeCount();
  if (count == 0) {
    QApplication::beep();
    return;
  }
  if (byNumber_->isChecked()) {
    bool converted = false;
    // Text that is not an integer or does not fit in qlonglong fails to convert. A number that
    // converts is clamped: with 120 nodes, "0" and "-3" give 1 and "500" gives 120.
    const qlonglong value = number_->text().trimmed().toLongLong(&converted);
    if (!converted) {
      Warn(QStringLiteral("'%1' is not a valid integer value").arg(number_->text()));
      return;
    }
    JumpTo(static_cast<int>(std::clamp<qlonglong>(value, 1, count)));
  } else if (byLabel_->isChecked()) {
    // A result of 0 means no node matched.
    const int node = NextLabelNode(model_, currentNode_, label_->currentText().toStdString());
    if (node == 0)
      Warn(QStringLiteral("Label not found"));
    else
      JumpTo(node);
  } else if (byWell_->isChecked()) {
    // index_ must name a layer, 1..LayerCount; otherwise there is no aquifer to search for wells.
    if (index_ < 1 || index_ > model_.LayerCount()) {
      QApplication::beep();  // the current quantity names no aquifer
      return;
    }
    const int node = NextWellNode(model_, currentNode_, index_);
    if (node == 0)
      Warn(QStringLiteral("No well found"));
    else
      JumpTo(node);
  }
}

void TfrmJumpToNode::JumpTo(int node) {
  currentNode_ = node;
  // The number entry shows the node reached, so switching to "&Number" afterwards starts from it.
  number_->setText(QString::number(node));
  emit jumpTo(node);
}

void TfrmJumpToNode::showEvent(QShowEvent* event) {
  // Only shows requested by the program, not spontaneous ones from the window system, move the
  // dialog, and only once a position has been saved.
  if (lastPosition && !event->spontaneous()) move(*lastPosition);
  QDialog::showEvent(event);
}

void TfrmJumpToNode::hideEvent(QHideEvent* event) {
  // pos() is the frame position, and it is saved only on hides requested by the program, such as
  // Close.
  if (!event->spontaneous()) lastPosition = pos();
  QDialog::hideEvent(event);
}

}  // namespace aquarond
