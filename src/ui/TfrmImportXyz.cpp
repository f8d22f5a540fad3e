/*
 * Asks for an xyz file, which points count (the selection) and how the points of one node are
 * combined (the operation), then hands them to TDocument::ImportXyz. Run builds the dialog, runs
 * it modally and imports only after accept, which refuses an empty name. Browse asks for the file
 * through the TPrompt given at construction and starts from the name already typed. Radio buttons
 * are built in the order of the caption tables, so the index of the checked button is cast
 * straight back to the enum value.
 */
#include "TfrmImportXyz.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "TDocument.h"
#include "THelpContext.h"
#include "TQtPrompt.h"
#include "TfrmHelp.h"
#include "files/TPrompt.h"
#include "support/HelpTopics.h"

namespace aquarond {

TfrmImportXyz::TfrmImportXyz(bool labels, TPrompt& prompt, QWidget* parent) : QDialog(parent), prompt_(prompt) {
  setWindowTitle(QStringLiteral("Import xyz-data file"));
  SetHelpContext(this, HelpTopic);
  setObjectName(QStringLiteral("frmImportXyz"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Assign xyz data to nearest node"), this));

  auto* file = new QHBoxLayout;
  file->addWidget(new QLabel(QStringLiteral("filename :"), this));
  fileName_ = new QLineEdit(this);
  fileName_->setObjectName(QStringLiteral("editFileName"));
  fileName_->setMinimumWidth(260);
  file->addWidget(fileName_, 1);
  auto* browse = new QPushButton(QStringLiteral("&Browse"), this);
  browse->setObjectName(QStringLiteral("buttonBrowse"));
  file->addWidget(browse);
  layout->addLayout(file);
  connect(browse, &QPushButton::clicked, this, &TfrmImportXyz::Browse);

  auto* groups = new QHBoxLayout;
  auto* selectionGroup = new QGroupBox(QStringLiteral("Selection"), this);
  selectionGroup->setObjectName(QStringLiteral("groupSelection"));
  auto* selectionLayout = new QVBoxLayout(selectionGroup);
  // Button i gets caption XyzSelectionCaptions[i] and object name "radioSelection<i>". The array
  // size of 3 fixes how many captions are read.
  for (std::size_t i = 0; i < selections_.size(); ++i) {
    selections_[i] = new QRadioButton(QString::fromLatin1(XyzSelectionCaptions[i]), selectionGroup);
    selections_[i]->setObjectName(QStringLiteral("radioSelection%1").arg(i));
    selectionLayout->addWidget(selections_[i]);
  }
  // Radio buttons that share a parent are auto-exclusive, so checking this one leaves exactly one
  // selection checked at start.
  selections_[static_cast<std::size_t>(TXyzSelection::NearBoundary)]->setChecked(true);
  groups->addWidget(selectionGroup);
  operationGroup_ = new QGroupBox(QStringLiteral("Operation"), this);
  operationGroup_->setObjectName(QStringLiteral("groupOperation"));
  auto* operationLayout = new QVBoxLayout(operationGroup_);
  for (std::size_t i = 0; i < operations_.size(); ++i) {
    operations_[i] = new QRadioButton(QString::fromLatin1(XyzOperationCaptions[i]), operationGroup_);
    operations_[i]->setObjectName(QStringLiteral("radioOperation%1").arg(i));
    operationLayout->addWidget(operations_[i]);
  }
  operations_[static_cast<std::size_t>(TXyzOperation::Average)]->setChecked(true);
  // Operation still reads these buttons while the group is disabled, so a label import gets the
  // default Average.
  operationGroup_->setEnabled(!labels);  // the points of a label column carry texts
  groups->addWidget(operationGroup_);
  layout->addLayout(groups);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* go = new QPushButton(QStringLiteral("&Go"), this);
  go->setObjectName(QStringLiteral("buttonGo"));
  go->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("buttonCancel"));
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  help->setObjectName(QStringLiteral("buttonHelp"));
  buttons->addWidget(go);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(go, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The help window is told this dialog asks for help, so it stays usable while this modal dialog
  // is open.
  connect(help, &QPushButton::clicked, this, [this] { TfrmHelp::ShowContext(HelpTopic, this); });
}

QString TfrmImportXyz::FileName() const { return fileName_->text().trimmed(); }

// Returns the index of the first checked button as the enum; for example, a checked selections_[1]
// yields static_cast<TXyzSelection>(1). NearBoundary is only a fallback for when no button is
// checked.
TXyzSelection TfrmImportXyz::Selection() const {
  for (std::size_t i = 0; i < selections_.size(); ++i)
    if (selections_[i]->isChecked()) return static_cast<TXyzSelection>(i);
  return TXyzSelection::NearBoundary;
}

TXyzOperation TfrmImportXyz::Operation() const {
  for (std::size_t i = 0; i < operations_.size(); ++i)
    if (operations_[i]->isChecked()) return static_cast<TXyzOperation>(i);
  return TXyzOperation::Average;
}

void TfrmImportXyz::Browse() {
  TFileDialogRequest request;
  request.Title = "Open a xyz file";
  request.Filter = XyzFileFilter;
  request.HelpContext = HelpTopic;
  // Only a typed name seeds the file dialog. For example, "data/a.xyz" gives FileName "a.xyz" and
  // InitialDir the absolute path of "data", resolved against the current directory.
  if (!FileName().isEmpty()) {
    const QFileInfo chosen(FileName());
    request.FileName = chosen.fileName().toStdString();
    request.InitialDir = chosen.absolutePath().toStdString();
  }
  // An empty optional, such as from a cancelled file dialog, leaves the typed name untouched.
  if (const std::optional<std::string> file = prompt_.ChooseOpenFile(request))
    fileName_->setText(QString::fromStdString(*file));
}

void TfrmImportXyz::accept() {
  // An empty or blank name keeps the dialog open: it beeps and puts the cursor in the entry
  // instead of closing.
  if (FileName().isEmpty()) {
    QApplication::beep();
    fileName_->setFocus();
    return;
  }
  QDialog::accept();
}

bool TfrmImportXyz::Run(TDocument& document, TParamLaag target, QWidget* parent, TPrompt& prompt) {
  TfrmImportXyz dialog(target.Kind == ParamKind::Label, prompt, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Run's answer is the answer of ImportXyz, so an import that fails after "&Go" also returns
  // false.
  return document.ImportXyz(target, dialog.FileName().toStdString(), dialog.Selection(), dialog.Operation());
}

}  // namespace aquarond
