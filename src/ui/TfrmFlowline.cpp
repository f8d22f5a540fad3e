#include "TfrmFlowline.h"

#include <QCheckBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "THelpContext.h"
#include "TQtPrompt.h"
#include "TfrmHelp.h"
#include "files/TPrompt.h"
#include "support/NumberText.h"
#include "support/Rounding.h"

namespace aquarond {

namespace {
/// Where the dialog was last closed during this program run.
std::optional<QPoint> lastPosition;

QString Number(double value) { return QString::fromStdString(FormatGeneral(value, 10)); }

std::optional<double> Read(const QLineEdit* edit) {
  double value = 0.0;
  if (!ParseDouble(edit->text().trimmed().toStdString(), value)) return std::nullopt;
  return value;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}
}  // namespace

TfrmFlowline::TfrmFlowline(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmFlowline"));
  setWindowTitle(QStringLiteral("Drawing 2-dimensional flowlines "));
  SetHelpContext(this, HelpTopic);
  auto* layout = new QVBoxLayout(this);

  auto* direction = new QGroupBox(QStringLiteral("Direction :"), this);
  auto* directionLayout = new QHBoxLayout(direction);
  forward_ = new QRadioButton(QStringLiteral("&Forward"), direction);
  forward_->setObjectName(QStringLiteral("radioForward"));
  backward_ = new QRadioButton(QStringLiteral("Ba&ckward"), direction);
  backward_->setObjectName(QStringLiteral("radioBackward"));
  directionLayout->addWidget(forward_);
  directionLayout->addWidget(backward_);
  layout->addWidget(direction);

  auto* file = new QGroupBox(QStringLiteral("Save file :"), this);
  auto* fileLayout = new QGridLayout(file);
  noFile_ = new QRadioButton(QStringLiteral("N&o file"), file);
  noFile_->setObjectName(QStringLiteral("radioNoFile"));
  shortFile_ = new QRadioButton(QStringLiteral("&Short file"), file);
  shortFile_->setObjectName(QStringLiteral("radioShortFile"));
  flowlineFile_ = new QRadioButton(QStringLiteral("Flo&wline file"), file);
  flowlineFile_->setObjectName(QStringLiteral("radioFlowlineFile"));
  browse_ = new QPushButton(QStringLiteral("&Browse..."), file);
  browse_->setObjectName(QStringLiteral("buttonBrowse"));
  fileLabel_ = new QLabel(QStringLiteral("Filename :"), file);
  fileNameLabel_ = new QLabel(file);
  fileNameLabel_->setObjectName(QStringLiteral("labelFileName"));
  fileLayout->addWidget(noFile_, 0, 0);
  fileLayout->addWidget(shortFile_, 0, 1);
  fileLayout->addWidget(flowlineFile_, 0, 2);
  fileLayout->addWidget(browse_, 1, 0);
  fileLayout->addWidget(fileLabel_, 1, 1);
  fileLayout->addWidget(fileNameLabel_, 1, 2);
  layout->addWidget(file);
  for (QRadioButton* button : {noFile_, shortFile_, flowlineFile_})
    connect(button, &QRadioButton::toggled, this, &TfrmFlowline::UpdateFileControls);
  connect(browse_, &QPushButton::clicked, this, &TfrmFlowline::Browse);

  auto* fields = new QGridLayout;
  int row = 0;
  const auto add = [&](const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    fields->addWidget(label, row, 0);
    fields->addWidget(field, row++, 1);
    return label;
  };
  lines_ = new QSpinBox(this);
  lines_->setObjectName(QStringLiteral("spinLines"));
  lines_->setRange(1, 1000);
  add(QStringLiteral("&n lines"), lines_);
  timeStep_ = Edit(this, "editTimeStep");
  add(QStringLiteral("&Time step (y)"), timeStep_);
  logarithmic_ = new QCheckBox(QStringLiteral("Lo&garithmic timesteps"), this);
  logarithmic_->setObjectName(QStringLiteral("checkLogarithmic"));
  fields->addWidget(logarithmic_, row++, 1);
  porosity_ = Edit(this, "editPorosity");
  add(QStringLiteral("&Porosity (<1)"), porosity_);
  maxTime_ = Edit(this, "editMaxTime");
  add(QStringLiteral("&Max time  (y)"), maxTime_);
  label_ = new QSpinBox(this);
  label_->setObjectName(QStringLiteral("spinLabel"));
  add(QStringLiteral("&Active label"), label_);
  stopMarked_ = new QCheckBox(QStringLiteral("Stop in marked area"), this);
  stopMarked_->setObjectName(QStringLiteral("checkStopMarked"));
  fields->addWidget(stopMarked_, row++, 1);
  thickness_ = Edit(this, "editThickness");
  thicknessLabel_ = add(QStringLiteral("T&hickness (m)"), thickness_);
  thickness_->installEventFilter(this);
  layout->addLayout(fields);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("buttonOK"));
  ok_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("buttonCancel"));
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  help->setObjectName(QStringLiteral("buttonHelp"));
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &TfrmFlowline::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { TfrmHelp::ShowContext(HelpTopic, this); });
}

