/*
 * Builds the modal calculation window and the two choice dialogs that a run can raise. The window
 * owns a TCalculationRunner and a TECalculate controller bound to it. It routes the runner's stop,
 * PATH-error and error callbacks back to itself. After Start, a 100 ms timer drains the runner's
 * progress snapshots into the labels, the convergence plot and the log. The buttons forward
 * requests to the controller, and the runEnded and runPaused signals reset the buttons. done() is
 * the single closing path: it terminates the run, waits for it, finishes the controller and copies
 * the controller's state into the result, guarded by closing_ and finished_ so it runs once.
 */
#include "TfrmCalculation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "TCalculationRunner.h"
#include "TConvergencePlot.h"
#include "TDocument.h"
#include "THelpContext.h"
#include "TQtPrompt.h"
#include "calc/run/TECalculate.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"
#include "support/HelpTopics.h"
#include "support/TextFile.h"

namespace aquarond {

namespace {
/// How often the window takes the worker's progress, ms.
constexpr int ProgressInterval = 100;
}  // namespace

// --- stop dialog --------------------------------------------------------------------------------

TfrmStopDialog::TfrmStopDialog(TStopDialogVariant variant, const QString& text, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Stop calculation"));
  setObjectName(QStringLiteral("StopDialog"));
  auto* layout = new QVBoxLayout(this);
  if (!text.isEmpty()) layout->addWidget(new QLabel(text, this));
  // The StopOnly variant adds the advice text under the triggering text.
  if (variant == TStopDialogVariant::StopOnly) {
    auto* advice = new QLabel(QString::fromUtf8(ModelExistsAdvice), this);
    advice->setObjectName(QStringLiteral("Advice"));
    layout->addWidget(advice);
  }
  layout->addWidget(new QLabel(QStringLiteral("Are you sure you want to :"), this));
  skipStep_ = new QRadioButton(QStringLiteral("Skip the current time step ?"), this);
  skipPeriod_ = new QRadioButton(QStringLiteral("Skip the current stress period ?"), this);
  stop_ = new QRadioButton(QStringLiteral("Stop batch-file process ?"), this);
  for (QRadioButton* button : {skipStep_, skipPeriod_, stop_}) layout->addWidget(button);
  // Stop is preselected, so "Yes" without touching the buttons answers StopProcess.
  stop_->setChecked(true);
  // Enabling by variant: All enables all three choices, StopOnly leaves only Stop, and any other
  // variant enables the period skip and Stop.
  skipStep_->setEnabled(variant == TStopDialogVariant::All);
  skipPeriod_->setEnabled(variant != TStopDialogVariant::StopOnly);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("Yes"), QDialogButtonBox::YesRole);
  buttons->addButton(QStringLiteral("No"), QDialogButtonBox::NoRole);
  // Buttons are mapped by role to Accepted or Rejected, so "No" (and closing the dialog) makes
  // Choice answer None.
  connect(buttons, &QDialogButtonBox::clicked, this, [this, buttons](QAbstractButton* button) {
    done(buttons->buttonRole(button) == QDialogButtonBox::YesRole ? Accepted : Rejected);
  });
  layout->addWidget(buttons);
}

// The result is checked before the radio buttons, so a rejected dialog answers None whatever is
// selected. Otherwise the first checked choice in dialog order wins.
TStopChoice TfrmStopDialog::Choice() const {
  if (result() != Accepted) return TStopChoice::None;
  if (skipStep_->isChecked()) return TStopChoice::SkipTimeStep;
  if (skipPeriod_->isChecked()) return TStopChoice::SkipStressPeriod;
  return TStopChoice::StopProcess;
}

// Passing None leaves the current selection unchanged.
void TfrmStopDialog::Select(TStopChoice choice) {
  if (choice == TStopChoice::SkipTimeStep) skipStep_->setChecked(true);
  if (choice == TStopChoice::SkipStressPeriod) skipPeriod_->setChecked(true);
  if (choice == TStopChoice::StopProcess) stop_->setChecked(true);
}

