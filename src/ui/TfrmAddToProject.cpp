/*
 * A dialog that asks which data unit to add to the project and whether its data comes from a file
 * or starts empty. It uses two exclusive button groups. The unit buttons carry the TDataUnit value
 * as their id, and the source buttons carry FileId or NewId. The constructor preselects Thickness
 * and File through Select and SetFromFile. After exec, the caller reads the choice back through
 * Unit and FromFile.
 */
#include "TfrmAddToProject.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "THelpContext.h"
#include "support/HelpTopics.h"

namespace aquarond {

namespace {

/// The units in the order the dialog lists them, with their button texts and object names.
struct TUnitChoice {
  TDataUnit Unit;
  const char* Text;
  const char* Name;
};

// The order of the entries is the top-to-bottom order of the buttons. Each entry's Unit becomes
// its button's id in the group, which is how Unit() and Select() map between buttons and TDataUnit
// values.
constexpr TUnitChoice UnitChoices[] = {
    {TDataUnit::Thickness, "Thickness", "unitThickness"},
    {TDataUnit::Anisotropy, "Anisotropy", "unitAnisotropy"},
    {TDataUnit::Storativity, "Storativity", "unitStorativity"},
    {TDataUnit::Labels, "Labels", "unitLabels"},
    {TDataUnit::Xtra, "Xtra worksheet", "unitXtra"},
    {TDataUnit::Precipitation, "Precipitation", "unitPrecipitation"},
    {TDataUnit::Drain, "Drain system", "unitDrain"},
    {TDataUnit::River, "River system", "unitRiver"},
    {TDataUnit::Evaporation, "Evaporation system", "unitEvaporation"},
    {TDataUnit::Wadi, "Wadi-recharge system", "unitWadi"},
};

// FromFile compares the checked id with FileId only, so any other id reads as "New". That includes
// -1, which means no button is checked.
constexpr int FileId = 1;
constexpr int NewId = 0;

}  // namespace

TfrmAddToProject::TfrmAddToProject(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Add to project"));
  setObjectName(QStringLiteral("frmAddToProject"));
  SetHelpContext(this, HelpContext::AddToProject);

  auto* unitBox = new QGroupBox(QStringLiteral("Add unit:"), this);
  auto* unitLayout = new QVBoxLayout(unitBox);
  // The button group is exclusive by default, so checking one unit unchecks the one checked
  // before.
  units_ = new QButtonGroup(this);
  for (const TUnitChoice& choice : UnitChoices) {
    auto* button = new QRadioButton(QString::fromLatin1(choice.Text), unitBox);
    button->setObjectName(QString::fromLatin1(choice.Name));
    units_->addButton(button, static_cast<int>(choice.Unit));
    unitLayout->addWidget(button);
  }

  auto* sourceBox = new QGroupBox(QStringLiteral("Create data from:"), this);
  auto* sourceLayout = new QVBoxLayout(sourceBox);
  sources_ = new QButtonGroup(this);
  auto* file = new QRadioButton(QStringLiteral("File"), sourceBox);
  file->setObjectName(QStringLiteral("fromFile"));
  auto* empty = new QRadioButton(QStringLiteral("New"), sourceBox);
  empty->setObjectName(QStringLiteral("fromNew"));
  sources_->addButton(file, FileId);
  sources_->addButton(empty, NewId);
  sourceLayout->addWidget(file);
  sourceLayout->addWidget(empty);
  sourceLayout->addStretch();

  // This has to run after both groups are filled, because Select and SetFromFile find the buttons
  // by their id.
  Select(TDataUnit::Thickness);
  SetFromFile(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* choices = new QHBoxLayout;
  choices->addWidget(unitBox);
  choices->addWidget(sourceBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(buttons);
}

// This casts the checked button's id back to the enum. QButtonGroup gives -1 when no button is
// checked; the constructor avoids that by checking Thickness.
TDataUnit TfrmAddToProject::Unit() const { return static_cast<TDataUnit>(units_->checkedId()); }

bool TfrmAddToProject::FromFile() const { return sources_->checkedId() == FileId; }

void TfrmAddToProject::Select(TDataUnit unit) {
  // A unit without an entry in UnitChoices has no button, so the current choice stays as it is.
  if (QAbstractButton* button = units_->button(static_cast<int>(unit))) button->setChecked(true);
}

// Both ids were registered in the constructor, so button() finds a button for either value of
// fromFile.
void TfrmAddToProject::SetFromFile(bool fromFile) { sources_->button(fromFile ? FileId : NewId)->setChecked(true); }

}  // namespace aquarond