void TfrmFlowline::Prepare(const TFlowlineSettings& settings, bool threeD, bool manyLines, bool levelsAllowed,
                           int labelCount, const QString& unit, const QString& proposed) {
  threeD_ = threeD;
  manyLines_ = manyLines;
  labelCount_ = labelCount;
  browsed_ = false;
  fileName_ = proposed;
  setWindowTitle(threeD ? QStringLiteral("Drawing 3-dimensional flowlines")
                        : QStringLiteral("Drawing 2-dimensional flowlines "));
  (settings.Direction > 0.0 ? backward_ : forward_)->setChecked(true);
  shortFile_->setEnabled(threeD);
  if (settings.FileMode == 0)
    noFile_->setChecked(true);
  else if (settings.FileMode == 1 && threeD)
    shortFile_->setChecked(true);
  else
    flowlineFile_->setChecked(true);
  lines_->setValue(manyLines ? settings.LinesPerWell : 1);
  lines_->setEnabled(manyLines);
  timeStep_->setText(Number(std::fabs(settings.TimeStep)));
  logarithmic_->setChecked(settings.TimeStep < 0.0);
  porosity_->setText(Number(settings.Porosity));
  maxTime_->setText(Number(settings.MaxTime));
  label_->setRange(1, std::max(1, labelCount));
  label_->setValue(std::clamp(settings.ActiveLabel, 1, std::max(1, labelCount)));
  label_->setEnabled(labelCount >= 2);
  stopMarked_->setChecked(settings.StopInMarkedArea);
  if (threeD) {
    thicknessLabel_->setText(QStringLiteral("&Levels"));
    thickness_->setObjectName(QStringLiteral("editLevels"));
    thickness_->setText(levelsAllowed ? Number(settings.Levels) : QStringLiteral("0"));
    thickness_->setEnabled(levelsAllowed);
  } else {
    thicknessLabel_->setText(QStringLiteral("T&hickness (") + unit + ")");
    thickness_->setObjectName(QStringLiteral("editThickness"));
    thickness_->setText(Number(settings.Thickness));
    thickness_->setEnabled(true);
  }
  UpdateFileControls();
}

void TfrmFlowline::UpdateFileControls() {
  const bool writing = !noFile_->isChecked();
  browse_->setEnabled(writing);
  fileLabel_->setEnabled(writing);
  fileNameLabel_->setEnabled(writing);
  QString name = fileName_;
  if (writing) {
    // The proposal follows the kind of file: ".A" for short files, ".#" for flowline files.
    const QFileInfo info(fileName_);
    const QString suffix = info.suffix();
    if (!browsed_ && suffix.size() == 3) {
      const QChar letter = shortFile_->isChecked() ? QChar('A') : QChar('#');
      if ((letter == 'A') != (suffix[0] == 'A')) name = fileName_.left(fileName_.size() - 3) + letter + suffix.mid(1);
    }
  }
  fileName_ = name;
  fileNameLabel_->setText(QFileInfo(fileName_).fileName());
}