// --- PATH error dialog --------------------------------------------------------------------------

TfrmPathErrorDialog::TfrmPathErrorDialog(const QString& text, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Error in PATH command"));
  setObjectName(QStringLiteral("PathErrorDialog"));
  auto* layout = new QVBoxLayout(this);
  if (!text.isEmpty()) layout->addWidget(new QLabel(text, this));
  layout->addWidget(new QLabel(QStringLiteral("Are you sure you want to :"), this));
  skip_ = new QRadioButton(QStringLiteral("Skip the current PATH command ?"), this);
  stop_ = new QRadioButton(QStringLiteral("Stop batch-file process ?"), this);
  layout->addWidget(skip_);
  layout->addWidget(stop_);
  // Stop is preselected, so confirming without a change stops the batch process.
  stop_->setChecked(true);
  // Only an OK button exists, and Choice ignores the dialog result: closing the window still
  // answers whichever button is checked.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

// Any state other than skip checked answers StopProcess.
TPathErrorChoice TfrmPathErrorDialog::Choice() const {
  return skip_->isChecked() ? TPathErrorChoice::SkipCommand : TPathErrorChoice::StopProcess;
}

void TfrmPathErrorDialog::Select(TPathErrorChoice choice) {
  (choice == TPathErrorChoice::SkipCommand ? skip_ : stop_)->setChecked(true);
}

// --- calculation window -------------------------------------------------------------------------

TfrmCalculation::TfrmCalculation(TModel& model, TBestanden& registry, TGlobalOptions& options, bool autoClose,
                                 QWidget* parent)
    : QDialog(parent),
      model_(model),
      registry_(registry),
      options_(options),
      runner_(std::make_unique<TCalculationRunner>()) {
  setWindowTitle(QStringLiteral("Calculation of Heads"));
  setObjectName(QStringLiteral("CalculationWindow"));
  SetHelpContext(this, HelpContext::Calculation);
  setModal(true);
  // Read once: it decides which panel is visible, which widget gets the stretch and the default
  // size.
  steady_ = options.CalcOptions.Steady;
  // The controller holds a reference to *runner_, so runner_ must be built first, as the member
  // order ensures.
  calc_ = std::make_unique<TECalculate>(model, registry, options, *runner_);
  calc_->AutoClose = autoClose;

  auto* layout = new QVBoxLayout(this);

  // Steady panel.
  steadyPanel_ = new QGroupBox(this);
  auto* form = new QFormLayout(steadyPanel_);
  const QString unit = QString::fromStdString(options.UnitText());
  iteration_ = new QLabel(steadyPanel_);
  maxChange_ = new QLabel(steadyPanel_);
  maxNode_ = new QLabel(steadyPanel_);
  maxAquifer_ = new QLabel(steadyPanel_);
  residual_ = new QLabel(steadyPanel_);
  runningTime_ = new QLabel(steadyPanel_);
  iteration_->setObjectName(QStringLiteral("Iteration"));
  maxChange_->setObjectName(QStringLiteral("MaxChange"));
  maxNode_->setObjectName(QStringLiteral("MaxNode"));
  maxAquifer_->setObjectName(QStringLiteral("MaxAquifer"));
  residual_->setObjectName(QStringLiteral("MeanResidual"));
  runningTime_->setObjectName(QStringLiteral("RunningTime"));
  form->addRow(QStringLiteral("Iteration"), iteration_);
  form->addRow(QStringLiteral("Largest change (%1)").arg(unit), maxChange_);
  form->addRow(QStringLiteral("Node"), maxNode_);
  form->addRow(QStringLiteral("Aquifer"), maxAquifer_);
  residualCaption_ = new QLabel(
      QStringLiteral("Mean residual (%1/d)").arg(QString::fromStdString(options.VolumeUnitText())), steadyPanel_);
  form->addRow(residualCaption_, residual_);
  form->addRow(runningTime_);
  // The residual row is shown only when M3ERROR is positive.
  const bool balance = options.CalcOptions.M3ERROR > 0;
  residualCaption_->setVisible(balance);
  residual_->setVisible(balance);
  plot_ = new TConvergencePlot(steadyPanel_);
  // The plot starts empty, given the ERROR setting of the options.
  plot_->Clear(options.CalcOptions.ERROR);
  form->addRow(plot_);
  // In steady mode the panel takes the extra height. In transient mode the log below does.
  layout->addWidget(steadyPanel_, steady_ ? 1 : 0);

  // Transient panel.
  timeText_ = new QLabel(this);
  timeText_->setObjectName(QStringLiteral("TimeText"));
  timeText_->hide();
  layout->addWidget(timeText_);
  periodProgress_ = new QProgressBar(this);
  periodProgress_->setObjectName(QStringLiteral("PeriodProgress"));
  // A range of 0..1000 gives the stress-period fraction a resolution of 0.1 %; see UpdateProgress.
  periodProgress_->setRange(0, 1000);
  periodProgress_->setFormat(QStringLiteral("Stress period %p%"));
  periodProgress_->hide();
  layout->addWidget(periodProgress_);
  log_ = new QPlainTextEdit(this);
  log_->setObjectName(QStringLiteral("Log"));
  log_->setReadOnly(true);
  log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));  // the log's columns line up
  log_->setLineWrapMode(QPlainTextEdit::NoWrap);
  log_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(log_, &QWidget::customContextMenuRequested, this, &TfrmCalculation::LogContextMenu);
  layout->addWidget(log_, steady_ ? 0 : 1);
  steadyPanel_->setVisible(steady_);
  if (steady_) {
    // In steady mode the log is only a short strip under the panel.
    log_->setMaximumHeight(90);
    log_->setMinimumHeight(36);
  }

  auto* buttons = new QHBoxLayout;
  run_ = new QPushButton(QStringLiteral("&Run"), this);
  pause_ = new QPushButton(QStringLiteral("&Pause "), this);
  stop_ = new QPushButton(QStringLiteral("&Stop"), this);
  for (QPushButton* button : {run_, pause_, stop_}) {
    // Turning off auto-default keeps Enter in the dialog from clicking Run, Pause or Stop.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(run_, &QPushButton::clicked, this, &TfrmCalculation::RunClicked);
  connect(pause_, &QPushButton::clicked, this, &TfrmCalculation::PauseClicked);
  connect(stop_, &QPushButton::clicked, this, &TfrmCalculation::StopClicked);
  // Start launches the run at once, so Run starts disabled while Pause and Stop are enabled.
  SetButtons(false, true, true);

  // Once the window is closing, the runner's questions answer StopProcess without showing a
  // dialog, so no modal prompt appears during shutdown.
  runner_->StopDialog = [this](TStopDialogVariant variant, const QString& text) {
    if (closing_) return TStopChoice::StopProcess;
    TfrmStopDialog dialog(variant, text, this);
    dialog.exec();
    return dialog.Choice();
  };
  runner_->PathErrorDialog = [this](const QString& text) {
    if (closing_) return TPathErrorChoice::StopProcess;
    TfrmPathErrorDialog dialog(text, this);
    dialog.exec();
    return dialog.Choice();
  };
  // Errors raised while the window is closing are dropped.
  runner_->ErrorMessage = [this](const QString& text) {
    if (!closing_) ShowMessage(prompt_, this, TMessageKind::Error, text);
  };
  // Both signals are handled on this window, and the handlers update buttons and progress.
  connect(runner_.get(), &TCalculationRunner::runEnded, this, &TfrmCalculation::OnRunEnded);
  connect(runner_.get(), &TCalculationRunner::runPaused, this, &TfrmCalculation::OnRunPaused);

  timer_ = new QTimer(this);
  // The timer only starts in Start, so a window whose preparation failed never polls.
  timer_->setInterval(ProgressInterval);
  connect(timer_, &QTimer::timeout, this, &TfrmCalculation::UpdateProgress);
  // These are the default sizes. A stored placement below replaces them.
  resize(steady_ ? 360 : 560, steady_ ? 320 : 420);
  // Where the user last had it (kept in the options; "Save &settings" stores it).
  const TWindowPlacement& place = options.CalculationWindow;
  const QRect bounds(place.Left, place.Top, place.Width, place.Height);
  // A place on a screen that is no longer there is not used: the modal window could not be reached.
  if (place.Width > 0 && place.Height > 0 && QGuiApplication::screenAt(bounds.center()) != nullptr) setGeometry(bounds);
  // The maximized state is restored even when the stored bounds were rejected.
  if (place.State == TWindowState::Maximized) setWindowState(Qt::WindowMaximized);
}

