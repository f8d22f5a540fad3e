/*
 * Lets the user set the contour levels of a TParTekening layer. The constructor fills the fields
 * from the layer. For the label kind it pins every field to 0 and disables all but the non-marked
 * box. Otherwise, editing the minimum or maximum ticks "Within specified range", and clearing that
 * box refills both fields from the data range captured at construction. accept() reads and checks
 * the three numbers, refuses with a message while keeping the dialog open, and on success writes
 * the levels and ranges back into the layer.
 */
#include "TfrmContours.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "THelpContext.h"
#include "TQtPrompt.h"
#include "mapview/Contours.h"
#include "mapview/TParTekening.h"
#include "support/HelpTopics.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {
// Trims the text and answers nullopt when ParseDouble rejects it.
std::optional<double> Read(const QLineEdit* edit) {
  double value = 0.0;
  if (!ParseDouble(edit->text().trimmed().toStdString(), value)) return std::nullopt;
  return value;
}
}  // namespace

TfrmContours::TfrmContours(TParTekening& layer, QWidget* parent)
    : QDialog(parent), layer_(layer), dataMin_(layer.RangeMin), dataMax_(layer.RangeMax) {
  setObjectName(QStringLiteral("frmContours"));
  SetHelpContext(this, HelpContext::Contours);
  setWindowTitle(QString::fromStdString(layer.Name));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  minimum_ = new QLineEdit(this);
  minimum_->setObjectName(QStringLiteral("editMinimum"));
  maximum_ = new QLineEdit(this);
  maximum_->setObjectName(QStringLiteral("editMaximum"));
  interval_ = new QLineEdit(this);
  interval_->setObjectName(QStringLiteral("editInterval"));
  fields->addWidget(new QLabel(QStringLiteral("Minimum "), this), 0, 0);
  fields->addWidget(minimum_, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("Maximum "), this), 1, 0);
  fields->addWidget(maximum_, 1, 1);
  fields->addWidget(new QLabel(QStringLiteral("Interval"), this), 2, 0);
  fields->addWidget(interval_, 2, 1);
  layout->addLayout(fields);
  specified_ = new QCheckBox(QStringLiteral("Within specified range"), this);
  specified_->setObjectName(QStringLiteral("checkSpecified"));
  nonMarked_ = new QCheckBox(QStringLiteral("In non-marked area only"), this);
  nonMarked_->setObjectName(QStringLiteral("checkNonMarked"));
  layout->addWidget(specified_);
  layout->addWidget(nonMarked_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("buttonOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("buttonCancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TfrmContours::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  nonMarked_->setChecked(layer.NonMarkedOnly);
  // The label kind returns before the signal connections are made, so nothing in this dialog ticks
  // or clears the box.
  if (layer.QuantityKind == LabelKind) {
    minimum_->setText(QStringLiteral("0"));
    maximum_->setText(QStringLiteral("0"));
    interval_->setText(QStringLiteral("0"));
    for (QWidget* field : std::initializer_list<QWidget*>{minimum_, maximum_, interval_, specified_})
      field->setEnabled(false);
    return;
  }
  interval_->setText(QString::fromStdString(FormatGeneral(layer.Interval, 10)));
  // ShowRange formats with the interval field just filled above.
  ShowRange(layer.Minimum, layer.Maximum);
  specified_->setChecked(!layer.Automatic);
  connect(minimum_, &QLineEdit::textEdited, this, [this] { specified_->setChecked(true); });
  connect(maximum_, &QLineEdit::textEdited, this, [this] { specified_->setChecked(true); });
  // Only unticking refills the fields. Ticking leaves what the user typed.
  connect(specified_, &QCheckBox::toggled, this, [this](bool on) {
    if (!on && !showing_) ShowRange(dataMin_, dataMax_);
  });
}

// showing_ marks that the fields are being filled programmatically. The interval comes from the
// field, or from the layer when the field does not parse.
void TfrmContours::ShowRange(double minimum, double maximum) {
  showing_ = true;
  const double interval = Read(interval_).value_or(layer_.Interval);
  minimum_->setText(QString::fromStdString(ContourDialogText(minimum, interval, layer_.QuantityKind)).trimmed());
  maximum_->setText(QString::fromStdString(ContourDialogText(maximum, interval, layer_.QuantityKind)).trimmed());
  showing_ = false;
}

void TfrmContours::accept() {
  // Set first, ahead of the numeric checks below.
  layer_.NonMarkedOnly = nonMarked_->isChecked();
  if (layer_.QuantityKind == LabelKind) {
    layer_.Interval = 0.0;
    QDialog::accept();
    return;
  }
  const std::optional<double> interval = Read(interval_);
  const std::optional<double> minimum = Read(minimum_);
  const std::optional<double> maximum = Read(maximum_);
  // One message covers any unreadable field, and returning without QDialog::accept keeps the
  // dialog open.
  if (!interval || !minimum || !maximum) {
    ShowMessage(prompt_, this, TMessageKind::Error, QStringLiteral("Invalid numeric input"));
    return;
  }
  const bool specified = specified_->isChecked();
  // Without the box ticked, the data range is checked and stored as the range, while the typed
  // minimum and maximum are still stored as Minimum and Maximum.
  const double rangeMin = specified ? *minimum : dataMin_;
  const double rangeMax = specified ? *maximum : dataMax_;
  // IntervalRefusal answers a message when it refuses the interval for this range and kind.
  if (const auto refusal = IntervalRefusal(*interval, rangeMin, rangeMax, layer_.QuantityKind)) {
    ShowMessage(prompt_, this, TMessageKind::Error, QString::fromStdString(*refusal));
    return;
  }
  layer_.Interval = *interval;
  layer_.Automatic = !specified;
  layer_.Minimum = *minimum;
  layer_.Maximum = *maximum;
  layer_.RangeMin = rangeMin;
  layer_.RangeMax = rangeMax;
  // The start level is recomputed only for a positive interval. An interval of 0 leaves the
  // previous StartLevel in place.
  if (*interval > 0.0) layer_.StartLevel = StartLevelNumber(rangeMin, *interval);
  QDialog::accept();
}

bool TfrmContours::AskConstantValue(QWidget* parent) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Message"), QStringLiteral("constant value"),
                  QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("messageConstantValue"));
  box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  QPushButton* more = box.addButton(QStringLiteral("&More..."), QMessageBox::ActionRole);
  box.exec();
  // Answers true only when "&More..." was clicked. OK, or closing the box, answers false.
  return box.clickedButton() == more;
}

}  // namespace aquarond