void TfrmFlowline::Browse() {
  const bool shortFile = shortFile_->isChecked();
  const QString chosen =
      QFileDialog::getSaveFileName(this, QStringLiteral("Save a Flowline File"), fileName_,
                                   shortFile ? QStringLiteral("Short files (*.A??);;All files (*)")
                                             : QStringLiteral("Flowline files (*.#??*);;All files (*)"),
                                   nullptr, QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return;
  fileName_ = chosen;
  browsed_ = true;
  fileNameLabel_->setText(QFileInfo(fileName_).fileName());
}

TFlowlineSettings TfrmFlowline::Settings(const TFlowlineSettings& stored) const {
  TFlowlineSettings s = stored;
  s.Direction = backward_->isChecked() ? 1.0 : -1.0;
  s.FileMode = noFile_->isChecked() ? 0 : (shortFile_->isChecked() ? 1 : 2);
  if (manyLines_) s.LinesPerWell = lines_->value();  // a disabled "n lines" keeps the stored number
  const double step = std::fabs(Read(timeStep_).value_or(std::fabs(stored.TimeStep)));
  s.Logarithmic = logarithmic_->isChecked();
  s.TimeStep = s.Logarithmic ? -step : step;
  s.Porosity = Read(porosity_).value_or(stored.Porosity);
  s.MaxTime = std::max(0.0, Read(maxTime_).value_or(stored.MaxTime));
  s.ActiveLabel = std::min(label_->value(), std::max(1, labelCount_));
  s.StopInMarkedArea = stopMarked_->isChecked();
  if (threeD_) {
    if (thickness_->isEnabled()) s.Levels = Read(thickness_).value_or(stored.Levels);
  } else {
    s.Thickness = Read(thickness_).value_or(0.0);
  }
  return s;
}

void TfrmFlowline::accept() {
  if (!noFile_->isChecked() && !browsed_ && QFileInfo::exists(fileName_)) {
    const std::string question = "Flowline file already exists\nReplace existing file?";
    bool replace = false;
    if (prompt_ != nullptr)
      replace = prompt_->Ask(question, TButtons::YesNo) == TAnswer::Yes;
    else
      replace = QMessageBox::question(this, windowTitle(), QString::fromStdString(question),
                                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    if (!replace) return;
  }
  if (!threeD_ && !(Read(thickness_).value_or(0.0) > 0.0)) {
    ShowMessage(prompt_, this, TMessageKind::Error, QStringLiteral("No valid thickness"));
    return;
  }
  const double porosity = Read(porosity_).value_or(0.0);
  if (!(porosity >= 1e-10 && porosity <= 1e10)) {
    ShowMessage(prompt_, this, TMessageKind::Error, QStringLiteral("No valid porosity"));
    return;
  }
  QDialog::accept();
}

bool TfrmFlowline::eventFilter(QObject* watched, QEvent* event) {
  if (watched == thickness_ && threeD_ && event->type() == QEvent::KeyRelease) {
    const std::optional<double> value = Read(thickness_);
    if (value && (*value < 0.0 || *value > 1.0))
      thickness_->setText(QString::number(static_cast<long long>(RoundHalfEven(*value))));
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmFlowline::showEvent(QShowEvent* event) {
  if (lastPosition) move(*lastPosition);
  QDialog::showEvent(event);
  pointer_ = QCursor::pos();
  QCursor::setPos(ok_->mapToGlobal(ok_->rect().center()));
}

void TfrmFlowline::hideEvent(QHideEvent* event) {
  lastPosition = pos();
  QCursor::setPos(pointer_);
  QDialog::hideEvent(event);
}

}  // namespace aquarond