// Reached without done() only when the window closes some other way after a successful Start.
// closing_ is set first so the runner's callbacks stop prompting, and then the run is terminated,
// awaited and finished. The result is not filled on this path.
TfrmCalculation::~TfrmCalculation() {
  if (!finished_) {
    closing_ = true;
    calc_->RequestTerminate();
    runner_->WaitForEnd();
    calc_->Finish();
  }
  // The runner's thread refers to the controller: it goes first.
  runner_.reset();
}

// A Prepare failure is reported against the parent because this window is not shown yet. finished_
// is set so that done() and the destructor skip the termination sequence.
bool TfrmCalculation::Start() {
  try {
    calc_->Prepare();
  } catch (const std::exception& failure) {
    ShowMessage(prompt_, parentWidget(), TMessageKind::Error, QString::fromUtf8(failure.what()));
    finished_ = true;
    return false;
  }
  // Started, runActive_ and the timer are set before the runner starts, so an early runEnded finds
  // them in place.
  result_.Started = true;
  runActive_ = true;
  timer_->start();
  runner_->Start(*calc_);
  return true;
}

// Stored on the runner, so it must be set before Start to reach the run.
void TfrmCalculation::SetRefresh(const std::function<void(TViewRefresh)>& refresh) { runner_->RefreshViews = refresh; }

