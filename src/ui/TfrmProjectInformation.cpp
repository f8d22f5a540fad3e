/*
 * Builds the modal dialog that asks for fourteen lines of project information, one QLineEdit per
 * form row, and turns a model name into a network file name. The constructor creates the edits and
 * enables OK only while row 0 holds a character other than a blank. Ask runs the dialog and copies
 * Lines out only when it is accepted.
 */
#include "TfrmProjectInformation.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <string_view>

#include "THelpContext.h"
#include "support/HelpTopics.h"

namespace aquarond {

TfrmProjectInformation::TfrmProjectInformation(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Project information");
  setObjectName("frmProjectInformation");
  SetHelpContext(this, HelpContext::ProjectInformation);
  // Six rows have empty labels; titles and edits_ both hold 14 entries, so the loop index
  // addresses both.
  static const char* const titles[14] = {"Model name", "Project", "Location", "Date",         "Remarks", "",        "",
                                         "",           "",        "",         "Investigator", "Date",    "Remarks", ""};
  auto* layout = new QFormLayout(this);
  for (int i = 0; i < 14; ++i) {
    edits_[static_cast<std::size_t>(i)] = new QLineEdit(this);
    edits_[static_cast<std::size_t>(i)]->setObjectName(QString("projectLine%1").arg(i + 1));
    edits_[static_cast<std::size_t>(i)]->setMinimumWidth(320);
    layout->addRow(titles[i], edits_[static_cast<std::size_t>(i)]);
  }
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton("O&K", QDialogButtonBox::AcceptRole);
  ok_->setObjectName("buttonOk");
  buttons->addButton(QDialogButtonBox::Cancel);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A name of blanks only is no name.
  const auto update = [this] { ok_->setEnabled(edits_[0]->text().contains(QRegularExpression("[^ ]"))); };
  connect(edits_[0], &QLineEdit::textChanged, this, update);
  // Called once here so that OK starts disabled, since the empty name has no non-blank character.
  update();
}

TfrmProjectInformation::TLines TfrmProjectInformation::Lines() const {
  TLines lines;
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = edits_[i]->text().toStdString();
  return lines;
}

bool TfrmProjectInformation::Ask(QWidget* parent, TLines& lines) {
  TfrmProjectInformation dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  lines = dialog.Lines();
  return true;
}

std::string NetworkFileNameOf(const std::string& modelName) {
  std::string name;
  for (char c : modelName) {
    // Each character found in the forbidden list is dropped, e.g. "a.b:c" keeps "abc" and becomes
    // "abc.fen".
    if (std::string_view("\"*./:<>?\\").find(c) == std::string_view::npos) name += c;
  }
  // A name left empty or of blanks only falls back to "untitled", e.g. "..." gives "untitled.fen".
  if (name.find_first_not_of(' ') == std::string::npos) name = "untitled";
  return name + ".fen";
}

}  // namespace aquarond
