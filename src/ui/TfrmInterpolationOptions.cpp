/*
 * Edits the options of inverse distance weighted interpolation and shows how many nodes they
 * concern. Edit runs the dialog modally at the remembered small-forms position, and copies Options
 * back to the caller only after OK. accept works on a copy of the options and commits it to
 * options_ only when every entry passes, so a refused OK leaves the stored options as they were.
 * Ticking the non-marked box switches the counts shown, through UpdateCounts.
 */
#include "TfrmInterpolationOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <array>
#include <charconv>

#include "THelpContext.h"
#include "TQtPrompt.h"
#include "TfrmHelp.h"
#include "options/TGlobalOptions.h"
#include "support/HelpTopics.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

/// A number as the entries show it: the shortest text that reads back as the same value.
QString NumberText(double value) {
  // to_chars without a format writes the shortest round-trip text, for example 2.0 as "2" and 0.5
  // as "0.5". 32 characters hold any double, and on an error the entry gets an empty text.
  std::array<char, 32> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? QString::fromLatin1(text.data(), end - text.data()) : QString();
}

}  // namespace

TfrmInterpolationOptions::TfrmInterpolationOptions(const TInterpolateOptions& options,
                                                   const TInterpolationCounts& counts, QWidget* parent)
    : QDialog(parent), options_(options), counts_(counts) {
  setWindowTitle(QStringLiteral("Interpolation options"));
  SetHelpContext(this, HelpTopic);
  setObjectName(QStringLiteral("frmInterpolationOptions"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Set options for Inverse Distance Weighted interpolation"), this));

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Number of data nodes :"), this), 0, 0);
  dataNodes_ = new QLabel(this);
  dataNodes_->setObjectName(QStringLiteral("labelDataNodes"));
  grid->addWidget(dataNodes_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Number of zero-valued nodes :"), this), 1, 0);
  zeroNodes_ = new QLabel(this);
  zeroNodes_->setObjectName(QStringLiteral("labelZeroNodes"));
  grid->addWidget(zeroNodes_, 1, 1);
  nonMarked_ = new QCheckBox(QStringLiteral("Interpolation within non-marked area(s) only"), this);
  nonMarked_->setObjectName(QStringLiteral("checkNonMarked"));
  grid->addWidget(nonMarked_, 2, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Inverse distance to the power of"), this), 3, 0);
  power_ = new QLineEdit(this);
  power_->setObjectName(QStringLiteral("editPower"));
  grid->addWidget(power_, 3, 1);
  useRadius_ = new QCheckBox(QStringLiteral("Maximum radius of influence of data points"), this);
  useRadius_->setObjectName(QStringLiteral("checkMaxRadius"));
  grid->addWidget(useRadius_, 4, 0);
  radius_ = new QLineEdit(this);
  radius_->setObjectName(QStringLiteral("editRadius"));
  grid->addWidget(radius_, 4, 1);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("buttonOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("buttonCancel"));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("buttonHelp"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { TfrmHelp::ShowContext(HelpTopic, this); });

  nonMarked_->setChecked(options_.NonMarkedOnly);
  power_->setText(NumberText(options_.Power));
  useRadius_->setChecked(options_.UseMaxRadius);
  radius_->setText(NumberText(options_.MaxRadius));
  // The entry's enabled state follows the box from the start; the connection below keeps it in
  // step afterwards.
  radius_->setEnabled(options_.UseMaxRadius);
  connect(useRadius_, &QCheckBox::toggled, radius_, &QWidget::setEnabled);
  connect(nonMarked_, &QCheckBox::toggled, this, &TfrmInterpolationOptions::UpdateCounts);
  // Called once here because toggled fires only on a change, not for the initial state.
  UpdateCounts();
}

void TfrmInterpolationOptions::UpdateCounts() {
  const bool nonMarked = nonMarked_->isChecked();
  // Ticked: the counts without marked nodes; unticked: the counts of all nodes.
  dataNodes_->setText(QString::number(nonMarked ? counts_.DataNodesNotMarked : counts_.DataNodes));
  zeroNodes_->setText(QString::number(nonMarked ? counts_.ZeroNodesNotMarked : counts_.ZeroNodes));
}

void TfrmInterpolationOptions::Refuse(QLineEdit* edit, const QString& message) {
  // After the message the faulty entry gets the focus with its text selected, so the user can
  // retype at once.
  ShowMessage(prompt_, this, TMessageKind::Error, message);
  edit->setFocus();
  edit->selectAll();
}

bool TfrmInterpolationOptions::ReadNumber(QLineEdit* edit, double& value) {
  // The text is trimmed before parsing, but the message quotes it as typed.
  if (ParseDouble(edit->text().trimmed().toStdString(), value)) return true;
  Refuse(edit, QStringLiteral("'%1' is not a valid floating point value").arg(edit->text()));
  return false;
}

void TfrmInterpolationOptions::accept() {
  TInterpolateOptions chosen = options_;
  chosen.NonMarkedOnly = nonMarked_->isChecked();
  chosen.UseMaxRadius = useRadius_->isChecked();
  // The power is checked before the radius, so a bad power is reported first. Only the upper bound
  // is enforced: 2.5 is refused, while 0 or a negative power passes.
  if (!ReadNumber(power_, chosen.Power)) return;
  if (chosen.Power > 2.0) {
    Refuse(power_, QStringLiteral("The power is at most 2"));
    return;
  }
  // With the box unticked the radius entry is not read, so MaxRadius keeps its earlier value even
  // if the entry holds no number. A radius of 0 passes.
  if (chosen.UseMaxRadius) {
    if (!ReadNumber(radius_, chosen.MaxRadius)) return;
    if (chosen.MaxRadius < 0.0) {
      Refuse(radius_, QStringLiteral("The radius cannot be negative"));
      return;
    }
  }
  // Committed only here, after every check passed.
  options_ = chosen;
  QDialog::accept();
}

bool TfrmInterpolationOptions::Edit(TInterpolateOptions& options, const TInterpolationCounts& counts,
                                    TGlobalOptions& global, QWidget* parent, TPrompt& prompt) {
  TfrmInterpolationOptions dialog(options, counts, parent);
  dialog.SetPrompt(&prompt);
  dialog.adjustSize();
  // The small dialogs open where the last one was closed, when that place is on a screen.
  const QPoint place(global.SmallFormsLeft, global.SmallFormsTop);
  // (0, 0) counts as no place stored. screenAt returns null when the point lies on no screen, for
  // example after a monitor is removed; then Qt's default placement is used.
  if (place != QPoint(0, 0) && QGuiApplication::screenAt(place) != nullptr) dialog.move(place);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // The place is remembered after Cancel as well as after OK.
  global.SmallFormsLeft = dialog.x();
  global.SmallFormsTop = dialog.y();
  if (accepted) options = dialog.Options();
  return accepted;
}

}  // namespace aquarond