void TfrmCalculation::SetFlowlineLayers(const std::function<void(const std::string&, TStroomBaan&)>& flowlines) {
  runner_->FlowlinesContinued = flowlines;
}

// The window lives on the stack: exec blocks until done() has filled the result, and the result is
// copied out before the window is destroyed.
TCalculationResult TfrmCalculation::Calculate(TModel& model, TBestanden& registry, TGlobalOptions& options,
                                              bool autoClose, QWidget* parent,
                                              const std::function<void(TViewRefresh)>& refresh, TPrompt* prompt,
                                              const std::function<void(const std::string&, TStroomBaan&)>& flowlines) {
  TfrmCalculation window(model, registry, options, autoClose, parent);
  window.SetRefresh(refresh);
  window.SetFlowlineLayers(flowlines);
  window.SetPrompt(prompt);
  // A failed preparation answers a result with Started still false.
  if (!window.Start()) return window.Result();
  window.exec();
  return window.Result();
}

TCalculationResult TfrmCalculation::Calculate(TDocument& document, bool autoClose, QWidget* parent,
                                              const std::function<void(TViewRefresh)>& refresh, TPrompt* prompt,
                                              const std::function<void(const std::string&, TStroomBaan&)>& flowlines) {
  return Calculate(document.Model(), document.Registry(), document.Options(), autoClose, parent, refresh, prompt,
                   flowlines);
}

void TfrmCalculation::SetButtons(bool run, bool pause, bool stop) {
  run_->setEnabled(run);
  pause_->setEnabled(pause);
  stop_->setEnabled(stop);
}

// Setting runActive_ again means closing the window during this run marks the result as Stopped.
void TfrmCalculation::RunClicked() {
  if (finished_) return;
  SetButtons(false, true, true);
  runActive_ = true;
  calc_->RequestRun();
}

