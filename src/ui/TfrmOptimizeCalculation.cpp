/// The progress window of a fit.

#include "TfrmOptimizeCalculation.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "optimize/COptimizeController.h"
#include "optimize/OptimizeFormat.h"
#include "optimize/OptimizeTables.h"

namespace aquarond {

// Builds a two-column read-only table, the status line and the buttons; AddRow adds columns later
// when a regression has more parameters. The 100 ms timer is what pulls progress from the runner
// into the window while a fit runs.
TfrmOptimizeCalculation::TfrmOptimizeCalculation(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Results of Successive Iterations"));
  setObjectName(QStringLiteral("frmOptimizeCalculation"));
  auto* layout = new QVBoxLayout(this);
  table_ = new QTableWidget(0, 2, this);
  table_->setObjectName(QStringLiteral("iterations"));
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setStyleSheet(QStringLiteral("QTableWidget { background: black; color: white; gridline-color: #404040; }"));
  QFont fixed(QStringLiteral("Monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  table_->setFont(fixed);
  layout->addWidget(table_);

  auto* status = new QHBoxLayout;
  activity_ = new QLabel(this);
  activity_->setObjectName(QStringLiteral("activity"));
  status->addWidget(activity_, 1);
  status->addWidget(new QLabel(QStringLiteral("It"), this));
  sweep_ = new QLabel(this);
  sweep_->setMinimumWidth(50);
  status->addWidget(sweep_);
  status->addWidget(new QLabel(QStringLiteral("lmprovement"), this));
  change_ = new QLabel(this);
  change_->setMinimumWidth(110);
  status->addWidget(change_);
  layout->addLayout(status);

  auto* buttons = new QHBoxLayout;
  stop_ = new QPushButton(QStringLiteral("&Stop"), this);
  stop_->setObjectName(QStringLiteral("stop"));
  auto* clear = new QPushButton(QStringLiteral("C&lear"), this);
  auto* copy = new QPushButton(QStringLiteral("&Copy"), this);
  buttons->addWidget(stop_);
  buttons->addWidget(clear);
  buttons->addWidget(copy);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(stop_, &QPushButton::clicked, this, &TfrmOptimizeCalculation::StopOrClose);
  // Emptying rowOfHistory_ along with the rows keeps it from pointing at table rows that are gone;
  // a later update of a cleared history entry is then appended as a new row.
  connect(clear, &QPushButton::clicked, this, [this] {
    table_->setRowCount(0);
    rowOfHistory_.clear();
  });
  connect(copy, &QPushButton::clicked, this, &TfrmOptimizeCalculation::CopyTable);

  timer_ = new QTimer(this);
  timer_->setInterval(100);
  connect(timer_, &QTimer::timeout, this, &TfrmOptimizeCalculation::TakeProgress);
  resize(640, 360);
}

TfrmOptimizeCalculation::~TfrmOptimizeCalculation() {
  // Destroyed during a run, the window still asks the controller's run control to terminate.
  if (running_ && controller_ != nullptr) controller_->RunControl().RequestTerminate();
}

int TfrmOptimizeCalculation::Run(COptimizeController& controller, QString& error) {
  controller_ = &controller;
  // Resets the stop flag so a stop asked for in an earlier run does not carry over into this one.
  controller.RunControl().Terminate = false;
  running_ = true;
  // Hidden first because a modality change takes effect when the window is shown again; the same
  // hide and show pair turns it modeless at the end.
  hide();
  setWindowModality(Qt::ApplicationModal);
  stop_->setText(QStringLiteral("&Stop"));
  show();
  raise();

  int status = OptimizeStatus::NotRun;
  QEventLoop loop;
  // The lambda copies the worker's status and message into the locals and quits the local loop;
  // until then the loop keeps the timer and the Stop button working.
  const auto ended = connect(&runner_, &TOptimizeRunner::runEnded, &loop, [&](int result, const QString& message) {
    status = result;
    error = message;
    loop.quit();
  });
  timer_->start();
  runner_.Start(controller);
  loop.exec();
  disconnect(ended);
  // Waits for the worker to end, so the last TakeProgress drains everything it reported and no row
  // is lost after the timer stops.
  runner_.WaitForEnd();
  timer_->stop();
  TakeProgress();
  running_ = false;
  controller_ = nullptr;

  QApplication::beep();
  stop_->setText(QStringLiteral("Close"));
  hide();
  setWindowModality(Qt::NonModal);
  show();
  return status;
}

void TfrmOptimizeCalculation::ShowStatus(const QString& message) { activity_->setText(message); }

void TfrmOptimizeCalculation::AddRow(const QStringList& cells, bool header) {
  const int row = table_->rowCount();
  table_->insertRow(row);
  // A regression with n parameters needs 2 + n columns, e.g. 5 for three parameters; the table
  // only widens, so narrower rows leave the later columns empty.
  if (table_->columnCount() < cells.size()) table_->setColumnCount(static_cast<int>(cells.size()));
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    item->setTextAlignment(header ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(row, c, item);
  }
}

void TfrmOptimizeCalculation::TakeProgress() {
  TOptimizeSnapshot snapshot = runner_.TakeProgress();
  for (auto& header : snapshot.Headers) headers_.push_back(std::move(header));
  for (const auto& [index, row] : snapshot.Rows) {
    // A negative index marks the start of a regression: it takes the oldest queued header pair and
    // writes two header rows, the codes after "No." and "Sum of sq", then the labels after two
    // blanks. A marker with no header waiting is skipped.
    if (index < 0) {
      if (headers_.empty()) continue;
      const auto [codes, labels] = headers_.front();
      headers_.erase(headers_.begin());
      AddRow(QStringList{QStringLiteral("No."), QStringLiteral("Sum of sq")} + codes, true);
      AddRow(QStringList{QString(), QString()} + labels, true);
      continue;
    }
    QStringList cells;
    for (const std::string& cell : ProgressRowCells(row, absoluteCriterion_)) cells << QString::fromStdString(cell);
    const auto found = rowOfHistory_.find(index);
    // A history index seen before is rewritten in its own table row, and a new one is appended and
    // remembered, so later snapshots of the same entry update one row instead of adding another.
    if (found == rowOfHistory_.end()) {
      rowOfHistory_[index] = table_->rowCount();
      AddRow(cells, false);
    } else {
      for (int c = 0; c < cells.size(); ++c)
        if (QTableWidgetItem* item = table_->item(found->second, c)) item->setText(cells[c]);
    }
  }
  if (!snapshot.Rows.empty()) table_->scrollToBottom();
  if (snapshot.Activity) activity_->setText(*snapshot.Activity);
  if (snapshot.Sweep) {
    sweep_->setText(QString::number(snapshot.Sweep->first));
    // Sweep holds the solver's sweep number and its largest change, shown with the length unit,
    // e.g. "(m)".
    change_->setText(QString::fromStdString(FormatImprovement(snapshot.Sweep->second)) + " (" + unit_ + ")");
  }
}

void TfrmOptimizeCalculation::StopOrClose() {
  if (running_) {
    // While running, Stop only requests termination; Run relabels the button Close when the fit
    // ends, after which the same button hides the window.
    if (controller_ != nullptr) controller_->RunControl().RequestTerminate();
    return;
  }
  hide();
}

void TfrmOptimizeCalculation::CopyTable() {
  TTextTable table;
  for (int r = 0; r < table_->rowCount(); ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < table_->columnCount(); ++c) {
      const QTableWidgetItem* item = table_->item(r, c);
      // Cells never filled are copied as empty text, so every copied row has the table's full
      // column count.
      cells.push_back(item != nullptr ? item->text().toStdString() : std::string());
    }
    table.Rows.push_back(cells);
  }
  QApplication::clipboard()->setText(QString::fromStdString(TableText(table)));
}

void TfrmOptimizeCalculation::closeEvent(QCloseEvent* event) {
  // While a fit runs the window stays: "&Stop" ends the run first.
  if (running_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TfrmOptimizeCalculation::reject() {
  // Escape is ignored as well while a fit runs.
  if (!running_) QDialog::reject();
}

}  // namespace aquarond
