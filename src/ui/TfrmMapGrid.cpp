/*
 * Builds the "Map grid" dialog's three text fields from the proposed spacing and offsets and, on
 * OK, parses them back. The stored values change only when all three parse and the spacing is
 * above zero. After Cancel or a rejected OK, Spacing, OffsetX and OffsetY still answer the values
 * passed to the constructor. Warnings go through prompt_, so SetPrompt must come before the user
 * presses OK for them to reach a prompt.
 */
#include "TfrmMapGrid.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "TQtPrompt.h"
#include "support/NumberText.h"

namespace aquarond {

TfrmMapGrid::TfrmMapGrid(double spacing, double offsetX, double offsetY, QWidget* parent)
    : QDialog(parent), spacing_(spacing), offsetX_(offsetX), offsetY_(offsetY) {
  setWindowTitle(QStringLiteral("Map grid"));
  setObjectName(QStringLiteral("frmMapGrid"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Each field starts from its value formatted by FormatGeneral with a precision of 15 and is
  // parented to the dialog, which owns it.
  const auto edit = [this](const char* name, double value) {
    auto* field = new QLineEdit(QString::fromStdString(FormatGeneral(value, 15)), this);
    field->setObjectName(QString::fromLatin1(name));
    return field;
  };
  spacingEdit_ = edit("editSpacing", spacing);
  offsetXEdit_ = edit("editOffsetX", offsetX);
  offsetYEdit_ = edit("editOffsetY", offsetY);
  form->addRow(QStringLiteral("&Spacing"), spacingEdit_);
  form->addRow(QStringLiteral("offset &X"), offsetXEdit_);
  form->addRow(QStringLiteral("offset &Y"), offsetYEdit_);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmMapGrid::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void TfrmMapGrid::accept() {
  double spacing = 0.0, offsetX = 0.0, offsetY = 0.0;
  const auto read = [](QLineEdit* field, double& value) {
    return ParseDouble(field->text().trimmed().toStdString(), value);
  };
  // Spacing is checked first, then offset X, then offset Y, and the chain stops at the first
  // failure, so later fields are not parsed. !(spacing > 0.0) rejects zero, negatives and a NaN
  // result alike.
  QLineEdit* wrong = !read(spacingEdit_, spacing) || !(spacing > 0.0) ? spacingEdit_
                     : !read(offsetXEdit_, offsetX)                   ? offsetXEdit_
                     : !read(offsetYEdit_, offsetY)                   ? offsetYEdit_
                                                                      : nullptr;
  if (wrong != nullptr) {
    const QString field = wrong == spacingEdit_   ? QStringLiteral("Spacing")
                          : wrong == offsetXEdit_ ? QStringLiteral("offset X")
                                                  : QStringLiteral("offset Y");
    // Only the spacing field gets the "positive" wording, because an offset only has to parse.
    ShowMessage(prompt_, this, TMessageKind::Warning,
                wrong == spacingEdit_ ? field + QStringLiteral(" must be a positive number")
                                      : field + QStringLiteral(" must be a number"));
    // Returning without QDialog::accept keeps the dialog open and leaves the members unchanged.
    wrong->setFocus();
    return;
  }
  // The members are written only after all three fields pass, so a rejected OK never leaves a
  // partial update.
  spacing_ = spacing;
  offsetX_ = offsetX;
  offsetY_ = offsetY;
  QDialog::accept();
}

}  // namespace aquarond