// runActive_ stays set, because a paused run is still a run and closing now counts as stopping it.
// Only OnRunEnded clears it.
void TfrmCalculation::PauseClicked() {
  if (finished_) return;
  SetButtons(true, false, true);
  calc_->RequestPause();
}

// The pause flag is saved and forced on, and pending progress is flushed before any question.
void TfrmCalculation::StopClicked() {
  if (finished_) return;
  TRunControl& control = calc_->Control();
  const bool wasPaused = control.Pause.load();
  control.Pause = true;  // the run waits while the user answers
  UpdateProgress();
  // Only a transient run inside a stress period asks for a choice. Steady runs, or a run outside a
  // period, go straight to closing.
  if (!steady_ && calc_->InStressPeriod()) {
    TfrmStopDialog dialog(TStopDialogVariant::All, QString(), this);
    dialog.exec();
    const TStopChoice choice = dialog.Choice();
    // Every answer, None included, goes to the controller.
    calc_->ApplyStopChoice(choice);
    // Skips and "No" restore the earlier pause state and keep the window open. Only StopProcess
    // falls through to close it.
    if (choice != TStopChoice::StopProcess) {
      control.Pause = wasPaused;
      return;
    }
  }
  stopRequested_ = true;
  reject();
}

// Reentry guard. After finishing, only the base close runs. A second call made while the first is
// still closing (for example from a slot run while waiting for the worker) is ignored.
void TfrmCalculation::done(int r) {
  if (finished_ || closing_) {
    if (finished_) QDialog::done(r);
    return;
  }
  closing_ = true;
  // normalGeometry keeps the unmaximized bounds, so a maximized window stores its restore size
  // along with the Maximized state.
  const QRect bounds = normalGeometry();
  options_.CalculationWindow = TWindowPlacement{bounds.x(), bounds.y(), bounds.width(), bounds.height(),
                                                isMaximized() ? TWindowState::Maximized : TWindowState::Normal};
  // Closing during an active run counts as stopping. OnRunEnded clears runActive_ before an
  // automatic close, so a completed run is not marked.
  if (runActive_) result_.Stopped = true;
  if (stopRequested_) result_.Stopped = true;
  // The timer stops before termination. One final UpdateProgress after the wait drains the lines
  // the run wrote while ending.
  timer_->stop();
  calc_->RequestTerminate();
  runner_->WaitForEnd();
  UpdateProgress();
  // Finish runs before the controller's state is read into the result.
  calc_->Finish();
  finished_ = true;
  result_.RunCompleted = calc_->RunCompleted();
  result_.ChangeMask = calc_->ChangeMask();
  result_.ExitRequested = calc_->ExitRequested();
  result_.ExtentChanged = calc_->ExtentChanged();
  result_.MarksChanged = calc_->MarksChanged();
  if (calc_->Control().StopProcess) result_.Stopped = true;
  // The summary is filled only when a steady solve produced one. Otherwise SteadySummary stays
  // empty.
  if (const std::optional<TSolveSummary>& summary = calc_->SteadySummary()) {
    result_.SteadySummary = QString::fromStdString(summary->Text);
    result_.SummaryWarning = summary->Warning;
  }
  QDialog::done(r);
}

