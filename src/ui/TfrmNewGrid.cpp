/*
 * Builds the New grid dialog from two group boxes of radio buttons that all share one exclusive
 * QButtonGroup, so a single NewGridChoice is selected across both boxes, with NewGrid checked at
 * start. choices_ is indexed by choice value and slot 0 stays null. Choice scans the slots for the
 * checked button, and Ask turns any dialog result other than OK into Cancelled.
 */
#include "TfrmNewGrid.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "THelpContext.h"
#include "support/HelpTopics.h"

namespace aquarond {

TfrmNewGrid::TfrmNewGrid(QWidget* parent) : QDialog(parent) {
  setWindowTitle("New grid");
  setObjectName("frmNewGrid");
  SetHelpContext(this, HelpContext::NewGrid);
  auto* layout = new QVBoxLayout(this);
  // One choice of the five: the buttons of both boxes exclude each other.
  auto* exclusive = new QButtonGroup(this);
  // Adds one titled box. Each button gets its choice value as its id in the shared group and is
  // stored at that index of choices_.
  const auto group = [&](const char* title, std::initializer_list<std::pair<int, const char*>> items) {
    auto* box = new QGroupBox(title, this);
    auto* boxLayout = new QVBoxLayout(box);
    for (const auto& [choice, caption] : items) {
      auto* button = new QRadioButton(caption, box);
      button->setObjectName(QString("choice%1").arg(choice));
      boxLayout->addWidget(button);
      exclusive->addButton(button, choice);
      choices_[choice] = button;
    }
    layout->addWidget(box);
  };
  group("Open existing Network file with", {{NewGridChoice::OpenAppropriate, " Appropriate generator"},
                                            {NewGridChoice::OpenWithGrid, "VerEvev"},
                                            {NewGridChoice::OpenWithMesh, "RadIvuz"}});
  group("Create New grid", {{NewGridChoice::NewGrid, "Irregular boundary grid (VerEvev)"},
                            {NewGridChoice::NewMesh, "Large contrast grid (RadIvuz)"}});
  choices_[NewGridChoice::NewGrid]->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int TfrmNewGrid::Choice() const {
  // Checks values 1 to 5 in order and returns Cancelled only when no button is checked.
  for (int choice = 1; choice <= 5; ++choice)
    if (choices_[choice]->isChecked()) return choice;
  return NewGridChoice::Cancelled;
}

int TfrmNewGrid::Ask(QWidget* parent) {
  TfrmNewGrid dialog(parent);
  // Choice is read only after OK.
  return dialog.exec() == QDialog::Accepted ? dialog.Choice() : NewGridChoice::Cancelled;
}

}  // namespace aquarond