// Each field of the snapshot is optional and applied only when present. A log clear comes before
// the new lines, so lines from the same snapshot survive it.
void TfrmCalculation::UpdateProgress() {
  TCalcProgressSnapshot progress = runner_->TakeProgress();
  if (progress.ClearLog) log_->clear();
  for (const QString& line : progress.Lines) log_->appendPlainText(line);
  if (progress.Iteration) {
    const TIterationProgress& it = *progress.Iteration;
    iteration_->setText(QString::number(it.Iteration));
    maxChange_->setText(QString::number(it.MaxChange, 'g', 4));
    maxNode_->setText(QString::number(it.MaxNode));
    maxAquifer_->setText(QString::number(it.MaxAquifer));
    residual_->setText(QString::number(it.MeanResidual, 'g', 4));
  }
  // The plot is fed the snapshot's changes only in steady mode.
  if (steady_) plot_->Add(progress.Changes);
  if (progress.PeriodFraction) {
    // Rounded to the nearest thousandth: a fraction of 0.4567 gives 456.7 + 0.5 = 457.2, stored as
    // 457, which the bar shows as 46%.
    periodProgress_->setValue(static_cast<int>(*progress.PeriodFraction * 1000.0 + 0.5));
    periodProgress_->show();
  }
  if (progress.TimeText) {
    timeText_->setText(*progress.TimeText);
    timeText_->show();
  }
  // Handled after the show steps, so when one snapshot carries both, the time-step display ends
  // hidden.
  if (progress.HideTimeStep) {
    timeText_->hide();
    periodProgress_->hide();
  }
  if (progress.RunningTime) runningTime_->setText(*progress.RunningTime);
}

// runActive_ is cleared first, and the last progress is drained even when the window is already
// closing.
void TfrmCalculation::OnRunEnded(bool closeWindow) {
  runActive_ = false;
  UpdateProgress();
  if (closing_ || finished_) return;
  // An automatic close goes through accept into done(). Otherwise Run is enabled for the next run
  // and Pause is disabled.
  if (closeWindow) {
    if (calc_->Control().StopProcess) result_.Stopped = true;
    accept();
  } else {
    SetButtons(true, false, true);
  }
}

void TfrmCalculation::OnRunPaused() {
  UpdateProgress();
  // Button changes are skipped once the window has finished.
  if (!finished_) SetButtons(true, false, true);
}

void TfrmCalculation::LogContextMenu(const QPoint& pos) {
  QMenu menu(this);
  // Save goes through SaveLog. Copy and Select All act directly on the log widget.
  menu.addAction(QStringLiteral("&Save"), this, &TfrmCalculation::SaveLog);
  menu.addAction(QStringLiteral("&Copy"), log_, &QPlainTextEdit::copy);
  menu.addAction(QStringLiteral("Select &All"), log_, &QPlainTextEdit::selectAll);
  menu.exec(log_->mapToGlobal(pos));
}

void TfrmCalculation::SaveLog() {
  QString name;
  // The proposed name is the project file with the extension replaced by .log, used only when a
  // project is open and not untitled.
  if (registry_.ProjectFile().InUse && !registry_.ProjectFile().IsUntitled()) {
    name = QString::fromStdString(
        std::filesystem::path(registry_.ProjectFile().FileName).replace_extension(".log").string());
  }
  TFileDialogRequest request;
  request.Title = "Save calculation log file";
  request.Filter = "Calculation log file (*.log)|*.log|All files (*.*)|*.*";
  if (!name.isEmpty()) {
    const QFileInfo proposed(name);
    request.FileName = proposed.fileName().toStdString();
    request.InitialDir = proposed.absolutePath().toStdString();
  }
  TQtPrompt dialogs(this);
  // Without a configured prompt, the local Qt dialogs are used for the file choice.
  TPrompt& prompt = prompt_ ? *prompt_ : static_cast<TPrompt&>(dialogs);
  const std::optional<std::string> chosen = prompt.ChooseSaveFile(request);
  // Cancelling the file choice writes nothing.
  if (!chosen) return;
  TTextWriter log;
  // The log text is split on newlines and written line by line before the atomic save.
  for (const QString& line : log_->toPlainText().split('\n')) log.WriteLine(line.toStdString());
  try {
    log.SaveAtomic(*chosen);
  } catch (const std::exception&) {
    ShowMessage(prompt_, this, TMessageKind::Error,
                QStringLiteral("Cannot create file %1").arg(QString::fromStdString(*chosen)));
  }
}

}  // namespace aquarond
